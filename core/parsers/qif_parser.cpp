#include "core/parsers/qif_parser.h"

#include <algorithm>
#include <optional>

#include "core/ascii.h"
#include "core/parsers/line_reading.h"
#include "core/text.h"
#include "core/transaction_id.h"

namespace pennywhistle::core {

namespace {

// Views into the payload; a record copies its values out only when it becomes a transaction.
struct RecordState {
  std::optional<std::string_view> date;
  std::optional<std::string_view> payee;
  std::optional<double> amount;
  // The last T value when it is no amount and stands in a list of transactions.
  std::optional<std::string_view> unreadable_amount;
  std::optional<std::string_view> memo;
  std::optional<std::string_view> number;
};

// The list the lines stand in. Only in the lists of an account's transactions is a T line an
// amount; elsewhere it is a type or a flag (TBank in an account list, TTrue in a category list).
// A file without a header holds transactions.
enum class List { transactions, other };

// The list a header line starts, given the line's text after the "!" and matched in any letter
// case; none for a header that starts no list (!Option:AutoSwitch, !Clear:AutoSwitch).
std::optional<List> list_started_by(std::string_view header) {
  if (starts_with_ignore_ascii_case(header, "type:")) {
    const std::string_view type = trim_white_space(header.substr(5));
    for (const std::string_view name : {"bank", "cash", "ccard", "oth a", "oth l"}) {
      if (equals_ignore_ascii_case(type, name)) {
        return List::transactions;
      }
    }
    return List::other;
  }
  if (equals_ignore_ascii_case(header, "account")) {
    return List::other;
  }
  return std::nullopt;
}

// Reads one line into the record, or a header line into the list the lines stand in.
void read_line(std::string_view line, List& list, RecordState& state) {
  // A code letter alone sets nothing, except T: an amount line left empty is an amount that does
  // not read, like one of spaces.
  if (line.size() < 2 && line != "T") {
    return;
  }
  const std::string_view value = trim_white_space(line.substr(1));
  switch (line.front()) {
    case '!':
      list = list_started_by(value).value_or(list);
      break;
    case 'D':
      state.date = value;
      break;
    case 'P':
      state.payee = value;
      break;
    case 'T':
      // Quicken groups thousands with commas. An unreadable value clears an earlier amount: the
      // last T line decides.
      state.amount = parse_grouped_amount(value);
      state.unreadable_amount.reset();
      if (!state.amount && list == List::transactions) {
        state.unreadable_amount = value;
      }
      break;
    case 'M':
      state.memo = value;
      break;
    case 'N':
      state.number = value;
      break;
    default:
      break;
  }
}

std::optional<std::string> owned(std::optional<std::string_view> value) {
  if (!value) {
    return std::nullopt;
  }
  return std::string(*value);
}

}  // namespace

Result<std::vector<Transaction>> parse_qif(std::string_view payload,
                                           const Environment& environment) {
  std::vector<Transaction> transactions;
  // At most one transaction per record; reserving spares a long statement the repeated growth.
  transactions.reserve(transactions_to_reserve(
      static_cast<std::size_t>(std::ranges::count(payload, '^')) + 1, payload.size()));
  TransactionIdSource ids(environment);
  List list = List::transactions;
  std::string_view rest = payload;
  // Every caret ends a record, wherever it stands; the text after the last caret is one more.
  bool more = true;
  while (more) {
    const std::size_t caret = rest.find('^');
    std::string_view record = rest.substr(0, caret);
    more = caret != std::string_view::npos;
    if (more) {
      rest.remove_prefix(caret + 1);
    }

    RecordState state;
    std::string_view line;
    while (take_line(record, line)) {
      read_line(line, list, state);
    }
    // Dropping a dated record for its amount would lose a transaction without a word.
    if (state.date && state.unreadable_amount) {
      return parse_error(
          joined({"Invalid QIF amount: ",
                  state.unreadable_amount->empty() ? "(empty)" : *state.unreadable_amount}));
    }
    // A record without a payee is still a transaction; validation reports its empty description.
    if (!state.date || !state.amount) {
      continue;
    }
    Transaction& transaction = transactions.emplace_back();
    transaction.id = ids.next();
    transaction.fitid = owned(state.number);
    transaction.date = *state.date;
    transaction.amount = *state.amount;
    transaction.description = state.payee.value_or(std::string_view());
    transaction.memo = owned(state.memo);
    transaction.sourceFormat = InputFormat::qif;
  }
  if (transactions.empty()) {
    return parse_error("No QIF transaction records detected");
  }
  return transactions;
}

}  // namespace pennywhistle::core

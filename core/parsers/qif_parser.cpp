#include "core/parsers/qif_parser.h"

#include <algorithm>
#include <optional>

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
  std::optional<std::string_view> memo;
  std::optional<std::string_view> number;
};

void read_line(std::string_view line, RecordState& state) {
  if (line.size() < 2) {
    return;
  }
  const std::string_view value = trim_white_space(line.substr(1));
  switch (line.front()) {
    case 'D':
      state.date = value;
      break;
    case 'P':
      state.payee = value;
      break;
    case 'T':
      // An unreadable amount clears an earlier one: the last T line decides. Quicken groups
      // thousands with commas.
      state.amount = parse_grouped_amount(value);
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

Result<std::vector<Transaction>> parse_qif(std::string_view payload) {
  std::vector<Transaction> transactions;
  // At most one transaction per record; reserving spares a long statement the repeated growth.
  transactions.reserve(transactions_to_reserve(
      static_cast<std::size_t>(std::ranges::count(payload, '^')) + 1, payload.size()));
  TransactionIdSource ids;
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
      read_line(line, state);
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

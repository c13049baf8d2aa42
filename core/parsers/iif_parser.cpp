#include "core/parsers/iif_parser.h"

#include <array>

#include "core/parsers/line_reading.h"
#include "core/text.h"
#include "core/transaction_id.h"

namespace pennywhistle::core {

namespace {

// Field positions in a TRNS row, the column order of the program's own IIF writer.
enum Field : std::size_t {
  row_word_field,
  date_field,
  account_field,
  amount_field,
  name_field,
  memo_field,
  used_fields
};

// Cuts the row at its tabs into the fields the reader uses and returns how many it has; missing
// ones stay empty. Fields after the memo are not cut.
std::size_t cut_fields(std::string_view row, std::array<std::string_view, used_fields>& fields) {
  fields = {};
  for (std::size_t i = 0; i < used_fields; ++i) {
    const std::size_t tab = row.find('\t');
    fields[i] = row.substr(0, tab);
    if (tab == std::string_view::npos) {
      return i + 1;
    }
    row.remove_prefix(tab + 1);
  }
  return used_fields;
}

}  // namespace

Result<std::vector<Transaction>> parse_iif(std::string_view payload) {
  static constexpr std::string_view row_start = "TRNS\t";
  std::vector<Transaction> transactions;
  // Reserving spares a long file the repeated growth of the list. Every accepted row begins with
  // the row start, so its count bounds the transactions.
  transactions.reserve(
      transactions_to_reserve(count_occurrences(payload, row_start), payload.size()));
  TransactionIdSource ids;
  std::string_view rest = payload;
  std::string_view line;
  std::array<std::string_view, used_fields> fields;
  while (take_line(rest, line)) {
    if (!line.starts_with(row_start)) {
      continue;
    }
    // A short row still reads when it has its amount (a missing name or memo is empty or absent);
    // without one it fails rather than vanish.
    if (cut_fields(line, fields) <= amount_field) {
      return parse_error("IIF TRNS row has no amount field");
    }
    const std::optional<double> value = parse_amount(fields[amount_field]);
    if (!value) {
      return parse_error("Invalid IIF amount");
    }
    Transaction& transaction = transactions.emplace_back();
    transaction.id = ids.next();
    transaction.date = fields[date_field];
    transaction.amount = *value;
    transaction.description = fields[name_field];
    transaction.account = std::string(fields[account_field]);
    if (!fields[memo_field].empty()) {
      transaction.memo = std::string(fields[memo_field]);
    }
    transaction.sourceFormat = InputFormat::iif;
  }
  if (transactions.empty()) {
    return parse_error("No IIF TRNS rows found in payload");
  }
  return transactions;
}

}  // namespace pennywhistle::core

/*
 * Builds the CSV document: a fixed header line, then one row per transaction with the date
 * normalised when the date rule can read it and written as stored otherwise, the amount formatted,
 * and absent optional fields left empty. The text is reserved up front from per-row estimates and
 * checked for valid UTF-8 only once it is complete.
 */
#include "core/writers/csv_writer.h"

#include <string_view>

#include "core/date.h"
#include "core/text.h"
#include "core/utf8.h"

namespace pennywhistle::core {

namespace {

constexpr std::string_view header = "date,description,amount,fitid,account,memo,category\n";

// Room for one row: its texts, a two-decimal amount of ordinary size and the separators.
std::size_t row_estimate(const Transaction& t) {
  return t.date.size() + t.description.size() + value_or_empty(t.fitid).size() +
         value_or_empty(t.account).size() + value_or_empty(t.memo).size() +
         value_or_empty(t.category).size() + 32;
}

}  // namespace

Result<std::string> export_csv(const std::vector<Transaction>& transactions) {
  std::size_t size = header.size();
  for (const Transaction& t : transactions) {
    size += row_estimate(t);
  }
  std::string out;
  out.reserve(size);
  out.append(header);
  // One buffer is reused for every row's amount and cleared first, so it holds only the current
  // row's text.
  std::string amount;
  for (const Transaction& t : transactions) {
    const std::optional<std::string> date = normalize_date(t);
    amount.clear();
    append_amount(amount, t.amount);
    append_csv_row(out,
                   {date ? *date : t.date, t.description, amount, value_or_empty(t.fitid),
                    value_or_empty(t.account), value_or_empty(t.memo), value_or_empty(t.category)});
  }
  // A single pass over the finished document catches a bad sequence in any field, reported by its
  // index in the output.
  if (auto fault = describe_invalid_utf8(out)) {
    return export_error(std::move(*fault));
  }
  return out;
}

}  // namespace pennywhistle::core

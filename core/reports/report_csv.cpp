/*
 * Builds the validation report as CSV: a fixed header, then one row per issue written by
 * append_csv_row, into a buffer reserved from an estimate of the total size.
 */
#include "core/reports/report_csv.h"

#include <string_view>

#include "core/text.h"
#include "core/utf8.h"

namespace pennywhistle::core {

namespace {

constexpr std::string_view header = "severity,code,message,transaction_id,fix_applied\n";

// Separators, the severity word and the flag.
constexpr std::size_t row_overhead = 24;

}  // namespace

Result<std::string> validation_report_csv(const std::vector<Issue>& issues) {
  std::size_t size = header.size();
  for (const Issue& issue : issues) {
    // The sum is only a reservation, so a longer row just makes the string grow.
    size += row_overhead + issue.code.size() + issue.message.size() +
            value_or_empty(issue.transactionId).size();
  }
  std::string out;
  out.reserve(size);
  out.append(header);
  for (const Issue& issue : issues) {
    append_csv_row(out, {severity_word(issue.severity), issue.code, issue.message,
                         value_or_empty(issue.transactionId), issue.fixApplied ? "true" : "false"});
  }
  // The finished report is checked as a whole, so the error names the first bad sequence from any
  // field.
  if (auto fault = describe_invalid_utf8(out)) {
    return export_error(std::move(*fault));
  }
  return out;
}

}  // namespace pennywhistle::core

// What the fuzz targets share: the fuzzer's bytes as text, and a payload run through the whole
// conversion with the page's default rules, where a failure may only be a reader's Parse error, an
// Export error for a payload that is not UTF-8 (the writers refuse to hand out such text), or the
// rules' Validation error for a split part whose amount is not finite. The output document must
// read back, by the reader of its own format, as the transactions listed.
// Every conversion reads the fixed clock and random bytes, so that a failing input fails again.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "core/parsers/csv_parser.h"
#include "core/parsers/iif_parser.h"
#include "core/parsers/ofx_parser.h"
#include "core/pipeline.h"
#include "core/text.h"
#include "core/utf8.h"
#include "tests/support/fixed_environment.h"
#include "tests/support/statement_generator.h"

namespace pennywhistle::fuzz {

inline std::string_view as_text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

[[noreturn]] inline void fail(std::string_view why) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(why.size()), why.data());
  std::abort();
}

template <typename T>
void require_result_or_parse_error(const core::Result<T>& result) {
  if (!result && result.error().kind != core::ErrorKind::Parse) {
    fail("a failure other than a reader's: " + core::describe_error(result.error()));
  }
}

[[nodiscard]] inline core::Result<std::vector<core::Transaction>> read_output(
    const core::ConversionResult& result) {
  switch (result.outputFormat) {
    case core::OutputFormat::qbo:
      return core::parse_ofx(result.output, core::InputFormat::qbo,
                             test_support::fixed_environment());
    case core::OutputFormat::iif:
      return core::parse_iif(result.output, test_support::fixed_environment());
    case core::OutputFormat::csv:
      break;
  }
  return core::parse_csv(result.output, test_support::fixed_environment());
}

// As many transactions, with the amounts as written: a text that smuggles in a line or a block of
// its own shows here. A document of no transactions may be one that its reader refuses. No amount
// that is not finite may reach a document: it would be written as "NaN" or "inf".
inline void require_output_reads_back(const core::ConversionResult& result) {
  if (std::ranges::any_of(result.transactions,
                          [](const core::Transaction& t) { return !std::isfinite(t.amount); })) {
    fail("an amount that is not finite reached the output");
  }
  const auto read = read_output(result);
  if (!read) {
    if (result.transactions.empty()) {
      return;
    }
    fail("the output document does not read back: " + core::describe_error(read.error()));
  }
  if (read->size() != result.transactions.size()) {
    fail("the output document reads back as a different number of transactions");
  }
  for (std::size_t i = 0; i < read->size(); ++i) {
    if (core::format_amount((*read)[i].amount) !=
        core::format_amount(result.transactions[i].amount)) {
      fail("the output document reads back with a different amount");
    }
  }
}

// A result, a Parse error, an Export error for a payload that is not UTF-8, or a Validation error
// for a split whose part is not finite; a result's output reads back.
inline void convert_and_check(const core::ConversionRequest& request) {
  const auto converted = core::convert(request, test_support::fixed_environment());
  if (!converted && converted.error().kind == core::ErrorKind::Export &&
      core::describe_invalid_utf8(request.raw)) {
    return;
  }
  if (!converted && converted.error().kind == core::ErrorKind::Validation &&
      converted.error().message.ends_with("gives an amount that is not finite")) {
    return;
  }
  require_result_or_parse_error(converted);
  if (converted) {
    require_output_reads_back(*converted);
  }
}

// The output format and the FITID repair follow from the payload's size, so that every writer
// and both duplicate passes get their share of the inputs.
inline void convert_payload(core::InputFormat format, std::string_view payload,
                            std::optional<std::string> pdf_template = std::nullopt) {
  static const core::RuleSet rules = test_support::page_default_rules();
  convert_and_check({
      .inputFormat = format,
      .outputFormat = static_cast<core::OutputFormat>(payload.size() % 3),
      .raw = std::string(payload),
      .pdfTemplate = std::move(pdf_template),
      .ruleSet = rules,
      .autoFixDuplicateFitid = payload.size() / 3 % 2 == 0,
  });
}

}  // namespace pennywhistle::fuzz

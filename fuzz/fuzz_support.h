// What the fuzz targets share: the fuzzer's bytes as text, and a payload run through the whole
// conversion with the page's default rules, where a failure may only be a reader's Parse error, or
// an Export error for a payload that is not UTF-8 (the writers refuse to hand out such text).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "core/pipeline.h"
#include "core/utf8.h"
#include "tests/support/statement_generator.h"

namespace pennywhistle::fuzz {

inline std::string_view as_text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

template <typename T>
void require_result_or_parse_error(const core::Result<T>& result) {
  if (!result && result.error().kind != core::ErrorKind::Parse) {
    std::abort();
  }
}

// The output format and the FITID repair follow from the payload's size, so that every writer
// and both duplicate passes get their share of the inputs.
inline void convert_payload(core::InputFormat format, std::string_view payload,
                            std::optional<std::string> pdf_template = std::nullopt) {
  static const core::RuleSet rules = test_support::page_default_rules();
  const core::ConversionRequest request{
      .inputFormat = format,
      .outputFormat = static_cast<core::OutputFormat>(payload.size() % 3),
      .raw = std::string(payload),
      .pdfTemplate = std::move(pdf_template),
      .ruleSet = rules,
      .autoFixDuplicateFitid = payload.size() / 3 % 2 == 0,
  };
  const auto converted = core::convert(request);
  if (!converted && converted.error().kind == core::ErrorKind::Export &&
      core::describe_invalid_utf8(payload)) {
    return;
  }
  require_result_or_parse_error(converted);
}

}  // namespace pennywhistle::fuzz

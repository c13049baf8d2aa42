// Requests built from the fuzzer's bytes as the page would write them: any input and output
// format, rename, category and split rules, a user's PDF template or none, either repair setting
// and the rest of the bytes as the statement. Each goes as JSON text through convert_payload, so
// the template and the rules are reached through the request reader, and, as read, straight into
// the conversion, whose output must read back as the transactions listed.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <limits>

#include "bench/page_request.h"
#include "desktop/json/request_reader.h"
#include "fuzz/command_support.h"

namespace {

using namespace pennywhistle;

std::string short_text(FuzzedDataProvider& input) {
  return input.ConsumeRandomLengthString(24);
}

// Mostly the shares a page offers, sometimes any number at all.
double ratio(FuzzedDataProvider& input) {
  constexpr std::array<double, 6> usual{0.5, 0.25, 1.0, 0.0, 1.0 / 3.0, -0.5};
  if (input.ConsumeBool()) {
    return input.PickValueInArray(usual);
  }
  return input.ConsumeFloatingPoint<double>();
}

core::RuleSet rules(FuzzedDataProvider& input) {
  core::RuleSet set;
  for (auto n = input.ConsumeIntegralInRange(0, 3); n > 0; --n) {
    set.renameRules.push_back({short_text(input), short_text(input)});
  }
  for (auto n = input.ConsumeIntegralInRange(0, 3); n > 0; --n) {
    set.categoryMappings.push_back({short_text(input), short_text(input)});
  }
  for (auto n = input.ConsumeIntegralInRange(0, 2); n > 0; --n) {
    core::SplitTemplate split{short_text(input), {}};
    for (auto parts = input.ConsumeIntegralInRange(0, 3); parts > 0; --parts) {
      std::optional<std::string> category;
      if (input.ConsumeBool()) {
        category = short_text(input);
      }
      split.splits.push_back({short_text(input), ratio(input), std::move(category)});
    }
    set.splitTemplates.push_back(std::move(split));
  }
  return set;
}

std::optional<std::string> pdf_template(FuzzedDataProvider& input) {
  switch (input.ConsumeIntegralInRange(0, 2)) {
    case 0:
      return std::nullopt;
    case 1:
      return "regex:" + input.ConsumeRandomLengthString(120);
    default:
      return input.ConsumeRandomLengthString(120);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  core::ConversionRequest request{
      .inputFormat = static_cast<core::InputFormat>(input.ConsumeIntegralInRange(0, 6)),
      .outputFormat = static_cast<core::OutputFormat>(input.ConsumeIntegralInRange(0, 2)),
      .raw = {},
      .pdfTemplate = pdf_template(input),
      .ruleSet = rules(input),
      .autoFixDuplicateFitid = input.ConsumeBool(),
  };
  request.raw = input.ConsumeRemainingBytesAsString();

  const std::string text = bench::request_json(request);
  fuzz::call_and_check("convert_payload", "requestJson", text, "Invalid request JSON: ");
  // The request as the command reads it: texts that are not UTF-8 never get past the reader.
  if (const auto read = desktop::parse_conversion_request(text)) {
    fuzz::convert_and_check(*read);
  }
  return 0;
}

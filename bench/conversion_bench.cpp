// The parts of one convert_payload call over generated statements with the page's default rules:
// reading the request text, the conversion itself, and writing the answer's JSON text.
#include <benchmark/benchmark.h>

#include "core/pipeline.h"
#include "desktop/json/answer_estimate.h"
#include "desktop/json/request_reader.h"
#include "desktop/json/result_writer.h"
#include "tests/support/page_request.h"
#include "tests/support/statement_generator.h"

namespace pennywhistle::bench {
namespace {

using core::InputFormat;

// Every benchmark here uses the page's settings: QBO output, the page default rules and
// duplicate-FITID auto-fix. Only the generated statement changes with the format and the count.
core::ConversionRequest page_request(InputFormat format, std::size_t count) {
  return core::ConversionRequest{
      .inputFormat = format,
      .outputFormat = core::OutputFormat::qbo,
      .raw = test_support::generate_statement(format, count),
      .pdfTemplate = std::nullopt,
      .ruleSet = test_support::page_default_rules(),
      .autoFixDuplicateFitid = true,
  };
}

void ReadRequest(benchmark::State& state, InputFormat format) {
  const auto count = static_cast<std::size_t>(state.range(0));
  // The request text is generated once, outside the loop, so the loop times only parsing.
  const std::string text = test_support::page_request_json(
      format, core::OutputFormat::qbo, test_support::generate_statement(format, count));
  for (auto _ : state) {
    auto request = desktop::parse_conversion_request(text);
    benchmark::DoNotOptimize(request);
  }
  // Bytes processed counts the whole request text, while items counts transactions (range(0)).
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Convert(benchmark::State& state, InputFormat format) {
  // The request and the environment are built before the loop, so each iteration times only
  // core::convert. Bytes processed counts only the raw statement.
  const auto request = page_request(format, static_cast<std::size_t>(state.range(0)));
  const core::Environment environment;
  for (auto _ : state) {
    auto result = core::convert(request, environment);
    benchmark::DoNotOptimize(result);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * request.raw.size()));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void WriteAnswer(benchmark::State& state, InputFormat format) {
  // The input is converted once, outside the loop. The result is dereferenced without a check, so
  // converting the generated statement must succeed.
  const auto result = core::convert(page_request(format, static_cast<std::size_t>(state.range(0))),
                                    core::Environment{});
  std::size_t bytes = 0;
  for (auto _ : state) {
    // A fresh string is made each iteration, reserved to the upper size bound. Each iteration
    // therefore pays for one allocation but no regrowth.
    std::string answer;
    answer.reserve(desktop::result_size_bounds(*result).most);
    desktop::write_conversion_result(answer, *result);
    // The actual answer sizes are summed rather than multiplied, so bytes processed reflects what
    // was really written.
    bytes += answer.size();
    benchmark::DoNotOptimize(answer);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Each format gets three benchmarks, at 1000 and at 100000 transactions, registered under names
// like ReadRequest/csv.
#define PENNYWHISTLE_CONVERSION_BENCHMARKS(format)                                     \
  BENCHMARK_CAPTURE(ReadRequest, format, InputFormat::format)->Arg(1000)->Arg(100000); \
  BENCHMARK_CAPTURE(Convert, format, InputFormat::format)->Arg(1000)->Arg(100000);     \
  BENCHMARK_CAPTURE(WriteAnswer, format, InputFormat::format)->Arg(1000)->Arg(100000)

PENNYWHISTLE_CONVERSION_BENCHMARKS(csv);
PENNYWHISTLE_CONVERSION_BENCHMARKS(ofx);
PENNYWHISTLE_CONVERSION_BENCHMARKS(qif);
PENNYWHISTLE_CONVERSION_BENCHMARKS(iif);

}  // namespace
}  // namespace pennywhistle::bench

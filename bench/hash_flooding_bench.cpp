// An OFX statement whose FITIDs all share one value of the standard library's string hash,
// converted whole, beside one with ordinary FITIDs: with the keyed duplicate check both grow in
// proportion to their size.
#include <benchmark/benchmark.h>

#include <span>
#include <string>
#include <vector>

#include "core/pipeline.h"
#include "tests/support/colliding_texts.h"
#include "tests/support/statement_generator.h"

namespace pennywhistle::bench {
namespace {

constexpr std::int64_t largest = 100'000;

// Computing colliding ones takes seconds, so they are computed once, as far as a size needs.
std::span<const std::string> fitids(bool colliding, std::size_t count) {
  static std::vector<std::string> collide;
  static std::vector<std::string> ordinary;
  if (colliding && collide.size() < count) {
    collide = test_support::std_hash_colliding_texts(count);
  }
  while (ordinary.size() < count) {  // 16 bytes, like the colliding ones
    ordinary.push_back("F" + std::to_string(1'000'000'000'000'000 + ordinary.size()));
  }
  return std::span(colliding ? collide : ordinary).first(count);
}

void ConvertOfxFitids(benchmark::State& state, bool colliding) {
  const auto count = static_cast<std::size_t>(state.range(0));
  const core::ConversionRequest request{
      .inputFormat = core::InputFormat::ofx,
      .outputFormat = core::OutputFormat::qbo,
      .raw = test_support::generate_ofx_statement(fitids(colliding, count)),
      .pdfTemplate = std::nullopt,
      .ruleSet = {},
      .autoFixDuplicateFitid = true,
  };
  const core::Environment environment;
  for (auto _ : state) {
    auto result = core::convert(request, environment);
    benchmark::DoNotOptimize(result);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}

void sizes(benchmark::internal::Benchmark* benchmark) {
  for (const std::int64_t count : {std::int64_t{1000}, std::int64_t{12'500}, std::int64_t{25'000},
                                   std::int64_t{50'000}, largest}) {
    benchmark->Arg(count);
  }
  benchmark->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

BENCHMARK_CAPTURE(ConvertOfxFitids, colliding, true)->Apply(sizes);
BENCHMARK_CAPTURE(ConvertOfxFitids, ordinary, false)->Apply(sizes);

}  // namespace
}  // namespace pennywhistle::bench

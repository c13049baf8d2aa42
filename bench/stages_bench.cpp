// The stages between reading and writing: the page's default rules, then the validation of what
// they leave (split parts share their FITID, so the duplicate repair has work to do).
#include <benchmark/benchmark.h>

#include "bench/statement_generator.h"
#include "core/rules.h"
#include "core/validation.h"

namespace pennywhistle::bench {
namespace {

void ApplyPageRules(benchmark::State& state) {
  const auto transactions = generate_transactions(static_cast<std::size_t>(state.range(0)));
  const core::RuleSet rules = page_default_rules();
  for (auto _ : state) {
    state.PauseTiming();
    auto input = transactions;
    state.ResumeTiming();
    auto outcome = core::apply_rules(std::move(input), rules);
    benchmark::DoNotOptimize(outcome);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ApplyPageRules)->Arg(1000)->Arg(100000);

void Validate(benchmark::State& state) {
  const auto transactions =
      core::apply_rules(generate_transactions(static_cast<std::size_t>(state.range(0))),
                        page_default_rules())
          .transactions;
  for (auto _ : state) {
    state.PauseTiming();
    auto input = transactions;
    state.ResumeTiming();
    auto outcome = core::validate_for_quickbooks(std::move(input), true);
    benchmark::DoNotOptimize(outcome);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(transactions.size()));
}
BENCHMARK(Validate)->Arg(1000)->Arg(100000);

}  // namespace
}  // namespace pennywhistle::bench

// The stages between reading and writing: the page's default rules, then the validation of what
// they leave (split parts share their FITID, so the duplicate repair has work to do).
#include <benchmark/benchmark.h>

#include "core/rules.h"
#include "core/validation.h"
#include "tests/support/statement_generator.h"

namespace pennywhistle::bench {
namespace {

// Runs `stage` on a fresh copy of the transactions each time; the copying is not timed.
template <typename Stage>
void run_on_copies(benchmark::State& state, const std::vector<core::Transaction>& transactions,
                   Stage stage) {
  for (auto _ : state) {
    state.PauseTiming();
    auto input = transactions;
    state.ResumeTiming();
    auto outcome = stage(std::move(input));
    benchmark::DoNotOptimize(outcome);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(transactions.size()));
}

void ApplyPageRules(benchmark::State& state) {
  const core::RuleSet rules = test_support::page_default_rules();
  const core::Environment environment;
  run_on_copies(state,
                test_support::generate_transactions(static_cast<std::size_t>(state.range(0))),
                [&](std::vector<core::Transaction> input) {
                  return core::apply_rules(std::move(input), rules, environment);
                });
}
BENCHMARK(ApplyPageRules)->Arg(1000)->Arg(100000);

void Validate(benchmark::State& state) {
  const core::Environment environment;
  run_on_copies(state,
                core::apply_rules(
                    test_support::generate_transactions(static_cast<std::size_t>(state.range(0))),
                    test_support::page_default_rules(), environment)
                    ->transactions,
                [&](std::vector<core::Transaction> input) {
                  return core::validate_for_quickbooks(std::move(input), true,
                                                       core::OutputFormat::qbo,
                                                       core::draw_hash_key(environment));
                });
}
BENCHMARK(Validate)->Arg(1000)->Arg(100000);

}  // namespace
}  // namespace pennywhistle::bench

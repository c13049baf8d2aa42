// The rules' containment test: the ordinary case of short rule texts tested against every
// description, and a rule text built so that a naive search restarts from every position.
#include <benchmark/benchmark.h>

#include <string>

#include "core/rules.h"
#include "tests/support/statement_generator.h"

namespace pennywhistle::bench {
namespace {

// Merchants that the generated statements never name, so every rule is tested on every
// transaction, the most matching work a rule set of this size can cause.
core::RuleSet rules_that_never_match() {
  const std::string_view merchants[] = {"starbucks", "COSTCO",   "Home Depot", "lyft",
                                        "Spotify",   "walmart",  "IKEA",       "Delta Air",
                                        "Safeway",   "Best Buy", "apple.com",  "Exxon"};
  core::RuleSet rules;
  for (const std::string_view merchant : merchants) {
    rules.renameRules.push_back({std::string(merchant), "Renamed"});
    rules.categoryMappings.push_back({std::string(merchant), "Category"});
    rules.splitTemplates.push_back({std::string(merchant), {{"Half", 0.5, std::nullopt}}});
  }
  return rules;
}

// The description bytes searched per run are the bytes processed.
void apply_to_copies(benchmark::State& state, const std::vector<core::Transaction>& transactions,
                     const core::RuleSet& rules, std::size_t bytes_per_run) {
  const core::Environment environment;
  for (auto _ : state) {
    state.PauseTiming();
    auto input = transactions;
    state.ResumeTiming();
    auto outcome = core::apply_rules(std::move(input), rules, environment);
    benchmark::DoNotOptimize(outcome);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes_per_run));
}

void MatchShortRulesAgainstEveryDescription(benchmark::State& state) {
  const auto transactions =
      test_support::generate_transactions(static_cast<std::size_t>(state.range(0)));
  std::size_t description_bytes = 0;
  for (const auto& t : transactions) {
    description_bytes += t.description.size();
  }
  apply_to_copies(state, transactions, rules_that_never_match(), description_bytes);
}
BENCHMARK(MatchShortRulesAgainstEveryDescription)->Arg(1000)->Arg(100000);

// A rule text of n letters "a" then "b" against a description of 2n letters "a": every position
// of the description starts a partial match of n letters.
void MatchRepeatedPrefix(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  core::Transaction transaction;
  transaction.description = std::string(2 * n, 'a');
  core::RuleSet rules;
  rules.renameRules.push_back({std::string(n, 'a') + "b", "Renamed"});
  apply_to_copies(state, {transaction}, rules, 2 * n);
}
BENCHMARK(MatchRepeatedPrefix)->Arg(1000)->Arg(30000);

}  // namespace
}  // namespace pennywhistle::bench

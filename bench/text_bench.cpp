// The shared per-field pieces every stage leans on: ids, audit time stamps, the decimal number
// reader and the two-decimal amount text.
#include <benchmark/benchmark.h>

#include "core/environment.h"
#include "core/text.h"
#include "core/transaction_id.h"
#include "tests/support/statement_generator.h"

namespace pennywhistle::bench {
namespace {

void TransactionIds(benchmark::State& state) {
  const core::Environment environment;
  for (auto _ : state) {
    // The id source is built inside the timed loop, so each iteration times its construction plus
    // range(0) ids drawn from a fresh source.
    core::TransactionIdSource ids(environment);
    for (std::int64_t i = 0; i < state.range(0); ++i) {
      benchmark::DoNotOptimize(ids.next());
    }
  }
  // Items are iterations times range(0); for example, 50 iterations of 1000 ids report 50000
  // items.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(TransactionIds)->Arg(1000)->Arg(100000);

void AuditTimestamps(benchmark::State& state) {
  const core::Environment environment;
  for (auto _ : state) {
    for (std::int64_t i = 0; i < state.range(0); ++i) {
      // Each of the range(0) calls makes its own time stamp, so the rate is time stamps per
      // second.
      benchmark::DoNotOptimize(core::rfc3339_now(environment));
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(AuditTimestamps)->Arg(1000)->Arg(100000);

void DecimalReader(benchmark::State& state) {
  const auto transactions =
      test_support::generate_transactions(static_cast<std::size_t>(state.range(0)));
  // The texts are made from the generated amounts by format_amount before timing starts, so the
  // loop times only parse_decimal on texts in the writer's own form.
  std::vector<std::string> texts;
  texts.reserve(transactions.size());
  for (const auto& t : transactions) {
    texts.push_back(core::format_amount(t.amount));
  }
  for (auto _ : state) {
    for (const auto& text : texts) {
      benchmark::DoNotOptimize(core::parse_decimal(text));
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(DecimalReader)->Arg(1000)->Arg(100000);

void AmountText(benchmark::State& state) {
  const auto transactions =
      test_support::generate_transactions(static_cast<std::size_t>(state.range(0)));
  // The buffer lives outside the loop and clear keeps its capacity, so after the first iteration
  // appending reuses memory and mostly formatting is timed, not growth.
  std::string out;
  for (auto _ : state) {
    out.clear();
    for (const auto& t : transactions) {
      core::append_amount(out, t.amount);
    }
    // Passing the data pointer keeps the appended text from being dropped as unused.
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(AmountText)->Arg(1000)->Arg(100000);

}  // namespace
}  // namespace pennywhistle::bench

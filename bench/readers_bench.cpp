// The statement readers over generated statements: bytes and transactions per second.
#include <benchmark/benchmark.h>

#include "core/parsers/csv_parser.h"
#include "core/parsers/iif_parser.h"
#include "core/parsers/ofx_parser.h"
#include "core/parsers/pdf_parser.h"
#include "core/parsers/qif_parser.h"
#include "tests/support/statement_generator.h"

namespace pennywhistle::bench {
namespace {

template <typename Reader>
void ReadStatement(benchmark::State& state, core::InputFormat format, Reader read) {
  const auto count = static_cast<std::size_t>(state.range(0));
  const std::string payload = test_support::generate_statement(format, count);
  const core::Environment environment;
  for (auto _ : state) {
    auto transactions = read(payload, environment);
    if (!transactions || transactions->size() != count) {
      state.SkipWithError("the reader did not read every generated transaction");
      break;
    }
    benchmark::DoNotOptimize(transactions);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * payload.size()));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK_CAPTURE(ReadStatement, csv, core::InputFormat::csv, core::parse_csv)
    ->Arg(1000)
    ->Arg(100000);
BENCHMARK_CAPTURE(ReadStatement, ofx, core::InputFormat::ofx,
                  [](std::string_view payload, const core::Environment& environment) {
                    return core::parse_ofx(payload, core::InputFormat::ofx, environment);
                  })
    ->Arg(1000)
    ->Arg(100000);
BENCHMARK_CAPTURE(ReadStatement, pdf, core::InputFormat::pdf,
                  [](std::string_view payload, const core::Environment& environment) {
                    return core::parse_pdf_text(payload, std::nullopt, environment);
                  })
    ->Arg(1000)
    ->Arg(100000);
BENCHMARK_CAPTURE(ReadStatement, qif, core::InputFormat::qif, core::parse_qif)
    ->Arg(1000)
    ->Arg(100000);
BENCHMARK_CAPTURE(ReadStatement, iif, core::InputFormat::iif, core::parse_iif)
    ->Arg(1000)
    ->Arg(100000);

}  // namespace
}  // namespace pennywhistle::bench

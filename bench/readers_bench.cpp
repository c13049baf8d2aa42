// The statement readers over generated statements: bytes and transactions per second; and the
// PDF-text reader giving up on hostile templates.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <utility>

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
// A user's template built to run long, over a statement of `state.range(0)` bytes made of `piece`
// repeated: the time until the reader gives up with its failure.
void ReadHostilePdfTemplate(benchmark::State& state, std::string pdf_template,
                            std::string_view piece) {
  std::string payload;
  while (payload.size() < static_cast<std::size_t>(state.range(0))) {
    payload.append(piece);
  }
  payload.resize(static_cast<std::size_t>(state.range(0)));
  const core::Environment environment;
  const std::optional<std::string> given(std::move(pdf_template));
  for (auto _ : state) {
    auto transactions = core::parse_pdf_text(payload, given, environment);
    if (transactions) {
      state.SkipWithError("the hostile template read transactions");
      break;
    }
    benchmark::DoNotOptimize(transactions);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * payload.size()));
}

// A run of 29,999 letters after every break: the captured run compares almost whole and fails.
const std::string runs_of_29999 = std::string(29'999, 'a') + "b";

BENCHMARK_CAPTURE(ReadHostilePdfTemplate, back_reference,
                  "regex:(a{29999})(?s:.*?)\\1x(?P<amount>\\d)", runs_of_29999)
    ->Arg(1000)
    ->Arg(1 << 20);
// The same work without the back reference: each counted repetition scans and fails.
BENCHMARK_CAPTURE(ReadHostilePdfTemplate, counted_repetitions,
                  "regex:a{29999}(?s:.*?)a{29999}x(?P<amount>\\d)", runs_of_29999)
    ->Arg(1000)
    ->Arg(1 << 20);
BENCHMARK_CAPTURE(ReadStatement, qif, core::InputFormat::qif, core::parse_qif)
    ->Arg(1000)
    ->Arg(100000);
BENCHMARK_CAPTURE(ReadStatement, iif, core::InputFormat::iif, core::parse_iif)
    ->Arg(1000)
    ->Arg(100000);

}  // namespace
}  // namespace pennywhistle::bench

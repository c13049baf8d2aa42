// The output documents and the two validation reports over generated transactions and issues.
#include <benchmark/benchmark.h>

#include "core/reports/report_csv.h"
#include "core/reports/report_pdf.h"
#include "core/writers/csv_writer.h"
#include "core/writers/iif_writer.h"
#include "core/writers/qbo_writer.h"
#include "tests/support/statement_generator.h"

namespace pennywhistle::bench {
namespace {

// Writers and reports answer either a text or a Result of one; both are measured by its size.
std::size_t written_size(const std::string& text) {
  return text.size();
}
std::size_t written_size(const core::Result<std::string>& text) {
  // A failed Result counts as zero bytes, so a writer that fails still runs but adds nothing to
  // the bytes processed.
  return text ? text->size() : 0;
}

template <typename Write>
void WriteOutput(benchmark::State& state, Write write) {
  const auto transactions =
      test_support::generate_transactions(static_cast<std::size_t>(state.range(0)));
  // Bytes are summed from each iteration's actual output rather than taken as iterations times one
  // size.
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto output = write(transactions);
    bytes += written_size(output);
    benchmark::DoNotOptimize(output);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Each writer is passed by name, and the written_size overload matching its return type measures
// the output.
BENCHMARK_CAPTURE(WriteOutput, csv, core::export_csv)->Arg(1000)->Arg(100000);
BENCHMARK_CAPTURE(WriteOutput, qbo, core::export_qbo)->Arg(1000)->Arg(100000);
BENCHMARK_CAPTURE(WriteOutput, iif, core::export_iif)->Arg(1000)->Arg(100000);

template <typename Write>
void WriteReport(benchmark::State& state, Write write) {
  // The issues are generated once before timing, and every iteration writes a report of the same
  // issues.
  const auto issues = test_support::generate_issues(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    auto report = write(issues);
    benchmark::DoNotOptimize(report);
  }
  // Reports set only items processed, one item per issue, with no byte count.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK_CAPTURE(WriteReport, csv, core::validation_report_csv)->Arg(1000)->Arg(100000);
BENCHMARK_CAPTURE(WriteReport, pdf, core::validation_report_pdf)->Arg(1000)->Arg(100000);

}  // namespace
}  // namespace pennywhistle::bench

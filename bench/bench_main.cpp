// Google Benchmark's main, run with freed memory kept in the process so that iterations measure the
// code rather than the machine's page faults.
#include <benchmark/benchmark.h>

#include "bench/process_memory.h"

int main(int argc, char** argv) {
  pennywhistle::bench::keep_freed_memory_in_process();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// One conversion as a user meets it: a fresh harness process that has done nothing before, fed one
// JSON line on standard input, its answer line read through a pipe into one reused buffer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pennywhistle::bench {

struct ColdFigures {
  bool ok = false;
  // The start of the answer line when it is not a success, or what went wrong around it.
  std::string failure;
  std::size_t answer_line_bytes = 0;
  // From starting the process to the last byte of its answer.
  double seconds = 0;
  double processor_seconds = 0;
  std::size_t page_faults = 0;
  std::size_t peak_bytes = 0;
};

// Runs `invoke_path` once with `line` (ending in a line feed) as its whole input.
ColdFigures run_harness_cold(const std::string& invoke_path, std::string_view line);

}  // namespace pennywhistle::bench

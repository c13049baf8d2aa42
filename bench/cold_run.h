// One conversion as a user meets it: a fresh harness process that has done nothing before, fed one
// JSON line on standard input, its answer line read through a pipe into one reused buffer. Also any
// other program run the same way, cold, its input and output in files, for side-by-side figures.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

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

// The harness's input line for one convert_payload call with these arguments (a JSON object).
std::string convert_payload_line(std::string_view arguments);

// Runs `invoke_path` once with `line` (ending in a line feed) as its whole input.
ColdFigures run_harness_cold(const std::string& invoke_path, std::string_view line);

// Where a process started by run_process_cold reads and writes; empty means /dev/null.
struct ProcessFiles {
  std::string input;
  std::string output;
  std::string errors;
};

struct ProcessFigures {
  // False when the program could not be started at all (not installed, not executable).
  bool started = false;
  // The wait status as waitpid gives it.
  int status = 0;
  // From starting the process to its end.
  double seconds = 0;
  double processor_seconds = 0;
  std::size_t page_faults = 0;
  std::size_t peak_bytes = 0;
};

// Runs `command` (found on PATH when it has no slash) once and waits for it to end.
ProcessFigures run_process_cold(const std::vector<std::string>& command, const ProcessFiles& files);

}  // namespace pennywhistle::bench

// End-to-end timing of convert_payload as the window calls it: the arguments' JSON text in (the
// page's request with its default rules), the answer's JSON text out, through the command handler.
// Every case runs in a child process of its own, so its peak memory is its own.
//
// Usage: pennywhistle-bench-e2e [--sizes 10000,100000,1000000] [--formats csv,ofx,qif,iif,pdf]
//                               [--output qbo|iif|csv] [--runs 3]
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/process_memory.h"
#include "desktop/commands/command_handler.h"
#include "tests/support/page_request.h"
#include "tests/support/statement_generator.h"

namespace pennywhistle::bench {
namespace {

using core::InputFormat;
using core::OutputFormat;

struct Options {
  std::vector<std::size_t> sizes = {10'000, 100'000, 1'000'000};
  std::vector<InputFormat> formats = {InputFormat::csv, InputFormat::ofx, InputFormat::qif,
                                      InputFormat::iif, InputFormat::pdf};
  OutputFormat output = OutputFormat::qbo;
  int runs = 3;
};

// What a child reports through its pipe; plain bytes, so no encoding is needed.
struct CaseFigures {
  bool ok = false;
  char failure[200] = {};
  std::size_t raw_bytes = 0;
  std::size_t argument_bytes = 0;
  std::size_t answer_bytes = 0;
  double first_seconds = 0;
  // The best of the runs after the first, which find their memory already mapped; 0 with one run.
  // Processor time is the call's own cost on one core, whatever else the machine is doing.
  double later_seconds = 0;
  double later_processor_seconds = 0;
  std::size_t later_run_page_faults = 0;
  std::size_t peak_bytes = 0;
  std::size_t first_run_page_faults = 0;
};

std::optional<InputFormat> input_format_named(std::string_view word) {
  for (const InputFormat format :
       {InputFormat::csv, InputFormat::ofx, InputFormat::qfx, InputFormat::qif, InputFormat::pdf,
        InputFormat::qbo, InputFormat::iif}) {
    if (core::input_format_word(format) == word) {
      return format;
    }
  }
  return std::nullopt;
}

std::optional<OutputFormat> output_format_named(std::string_view word) {
  for (const OutputFormat format : {OutputFormat::csv, OutputFormat::qbo, OutputFormat::iif}) {
    if (core::output_format_word(format) == word) {
      return format;
    }
  }
  return std::nullopt;
}

std::vector<std::string_view> comma_separated(std::string_view text) {
  std::vector<std::string_view> words;
  while (!text.empty()) {
    const std::size_t comma = std::min(text.find(','), text.size());
    words.push_back(text.substr(0, comma));
    text.remove_prefix(std::min(comma + 1, text.size()));
  }
  return words;
}

std::optional<Options> read_options(int argc, char** argv) {
  Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view name = argv[i];
    const std::string_view value = argv[i + 1];
    if (name == "--sizes") {
      options.sizes.clear();
      for (const std::string_view word : comma_separated(value)) {
        options.sizes.push_back(std::stoul(std::string(word)));
      }
    } else if (name == "--formats") {
      options.formats.clear();
      for (const std::string_view word : comma_separated(value)) {
        const auto format = input_format_named(word);
        if (!format) {
          return std::nullopt;
        }
        options.formats.push_back(*format);
      }
    } else if (name == "--output") {
      const auto format = output_format_named(value);
      if (!format) {
        return std::nullopt;
      }
      options.output = *format;
    } else if (name == "--runs") {
      options.runs = std::max(1, std::stoi(std::string(value)));
    } else {
      return std::nullopt;
    }
  }
  if (argc % 2 == 0) {
    return std::nullopt;
  }
  return options;
}

struct Call {
  bool ok = false;
  std::string answer;
  double seconds = 0;
  double processor_seconds = 0;
};

Call call_convert_payload(std::string_view arguments) {
  Call call;
  const double processor_start = processor_seconds();
  const auto start = std::chrono::steady_clock::now();
  desktop::CallOutcome outcome = desktop::call_command("convert_payload", arguments);
  call.ok = outcome.answer.ok;
  call.answer = std::move(outcome.answer.text);
  call.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  call.processor_seconds = processor_seconds() - processor_start;
  return call;
}

CaseFigures run_case(InputFormat format, std::size_t count, const Options& options) {
  CaseFigures figures;
  std::string arguments;
  {
    // Built with the allocator's defaults, so the generator's buffers go back to the system and
    // do not count in the peak below.
    const std::string statement = test_support::generate_statement(format, count);
    figures.raw_bytes = statement.size();
    arguments = test_support::arguments_with(
        "requestJson", test_support::page_request_json(format, options.output, statement));
  }
  figures.argument_bytes = arguments.size();

  keep_freed_memory_in_process();
  reset_peak_resident_bytes();
  const std::size_t faults_before = minor_page_faults();
  Call call = call_convert_payload(arguments);
  figures.first_run_page_faults = minor_page_faults() - faults_before;
  figures.peak_bytes = peak_resident_bytes();
  figures.first_seconds = call.seconds;
  figures.answer_bytes = call.answer.size();
  if (!call.ok) {
    std::snprintf(figures.failure, sizeof figures.failure, "%s", call.answer.c_str());
    return figures;
  }
  call.answer = std::string();
  for (int run = 1; run < options.runs; ++run) {
    const std::size_t faults_before_run = minor_page_faults();
    const Call later = call_convert_payload(arguments);
    const std::size_t faults = minor_page_faults() - faults_before_run;
    if (figures.later_seconds == 0 || later.seconds < figures.later_seconds) {
      figures.later_seconds = later.seconds;
    }
    if (figures.later_processor_seconds == 0 ||
        later.processor_seconds < figures.later_processor_seconds) {
      figures.later_processor_seconds = later.processor_seconds;
      figures.later_run_page_faults = faults;
    }
  }
  figures.ok = true;
  return figures;
}

CaseFigures run_case_in_child(InputFormat format, std::size_t count, const Options& options) {
  CaseFigures figures;
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) {
    std::snprintf(figures.failure, sizeof figures.failure, "no pipe");
    return figures;
  }
  const pid_t child = fork();
  if (child == 0) {
    close(pipe_ends[0]);
    const CaseFigures made = run_case(format, count, options);
    const ssize_t written = write(pipe_ends[1], &made, sizeof made);
    _exit(written == static_cast<ssize_t>(sizeof made) ? 0 : 1);
  }
  close(pipe_ends[1]);
  std::size_t got = 0;
  auto* bytes = reinterpret_cast<char*>(&figures);
  while (child > 0 && got < sizeof figures) {
    const ssize_t read_now = read(pipe_ends[0], bytes + got, sizeof figures - got);
    if (read_now <= 0) {
      break;
    }
    got += static_cast<std::size_t>(read_now);
  }
  close(pipe_ends[0]);
  int status = 0;
  if (child > 0) {
    waitpid(child, &status, 0);
  }
  if (got != sizeof figures) {
    figures = CaseFigures{};
    std::snprintf(figures.failure, sizeof figures.failure, "the case's process ended early");
  }
  return figures;
}

double megabytes(std::size_t bytes) {
  return static_cast<double>(bytes) / 1e6;
}

}  // namespace
}  // namespace pennywhistle::bench

int main(int argc, char** argv) {
  using namespace pennywhistle::bench;
  const auto options = read_options(argc, argv);
  if (!options) {
    std::fprintf(stderr,
                 "usage: %s [--sizes N,N,...] [--formats csv,ofx,qif,iif,pdf] "
                 "[--output qbo|iif|csv] [--runs K]\n",
                 argv[0]);
    return 2;
  }
  std::printf("convert_payload into %s, page default rules; one page fault costs %.2f us here\n\n",
              std::string(pennywhistle::core::output_format_word(options->output)).c_str(),
              page_fault_microseconds());
  std::printf(
      "| input | transactions | payload MB | answer MB | first run s (page faults) | later runs s "
      "| later runs processor s (page faults) | us per transaction | payload MB/s | time growth | "
      "peak MB | "
      "peak / (payload + answer) |\n"
      "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
  bool all_ok = true;
  for (const auto format : options->formats) {
    // The time of the previous size, to show how time grows with the input.
    std::optional<std::pair<std::size_t, double>> previous;
    for (const std::size_t count : options->sizes) {
      const CaseFigures f = run_case_in_child(format, count, *options);
      const std::string word(pennywhistle::core::input_format_word(format));
      if (!f.ok) {
        std::printf("| %s | %zu | failed: %s |\n", word.c_str(), count, f.failure);
        all_ok = false;
        continue;
      }
      // The later runs are the code's own cost; the first also pays for mapping fresh pages.
      const double seconds =
          f.later_processor_seconds > 0 ? f.later_processor_seconds : f.first_seconds;
      std::string growth = "-";
      if (previous) {
        char text[48];
        std::snprintf(text, sizeof text, "%.1fx for %.0fx", seconds / previous->second,
                      static_cast<double>(count) / static_cast<double>(previous->first));
        growth = text;
      }
      previous = std::pair{count, seconds};
      std::printf(
          "| %s | %zu | %.1f | %.1f | %.3f (%zu) | %.3f | %.3f (%zu) | %.2f | %.0f | %s | %.0f | "
          "%.2f "
          "|\n",
          word.c_str(), count, megabytes(f.argument_bytes), megabytes(f.answer_bytes),
          f.first_seconds, f.first_run_page_faults, f.later_seconds, f.later_processor_seconds,
          f.later_run_page_faults, seconds * 1e6 / static_cast<double>(count),
          megabytes(f.argument_bytes) / seconds, growth.c_str(), megabytes(f.peak_bytes),
          static_cast<double>(f.peak_bytes) /
              static_cast<double>(f.argument_bytes + f.answer_bytes));
      std::fflush(stdout);
    }
  }
  return all_ok ? 0 : 1;
}

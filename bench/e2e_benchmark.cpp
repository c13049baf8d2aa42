// End-to-end timing of convert_payload as a user meets it: the page's request (its default rules)
// sent to a fresh pennywhistle-invoke process, first run, the answer line read through a pipe. The
// warm column repeats the call inside one process, where memory is already mapped. Several harness
// builds (--invoke label=path, repeatable) are measured case by case side by side, so a before and
// an after share the same moment of a noisy machine.
//
// Usage: pennywhistle-bench-e2e [--sizes 10000,100000,1000000] [--formats csv,ofx,qif,iif,pdf]
//                               [--output qbo|iif|csv] [--runs 3] [--cold-runs 1]
//                               [--invoke label=path ...] [--save-lines folder]
// --save-lines also writes each case's input line to folder/FORMAT-COUNT.jsonl, for profilers and
// for comparing the answers of two builds.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/cold_run.h"
#include "bench/process_memory.h"
#include "desktop/commands/command_handler.h"
#include "tests/support/page_request.h"
#include "tests/support/statement_generator.h"

namespace pennywhistle::bench {
namespace {

using core::InputFormat;
using core::OutputFormat;

struct Build {
  std::string label;
  std::string invoke_path;
};

struct Options {
  std::vector<std::size_t> sizes = {10'000, 100'000, 1'000'000};
  std::vector<InputFormat> formats = {InputFormat::csv, InputFormat::ofx, InputFormat::qif,
                                      InputFormat::iif, InputFormat::pdf};
  OutputFormat output = OutputFormat::qbo;
  // In-process calls for the warm column; 1 or less leaves it out.
  int runs = 3;
  // Fresh processes per case and build; the fastest is reported.
  int cold_runs = 1;
  std::vector<Build> builds;
  std::string save_lines_folder;
};

// What the in-process child reports through its pipe; plain bytes, so no encoding is needed.
struct WarmFigures {
  bool ok = false;
  char failure[200] = {};
  // The best of the runs after the first, which find their memory already mapped. Processor time
  // is the call's own cost on one core, whatever else the machine is doing.
  double later_processor_seconds = 0;
  std::size_t later_run_page_faults = 0;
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

// The harness built beside this program.
std::string sibling_harness() {
  std::array<char, 4096> path{};
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
  std::string own(path.data(), length > 0 ? static_cast<std::size_t>(length) : 0);
  return own.substr(0, own.rfind('/') + 1) + "pennywhistle-invoke";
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
      options.runs = std::stoi(std::string(value));
    } else if (name == "--cold-runs") {
      options.cold_runs = std::max(1, std::stoi(std::string(value)));
    } else if (name == "--save-lines") {
      options.save_lines_folder = value;
    } else if (name == "--invoke") {
      const std::size_t equals = value.find('=');
      if (equals == std::string_view::npos) {
        return std::nullopt;
      }
      options.builds.push_back(
          Build{std::string(value.substr(0, equals)), std::string(value.substr(equals + 1))});
    } else {
      return std::nullopt;
    }
  }
  if (argc % 2 == 0) {
    return std::nullopt;
  }
  if (options.builds.empty()) {
    options.builds.push_back(Build{"this build", sibling_harness()});
  }
  return options;
}

struct Call {
  bool ok = false;
  std::string answer;
  double processor_seconds = 0;
};

Call call_convert_payload(std::string_view arguments) {
  Call call;
  // The system's, as the harness in a process of its own makes it.
  const desktop::CommandEnvironment environment = desktop::system_command_environment();
  const double processor_start = processor_seconds();
  desktop::CallOutcome outcome = desktop::call_command("convert_payload", arguments, environment);
  call.ok = outcome.answer.ok;
  call.answer = std::move(outcome.answer.text);
  call.processor_seconds = processor_seconds() - processor_start;
  return call;
}

WarmFigures run_warm_case(std::string_view arguments, int runs) {
  WarmFigures figures;
  keep_freed_memory_in_process();
  Call call = call_convert_payload(arguments);
  if (!call.ok) {
    std::snprintf(figures.failure, sizeof figures.failure, "%s", call.answer.c_str());
    return figures;
  }
  call.answer = std::string();
  for (int run = 1; run < runs; ++run) {
    const std::size_t faults_before_run = minor_page_faults();
    const Call later = call_convert_payload(arguments);
    const std::size_t faults = minor_page_faults() - faults_before_run;
    if (figures.later_processor_seconds == 0 ||
        later.processor_seconds < figures.later_processor_seconds) {
      figures.later_processor_seconds = later.processor_seconds;
      figures.later_run_page_faults = faults;
    }
  }
  figures.ok = true;
  return figures;
}

// In a child of its own, so the warm runs' memory does not stay in this process.
WarmFigures run_warm_case_in_child(std::string_view arguments, int runs) {
  WarmFigures figures;
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) {
    std::snprintf(figures.failure, sizeof figures.failure, "no pipe");
    return figures;
  }
  const pid_t child = fork();
  if (child == 0) {
    close(pipe_ends[0]);
    const WarmFigures made = run_warm_case(arguments, runs);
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
    figures = WarmFigures{};
    std::snprintf(figures.failure, sizeof figures.failure, "the case's process ended early");
  }
  return figures;
}

double megabytes(std::size_t bytes) {
  return static_cast<double>(bytes) / 1e6;
}

ColdFigures fastest_cold_run(const Build& build, std::string_view line, int runs) {
  ColdFigures best;
  for (int run = 0; run < runs; ++run) {
    ColdFigures figures = run_harness_cold(build.invoke_path, line);
    if (!figures.ok) {
      return figures;
    }
    if (run == 0 || figures.seconds < best.seconds) {
      best = std::move(figures);
    }
  }
  return best;
}

}  // namespace
}  // namespace pennywhistle::bench

int main(int argc, char** argv) {
  using namespace pennywhistle::bench;
  const auto options = read_options(argc, argv);
  if (!options) {
    std::fprintf(stderr,
                 "usage: %s [--sizes N,N,...] [--formats csv,ofx,qif,iif,pdf] "
                 "[--output qbo|iif|csv] [--runs K] [--cold-runs K] [--invoke label=path ...] "
                 "[--save-lines folder]\n",
                 argv[0]);
    return 2;
  }
  // A harness that dies early must show as a failed case, not end the benchmark.
  signal(SIGPIPE, SIG_IGN);
  std::printf(
      "convert_payload into %s, page default rules, in a fresh pennywhistle-invoke per case; one "
      "page fault costs %.2f us here\n\n",
      std::string(pennywhistle::core::output_format_word(options->output)).c_str(),
      page_fault_microseconds());
  std::printf(
      "| input | transactions | build | line in MB | line out MB | cold s | cold us per "
      "transaction | cold processor s | page faults | peak MB | peak / (in + out) | time growth "
      "| warm us per transaction (page faults) |\n"
      "|---|---:|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
  bool all_ok = true;
  for (const auto format : options->formats) {
    // Each build's time at the previous size, to show how time grows with the input.
    std::vector<std::optional<std::pair<std::size_t, double>>> previous(options->builds.size());
    for (const std::size_t count : options->sizes) {
      std::string arguments;
      {
        const std::string statement = pennywhistle::test_support::generate_statement(format, count);
        arguments = pennywhistle::test_support::arguments_with(
            "requestJson",
            pennywhistle::test_support::page_request_json(format, options->output, statement));
      }
      const std::string line = convert_payload_line(arguments);
      const std::string word(pennywhistle::core::input_format_word(format));
      if (!options->save_lines_folder.empty()) {
        const std::string path =
            options->save_lines_folder + "/" + word + "-" + std::to_string(count) + ".jsonl";
        std::ofstream(path, std::ios::binary)
            .write(line.data(), static_cast<std::streamsize>(line.size()));
      }
      std::string warm = "-";
      if (options->runs > 1) {
        const WarmFigures w = run_warm_case_in_child(arguments, options->runs);
        char text[96];
        if (w.ok) {
          std::snprintf(text, sizeof text, "%.2f (%zu)",
                        w.later_processor_seconds * 1e6 / static_cast<double>(count),
                        w.later_run_page_faults);
        } else {
          std::snprintf(text, sizeof text, "failed: %.80s", w.failure);
          all_ok = false;
        }
        warm = text;
      }
      arguments = std::string();
      for (std::size_t b = 0; b < options->builds.size(); ++b) {
        const Build& build = options->builds[b];
        const ColdFigures f = fastest_cold_run(build, line, options->cold_runs);
        if (!f.ok) {
          std::printf("| %s | %zu | %s | failed: %s |\n", word.c_str(), count, build.label.c_str(),
                      f.failure.c_str());
          all_ok = false;
          continue;
        }
        std::string growth = "-";
        if (previous[b]) {
          char text[48];
          std::snprintf(text, sizeof text, "%.1fx for %.0fx", f.seconds / previous[b]->second,
                        static_cast<double>(count) / static_cast<double>(previous[b]->first));
          growth = text;
        }
        previous[b] = std::pair{count, f.seconds};
        std::printf(
            "| %s | %zu | %s | %.1f | %.1f | %.3f | %.2f | %.3f | %zu | %.0f | %.2f | %s | %s |\n",
            word.c_str(), count, build.label.c_str(), megabytes(line.size()),
            megabytes(f.answer_line_bytes), f.seconds, f.seconds * 1e6 / static_cast<double>(count),
            f.processor_seconds, f.page_faults, megabytes(f.peak_bytes),
            static_cast<double>(f.peak_bytes) /
                static_cast<double>(line.size() + f.answer_line_bytes),
            growth.c_str(), "");
        std::fflush(stdout);
      }
      // The warm runs are this program's own code, whichever harness builds were measured.
      if (options->runs > 1) {
        std::printf("| %s | %zu | this build, warm in one process | | | | | | | | | | %s |\n",
                    word.c_str(), count, warm.c_str());
        std::fflush(stdout);
      }
    }
  }
  return all_ok ? 0 : 1;
}

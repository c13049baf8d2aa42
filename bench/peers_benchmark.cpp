// One generated OFX statement read by the OFX readers a Debian user could pick instead, side by
// side with a cold conversion of it: `aqbanking-cli import` (package aqbanking-tools), `ofxdump`
// (package ofx) and the Python library ofxparse (package python3-ofxparse). Each is timed as a
// whole process, the fastest of --runs; the runs go round the programs in turn, so that all of
// them meet the same moments of a busy machine. Each program's output is counted, to show that it
// read every transaction. A program that is not installed is skipped with a note.
//
// Usage: pennywhistle-bench-peers [--count 53000] [--runs 3] [--folder path] [--peers yes|no]
// --peers no runs only the harness (the smoke test, which must not depend on what else is on the
// machine).
// The statement, the harness's input lines and every program's output go to the folder, which is
// kept; without --folder a fresh one under /tmp is used and removed at the end.
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/cold_run.h"
#include "bench/process_memory.h"
#include "core/text.h"
#include "tests/support/page_request.h"
#include "tests/support/statement_generator.h"

namespace pennywhistle::bench {
namespace {

using core::InputFormat;
using core::OutputFormat;

struct Options {
  std::size_t count = 53'000;
  int runs = 3;
  std::string folder;
  bool with_peers = true;
};

// Transactions found in a program's output, or nothing when the output is not a success.
using Counter = std::function<std::optional<std::size_t>(const std::string& output)>;

struct Contender {
  std::string label;
  // What to install when the program is missing.
  std::string package;
  // Must exit 0 for the program to count as installed; empty when starting it at all tells.
  std::vector<std::string> probe;
  std::vector<std::string> command;
  ProcessFiles files;
  // The file whose text is counted: the program's output, or a file it names itself.
  std::string counted_file;
  Counter count;
};

struct Outcome {
  bool installed = true;
  std::optional<ProcessFigures> best;
  std::optional<std::size_t> transactions;
};

std::optional<Options> read_options(int argc, char** argv) {
  Options options;
  if (argc % 2 == 0) {
    return std::nullopt;
  }
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view name = argv[i];
    const std::string value = argv[i + 1];
    if (name == "--count") {
      options.count = std::stoul(value);
    } else if (name == "--runs") {
      options.runs = std::max(1, std::stoi(value));
    } else if (name == "--folder") {
      options.folder = value;
    } else if (name == "--peers" && (value == "yes" || value == "no")) {
      options.with_peers = value == "yes";
    } else {
      return std::nullopt;
    }
  }
  return options;
}

std::string harness_beside_this_program() {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "pennywhistle-invoke")
      .string();
}

bool write_file(const std::string& path, std::string_view text) {
  std::ofstream file(path, std::ios::binary);
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
  file.close();
  return static_cast<bool>(file);
}

std::string read_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return std::move(text).str();
}

Counter counting(std::string needle) {
  return [needle = std::move(needle)](const std::string& output) {
    return std::optional<std::size_t>(core::count_occurrences(output, needle));
  };
}

// The reader's own count, from the answer's audit entry "Parsed N transactions".
std::optional<std::size_t> transactions_parsed(const std::string& answer) {
  constexpr std::string_view marker = "Parsed ";
  const std::size_t at = answer.find(marker);
  if (!answer.starts_with(R"({"ok":true,)") || at == std::string::npos) {
    return std::nullopt;
  }
  return std::stoul(answer.substr(at + marker.size(), 20));
}

// Reads the statement and prints one line for each transaction it holds.
constexpr std::string_view ofxparse_script =
    "import sys, ofxparse\n"
    "with open(sys.argv[1], 'rb') as f:\n"
    "    ofx = ofxparse.OfxParser.parse(f)\n"
    "for t in ofx.account.statement.transactions:\n"
    "    print(t.id, t.date.date(), t.amount, t.payee, t.memo, sep='\\t')\n";

// The harness on one request line, its transactions counted in its answer.
Contender harness_on(std::string label, const std::string& folder, const std::string& line,
                     std::string_view name) {
  Contender harness;
  harness.label = std::move(label);
  harness.command = {harness_beside_this_program()};
  harness.counted_file = folder + "/" + std::string(name) + ".answer";
  harness.files = {line, harness.counted_file, folder + "/" + std::string(name) + ".errors"};
  harness.count = transactions_parsed;
  return harness;
}

// A peer whose standard output and errors go to files named after it.
Contender peer(std::string label, std::string package, const std::string& folder,
               std::string_view name) {
  Contender peer;
  peer.label = std::move(label);
  peer.package = std::move(package);
  peer.counted_file = folder + "/" + std::string(name) + ".out";
  peer.files = {"", peer.counted_file, folder + "/" + std::string(name) + ".errors"};
  return peer;
}

std::vector<Contender> contenders(const std::string& folder, const std::string& statement,
                                  const std::string& with_rules, const std::string& without_rules,
                                  bool with_peers) {
  std::vector<Contender> all;
  all.push_back(
      harness_on("pennywhistle-invoke, OFX to QBO, the page's rules", folder, with_rules, "rules"));
  all.push_back(
      harness_on("pennywhistle-invoke, OFX to QBO, no rules", folder, without_rules, "plain"));
  if (!with_peers) {
    return all;
  }

  Contender aqbanking = peer("aqbanking-cli import (OFX importer, to its context file)",
                             "aqbanking-tools", folder, "aqbanking");
  aqbanking.counted_file = folder + "/aqbanking.context";
  aqbanking.command = {"aqbanking-cli",
                       "-D",
                       folder + "/aqbanking",
                       "-n",
                       "import",
                       "--importer=ofx",
                       "--profile=default",
                       "-f",
                       statement,
                       "-c",
                       aqbanking.counted_file};
  aqbanking.count = counting("} #transaction\n");
  all.push_back(std::move(aqbanking));

  Contender ofxdump = peer("ofxdump (libofx)", "ofx", folder, "ofxdump");
  ofxdump.command = {"ofxdump", statement};
  ofxdump.count = counting("ofx_proc_transaction():");
  all.push_back(std::move(ofxdump));

  // Debian's own interpreter, where the package installs the library.
  Contender ofxparse = peer("ofxparse (Python 3), one line printed per transaction",
                            "python3-ofxparse", folder, "ofxparse");
  ofxparse.probe = {"/usr/bin/python3", "-c", "import ofxparse"};
  ofxparse.command = {"/usr/bin/python3", "-c", std::string(ofxparse_script), statement};
  ofxparse.count = counting("\n");
  all.push_back(std::move(ofxparse));
  return all;
}

bool installed(const Contender& contender) {
  if (contender.probe.empty()) {
    return true;
  }
  const ProcessFigures probe = run_process_cold(contender.probe, ProcessFiles{});
  return probe.started && WIFEXITED(probe.status) && WEXITSTATUS(probe.status) == 0;
}

std::string exit_text(int status) {
  if (WIFEXITED(status)) {
    return std::to_string(WEXITSTATUS(status));
  }
  return "signal " + std::to_string(WTERMSIG(status));
}

double megabytes(std::size_t bytes) {
  return static_cast<double>(bytes) / 1e6;
}

}  // namespace
}  // namespace pennywhistle::bench

int main(int argc, char** argv) {
  using namespace pennywhistle::bench;
  namespace support = pennywhistle::test_support;
  const auto options = read_options(argc, argv);
  if (!options) {
    std::fprintf(stderr, "usage: %s [--count N] [--runs K] [--folder path] [--peers yes|no]\n",
                 argv[0]);
    return 2;
  }
  std::string folder = options->folder;
  if (folder.empty()) {
    std::string pattern = "/tmp/pennywhistle-peers-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
      std::fprintf(stderr, "cannot make a folder under /tmp\n");
      return 1;
    }
    folder = pattern;
  } else {
    std::error_code made;
    std::filesystem::create_directories(folder, made);
  }

  const std::string statement_path =
      folder + "/statement-" + std::to_string(options->count) + ".ofx";
  const std::string with_rules_path = folder + "/rules.jsonl";
  const std::string without_rules_path = folder + "/plain.jsonl";
  std::size_t statement_bytes = 0;
  bool written = false;
  {
    const std::string statement = support::generate_statement(InputFormat::ofx, options->count);
    statement_bytes = statement.size();
    pennywhistle::core::ConversionRequest plain;
    plain.inputFormat = InputFormat::ofx;
    plain.outputFormat = OutputFormat::qbo;
    plain.raw = statement;
    plain.autoFixDuplicateFitid = true;
    const auto line_of = [](const std::string& request) {
      return convert_payload_line(support::arguments_with("requestJson", request));
    };
    written = write_file(statement_path, statement) &&
              write_file(with_rules_path, line_of(support::page_request_json(
                                              InputFormat::ofx, OutputFormat::qbo, statement))) &&
              write_file(without_rules_path, line_of(support::request_json(plain)));
  }
  if (!written) {
    std::fprintf(stderr, "cannot write the statement and requests into %s\n", folder.c_str());
    return 1;
  }

  std::vector<Contender> all =
      contenders(folder, statement_path, with_rules_path, without_rules_path, options->with_peers);
  std::vector<Outcome> outcomes(all.size());
  for (std::size_t c = 0; c < all.size(); ++c) {
    outcomes[c].installed = installed(all[c]);
  }
  for (int run = 0; run < options->runs; ++run) {
    for (std::size_t c = 0; c < all.size(); ++c) {
      Outcome& outcome = outcomes[c];
      if (!outcome.installed) {
        continue;
      }
      std::error_code ignored;
      std::filesystem::remove(all[c].counted_file, ignored);
      const ProcessFigures figures = run_process_cold(all[c].command, all[c].files);
      if (!figures.started) {
        outcome.installed = false;
        continue;
      }
      outcome.transactions = all[c].count(read_file(all[c].counted_file));
      if (!outcome.best || figures.seconds < outcome.best->seconds) {
        outcome.best = figures;
      }
    }
  }

  std::printf(
      "One OFX 1.02 statement of %zu transactions (%.1f MB%s), each program in a fresh "
      "process, the fastest of %d; one page fault costs %.2f us here\n\n",
      options->count, megabytes(statement_bytes),
      options->folder.empty() ? "" : (", kept as " + statement_path).c_str(), options->runs,
      page_fault_microseconds());
  std::printf(
      "| program | transactions read | exit status | s | us per transaction | processor s | peak "
      "MB | page faults |\n|---|---:|---:|---:|---:|---:|---:|---:|\n");
  bool ours_ok = true;
  std::vector<std::string> notes;
  for (std::size_t c = 0; c < all.size(); ++c) {
    const Outcome& outcome = outcomes[c];
    const bool ours = all[c].package.empty();
    if (!outcome.installed || !outcome.best) {
      notes.push_back(all[c].label + ": skipped, not installed" +
                      (ours ? std::string() : " (package " + all[c].package + ")"));
      ours_ok = ours_ok && !ours;
      continue;
    }
    const ProcessFigures& f = *outcome.best;
    std::string read = "no answer";
    if (outcome.transactions) {
      read = std::to_string(*outcome.transactions);
      if (*outcome.transactions != options->count) {
        read += " of " + std::to_string(options->count);
      }
    }
    ours_ok = ours_ok && (!ours || outcome.transactions == options->count);
    std::printf("| %s | %s | %s | %.3f | %.2f | %.3f | %.0f | %zu |\n", all[c].label.c_str(),
                read.c_str(), exit_text(f.status).c_str(), f.seconds,
                f.seconds * 1e6 / static_cast<double>(options->count), f.processor_seconds,
                megabytes(f.peak_bytes), f.page_faults);
  }
  for (const std::string& note : notes) {
    std::printf("\n%s", note.c_str());
  }
  std::printf("\n");
  if (options->folder.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  return ours_ok ? 0 : 1;
}

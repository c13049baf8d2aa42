// Seeds made from the real statement files: for each file, the page's request wrapping it (for
// request_json) and, when it converts, the command's answer to that request (for bug_bundle_json).
// Usage: fuzz_seed_maker <folder of statement files> <output folder>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>

#include "desktop/commands/command_handler.h"
#include "tests/support/fixed_command_environment.h"
#include "tests/support/page_request.h"

namespace {

namespace fs = std::filesystem;
using pennywhistle::core::InputFormat;

// The format a file's name says, by its extension in lower case.
std::optional<InputFormat> format_of(const fs::path& file) {
  // Extensions are matched with their leading dot, as extension() returns them; several map to one
  // format, e.g. ".utf16" is read as CSV and ".txt" as PDF statement text.
  static const std::map<std::string, InputFormat> formats{
      {".csv", InputFormat::csv}, {".utf16", InputFormat::csv}, {".ofx", InputFormat::ofx},
      {".ofc", InputFormat::ofx}, {".sgml", InputFormat::ofx},  {".xml", InputFormat::ofx},
      {".qfx", InputFormat::qfx}, {".qbo", InputFormat::qbo},   {".qif", InputFormat::qif},
      {".iif", InputFormat::iif}, {".txt", InputFormat::pdf},
  };
  std::string extension = file.extension().string();
  // Folded through unsigned char because std::tolower is undefined for negative values other than
  // EOF; "A.OFX" becomes ".ofx".
  for (char& c : extension) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  const auto found = formats.find(extension);
  // A file with no extension or an unlisted one gets no format and is skipped by main.
  return found == formats.end() ? std::nullopt : std::optional(found->second);
}

void write(const fs::path& file, const std::string& text) {
  // Binary mode, so the text goes out byte for byte with no line-ending translation.
  std::ofstream(file, std::ios::binary) << text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fuzz_seed_maker <statement folder> <output folder>\n");
    return 2;
  }
  // Each seed folder is named for the fuzz target that reads it.
  const fs::path requests = fs::path(argv[2]) / "request_json";
  const fs::path answers = fs::path(argv[2]) / "bug_bundle_json";
  fs::create_directories(requests);
  fs::create_directories(answers);
  for (const auto& entry : fs::recursive_directory_iterator(argv[1])) {
    const auto format = entry.is_regular_file() ? format_of(entry.path()) : std::nullopt;
    if (!format) {
      continue;
    }
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string raw{std::istreambuf_iterator<char>(in), {}};
    // Each '/' becomes an underscore so nested files land in one flat folder; "bank/a.ofx" is
    // saved as "bank_a.ofx.json".
    std::string name = fs::relative(entry.path(), argv[1]).string();
    for (char& c : name) {
      c = c == '/' ? '_' : c;
    }
    // Every request asks for QBO output, whatever the input format.
    const std::string request = pennywhistle::test_support::page_request_json(
        *format, pennywhistle::core::OutputFormat::qbo, raw);
    write(requests / (name + ".json"), request);
    const auto call = pennywhistle::desktop::call_command(
        "convert_payload", pennywhistle::test_support::arguments_with("requestJson", request),
        pennywhistle::test_support::fixed_command_environment({}));
    // Only a successful answer becomes a bug-bundle seed; a file that fails to convert still
    // leaves its request seed.
    if (call.answer.ok) {
      write(answers / (name + ".json"), call.answer.text);
    }
  }
  return 0;
}

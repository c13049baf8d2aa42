// End-to-end: the harness program answers a JSON Lines script through the real command handler.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "core/text.h"
#include "desktop/json/json_text.h"
#include "desktop/json/json_value.h"
#include "tests/desktop/temporary_folder.h"
#include "tests/support/page_request.h"
#include "tests/support/statement_generator.h"

namespace pennywhistle::desktop {
namespace {

using PennywhistleInvoke = ScratchFolderTest;

struct Line {
  std::string input;
  // The whole output line, as a regular expression.
  std::string answer;
};

// How a shell command ended and what it wrote to its standard output.
struct Finished {
  int status = 0;
  std::string output;
};

Finished run_shell(const std::string& command) {
  Finished finished;
  FILE* pipe = ::popen(command.c_str(), "r");
  EXPECT_NE(pipe, nullptr) << command;
  if (pipe == nullptr) {
    return finished;
  }
  char buffer[4096];
  while (const auto count = std::fread(buffer, 1, sizeof buffer, pipe)) {
    finished.output.append(buffer, count);
  }
  finished.status = ::pclose(pipe);
  return finished;
}

std::string quoted(const std::filesystem::path& path) {
  return "'" + path.string() + "'";
}

// Writes the inputs, one per line, into a script in `folder` and gives its path.
std::filesystem::path write_script(const std::filesystem::path& folder,
                                   const std::vector<std::string>& inputs) {
  const auto script = folder / "script.jsonl";
  std::ofstream file(script, std::ios::binary);
  for (const auto& input : inputs) {
    file << input << '\n';
  }
  return script;
}

// Runs the harness over the inputs, one per line, with the system temporary folder named
// `temporary`, and gives its output lines.
std::vector<std::string> run_harness(const std::filesystem::path& folder,
                                     const std::filesystem::path& temporary,
                                     const std::vector<Line>& lines) {
  std::vector<std::string> inputs;
  for (const auto& line : lines) {
    inputs.push_back(line.input);
  }
  const auto finished =
      run_shell("TMPDIR=" + quoted(temporary) + " " + quoted(PENNYWHISTLE_INVOKE) + " < " +
                quoted(write_script(folder, inputs)));
  EXPECT_TRUE(WIFEXITED(finished.status) && WEXITSTATUS(finished.status) == 0) << finished.status;

  const std::string& output = finished.output;
  std::vector<std::string> answers;
  std::size_t start = 0;
  while (start < output.size()) {
    const auto end = output.find('\n', start);
    answers.push_back(output.substr(start, end - start));
    start = end == std::string::npos ? output.size() : end + 1;
  }
  return answers;
}

std::string literal(std::string_view text) {
  static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
  return std::regex_replace(std::string(text), special, R"(\$&)");
}

// A conversion whose rules would give a 4 GB answer: 2,000 purchases all put in a category of a
// megabyte.
std::string runaway_conversion_line() {
  std::string csv = "date,description,amount\n";
  for (int i = 0; i < 2000; ++i) {
    csv += "2024-01-15,Coffee,-4.50\n";
  }
  std::string request = R"({"inputFormat":"csv","outputFormat":"qbo","raw":)";
  append_json_string(request, csv);
  request += R"(,"ruleSet":{"renameRules":[],"categoryMappings":[{"merchantContains":"coffee",)"
             R"("category":")" +
             std::string(1'000'000, 'c') +
             R"("}],"splitTemplates":[]},"autoFixDuplicateFitid":false})";
  std::string line = R"({"command":"convert_payload","args":{"requestJson":)";
  append_json_string(line, request);
  return line + "}}";
}

TEST_F(PennywhistleInvoke, AnswersEveryLineInOrderAndGoesOnAfterBadOnes) {
  const std::vector<Line> lines = {
      {R"({"command":"diagnostics","args":{}})",
       literal(R"({"ok":true,"answer":"{\"appVersion\":\"0.1.0\",\"generatedAt\":\")") +
           R"([0-9T:.+-]+)" + literal(R"(\",\"checks\":[)") + ".*" + literal(R"(]}"})")},
      {R"({"command":"diagnostics"})", literal(R"({"ok":true,"answer":"{\"appVersion\":)") + ".*"},
      {R"({"command":"Diagnostics","args":{}})",
       literal(R"({"ok":false,"answer":"Command Diagnostics not found"})")},
      {"not json", literal(R"({"ok":false,"answer":"Unreadable line: expected ident at line 1 )"
                           R"(column 2"})")},
      {"", literal(R"({"ok":false,"answer":"Unreadable line: EOF while parsing a value at line )"
                   R"(1 column 0"})")},
      {R"({"args":{}})",
       literal(R"({"ok":false,"answer":"Unreadable line: missing field `command` at line 1 )"
               R"(column 11"})")},
      {R"(["diagnostics"])",
       literal(R"({"ok":false,"answer":"Unreadable line: invalid type: sequence, expected an )"
               R"(object with command and args at line 1 column 0"})")},
      {R"({"command":"convert_payload","args":{}})",
       literal(R"({"ok":false,"answer":"invalid args `requestJson` for command )"
               R"(`convert_payload`: command convert_payload missing required key requestJson"})")},
      {R"({"command":"convert_payload","args":{"requestJson":"{\"inputFormat\":\"csv\"}"}})",
       literal(R"({"ok":false,"answer":"Invalid request JSON: missing field `outputFormat` at )"
               R"(line 1 column 21"})")},
      {R"({"command":"export_bug_bundle","args":{"resultJson":"{\"b\":\"tab\\there\",\"a\":[]}"}})",
       literal(R"({"ok":true,"answer":")") + literal((root_ / "missing").string()) +
           R"(/pennywhistle/bug-report-[0-9]{8}-[0-9]{6}\.json"\})"},
      {R"({"command":"convert_payload","args":{"requestJson":"[\"csv\",\"qbo\",)"
       R"(\"date,description,amount\\n2024-01-15,Coffee,-4.50\\n\",null,[[],[],[]],true]"}})",
       literal(R"({"ok":true,"answer":"{\"transactions\":[{\"id\":\")") + ".*" +
           literal(R"(\"description\":\"Coffee\")") + ".*" +
           literal(R"(\"outputFormat\":\"qbo\")") + ".*"},
      {runaway_conversion_line(),
       literal(R"({"ok":false,"answer":"the answer would be at least )") + "[0-9,]+" +
           literal(R"x( bytes, more than the page can hold (1,073,741,822)"})x")},
      {R"({"command":"batch_process","args":{"requestsJson":"[]","other":[1,{"x":null}]}})",
       literal(R"({"ok":true,"answer":"{\"results\":[],\"failures\":[]}"})")},
      {"  {\"args\" : {\"resultJson\" : \"1\"} , \"command\" : \"export_bug_bundle\"}\r",
       literal(R"({"ok":true,"answer":")") + ".*" + literal(R"(.json"})")},
  };
  // The temporary folder is made on the first save.
  const auto answers = run_harness(root_, root_ / "missing", lines);
  ASSERT_EQ(answers.size(), lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_TRUE(std::regex_match(answers[i], std::regex(lines[i].answer)))
        << lines[i].input << "\n  answered " << answers[i];
  }
}

// A request line longer than the harness reads at once, and an answer written in many pieces:
// the answer arrives whole and the next line is still answered.
TEST_F(PennywhistleInvoke, ReadsALongLineAndWritesALongAnswerWhole) {
  constexpr std::size_t rows = 12000;
  std::string csv = "date,description,amount\n";
  for (std::size_t i = 0; i < rows; ++i) {
    csv += "2024-01-15,\"Say \"\"hi\"\" \\ now\",-4.50\n";
  }
  std::string request = R"({"inputFormat":"csv","outputFormat":"qbo","raw":)";
  append_json_string(request, csv);
  request += R"(,"ruleSet":{"renameRules":[],"categoryMappings":[],"splitTemplates":[]},)"
             R"("autoFixDuplicateFitid":false})";
  std::string line = R"({"command":"convert_payload","args":{"requestJson":)";
  append_json_string(line, request);
  line += "}}";
  ASSERT_GT(line.size(), std::size_t{1} << 19);

  const auto answers =
      run_harness(root_, root_, {{line, ""}, {R"({"command":"diagnostics"})", ""}});
  ASSERT_EQ(answers.size(), 2u);
  const auto outer = parse_json_value(answers[0]);
  ASSERT_TRUE(outer.has_value()) << outer.error();
  const auto& members = std::get<JsonObject>(outer->data);
  EXPECT_EQ(std::get<bool>(members.at("ok").data), true) << answers[0].substr(0, 300);
  const auto result = parse_json_value(std::get<std::string>(members.at("answer").data));
  ASSERT_TRUE(result.has_value()) << result.error();
  const auto& fields = std::get<JsonObject>(result->data);
  const auto& transactions = std::get<JsonArray>(fields.at("transactions").data);
  ASSERT_EQ(transactions.size(), rows);
  EXPECT_EQ(
      std::get<std::string>(std::get<JsonObject>(transactions.back().data).at("description").data),
      "Say \"hi\" \\ now");
  const auto& output = std::get<std::string>(fields.at("output").data);
  EXPECT_EQ(core::count_occurrences(output, "<STMTTRN>"), rows);
  EXPECT_TRUE(answers[1].starts_with(R"({"ok":true,"answer":"{\"appVersion\")")) << answers[1];
}

// Answers that cannot be written end the run with the reason on standard error and a failing
// status, whether nothing at all or only the first 64 KiB could be written.
TEST_F(PennywhistleInvoke, FailsWhenItsAnswersCannotBeWritten) {
  const std::string small = R"({"command":"diagnostics","args":{}})";
  std::string big = R"({"command":"convert_payload","args":)";
  big += test_support::arguments_with(
      "requestJson", test_support::page_request_json(
                         core::InputFormat::csv, core::OutputFormat::qbo,
                         test_support::generate_statement(core::InputFormat::csv, 2000)));
  big += "}";
  struct Case {
    std::string_view name;
    std::string input;
    // Runs before the harness in the same shell, whose standard output goes to `output`.
    std::string_view limit;
    std::string output;
    std::string_view reason;
  };
  const auto limited = (root_ / "limited.jsonl").string();
  // A file may grow to 64 KiB; a larger write fails with EFBIG instead of raising SIGXFSZ.
  constexpr std::string_view first_64_kib = "trap '' XFSZ; ulimit -f 128; ";
  const Case cases[] = {
      {"small answer, full disk", small, "", "/dev/full", "No space left on device (os error 28)"},
      {"large answer, full disk", big, "", "/dev/full", "No space left on device (os error 28)"},
      {"large answer, disk full after 64 KiB", big, first_64_kib, limited,
       "File too large (os error 27)"},
  };
  for (const auto& c : cases) {
    const auto script = write_script(root_, {c.input, small});
    // Standard error reaches the pipe; standard output goes to the file.
    const auto finished =
        run_shell(std::string(c.limit) + "TMPDIR=" + quoted(root_) + " " +
                  quoted(PENNYWHISTLE_INVOKE) + " < " + quoted(script) + " 2>&1 > " + c.output);
    EXPECT_TRUE(WIFEXITED(finished.status) && WEXITSTATUS(finished.status) == 1)
        << c.name << ": " << finished.status;
    EXPECT_EQ(finished.output,
              "pennywhistle-invoke: writing the answers failed: " + std::string(c.reason) + "\n")
        << c.name;
  }
  EXPECT_EQ(std::filesystem::file_size(limited), std::size_t{64} << 10);
}

}  // namespace
}  // namespace pennywhistle::desktop

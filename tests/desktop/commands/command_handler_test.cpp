#include "desktop/commands/command_handler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "core/pipeline.h"
#include "desktop/json/json_text.h"
#include "desktop/json/json_value.h"
#include "desktop/json/request_reader.h"
#include "tests/desktop/temporary_folder.h"

namespace pennywhistle::desktop {
namespace {

struct Outcome {
  bool handled = false;
  int answers = 0;
  CommandAnswer answer;
};

Outcome call(std::string_view command, std::string_view arguments_json) {
  Outcome outcome;
  outcome.handled = command_handler(CommandCall{
      .command = command,
      .arguments_json = arguments_json,
      .respond =
          [&](CommandAnswer answer) {
            ++outcome.answers;
            outcome.answer = std::move(answer);
          },
  });
  return outcome;
}

// The answer of a handled call, answered once: "ok: ..." or "error: ...".
std::string answer_of(std::string_view command, std::string_view arguments_json) {
  const auto outcome = call(command, arguments_json);
  EXPECT_TRUE(outcome.handled) << command;
  EXPECT_EQ(outcome.answers, 1) << command;
  return (outcome.answer.ok ? "ok: " : "error: ") + outcome.answer.text;
}

TEST(CommandHandler, LeavesNamesThatAreNotExactlyACommandToTheShell) {
  for (const std::string_view name :
       {"Convert_payload", " convert_payload", "convert_payload ", "export", "", "DIAGNOSTICS"}) {
    const auto outcome = call(name, "{}");
    EXPECT_FALSE(outcome.handled) << name;
    EXPECT_EQ(outcome.answers, 0) << name;
  }
  EXPECT_EQ(command_not_found("Convert_payload"), "Command Convert_payload not found");
  EXPECT_EQ(command_not_found(""), "Command  not found");
}

TEST(CommandHandler, RefusesAMissingOrMistypedArgumentBeforeRunning) {
  struct Case {
    std::string_view command;
    std::string_view arguments;
    std::string_view answer;
  };
  const Case cases[] = {
      {"convert_payload", "{}",
       "error: invalid args `requestJson` for command `convert_payload`: command convert_payload "
       "missing required key requestJson"},
      {"convert_payload", R"({"requestsJson":"{}","RequestJson":"{}"})",
       "error: invalid args `requestJson` for command `convert_payload`: command convert_payload "
       "missing required key requestJson"},
      {"convert_payload", "[]",
       "error: invalid args `requestJson` for command `convert_payload`: command convert_payload "
       "missing required key requestJson"},
      {"convert_payload", R"({"requestJson":5})",
       "error: invalid args `requestJson` for command `convert_payload`: invalid type: integer "
       "`5`, expected a string"},
      {"convert_payload", R"({"requestJson":{"inputFormat":"csv"}})",
       "error: invalid args `requestJson` for command `convert_payload`: invalid type: map, "
       "expected a string"},
      {"batch_process", R"({"requestsJson":[]})",
       "error: invalid args `requestsJson` for command `batch_process`: invalid type: sequence, "
       "expected a string"},
      {"batch_process", R"({"requestsJson":null})",
       "error: invalid args `requestsJson` for command `batch_process`: invalid type: null, "
       "expected a string"},
      {"batch_process", R"({"requestJson":"[]"})",
       "error: invalid args `requestsJson` for command `batch_process`: command batch_process "
       "missing required key requestsJson"},
      {"export_bug_bundle", R"({"resultJson":true})",
       "error: invalid args `resultJson` for command `export_bug_bundle`: invalid type: boolean "
       "`true`, expected a string"},
      {"export_bug_bundle", R"({"resultJson":-1.5e3})",
       "error: invalid args `resultJson` for command `export_bug_bundle`: invalid type: floating "
       "point `-1500.0`, expected a string"},
      {"export_bug_bundle", R"({"resultJson":-7})",
       "error: invalid args `resultJson` for command `export_bug_bundle`: invalid type: integer "
       "`-7`, expected a string"},
      {"export_bug_bundle", "{",
       "error: invalid args `resultJson` for command `export_bug_bundle`: EOF while parsing an "
       "object at line 1 column 1"},
  };
  for (const auto& [command, arguments, answer] : cases) {
    EXPECT_EQ(answer_of(command, arguments), answer) << arguments;
  }
}

TEST(CommandHandler, RefusesARequestTextThatDoesNotRead) {
  struct Case {
    std::string_view command;
    std::string_view arguments;
    std::string_view answer;
  };
  const Case cases[] = {
      {"convert_payload", R"({"requestJson":""})",
       "error: Invalid request JSON: EOF while parsing a value at line 1 column 0"},
      {"convert_payload", R"({"requestJson":"{\"inputFormat\":\"csv\"}"})",
       "error: Invalid request JSON: missing field `outputFormat` at line 1 column 21"},
      {"batch_process", R"({"requestsJson":"{}"})",
       "error: Invalid batch JSON: invalid type: map, expected a sequence at line 1 column 0"},
      {"batch_process",
       R"({"requestsJson":"[[\"csv\",\"qbo\",\"a\",null,[[],[],[]],true],)"
       R"({\"inputFormat\":\"csv\",\"outputFormat\":\"csv\",\"ruleSet\":[[],[],[]],)"
       R"(\"autoFixDuplicateFitid\":false}]"})",
       "error: Invalid batch JSON: missing field `raw` at line 1 column 133"},
  };
  for (const auto& [command, arguments, answer] : cases) {
    EXPECT_EQ(answer_of(command, arguments), answer) << arguments;
  }
}

// The arguments object carrying `request` as the text of the key.
std::string arguments_with(std::string_view key, std::string_view request) {
  std::string arguments = "{\"";
  arguments.append(key).append("\":");
  append_json_string(arguments, request);
  arguments.append("}");
  return arguments;
}

const JsonValue& member(const JsonValue& value, std::string_view key) {
  return std::get<JsonObject>(value.data).find(key)->second;
}

constexpr std::string_view coffee_request =
    R"({"inputFormat":"csv","outputFormat":"csv","raw":"date,description,amount\n)"
    R"(2024-01-15,Coffee,-4.50\n","ruleSet":{"renameRules":[],"categoryMappings":[],)"
    R"("splitTemplates":[]},"autoFixDuplicateFitid":true,"profileName":"Default"})";

constexpr std::string_view trns_less_request =
    R"(["iif","csv","!TRNS\tDATE\n",null,[[],[],[]],false])";

TEST(CommandHandler, ConvertsAPayloadIntoTheResultsJson) {
  const auto outcome = call("convert_payload", arguments_with("requestJson", coffee_request));
  ASSERT_EQ(outcome.answers, 1);
  ASSERT_TRUE(outcome.answer.ok) << outcome.answer.text;
  EXPECT_TRUE(outcome.answer.text.starts_with(R"({"transactions":[{"id":")"))
      << outcome.answer.text;

  const auto result = parse_json_value(outcome.answer.text);
  ASSERT_TRUE(result) << result.error();
  const auto& transactions = std::get<JsonArray>(member(*result, "transactions").data);
  ASSERT_EQ(transactions.size(), 1u);
  EXPECT_EQ(std::get<std::string>(member(transactions[0], "description").data), "Coffee");
  EXPECT_EQ(std::get<double>(member(transactions[0], "amount").data), -4.5);
  EXPECT_EQ(std::get<std::string>(member(*result, "outputFormat").data), "csv");
}

TEST(CommandHandler, AnswersTheCoreErrorTextWithNothingAdded) {
  const auto request = parse_conversion_request(trns_less_request);
  ASSERT_TRUE(request) << request.error();
  const auto error = core::convert(*request);
  ASSERT_FALSE(error);
  EXPECT_EQ(answer_of("convert_payload", arguments_with("requestJson", trns_less_request)),
            "error: " + core::describe_error(error.error()));
}

TEST(CommandHandler, ConvertsABatchAndReportsFailuresApart) {
  EXPECT_EQ(answer_of("batch_process", arguments_with("requestsJson", "[]")),
            R"(ok: {"results":[],"failures":[]})");

  const std::string batch =
      "[" + std::string(coffee_request) + "," + std::string(trns_less_request) + "]";
  const auto outcome = call("batch_process", arguments_with("requestsJson", batch));
  ASSERT_TRUE(outcome.answer.ok) << outcome.answer.text;
  const auto answer = parse_json_value(outcome.answer.text);
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(std::get<JsonArray>(member(*answer, "results").data).size(), 1u);
  const auto& failures = std::get<JsonArray>(member(*answer, "failures").data);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_TRUE(std::get<std::string>(failures[0].data).starts_with("Parse error: "));
}

TEST(CommandHandler, AnswersDiagnosticsWhateverTheArguments) {
  for (const std::string_view arguments : {"{}", R"({"x":1})", "not json at all"}) {
    const auto outcome = call("diagnostics", arguments);
    ASSERT_TRUE(outcome.handled);
    ASSERT_EQ(outcome.answers, 1);
    ASSERT_TRUE(outcome.answer.ok) << outcome.answer.text;
    const std::regex form(
        R"(\{"appVersion":"0\.1\.0","generatedAt":"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d{3}|\.\d{6}|\.\d{9})?\+00:00",)"
        R"("checks":\[\{"name":"parser_core","status":"healthy"\},)"
        R"(\{"name":"secure_storage","status":"enabled"\},)"
        R"(\{"name":"audit_pipeline","status":"healthy"\}\]\})");
    EXPECT_TRUE(std::regex_match(outcome.answer.text, form)) << outcome.answer.text;
  }
}

using ExportBugBundle = TemporaryFolderTest;

TEST_F(ExportBugBundle, AnswersThePathOfTheSavedFile) {
  const auto outcome = call("export_bug_bundle", R"({"resultJson":"{\"amount\":12}","extra":1})");
  ASSERT_TRUE(outcome.answer.ok) << outcome.answer.text;
  EXPECT_EQ(std::filesystem::path(outcome.answer.text).parent_path(), root_ / "pennywhistle");
  std::ifstream file(outcome.answer.text);
  std::stringstream content;
  content << file.rdbuf();
  EXPECT_EQ(content.str(), "{\n  \"amount\": 12\n}");
}

// The system's temporary folder is named by TMPDIR, and made when it is not there yet.
TEST_F(ExportBugBundle, SavesUnderATemporaryFolderThatDoesNotExistYet) {
  ::setenv("TMPDIR", (root_ / "missing").c_str(), 1);
  const auto outcome = call("export_bug_bundle", R"({"resultJson":"[]"})");
  ASSERT_TRUE(outcome.answer.ok) << outcome.answer.text;
  EXPECT_EQ(std::filesystem::path(outcome.answer.text).parent_path(),
            root_ / "missing" / "pennywhistle");
}

TEST_F(ExportBugBundle, AnswersTheBundlesErrorUnchanged) {
  EXPECT_EQ(answer_of("export_bug_bundle", R"({"resultJson":"{\"a\":"})"),
            "error: Invalid result payload: EOF while parsing a value at line 1 column 5");
  std::ofstream(root_ / "pennywhistle") << "";
  EXPECT_EQ(answer_of("export_bug_bundle", R"({"resultJson":"1"})"),
            "error: " + std::system_category().message(EEXIST) + " (os error 17)");
}

}  // namespace
}  // namespace pennywhistle::desktop

/*
 * Runs call_command end to end with a fixed command environment. It checks which names are
 * handled, how bad arguments and unreadable request texts are refused, and the exact answers of
 * convert_payload, batch_process, diagnostics and export_bug_bundle. call wraps call_command.
 * answer_of also checks that the call was handled and answered exactly once, and flattens the
 * answer to "ok: …" or "error: …". The fixed environment supplies the time and random bytes, which
 * is why ids and timestamps appear as exact literals. The export_bug_bundle tests pass a scratch
 * folder as the temporary folder.
 */
#include "desktop/commands/command_handler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "desktop/json/json_value.h"
#include "tests/desktop/temporary_folder.h"
#include "tests/support/fixed_command_environment.h"
#include "tests/support/page_request.h"

namespace pennywhistle::desktop {
namespace {

// Bug bundles go below `temporary_folder`; the other commands never look at it.
CallOutcome call(std::string_view command, std::string_view arguments_json,
                 const std::filesystem::path& temporary_folder = {}) {
  // The empty default path is enough for every command except export_bug_bundle.
  return call_command(command, arguments_json,
                      test_support::fixed_command_environment(temporary_folder));
}

// The answer of a handled call, answered once: "ok: ..." or "error: ...".
std::string answer_of(std::string_view command, std::string_view arguments_json,
                      const std::filesystem::path& temporary_folder = {}) {
  const auto outcome = call(command, arguments_json, temporary_folder);
  // A handled call must answer exactly once; an unhandled one is checked separately with answers
  // at 0.
  EXPECT_TRUE(outcome.handled) << command;
  EXPECT_EQ(outcome.answers, 1) << command;
  return (outcome.answer.ok ? "ok: " : "error: ") + outcome.answer.text;
}

TEST(CommandHandler, LeavesNamesThatAreNotExactlyACommandToTheShell) {
  // Matching is exact and case-sensitive. Changed case, surrounding spaces, an empty name and a
  // name that is not a command all come back unhandled with no answer.
  for (const std::string_view name :
       {"Convert_payload", " convert_payload", "convert_payload ", "export", "", "DIAGNOSTICS"}) {
    const auto outcome = call(name, "{}");
    EXPECT_FALSE(outcome.handled) << name;
    EXPECT_EQ(outcome.answers, 0) << name;
  }
  // With an empty name the text keeps both spaces around it.
  EXPECT_EQ(command_not_found("Convert_payload"), "Command Convert_payload not found");
  EXPECT_EQ(command_not_found(""), "Command  not found");
}

TEST(CommandHandler, RefusesAMissingOrMistypedArgumentBeforeRunning) {
  struct Case {
    std::string_view command;
    std::string_view arguments;
    std::string_view answer;
  };
  // A misspelled or wrongly cased key, or an arguments text that is not an object, counts as a
  // missing key. A value of the wrong type is named with its type and value, and -1.5e3 is printed
  // as -1500.0. Arguments that do not parse report the parser's position.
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
  // These arguments are well formed, so the refusal comes from reading the request string inside
  // them and names which reader failed. In the batch, the first request is in array form and
  // reads. The second is an object without raw and is refused at column 133.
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

const JsonValue& member(const JsonValue& value, std::string_view key) {
  // Precondition: value holds a JsonObject containing key. std::get throws if it is not an object.
  return std::get<JsonObject>(value.data).find(key)->second;
}

// A one-row CSV request in the page's object form, with empty rules.
constexpr std::string_view coffee_request =
    R"({"inputFormat":"csv","outputFormat":"csv","raw":"date,description,amount\n)"
    R"(2024-01-15,Coffee,-4.50\n","ruleSet":{"renameRules":[],"categoryMappings":[],)"
    R"("splitTemplates":[]},"autoFixDuplicateFitid":true,"profileName":"Default"})";

// A request in array form whose IIF text has only a !TRNS header and no TRNS rows, which the core
// refuses.
constexpr std::string_view trns_less_request =
    R"(["iif","csv","!TRNS\tDATE\n",null,[[],[],[]],false])";

TEST(CommandHandler, ConvertsAPayloadIntoTheResultsJson) {
  const auto outcome =
      call("convert_payload", test_support::arguments_with("requestJson", coffee_request));
  ASSERT_EQ(outcome.answers, 1);
  ASSERT_TRUE(outcome.answer.ok) << outcome.answer.text;
  // The id is the first the fixed random bytes give; the report's PDF is the writer's to test.
  const std::string_view before_pdf =
      R"({"transactions":[{"id":"c15c0289-ec2d-4a91-a7ec-8e65a18debbe","fitid":null,)"
      R"("date":"2024-01-15","amount":-4.5,"description":"Coffee","account":null,"memo":null,)"
      R"("category":null,"sourceFormat":"csv"}],"issues":[{"code":"QB_ACCOUNT_MAPPING_MISSING",)"
      R"("severity":"warning","message":"No account mapping found; default account will be used",)"
      R"("transactionId":"c15c0289-ec2d-4a91-a7ec-8e65a18debbe","fixApplied":false}],)"
      R"("output":"date,description,amount,fitid,account,memo,category\n2024-01-15,Coffee,-4.50,,,,\n",)"
      R"("outputFormat":"csv","validationSummary":{"errors":0,"warnings":1,"infos":0},)"
      R"("reportCsv":"severity,code,message,transaction_id,fix_applied\nwarning,)"
      R"(QB_ACCOUNT_MAPPING_MISSING,No account mapping found; default account will be used,)"
      R"(c15c0289-ec2d-4a91-a7ec-8e65a18debbe,false\n","reportPdfBase64":"JVBERi0)";
  // All three audit entries share one millisecond-precise timestamp from the fixed clock.
  const std::string_view after_pdf =
      R"(","auditEntries":[{"timestamp":"2025-10-01T14:25:30.125+00:00","event":"parse_start",)"
      R"("detail":"Parsing input payload"},{"timestamp":"2025-10-01T14:25:30.125+00:00",)"
      R"("event":"parse_complete","detail":"Parsed 1 transactions"},)"
      R"({"timestamp":"2025-10-01T14:25:30.125+00:00","event":"validation_complete",)"
      R"("detail":"1 issues found"}]})";
  // Only the text around reportPdfBase64 is compared.
  EXPECT_TRUE(outcome.answer.text.starts_with(before_pdf)) << outcome.answer.text;
  EXPECT_TRUE(outcome.answer.text.ends_with(after_pdf)) << outcome.answer.text;
}

TEST(CommandHandler, AnswersTheCoreErrorTextWithNothingAdded) {
  // The core's error text passes through with only the prefix that answer_of adds.
  EXPECT_EQ(
      answer_of("convert_payload", test_support::arguments_with("requestJson", trns_less_request)),
      "error: Parse error: No IIF TRNS rows found in payload");
}

TEST(CommandHandler, ConvertsABatchAndReportsFailuresApart) {
  // An empty batch still answers with both lists present.
  EXPECT_EQ(answer_of("batch_process", test_support::arguments_with("requestsJson", "[]")),
            R"(ok: {"results":[],"failures":[]})");

  const std::string batch =
      "[" + std::string(coffee_request) + "," + std::string(trns_less_request) + "]";
  // One good and one failing request still answer ok. results holds one conversion, and failures
  // holds the core's error text.
  const auto outcome = call("batch_process", test_support::arguments_with("requestsJson", batch));
  ASSERT_TRUE(outcome.answer.ok) << outcome.answer.text;
  const auto answer = parse_json_value(outcome.answer.text);
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(std::get<JsonArray>(member(*answer, "results").data).size(), 1u);
  EXPECT_TRUE(outcome.answer.text.ends_with(
      R"(],"failures":["Parse error: No IIF TRNS rows found in payload"]})"));
}

TEST(CommandHandler, AnswersDiagnosticsWhateverTheArguments) {
  // Arguments are never read, so even text that is not JSON gets the same report.
  for (const std::string_view arguments : {"{}", R"({"x":1})", "not json at all"}) {
    EXPECT_EQ(answer_of("diagnostics", arguments),
              R"(ok: {"appVersion":"0.1.0","generatedAt":"2025-10-01T14:25:30.125+00:00",)"
              R"("checks":[{"name":"parser_core","status":"healthy"},)"
              R"({"name":"secure_storage","status":"enabled"},)"
              R"({"name":"audit_pipeline","status":"healthy"}]})");
  }
}

using ExportBugBundle = ScratchFolderTest;

TEST_F(ExportBugBundle, AnswersThePathOfTheSavedFile) {
  // Unknown argument members such as extra are ignored, and the answer is the full path of the
  // saved file.
  const auto outcome =
      call("export_bug_bundle", R"({"resultJson":"{\"amount\":12}","extra":1})", root_);
  ASSERT_TRUE(outcome.answer.ok) << outcome.answer.text;
  // The file is named by the environment's time.
  EXPECT_EQ(outcome.answer.text,
            (root_ / "pennywhistle" / "bug-report-20251001-142530.json").string());
  EXPECT_EQ(read_file(outcome.answer.text), "{\n  \"amount\": 12\n}");
}

TEST_F(ExportBugBundle, AnswersTheBundlesErrorUnchanged) {
  EXPECT_EQ(answer_of("export_bug_bundle", R"({"resultJson":"{\"a\":"})", root_),
            "error: Invalid result payload: EOF while parsing a value at line 1 column 5");
  // An empty file at the bundle folder's name makes folder creation fail, and the bundle's error
  // text comes back as it is.
  std::ofstream(root_ / "pennywhistle") << "";
  EXPECT_EQ(answer_of("export_bug_bundle", R"({"resultJson":"1"})", root_),
            "error: " + std::system_category().message(EEXIST) + " (os error 17)");
}

}  // namespace
}  // namespace pennywhistle::desktop

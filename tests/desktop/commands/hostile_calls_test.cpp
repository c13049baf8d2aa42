// Calls built to hurt the command layer, made as the window makes them: requests and bug-bundle
// texts nested far beyond the reader's budget, and a 50 MB payload on one line. Each ends with its
// answer or its clear refusal; sizes are fixed, so time and memory are bounded by construction.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "desktop/commands/command_handler.h"
#include "desktop/json/json_text.h"
#include "tests/desktop/temporary_folder.h"
#include "tests/support/fixed_command_environment.h"
#include "tests/support/page_request.h"

namespace pennywhistle::desktop {
namespace {

constexpr std::size_t million = 1'000'000;

// Bug bundles go below `temporary_folder`; the other commands never look at it.
CommandAnswer answer_of(std::string_view command, std::string_view arguments_json,
                        const std::filesystem::path& temporary_folder = {}) {
  const CallOutcome call = call_command(command, arguments_json,
                                        test_support::fixed_command_environment(temporary_folder));
  EXPECT_TRUE(call.handled);
  EXPECT_EQ(call.answers, 1);
  return call.answer;
}

// A request with the page's members around `raw`, and `extra` placed first.
std::string request(std::string_view raw, std::string_view extra = {}) {
  std::string json = "{";
  json.append(extra);
  json.append(R"("inputFormat":"csv","outputFormat":"qbo","raw":)");
  append_json_string(json, raw);
  json.append(R"(,"ruleSet":{"renameRules":[],"categoryMappings":[],"splitTemplates":[]},)"
              R"("autoFixDuplicateFitid":true})");
  return json;
}

TEST(HostileCalls, SkipsAnUnknownRequestMemberNestedAMillionLevels) {
  const std::string deep =
      "\"deep\":" + std::string(million, '[') + std::string(million, ']') + ",";
  const auto answer = answer_of(
      "convert_payload",
      test_support::arguments_with(
          "requestJson", request("date,description,amount\n2024-01-15,Coffee,-4.50", deep)));
  ASSERT_TRUE(answer.ok) << answer.text;
  EXPECT_TRUE(answer.text.starts_with(R"({"transactions":[{"id":")")) << answer.text.substr(0, 80);
}

TEST(HostileCalls, RefusesAnUnknownRequestMemberLeftOpenAMillionLevelsDeep) {
  const std::string open = "\"deep\":" + std::string(million, '[');
  const auto answer =
      answer_of("convert_payload", test_support::arguments_with("requestJson", "{" + open));
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.text, "Invalid request JSON: EOF while parsing a list at line 1 column " +
                             std::to_string(open.size() + 1));
}

TEST(HostileCalls, RefusesAnArgumentsObjectNestedAMillionLevels) {
  const std::string deep = R"({"extra":)" + std::string(million, '[') + std::string(million, ']') +
                           R"(,"requestJson":"{}"})";
  const auto answer = answer_of("convert_payload", deep);
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.text,
            "invalid args `requestJson` for command `convert_payload`: recursion limit exceeded at "
            "line 1 column 136");
}

TEST(HostileCalls, ConvertsA50MegabytePayloadOnOneLine) {
  const std::string raw =
      "date,description,amount\n2024-01-15," + std::string(std::size_t{50} << 20, 'x') + ",-1.00";
  const auto answer =
      answer_of("convert_payload", test_support::arguments_with("requestJson", request(raw)));
  ASSERT_TRUE(answer.ok) << answer.text.substr(0, 200);
  // Validation cuts the description to 96 characters, so the answer stays small.
  EXPECT_NE(answer.text.find("Description truncated from 52428800 chars"), std::string::npos);
  EXPECT_LT(answer.text.size(), 8192u);
}

class HostileBundles : public ScratchFolderTest {};

TEST_F(HostileBundles, SavesATextAtTheNestingLimitAndRefusesOneLevelMore) {
  const auto at_limit = answer_of(
      "export_bug_bundle",
      test_support::arguments_with("resultJson", std::string(127, '[') + std::string(127, ']')),
      root_);
  ASSERT_TRUE(at_limit.ok) << at_limit.text;
  EXPECT_TRUE(std::filesystem::is_regular_file(at_limit.text));

  for (const std::size_t depth : {std::size_t{128}, million}) {
    const auto beyond =
        answer_of("export_bug_bundle",
                  test_support::arguments_with("resultJson",
                                               std::string(depth, '[') + std::string(depth, ']')),
                  root_);
    EXPECT_FALSE(beyond.ok);
    EXPECT_EQ(beyond.text, "Invalid result payload: recursion limit exceeded at line 1 column 128");
  }
}

}  // namespace
}  // namespace pennywhistle::desktop

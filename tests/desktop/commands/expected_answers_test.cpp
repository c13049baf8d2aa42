// The whole convert_payload answer for chosen real statement files, with a fixed clock and fixed
// random bytes, compared byte for byte with the answer stored beside the file: a change that alters
// any of these answers shows up as a diff of that file.
//
// A success is stored as "<file>.<input>-<output>.answer.json", laid out one member to a line
// (taking the layout away gives back the exact answer); a refusal as "....answer.txt", the error
// text as it is. After a change that is meant to alter answers, write them anew and read the diff:
//
//   PENNYWHISTLE_UPDATE_ANSWERS=1 build/bin/desktop_tests --gtest_filter='ExpectedAnswers.*'
//   git diff tests/fixtures/realworld
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>

#include "desktop/commands/command_handler.h"
#include "tests/support/fixed_command_environment.h"
#include "tests/support/json_layout.h"
#include "tests/support/page_request.h"
#include "tests/support/paste_decoding.h"
#include "tests/support/statement_files.h"
#include "tests/support/statement_generator.h"

namespace pennywhistle::desktop {
namespace {

using core::InputFormat;
using core::OutputFormat;

struct AnswerCase {
  std::string_view file;  // under the real-world folder
  InputFormat input;
  OutputFormat output;
  core::RuleSet rules;
  std::optional<std::string> pdf_template;
};

void PrintTo(const AnswerCase& c, std::ostream* out) {
  *out << c.file << " as " << core::input_format_word(c.input) << " into "
       << core::output_format_word(c.output);
}

std::vector<core::SplitPart> halves() {
  return {{"Personal", 0.5, "Meals"}, {"Business", 0.5, std::nullopt}};
}

// One case per reader, every output format, and rules that match the files' own merchants.
const AnswerCase answer_cases[] = {
    {"beangulp/examples/documents/Liabilities/US/CreditCard/2013-12-03.bofa.ofx",
     InputFormat::ofx,
     OutputFormat::qbo,
     {{{"WHOLEFDS", "Whole Foods"}}, {{"whole foods", "Groceries"}}, {{"AMAZON", halves()}}},
     std::nullopt},
    {"beangulp/beangulp/file_type_testdata/example.qbo", InputFormat::qbo, OutputFormat::iif,
     test_support::page_default_rules(), std::nullopt},
    {"ofxgo/samples/busted_responses/wellsfargo.qfx",
     InputFormat::qfx,
     OutputFormat::csv,
     {{{"AE Visa", "American Express"}}, {}, {}},
     std::nullopt},
    {"quiffen/tests/test_files/test.qif", InputFormat::qif, OutputFormat::iif,
     test_support::page_default_rules(), std::nullopt},
    {"csv2ofx/data/test/capitalone.csv", InputFormat::csv, OutputFormat::qbo,
     test_support::page_default_rules(), std::nullopt},
    {"Iif4J/src/test/resources/VendorBill.iif", InputFormat::iif, OutputFormat::iif,
     test_support::page_default_rules(), std::nullopt},
    // No real PDF text is at hand: a broker's CSV export read with a template of its columns.
    {"beangulp/examples/tests/utrade/UTrade20150225.csv",
     InputFormat::pdf,
     OutputFormat::csv,
     {{}, {{"DIVIDEND", "Dividends"}}, {}},
     R"(regex:(?m)^(?P<date>\d{4}-\d{2}-\d{2}),\w+,\d+,(?P<desc>[^,]+),[^,]*,(?P<amount>-?\d+\.\d{2}))"},
};

std::filesystem::path answer_file(const AnswerCase& c, bool ok) {
  std::string name = std::filesystem::path(c.file).filename().string();
  name.append(".")
      .append(core::input_format_word(c.input))
      .append("-")
      .append(core::output_format_word(c.output))
      .append(ok ? ".answer.json" : ".answer.txt");
  return (std::filesystem::path(PENNYWHISTLE_REALWORLD_DIR) / c.file).parent_path() / name;
}

bool updating() {
  const char* update = std::getenv("PENNYWHISTLE_UPDATE_ANSWERS");
  return update != nullptr && std::string_view(update) == "1";
}

class ExpectedAnswers : public testing::TestWithParam<AnswerCase> {};

TEST_P(ExpectedAnswers, AreTheStoredOnesByteForByte) {
  const AnswerCase& c = GetParam();
  const std::filesystem::path statement =
      std::filesystem::path(PENNYWHISTLE_REALWORLD_DIR) / c.file;
  ASSERT_TRUE(std::filesystem::is_regular_file(statement)) << statement;
  const core::ConversionRequest request{
      .inputFormat = c.input,
      .outputFormat = c.output,
      .raw = test_support::decode_as_pasted(test_support::read_bytes(statement)),
      .pdfTemplate = c.pdf_template,
      .ruleSet = c.rules,
      .autoFixDuplicateFitid = true,
  };
  const CallOutcome call =
      call_command("convert_payload",
                   test_support::arguments_with("requestJson", test_support::request_json(request)),
                   test_support::fixed_command_environment({}));
  ASSERT_TRUE(call.handled);
  ASSERT_EQ(call.answers, 1);
  const CommandAnswer& answer = call.answer;

  const std::filesystem::path stored = answer_file(c, answer.ok);
  const std::filesystem::path other = answer_file(c, !answer.ok);
  if (updating()) {
    std::filesystem::remove(other);
    std::ofstream(stored, std::ios::binary)
        << (answer.ok ? test_support::with_layout(answer.text) + "\n" : answer.text);
    GTEST_SKIP() << "wrote " << stored.lexically_normal();
  }
  ASSERT_TRUE(std::filesystem::exists(stored))
      << (answer.ok ? "succeeded" : "failed") << " with no stored answer of that kind; the answer "
      << "was: " << answer.text.substr(0, 300);
  EXPECT_FALSE(std::filesystem::exists(other)) << other;
  const std::string expected = test_support::read_bytes(stored);
  if (answer.ok) {
    EXPECT_EQ(answer.text, test_support::without_layout(expected));
  } else {
    EXPECT_EQ(answer.text, expected);
  }
}

INSTANTIATE_TEST_SUITE_P(RealFiles, ExpectedAnswers, testing::ValuesIn(answer_cases),
                         [](const auto& test) {
                           return std::string(core::input_format_word(test.param.input)) + "_to_" +
                                  std::string(core::output_format_word(test.param.output));
                         });

}  // namespace
}  // namespace pennywhistle::desktop

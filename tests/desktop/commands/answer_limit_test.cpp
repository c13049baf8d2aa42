/*
 * Tests how the desktop commands convert_payload and batch_process keep an answer within a byte
 * limit. An answer of exactly the limit arrives. A larger measured answer is refused with
 * answer_too_long. A result whose lower-bound estimate already exceeds the limit is refused before
 * its rules run. A batch counts all its answers against one limit. The last two tests check that
 * least_result_size, conversion_result_size and result_size_bounds bracket the answer that
 * write_conversion_result actually writes.
 */
#include "desktop/commands/answer_limit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/pipeline.h"
#include "desktop/commands/command_handler.h"
#include "desktop/json/answer_estimate.h"
#include "desktop/json/result_writer.h"
#include "tests/support/fixed_command_environment.h"
#include "tests/support/fixed_environment.h"
#include "tests/support/page_request.h"
#include "tests/support/statement_generator.h"

namespace pennywhistle::desktop {
namespace {

using core::InputFormat;
using core::OutputFormat;

// Sends one request as JSON through call_command with a fixed environment and the given limit. It
// expects exactly one answer back, whether that answer is the result or a refusal.
CommandAnswer convert_within(const core::ConversionRequest& request, std::size_t limit) {
  const auto outcome =
      call_command("convert_payload",
                   test_support::arguments_with("requestJson", test_support::request_json(request)),
                   test_support::fixed_command_environment({}), limit);
  EXPECT_EQ(outcome.answers, 1);
  return outcome.answer;
}

CommandAnswer batch_within(const std::vector<core::ConversionRequest>& requests,
                           std::size_t limit) {
  std::string list = "[";
  for (const auto& request : requests) {
    // A comma goes before every element but the first, because list.size() exceeds 1 only after
    // the first request is appended.
    list.append(list.size() > 1 ? "," : "").append(test_support::request_json(request));
  }
  list.push_back(']');
  const auto outcome =
      call_command("batch_process", test_support::arguments_with("requestsJson", list),
                   test_support::fixed_command_environment({}), limit);
  EXPECT_EQ(outcome.answers, 1);
  return outcome.answer;
}

// `rows` purchases at the coffee shop, one line each.
std::string coffee_rows(std::size_t rows) {
  std::string raw = "date,description,amount,fitid,account\n";
  for (std::size_t i = 0; i < rows; ++i) {
    raw.append("2024-01-15,Coffee,-10.00,F").append(std::to_string(i)).append(",Checking\n");
  }
  return raw;
}

// Builds one template for merchants containing "coffee", with `parts` equal parts; for example, 25
// parts gives each a ratio of 0.04.
core::RuleSet split_into(std::size_t parts) {
  return {.splitTemplates = {
              {.merchantContains = "coffee",
               .splits = std::vector<core::SplitPart>(
                   parts, {.memo = "Part", .amountRatio = 1.0 / static_cast<double>(parts)})}}};
}

// The prefix of a refusal made from the lower bound before rules run, as opposed to a refusal made
// after measuring the answer.
constexpr std::string_view refusal_start = "the answer would be at least ";

TEST(AnswerLimit, AnAnswerOfExactlyTheLimitArrivesAndOneByteMoreIsRefused) {
  const core::ConversionRequest requests[] = {
      {.raw = coffee_rows(3)},
      {.outputFormat = OutputFormat::qbo, .raw = coffee_rows(40), .ruleSet = split_into(25)},
      {.outputFormat = OutputFormat::iif,
       .raw = coffee_rows(5),
       .ruleSet = {.renameRules = {{.fromContains = "", .to = std::string(300, 'r')}},
                   .categoryMappings = {{.merchantContains = "", .category = "Meals"}}}},
  };
  for (const auto& request : requests) {
    const CommandAnswer whole = convert_within(request, page_answer_limit);
    ASSERT_TRUE(whole.ok) << whole.text;
    const std::size_t size = whole.text.size();
    // A limit equal to the measured size must return the same text byte for byte, so the
    // comparison is inclusive.
    EXPECT_EQ(convert_within(request, size).text, whole.text);
    // The lower bound lets this one through, and the measured answer is refused before it is
    // written.
    EXPECT_EQ(convert_within(request, size - 1).text, answer_too_long(size, size - 1));
  }
  // The message puts thousands separators in the measured size but not in a three-digit limit.
  EXPECT_EQ(answer_too_long(1'234'567, 999),
            "the answer is 1,234,567 bytes, more than the page can hold (999)");
}

// Each would need tens of gigabytes if the rules ran: the refusal comes before them.
TEST(AnswerLimit, RefusesARunawayRuleBeforeItApplies) {
  const std::string megabyte(1'000'000, 'x');
  // 20,000 rows split 1,000 ways make 20 million transactions. A one-megabyte category or name on
  // each of 20,000 rows makes 20 gigabytes.
  const core::ConversionRequest runaways[] = {
      {.raw = coffee_rows(20'000), .ruleSet = split_into(1'000)},
      {.raw = coffee_rows(20'000),
       .ruleSet = {.categoryMappings = {{.merchantContains = "coffee", .category = megabyte}}}},
      {.outputFormat = OutputFormat::qbo,
       .raw = coffee_rows(20'000),
       .ruleSet = {.renameRules = {{.fromContains = "coffee", .to = megabyte}}}},
  };
  for (const auto& request : runaways) {
    const CommandAnswer answer = convert_within(request, page_answer_limit);
    EXPECT_FALSE(answer.ok);
    EXPECT_TRUE(answer.text.starts_with(refusal_start)) << answer.text;
    // page_answer_limit appears in the message as 1,073,741,822.
    EXPECT_TRUE(answer.text.ends_with(" bytes, more than the page can hold (1,073,741,822)"))
        << answer.text;
  }
}

TEST(AnswerLimit, ABatchSharesOneLimitAcrossItsRequests) {
  // Ten rows split ten ways make one hundred transactions, so the answer is large enough for the
  // size arithmetic below.
  const core::ConversionRequest request{.raw = coffee_rows(10), .ruleSet = split_into(10)};
  const CommandAnswer one = batch_within({request}, page_answer_limit);
  ASSERT_TRUE(one.ok);
  const std::size_t size = one.text.size();
  EXPECT_EQ(batch_within({request}, size).text, one.text);
  EXPECT_EQ(batch_within({request}, size - 1).text, answer_too_long(size, size - 1));

  // Either request alone fits; the second does not fit beside the first.
  const CommandAnswer two = batch_within({request, request}, size + 100);
  EXPECT_FALSE(two.ok);
  EXPECT_TRUE(two.text.starts_with(refusal_start)) << two.text;
  const CommandAnswer both = batch_within({request, request}, page_answer_limit);
  ASSERT_TRUE(both.ok);
  // A limit equal to the full two-request answer is still accepted, so the shared count is exact.
  EXPECT_TRUE(batch_within({request, request}, both.text.size()).ok);

  // A failure's text is counted as written, escapes included.
  const core::ConversionRequest refused{.raw =
                                            "date,description,amount\n"
                                            R"(2024-01-01,Tea,"1\""")"};
  // The failure is tested alone and after a successful request, so its escaped size adds correctly
  // to a running total.
  for (const auto& requests : {std::vector{refused}, std::vector{request, refused}}) {
    const CommandAnswer whole = batch_within(requests, page_answer_limit);
    ASSERT_TRUE(whole.ok);
    ASSERT_NE(whole.text.find(R"(\\\")"), std::string::npos) << whole.text;
    EXPECT_EQ(batch_within(requests, whole.text.size()).text, whole.text);
    EXPECT_EQ(batch_within(requests, whole.text.size() - 1).text,
              answer_too_long(whole.text.size(), whole.text.size() - 1));
  }
}

// Requests of every reader and writer, with rules that rename, categorise and split, long and
// escaped texts, and none.
std::vector<core::ConversionRequest> varied_requests() {
  // Mixes a multibyte character, quotes, a TAB and a backslash with 120 plain bytes, so JSON
  // escaping makes the answer longer than the raw text.
  const std::string long_name = "Caf\xC3\xA9 \"Tab\"\t" + std::string(120, 'n') + "\\";
  // The sets are: no rules, the page defaults, a rename of every merchant with a line break in the
  // category, a three-way split with a long category and a control-byte memo, and a template with
  // no parts.
  const std::vector<core::RuleSet> rule_sets = {
      {},
      test_support::page_default_rules(),
      {.renameRules = {{.fromContains = "", .to = long_name}},
       .categoryMappings = {{.merchantContains = "caf", .category = "Line\nbreak"}}},
      {.categoryMappings = {{.merchantContains = "", .category = std::string(200, 'c')}},
       .splitTemplates =
           {{.merchantContains = "",
             .splits = {{.memo = "", .amountRatio = 1.0 / 3},
                        {.memo = "m", .amountRatio = 1.0 / 3, .category = std::string("Own")},
                        {.memo = "\x01", .amountRatio = 1.0 / 3}}}}},
      {.splitTemplates = {{.merchantContains = "", .splits = {}}}},
  };
  std::vector<core::ConversionRequest> requests;
  // Five readers, three writers and five rule sets give 75 requests. Each has 8 generated rows
  // seeded by r + 1, and duplicate FITID handling is on for every other rule set.
  for (const InputFormat input :
       {InputFormat::csv, InputFormat::ofx, InputFormat::qif, InputFormat::iif, InputFormat::pdf}) {
    for (const OutputFormat output : {OutputFormat::csv, OutputFormat::qbo, OutputFormat::iif}) {
      for (std::size_t r = 0; r < rule_sets.size(); ++r) {
        requests.push_back({.inputFormat = input,
                            .outputFormat = output,
                            .raw = test_support::generate_statement(input, 8, r + 1),
                            .ruleSet = rule_sets[r],
                            .autoFixDuplicateFitid = r % 2 == 0});
      }
    }
  }
  return requests;
}

TEST(AnswerLimit, TheBoundsHoldTheAnswerBetweenThem) {
  for (const auto& request : varied_requests()) {
    std::size_t least = 0;
    // convert hands the rules preview to this callback before applying the rules. Returning an
    // empty Result<void> lets the conversion go on, while the lower bound computed at that point
    // is kept for the checks below.
    const auto result = core::convert(request, test_support::fixed_environment(),
                                      [&least](const core::RulesPreview& preview) {
                                        least = least_result_size(preview);
                                        return core::Result<void>{};
                                      });
    ASSERT_TRUE(result.has_value()) << result.error().message;
    std::string answer;
    write_conversion_result(answer, *result);
    // conversion_result_size must equal the written length exactly, not just bound it.
    EXPECT_EQ(conversion_result_size(*result), answer.size());
    EXPECT_LE(least, answer.size()) << core::input_format_word(request.inputFormat) << " to "
                                    << core::output_format_word(request.outputFormat) << ", "
                                    << request.ruleSet.renameRules.size() << " renames";
    // A zero lower bound would pass the check above trivially, so it must be positive.
    EXPECT_GT(least, 0u);
    const SizeBounds bounds = result_size_bounds(*result);
    EXPECT_LE(bounds.least, answer.size());
    EXPECT_GE(bounds.most, answer.size());
  }
}

// Texts escaped at six bytes a byte, with the longest numbers and words and with the shortest:
// the answer stays between the bounds.
TEST(AnswerLimit, TheBoundsHoldForTheLongestAndShortestNumbersAndWords) {
  // Fifty bytes of this control character each grow sixfold when written, so each such field takes
  // 300 bytes in the answer.
  const std::string controls(50, '\x01');
  const auto result_with = [&](double amount, core::Severity severity, bool fix_applied,
                               std::uint64_t count, std::string_view event) {
    const core::Transaction transaction{.fitid = controls,
                                        .date = controls,
                                        .amount = amount,
                                        .description = controls,
                                        .account = controls,
                                        .memo = controls,
                                        .category = controls,
                                        .sourceFormat = InputFormat::qbo};
    return core::ConversionResult{.transactions = {transaction, transaction},
                                  .issues = {{.code = "",
                                              .severity = severity,
                                              .message = core::Sentence(controls),
                                              .transactionId = core::TransactionId{},
                                              .fixApplied = fix_applied}},
                                  .output = controls,
                                  .outputFormat = OutputFormat::qbo,
                                  .validationSummary = {count, count, count},
                                  .reportCsv = controls,
                                  .reportPdfBase64 = controls,
                                  .auditEntries = {{.event = event, .detail = controls}}};
  };
  // The first result has the longest forms: a negative amount of seventeen digits with a
  // three-digit exponent, "warning", false, and the largest 64-bit counts. The second has the
  // shortest forms: 1.0, "info", true and zero counts.
  const core::ConversionResult results[] = {
      result_with(-1.2345678901234567e-300, core::Severity::warning, false, UINT64_MAX, ""),
      result_with(1.0, core::Severity::info, true, 0, ""),
  };
  for (const auto& result : results) {
    std::string answer;
    write_conversion_result(answer, result);
    const SizeBounds bounds = result_size_bounds(result);
    EXPECT_LE(bounds.least, answer.size());
    EXPECT_GE(bounds.most, answer.size());
  }
}

}  // namespace
}  // namespace pennywhistle::desktop

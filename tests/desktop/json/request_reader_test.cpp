/*
 * Tests parse_conversion_request and parse_conversion_request_list against exact results and exact
 * error texts. A request can arrive as an object with named members or as an array with members in
 * a fixed order; both must yield the same ConversionRequest. Unknown members are skipped, however
 * deep. Each fault must report a fixed message with its line and column, and text after the
 * request is refused unless it is white space. A list is read whole or fails on its first bad
 * element.
 */
#include "desktop/json/request_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace pennywhistle::desktop {
namespace {

using core::CategoryMapping;
using core::ConversionRequest;
using core::InputFormat;
using core::OutputFormat;
using core::RenameRule;
using core::SplitPart;
using core::SplitTemplate;

// The accepted input format names, in the order the unknown-variant message lists them; several
// fault cases below build their expected text from it.
constexpr std::string_view input_words = "one of `csv`, `ofx`, `qfx`, `qif`, `pdf`, `qbo`, `iif`";

// "(read)" on success, otherwise the reader's message, so each fault case is a plain string
// comparison.
std::string request_failure(std::string_view text) {
  const auto request = parse_conversion_request(text);
  return request ? "(read)" : request.error();
}

std::string batch_failure(std::string_view text) {
  const auto requests = parse_conversion_request_list(text);
  return requests ? "(read)" : requests.error();
}

// The request that both the object form and the array form of the first two tests must read to.
// Its second split part has no category, matching an absent member in one form and null in the
// other.
ConversionRequest sample_request() {
  ConversionRequest request;
  request.inputFormat = InputFormat::qif;
  request.outputFormat = OutputFormat::iif;
  request.raw = "!Type:Bank\nD01/02/2024\n^";
  request.ruleSet.renameRules = {RenameRule{"AMZN", "Amazon"}};
  request.ruleSet.categoryMappings = {CategoryMapping{"Amazon", "Shopping"}};
  request.ruleSet.splitTemplates = {SplitTemplate{
      "Costco", {SplitPart{"Food", 0.6, "Groceries"}, SplitPart{"Home", 0.4, std::nullopt}}}};
  request.autoFixDuplicateFitid = true;
  return request;
}

TEST(RequestReader, ReadsThePagesObjectFormAndSkipsMembersItDoesNotKnow) {
  // profileName holds a value of every JSON kind and must be skipped. A null pdfTemplate reads as
  // no template.
  const auto request = parse_conversion_request(R"({
    "profileName": {"name": "Default", "tags": [1, 2.5, null, true, "x"]},
    "inputFormat": "qif", "outputFormat": "iif",
    "raw": "!Type:Bank\nD01/02/2024\n^",
    "pdfTemplate": null,
    "ruleSet": {
      "renameRules": [{"fromContains": "AMZN", "to": "Amazon"}],
      "categoryMappings": [{"merchantContains": "Amazon", "category": "Shopping"}],
      "splitTemplates": [{"merchantContains": "Costco", "splits": [
        {"memo": "Food", "amountRatio": 0.6, "category": "Groceries"},
        {"memo": "Home", "amountRatio": 0.4}]}]
    },
    "autoFixDuplicateFitid": true
  })");
  ASSERT_TRUE(request) << request.error();
  EXPECT_EQ(*request, sample_request());
}

TEST(RequestReader, ReadsTheArrayFormOfEveryRecordInMemberOrder) {
  // Array form: input format, output format, raw, template, rule set and the fix flag, in that
  // order. The rule set is an array of its three lists, and each rule or split is an array of its
  // fields in member order.
  const auto request = parse_conversion_request(
      R"(["qif", "iif", "!Type:Bank\nD01/02/2024\n^", null,
          [[["AMZN", "Amazon"]], [["Amazon", "Shopping"]],
           [["Costco", [["Food", 0.6, "Groceries"], ["Home", 0.4, null]]]]],
          true])");
  ASSERT_TRUE(request) << request.error();
  EXPECT_EQ(*request, sample_request());

  const auto plain = parse_conversion_request(R"(["csv","qbo","payload",null,[[],[],[]],true])");
  ASSERT_TRUE(plain) << plain.error();
  EXPECT_EQ(plain->inputFormat, InputFormat::csv);
  EXPECT_EQ(plain->outputFormat, OutputFormat::qbo);
  EXPECT_EQ(plain->pdfTemplate, std::nullopt);
  EXPECT_TRUE(plain->ruleSet.renameRules.empty());
  EXPECT_TRUE(plain->autoFixDuplicateFitid);
}

TEST(RequestReader, ReadsValueFormsOfMembers) {
  // The members after the varying ones; RATIO marks where each call puts its ratio text.
  const std::string rest =
      R"("outputFormat":"csv","ruleSet":{"renameRules":[],"categoryMappings":[],)"
      R"("splitTemplates":[{"merchantContains":"m","splits":[{"memo":"a","amountRatio":RATIO}]}]},)"
      R"("autoFixDuplicateFitid":false)";
  // Builds "{" + members + rest + "}" and swaps the five-letter RATIO for `ratio`. `members` must
  // end with a comma, since `rest` begins with a member.
  const auto read = [&](std::string_view members, std::string_view ratio) {
    std::string text = "{";
    text.append(members).append(rest).append("}");
    text.replace(text.find("RATIO"), 5, ratio);
    return parse_conversion_request(text);
  };

  // Enumerations as a one-member object, the template absent, null or empty, ratios of any form.
  const auto object_form = read(R"("inputFormat":{ "pdf" : null },"raw":"",)", "1");
  ASSERT_TRUE(object_form) << object_form.error();
  EXPECT_EQ(object_form->inputFormat, InputFormat::pdf);
  EXPECT_EQ(object_form->pdfTemplate, std::nullopt);
  EXPECT_EQ(object_form->ruleSet.splitTemplates[0].splits[0].amountRatio, 1.0);

  const auto empty_template = read(R"("inputFormat":"ofx","raw":"","pdfTemplate":"",)", "0.5");
  ASSERT_TRUE(empty_template) << empty_template.error();
  // An empty template string stays present and empty, which is distinct from nullopt.
  EXPECT_EQ(empty_template->pdfTemplate, std::optional<std::string>(""));
  EXPECT_EQ(empty_template->ruleSet.splitTemplates[0].splits[0].amountRatio, 0.5);

  // "-25E-2" is -25 × 10^-2, which is exactly -0.25; uppercase E and a signed exponent are
  // accepted.
  const auto exponent = read(R"("inputFormat":"qbo","raw":"","pdfTemplate":null,)", "-25E-2");
  ASSERT_TRUE(exponent) << exponent.error();
  EXPECT_EQ(exponent->ruleSet.splitTemplates[0].splits[0].amountRatio, -0.25);

  // Escapes are decoded, names included; text beyond ASCII passes through.
  const auto escaped =
      read(R"("\u0069nputFormat":"iif","raw":"a\"\\\/\b\f\n\r\t\u00e9\ud83d\ude00 é",)", "2");
  ASSERT_TRUE(escaped) << escaped.error();
  EXPECT_EQ(escaped->inputFormat, InputFormat::iif);
  EXPECT_EQ(escaped->raw, "a\"\\/\b\f\n\r\t\xC3\xA9\xF0\x9F\x98\x80 \xC3\xA9");
}

TEST(RequestReader, ReportsEachFaultWithItsMessageAndPosition) {
  struct Case {
    std::string text;
    std::string message;
  };
  // The opening shared by the amountRatio type cases; it ends at the comma before "splits".
  const std::string sequence_prefix = R"({"ruleSet":{"splitTemplates":[{"merchantContains":"a",)";
  // Columns are 1-based and name the last byte read when the fault is seen. In the first case
  // column 20 is the quote closing "CSV", and in the second the missing field is reported at the
  // closing brace, column 21. A number, null or boolean where an enumeration belongs reports
  // "expected value" at its first byte, column 16. A six-member struct given as a two-element
  // array reports its length at the closing bracket.
  const Case cases[] = {
      {R"({"inputFormat":"CSV"})",
       "unknown variant `CSV`, expected " + std::string(input_words) + " at line 1 column 20"},
      {R"({"inputFormat":"csv"})", "missing field `outputFormat` at line 1 column 21"},
      {R"({"raw":5})", "invalid type: integer `5`, expected a string at line 1 column 8"},
      {R"({"raw":"a","raw":"b"})", "duplicate field `raw` at line 1 column 16"},
      {R"({"pdfTemplate":null,"pdfTemplate":null})",
       "duplicate field `pdfTemplate` at line 1 column 33"},
      {R"({"inputFormat":5})", "expected value at line 1 column 16"},
      {R"({"inputFormat":null})", "expected value at line 1 column 16"},
      {R"({"inputFormat":true})", "expected value at line 1 column 16"},
      {R"({"inputFormat":{"csv":1}})",
       "invalid type: integer `1`, expected unit at line 1 column 23"},
      {R"({"inputFormat":{"CSV":null}})",
       "unknown variant `CSV`, expected " + std::string(input_words) + " at line 1 column 21"},
      {R"({"inputFormat":{"csv":null)", "EOF while parsing an object at line 1 column 26"},
      {R"({"outputFormat":"pdf"})",
       "unknown variant `pdf`, expected one of `csv`, `qbo`, `iif` at line 1 column 21"},
      {R"(["csv","qbo"])",
       "invalid length 2, expected struct ConversionRequest with 6 elements at line 1 column 13"},
      {"", "EOF while parsing a value at line 1 column 0"},
      {"  \n ", "EOF while parsing a value at line 2 column 1"},
      {"\xEF\xBB\xBF{}", "expected value at line 1 column 1"},
      {"5", "invalid type: integer `5`, expected struct ConversionRequest at line 1 column 1"},
      {R"({"autoFixDuplicateFitid":1})",
       "invalid type: integer `1`, expected a boolean at line 1 column 26"},
      {R"({"autoFixDuplicateFitid":"true"})",
       R"(invalid type: string "true", expected a boolean at line 1 column 31)"},
      {R"({"autoFixDuplicateFitid":null})",
       "invalid type: null, expected a boolean at line 1 column 29"},
      {R"({"ruleSet":null})", "invalid type: null, expected struct RuleSet at line 1 column 15"},
      {R"({"ruleSet":{"renameRules":null}})",
       "invalid type: null, expected a sequence at line 1 column 30"},
      {R"({"ruleSet":{"renameRules":[],"categoryMappings":[]}})",
       "missing field `splitTemplates` at line 1 column 51"},
      {R"({"ruleSet":{"renameRules":[],"categoryMappings":[],"splitTemplates":[{"merchantContains":"a","splits":[["m",0.5]]}]}})",
       "invalid length 2, expected struct SplitPart with 3 elements at line 1 column 112"},
      {sequence_prefix + R"("splits":[{"memo":"m","amountRatio":"0.5"}]}]}})",
       R"(invalid type: string "0.5", expected f64 at line 1 column 95)"},
      {sequence_prefix + R"("splits":[{"memo":"m","amountRatio":null}]}]}})",
       "invalid type: null, expected f64 at line 1 column 94"},
      {R"({"inputformat":"csv"})", "missing field `inputFormat` at line 1 column 21"},
      {"{\n  \"raw\": 5\n}", "invalid type: integer `5`, expected a string at line 2 column 10"},
      {R"({"raw":"abc)", "EOF while parsing a string at line 1 column 11"},
      {R"({"raw" "a"})", "expected `:` at line 1 column 8"},
      {R"({"raw":"a" "b"})", "expected `,` or `}` at line 1 column 12"},
      {R"({"x":[1 2]})", "expected `,` or `]` at line 1 column 9"},
      {R"({"x":tru})", "expected ident at line 1 column 9"},
      {R"({"x":"\q"})", "invalid escape at line 1 column 8"},
      {R"({"x":01})", "invalid number at line 1 column 7"},
      {R"({"x":-})", "invalid number at line 1 column 7"},
      {R"({"x":1.})", "invalid number at line 1 column 8"},
      {"{\"raw\":\"\x01\"}",
       "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 9"},
      {R"({5:1})", "key must be a string at line 1 column 2"},
      {R"({"raw":"\udc00"})", "lone leading surrogate in hex escape at line 1 column 14"},
      {R"({"raw":"\ud800"})", "unexpected end of hex escape at line 1 column 15"},
      {R"({"raw":"\ud800\u0041"})", "lone leading surrogate in hex escape at line 1 column 20"},
      {R"({"x":[1,]})", "trailing comma at line 1 column 9"},
      {R"({"x":1,})", "trailing comma at line 1 column 8"},
      {"[", "EOF while parsing a list at line 1 column 1"},
      {"{", "EOF while parsing an object at line 1 column 1"},
      {R"({"raw":)", "EOF while parsing a value at line 1 column 7"},
      {R"({"x":[1,2)", "EOF while parsing a list at line 1 column 9"},
      {"{\"raw\":\"a\xFF\"}", "invalid unicode code point at line 1 column 11"},
      {R"(["csv","qbo","",null,[[],[],[]],true,1])", "trailing characters at line 1 column 38"},
      {R"(["csv","qbo","",null,[[],[],[]],true,])", "trailing comma at line 1 column 38"},
  };
  for (const auto& [text, message] : cases) {
    // Streaming the input names the failing case, since the messages repeat across cases.
    EXPECT_EQ(request_failure(text), message) << text;
  }
}

TEST(RequestReader, RefusesAnythingButWhiteSpaceAfterTheRequest) {
  // The rule set is given in array form inside an object-form request; the two forms may be mixed.
  const std::string request =
      R"({"inputFormat":"csv","outputFormat":"qbo","raw":"x","ruleSet":[[],[],[]],"autoFixDuplicateFitid":true})";
  // Only blanks, tabs, carriage returns and line feeds may follow the request.
  EXPECT_EQ(request_failure(request + " \r\n\t"), "(read)");
  EXPECT_EQ(request_failure(request + "\n}"), "trailing characters at line 2 column 1");
  EXPECT_EQ(request_failure(request + "\n" + request), "trailing characters at line 2 column 1");
}

TEST(RequestReader, SkipsUnknownMembersNestedBeyondTheBudget) {
  // 100,000 nested levels, far past the 127 that the value reader allows, inside a member the
  // reader does not know.
  constexpr std::size_t depth = 100'000;
  std::string text = R"({"deep":)";
  for (std::size_t i = 0; i < depth; ++i) {
    // Even steps open an array and odd steps open an object with key "k"; the closing loop below
    // uses the same parity in reverse, so every bracket matches.
    text.append(i % 2 == 0 ? "[" : R"({"k":)");
  }
  text.append("0");
  for (std::size_t i = depth; i-- > 0;) {
    text.append(i % 2 == 0 ? "]" : "}");
  }
  text.append(R"(,"inputFormat":"csv"})");
  // The fault names the last byte of the whole text, so the deep member was skipped to its end
  // rather than refused.
  EXPECT_EQ(request_failure(text),
            "missing field `outputFormat` at line 1 column " + std::to_string(text.size()));
}

TEST(RequestListReader, ReadsAnArrayOfRequestsAndFailsWholeOnOneFault) {
  // An empty array reads as an empty list, with white space allowed around it.
  const auto empty = parse_conversion_request_list(" [ ] ");
  ASSERT_TRUE(empty) << empty.error();
  EXPECT_TRUE(empty->empty());

  const auto two = parse_conversion_request_list(
      R"([["csv","qbo","a",null,[[],[],[]],true], ["iif","csv","b","t",[[],[],[]],false]])");
  ASSERT_TRUE(two) << two.error();
  ASSERT_EQ(two->size(), 2u);
  EXPECT_EQ((*two)[0].raw, "a");
  EXPECT_EQ((*two)[1].inputFormat, InputFormat::iif);
  EXPECT_EQ((*two)[1].pdfTemplate, std::optional<std::string>("t"));

  // The top level must be an array; an object fails at column 0, before any byte of it counts.
  EXPECT_EQ(batch_failure("{}"), "invalid type: map, expected a sequence at line 1 column 0");
  EXPECT_EQ(batch_failure(""), "EOF while parsing a value at line 1 column 0");
  // One bad element fails the whole list with that element's message. Its column counts from the
  // start of the list text, here the element's closing brace.
  EXPECT_EQ(batch_failure(R"([{"inputFormat":"csv","outputFormat":"csv","ruleSet":[[],[],[]],)"
                          R"("autoFixDuplicateFitid":false}])"),
            "missing field `raw` at line 1 column 94");
  // A non-request element is reported at its own position, column 41.
  EXPECT_EQ(batch_failure(R"([["csv","qbo","a",null,[[],[],[]],true],5])"),
            "invalid type: integer `5`, expected struct ConversionRequest at line 1 column 41");
}

}  // namespace
}  // namespace pennywhistle::desktop

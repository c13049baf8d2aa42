// Inputs built to hurt the readers: huge lines, millions of separators and markers; and rule texts
// built to hurt the rules' search. Each ends with its result or its reader's clean error. Sizes
// are fixed, so time and memory are bounded by construction; a reader or a search that turned
// quadratic would show up as a test that never ends.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <variant>

#include "core/parsers/csv_parser.h"
#include "core/parsers/iif_parser.h"
#include "core/parsers/ofx_parser.h"
#include "core/parsers/pdf_parser.h"
#include "core/parsers/qif_parser.h"
#include "core/rules.h"
#include "tests/support/fixed_environment.h"

namespace pennywhistle::core {
namespace {

constexpr std::size_t fifty_megabytes = std::size_t{50} << 20;
constexpr std::size_t million = 1'000'000;

using Reader =
    std::function<Result<std::vector<Transaction>>(std::string_view, const Environment&)>;

[[nodiscard]] Result<std::vector<Transaction>> read_ofx(std::string_view payload,
                                                        const Environment& environment) {
  return parse_ofx(payload, InputFormat::ofx, environment);
}

// The PDF-text reader with the request's template, or the built-in one when there is none.
Reader pdf_reader(std::optional<std::string> pdf_template = std::nullopt) {
  return [pdf_template](std::string_view payload, const Environment& environment) {
    return parse_pdf_text(payload, pdf_template, environment);
  };
}

std::string repeated(std::string_view piece, std::size_t times) {
  std::string text;
  text.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) {
    text.append(piece);
  }
  return text;
}

struct HostileCase {
  // Also the test's name.
  std::string_view name;
  Reader read;
  std::function<std::string()> payload;
  // The number of transactions read, or the reader's error message.
  std::variant<std::size_t, std::string_view> expected;
};

// gtest names the case instead of dumping its bytes.
void PrintTo(const HostileCase& c, std::ostream* out) {
  *out << c.name;
}

const HostileCase hostile_cases[] = {
    {"CsvDescriptionOf50MegabytesOnOneLine", parse_csv,
     [] {
       return "date,description,amount\n2024-01-15," + std::string(fifty_megabytes, 'x') + ",-1.00";
     },
     std::size_t{1}},
    {"CsvQuoteNeverClosedFor50Megabytes", parse_csv,
     [] { return "h\n\"" + std::string(fifty_megabytes, 'x'); }, "Quoted field is not closed"},
    {"CsvMillionFieldsInOneRow", parse_csv,
     [] { return "h\n2024-01-15,x,1" + std::string(million, ','); }, std::size_t{1}},
    {"QifFiftyMegabytesOnOneLineWithoutCaret", parse_qif,
     [] { return "D01/01/2024 T1 P" + std::string(fifty_megabytes, 'x'); },
     "No QIF transaction records detected"},
    {"QifMillionCaretsBeforeOneRecord", parse_qif,
     [] { return std::string(million, '^') + "D01/01/2024\nT1\nPx\n"; }, std::size_t{1}},
    {"IifNameOf50MegabytesOnOneLine", parse_iif,
     [] {
       return "TRNS\t01/01/2024\tChecking\t-1.00\t" + std::string(fifty_megabytes, 'x') + "\t";
     },
     std::size_t{1}},
    {"IifMillionTabsInOneRow", parse_iif,
     [] { return "TRNS\t1\tA\t1\tN\tM" + std::string(million, '\t'); }, std::size_t{1}},
    {"OfxFiftyMegabytesOnOneLine", read_ofx,
     [] { return "<STMTTRN><TRNAMT>-1.00<NAME>" + std::string(fifty_megabytes, 'x'); },
     std::size_t{1}},
    {"OfxMillionStmttrnMarkers", read_ofx, [] { return repeated("<STMTTRN><TRNAMT>1", million); },
     million},
    {"OfxFiftyMegabytesNotUtf8InOneBlock", read_ofx,
     [] { return "<STMTTRN><TRNAMT>1<NAME>" + std::string(fifty_megabytes, '\xFF'); },
     std::size_t{1}},
    // Every one starts like the tag searched for, none is it.
    {"OfxFiftyMegabytesOfAlmostStartTagsBeforeTheFirstMarker", read_ofx,
     [] { return repeated("<OF", fifty_megabytes / 3) + "<STMTTRN><TRNAMT>1"; }, std::size_t{1}},
    {"OfxFiftyMegabytesOfAlmostEndTagsAfterTheLastMarker", read_ofx,
     [] { return "<OFX><STMTTRN><TRNAMT>1" + repeated("</OF", fifty_megabytes / 4); },
     "OFX/QFX/QBO statement is cut off: no </OFX> after its last transaction"},
    {"PdfFiftyMegabytesOnOneLine", pdf_reader(),
     [] { return "2024-01-15 " + std::string(fifty_megabytes, 'A') + " -1.00"; }, std::size_t{1}},
    {"PdfTemplateOfNestedRepetitionsOnLongInput", pdf_reader("regex:(a+)+$"),
     [] { return std::string(100'000, 'a') + "b"; },
     "Invalid PDF template regex: match limit exceeded"},
    {"PdfTemplateThatRescansFromEveryStart", pdf_reader("regex:(?P<amount>\\d+)\\D"),
     [] { return std::string(std::size_t{1} << 20, '1'); },
     "Invalid PDF template regex: match limit exceeded"},
    // A megabyte of "a", broken after every 29,999: the captured run compares almost whole and
    // fails at every step of the lazy gap.
    {"PdfTemplateWithBackReferenceOverOneMegabyte",
     pdf_reader("regex:(a{29999})(?s:.*?)\\1x(?P<amount>\\d)"),
     [] { return repeated(std::string(29'999, 'a') + "b", 35); },
     "Invalid PDF template regex: back references and conditions on a group are not supported"},
    // The same without a back reference: a counted repetition that scans and fails from every
    // start.
    {"PdfTemplateCountedRepetitionFailingAtItsEnd", pdf_reader("regex:a{65535}(?P<amount>\\d)"),
     [] { return repeated(std::string(65'534, 'a') + "b", 16); },
     "Invalid PDF template regex: match limit exceeded"},
    {"PdfTemplateNestedTenThousandDeep",
     pdf_reader("regex:" + std::string(10'000, '(') + std::string(10'000, ')')),
     [] { return std::string("x"); },
     "Invalid PDF template regex: parentheses are too deeply nested"},
    {"PdfTemplateThatCompilesTooLarge", pdf_reader("regex:(?:(?:(?:a{1000}){1000}){1000})"),
     [] { return std::string("x"); },
     "Invalid PDF template regex: regular expression is too large"},
};

class HostileInputs : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileInputs, EndWithTheirResultOrTheReadersCleanError) {
  const HostileCase& c = GetParam();
  const auto read = c.read(c.payload(), Environment{});
  if (const auto* count = std::get_if<std::size_t>(&c.expected)) {
    ASSERT_TRUE(read.has_value()) << read.error().message;
    EXPECT_EQ(read->size(), *count);
  } else {
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(read.error(), (CoreError{ErrorKind::Parse, std::string(std::get<1>(c.expected))}));
  }
}

INSTANTIATE_TEST_SUITE_P(Readers, HostileInputs, testing::ValuesIn(hostile_cases),
                         [](const auto& test) { return std::string(test.param.name); });

// Half a million letters "a" then "b": a search that restarts at every position of a description
// of a million "a" compares half a million letters at each of half a million positions.
TEST(HostileRules, RuleTextsOfARepeatedLetterAgainstLongDescriptions) {
  const std::string needle = std::string(million / 2, 'a') + "b";
  RuleSet rules;
  rules.renameRules = {{needle, "Renamed"}};
  rules.categoryMappings = {{needle, "Category"}};
  rules.splitTemplates = {{needle, {{"", 1.0, std::nullopt}}}};
  Transaction missed;
  missed.description = std::string(million, 'a');
  Transaction matched;
  matched.description = std::string(million, 'A') + "B";

  const auto outcome = apply_rules({missed, matched}, rules, test_support::fixed_environment());
  ASSERT_TRUE(outcome.has_value());
  ASSERT_EQ(outcome->transactions.size(), 2u);
  EXPECT_EQ(outcome->transactions[0], missed);
  EXPECT_EQ(outcome->transactions[1].description, "Renamed");
  EXPECT_EQ(outcome->auditEntries.size(), 1u);
}

}  // namespace
}  // namespace pennywhistle::core

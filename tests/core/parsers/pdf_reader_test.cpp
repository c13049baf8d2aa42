/*
 * Checks parse_pdf_text, which turns text taken from a PDF into transactions. It reads the text
 * either with its built-in statement-line pattern or with a caller's template, written as "regex:"
 * followed by a pattern with named groups date, desc and amount. Each test passes a payload and an
 * optional template, along with the fixed test environment, and then inspects the returned Result.
 * A successful read goes through expect_transactions, and a failed read must give a Parse error
 * whose message matches exactly. Together the tables pin down how the built-in pattern splits
 * date, description and amount, when a template replaces it, which amounts are refused, and that
 * runaway matching ends at a limit with an error.
 */
#include "core/parsers/pdf_parser.h"
#include "tests/support/fixed_environment.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace pennywhistle::core {
namespace {

// One transaction that a case expects. Date and description must match the parsed strings exactly,
// and amount is compared with exact double equality, so a value such as 4.001 must come out of the
// parse equal to the literal bit for bit.
struct Expected {
  std::string date;
  double amount;
  std::string description;
};

// Both messages are compared whole against CoreError, so any change to the parser's wording must
// also be made here.
constexpr std::string_view no_transactions = "PDF template produced no transactions";
constexpr std::string_view bad_amount = "Failed to parse PDF amount";

// Succeeds only if the read gave a value holding exactly the expected transactions, in the same
// order. The size check is an ASSERT, so a short result stops the check before the loop indexes
// past its end.
void expect_transactions(const Result<std::vector<Transaction>>& result,
                         const std::vector<Expected>& transactions) {
  // The streamed error text is evaluated only when the assertion fails, which is when the result
  // holds no value, so error() is never read on a success.
  ASSERT_TRUE(result.has_value()) << result.error().message;
  ASSERT_EQ(result->size(), transactions.size());
  for (std::size_t i = 0; i < transactions.size(); ++i) {
    const Transaction& actual = (*result)[i];
    EXPECT_EQ(actual.date, transactions[i].date);
    EXPECT_EQ(actual.amount, transactions[i].amount);
    EXPECT_EQ(actual.description, transactions[i].description);
    // Every PDF transaction carries this one fixed memo and has no fitid, account or category,
    // whichever pattern read it.
    EXPECT_EQ(actual.memo, "Parsed from PDF template");
    EXPECT_EQ(actual.fitid, std::nullopt);
    EXPECT_EQ(actual.account, std::nullopt);
    EXPECT_EQ(actual.category, std::nullopt);
    EXPECT_EQ(actual.sourceFormat, InputFormat::pdf);
  }
}

// Every case passes std::nullopt as the template, so only the built-in pattern is used.
// SCOPED_TRACE prints the case name beside any failure inside expect_transactions.
TEST(PdfTextReader, ReadsStatementLinesWithTheBuiltInPattern) {
  struct Case {
    std::string_view name;
    std::string payload;
    std::vector<Expected> transactions;
  };
  // The amount is the last number in the matched span. With a balance, "DEPOSIT 100.00 1500.00"
  // reads as description DEPOSIT 100.00 and amount 1500.00. In the wide-gap case the runs are 5000
  // blanks long: the line whose gap ends in x gives nothing, so only the 15th and the 17th are
  // read. A description must be at least three characters long, as the failure table shows.
  const Case cases[] = {
      {"a plain line", "2024-01-15 COFFEE SHOP -12.50", {{"2024-01-15", -12.5, "COFFEE SHOP"}}},
      {"a date with slashes stays in that form",
       "Statement\n01/15/2024 COFFEE SHOP 12.50\n",
       {{"01/15/2024", 12.5, "COFFEE SHOP"}}},
      {"the parts may stand on separate lines",
       "2024-01-15\nCOFFEE SHOP\n-12.50",
       {{"2024-01-15", -12.5, "COFFEE SHOP"}}},
      // A greedy description would swallow each line's amount and take the next line's year.
      {"lines that follow each other each give their own transaction",
       "2024-01-15 COFFEE SHOP -12.50\n2024-01-16 BOOK STORE 20.00\n"
       "2024-01-17 GAS STATION 30.00\n2024-01-18 LUNCH -8.25\n",
       {{"2024-01-15", -12.5, "COFFEE SHOP"},
        {"2024-01-16", 20.0, "BOOK STORE"},
        {"2024-01-17", 30.0, "GAS STATION"},
        {"2024-01-18", -8.25, "LUNCH"}}},
      {"a next line starting with a month is not taken as the amount",
       "01/15/2024 A SHOP 5.00\n01/16/2024 B SHOP 6.00",
       {{"01/15/2024", 5.0, "A SHOP"}, {"01/16/2024", 6.0, "B SHOP"}}},
      {"an amount followed by more words on its line",
       "2024-01-15 SHOP -5.00 CR\n2024-01-16 RENT 900.00",
       {{"2024-01-15", -5.0, "SHOP"}, {"2024-01-16", 900.0, "RENT"}}},
      {"a line followed by one that starts with no digit reads correctly",
       "2024-01-15 COFFEE SHOP -12.50\nPage 2 of 3\n2024-01-16 BOOK STORE 20.00",
       {{"2024-01-15", -12.5, "COFFEE SHOP"}, {"2024-01-16", 20.0, "BOOK STORE"}}},
      {"with a balance, the amount joins the description",
       "2024-01-15 DEPOSIT 100.00 1500.00",
       {{"2024-01-15", 1500.0, "DEPOSIT 100.00"}}},
      {"one decimal is read", "2024-01-15 SHOP 12.5", {{"2024-01-15", 12.5, "SHOP"}}},
      {"three decimals are read", "2024-01-15 SHOP 4.001", {{"2024-01-15", 4.001, "SHOP"}}},
      {"a match may begin inside a run of digits",
       "x2024-01-15 SHOP 5",
       {{"2024-01-15", 5.0, "SHOP"}}},
      {"the description is trimmed", "2024-01-15 SHOP   5.00", {{"2024-01-15", 5.0, "SHOP"}}},
      {"thousands separators in the amount, between other lines",
       "2024-01-15 COFFEE 4.50\n2024-01-16 RENT 1,234.56\n2024-01-17 CAR -12,345,678.90\n"
       "2024-01-18 BOOK 20.00",
       {{"2024-01-15", 4.5, "COFFEE"},
        {"2024-01-16", 1234.56, "RENT"},
        {"2024-01-17", -12345678.9, "CAR"},
        {"2024-01-18", 20.0, "BOOK"}}},
      {"a wide gap before the amount",
       "2024-01-15 RENT" + std::string(5000, ' ') + "900.00\n" + std::string(5000, ' ') +
           "x\n2024-01-16 RENT" + std::string(5000, ' ') + "x\n2024-01-17 BOOK 5.00",
       {{"2024-01-15", 900.0, "RENT"}, {"2024-01-17", 5.0, "BOOK"}}},
      {"no-break spaces are white space",
       "2024-01-15\xC2\xA0"
       "SHOP\xC2\xA0"
       "5.00",
       {{"2024-01-15", 5.0, "SHOP"}}},
      {"a date in other digits is kept as written",
       "\xD9\xA2\xD9\xA0\xD9\xA2\xD9\xA4-\xD9\xA0\xD9\xA1-\xD9\xA1\xD9\xA5 SHOP 5",
       {{"\xD9\xA2\xD9\xA0\xD9\xA2\xD9\xA4-\xD9\xA0\xD9\xA1-\xD9\xA1\xD9\xA5", 5.0, "SHOP"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    expect_transactions(parse_pdf_text(c.payload, std::nullopt, test_support::fixed_environment()),
                        c.transactions);
  }
}

// A template replaces the built-in pattern only when it starts with "regex:" in lower case at its
// very first character. An empty template, one in upper case, one with a leading blank, or one
// shorter than the prefix falls back to the built-in pattern.
TEST(PdfTextReader, ReadsWithTheRequestsTemplate) {
  struct Case {
    std::string_view name;
    std::optional<std::string> pdf_template;
    std::string_view payload;
    std::vector<Expected> transactions;
  };
  // Under the built-in pattern this line reads as amount 7, with -12.50 and "and" left in the
  // description, so a case that falls back is easy to tell apart from a template's output.
  const std::string_view line = "2024-01-15 COFFEE SHOP -12.50 and 7";
  const std::vector<Expected> built_in = {{"2024-01-15", 7.0, "COFFEE SHOP -12.50 and"}};
  // A template without a date or desc group gives an empty date and the description PDF Import.
  // With regex:regex: both prefixes are removed, which leaves (?P<amount>\d+), so each digit run
  // of the line becomes its own amount: 2024, 01 read as 1, 15, 12, 50 and 7.
  const Case cases[] = {
      {"an empty template uses the built-in pattern", "", line, built_in},
      {"so does one shorter than the prefix", "regex", line, built_in},
      {"so does a prefix in upper case", "REGEX:(?P<amount>\\d+)", line, built_in},
      {"so does a blank before the prefix", " regex:(?P<amount>\\d+)", line, built_in},
      {"a template with all three groups",
       "regex:(?P<date>\\S+) \\| (?P<desc>[^|]*)\\| (?P<amount>\\S+)",
       "2024-01-15 | Coffee Shop | -12.50\n2024-01-16 | Rent | 900",
       {{"2024-01-15", -12.5, "Coffee Shop"}, {"2024-01-16", 900.0, "Rent"}}},
      {"a repeated prefix is removed as often as it repeats",
       "regex:regex:(?P<amount>\\d+)",
       line,
       {{"", 2024.0, "PDF Import"},
        {"", 1.0, "PDF Import"},
        {"", 15.0, "PDF Import"},
        {"", 12.0, "PDF Import"},
        {"", 50.0, "PDF Import"},
        {"", 7.0, "PDF Import"}}},
      {"a date group keeps its blanks, a desc group is trimmed",
       "regex:(?P<date> \\S+ ),(?P<desc>[^,]*),(?P<amount>\\S+)",
       " 2024-01-15 , Shop ,5",
       {{" 2024-01-15 ", 5.0, "Shop"}}},
      {"a desc group that took part empty gives an empty description",
       "regex:(?P<desc>x?)(?P<amount>\\d)",
       "5",
       {{"", 5.0, ""}}},
      {"a desc group that took no part gives the default",
       "regex:(?:(?P<desc>x)|y)(?P<amount>\\d)",
       "y5",
       {{"", 5.0, "PDF Import"}}},
      {"case-insensitive templates fold Unicode case",
       "regex:(?i)stra\xC3\x9F"
       "e (?P<amount>\\d+)",
       "STRASSE 1 / STRA\xE1\xBA\x9E"
       "E 2",
       {{"", 2.0, "PDF Import"}}},
      // After "12" the empty match at its end is not counted, so no empty amount comes up.
      {"an empty match right after a match is skipped",
       "regex:(?P<amount>\\d*)",
       "12a3",
       {{"", 12.0, "PDF Import"}, {"", 3.0, "PDF Import"}}},
      {"matches do not overlap",
       "regex:(?P<amount>\\d\\d)",
       "12345",
       {{"", 12.0, "PDF Import"}, {"", 34.0, "PDF Import"}}},
  };
  // The template is handed over as it is, so the prefix handling tested here happens inside
  // parse_pdf_text.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    expect_transactions(
        parse_pdf_text(c.payload, c.pdf_template, test_support::fixed_environment()),
        c.transactions);
  }
}

// Every failure is ErrorKind::Parse. The message is one of no transactions, bad amount, an invalid
// template quoting the regex engine's reason, or a read failure when the built-in pattern hits the
// match limit.
TEST(PdfTextReader, FailsWithItsThreeMessages) {
  struct Case {
    std::string_view name;
    std::optional<std::string> pdf_template;
    std::string payload;
    std::string message;
  };
  // 100,000 a's followed by b make (a+)+$ try every way of splitting the run before it can fail,
  // so the engine's match limit must stop the match and turn it into an error.
  std::string long_run(100'000, 'a');
  long_run += 'b';
  // One line of many dates and no amount: every date would scan the rest of the line again.
  std::string dates_without_amount;
  // Each piece is 13 characters, so the loop stops after 15,385 pieces at 200,005 characters, all
  // on one line.
  while (dates_without_amount.size() < 200'000) {
    dates_without_amount += "2024-01-01 x,";
  }
  // A bad amount fails the whole read even after good transactions, as "1 2 x 4" shows. Back
  // references and a group name used twice are refused while the template is checked, before the
  // payload is scanned. An amount group must be named exactly amount and must hold only the
  // number.
  const Case cases[] = {
      {"an empty payload", std::nullopt, "", std::string(no_transactions)},
      {"a text where nothing matches", std::nullopt, "Opening balance 100.00",
       std::string(no_transactions)},
      {"a description shorter than three characters", std::nullopt, "2024-01-15 AB 5.00",
       std::string(no_transactions)},
      {"a description with an accented letter", std::nullopt, "2024-01-15 CAF\xC3\x89 5.00",
       std::string(no_transactions)},
      {"an amount in other digits", std::nullopt, "2024-01-15 SHOP \xD9\xA5",
       std::string(bad_amount)},
      {"the bare prefix gives the empty pattern, which has no amount", "regex:", "anything",
       std::string(bad_amount)},
      {"an empty match at the start is counted", "regex:(?P<amount>\\d*)", "a1",
       std::string(bad_amount)},
      {"an amount group that took no part", "regex:(?P<amount>\\d)?x", "x",
       std::string(bad_amount)},
      {"group names are compared exactly", "regex:(?P<Amount>\\d+)", "5", std::string(bad_amount)},
      {"an amount with a blank before it", "regex:(?P<amount>\\s\\d+)", "total 5",
       std::string(bad_amount)},
      {"an amount with a thousands separator", "regex:(?P<amount>[\\d,]+)", "1,234",
       std::string(bad_amount)},
      {"an amount that is not finite", "regex:(?P<amount>\\S+)", "inf", std::string(bad_amount)},
      {"nor is this one", "regex:(?P<amount>\\S+)", "NaN", std::string(bad_amount)},
      // A group of thousands never starts with 0: 0,500 is a decimal comma, not five hundred.
      {"an amount whose first group starts with 0", std::nullopt,
       "2024-01-15 COFFEE 4.50\n2024-01-16 REFUND 0,500\n", std::string(bad_amount)},
      {"nor may it when negative", std::nullopt, "2024-01-16 REFUND -0,500",
       std::string(bad_amount)},
      {"nor after a leading zero", std::nullopt, "2024-01-16 RENT 01,234", std::string(bad_amount)},
      {"an amount beyond the range of a number", std::nullopt,
       "2024-01-15 SHOP " + std::string(400, '9'), std::string(bad_amount)},
      {"a later bad amount discards the earlier transactions", "regex:(?P<amount>\\S+)", "1 2 x 4",
       std::string(bad_amount)},
      {"a template that never matches", "regex:(?P<amount>\\d+)", "none",
       std::string(no_transactions)},
      {"an unclosed group", "regex:(?P<amount>\\d+", "5",
       "Invalid PDF template regex: missing closing parenthesis"},
      {"a runaway template ends with the match limit", "regex:(a+)+$", long_run,
       "Invalid PDF template regex: match limit exceeded"},
      {"a back reference is refused before any line is read", "regex:(?P<amount>\\d)\\1", "11",
       "Invalid PDF template regex: back references and conditions on a group are not supported"},
      {"a group name used twice is refused before any line is read",
       "regex:(?J)(?P<amount>\\d+)x|(?P<amount>\\d+)y", "5x",
       "Invalid PDF template regex: group name 'amount' is used more than once"},
      // No template was given, so none may be named.
      {"so does the built-in pattern on a runaway line", std::nullopt, dates_without_amount,
       "Failed to read PDF text: match limit exceeded"},
  };
  // No case here may yield a value, so the ASSERT stops a case before error() is called on a
  // success.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result =
        parse_pdf_text(c.payload, c.pdf_template, test_support::fixed_environment());
    ASSERT_FALSE(result.has_value());
    // CoreError is compared whole, so both the kind and the full message must match.
    EXPECT_EQ(result.error(), (CoreError{ErrorKind::Parse, c.message}));
  }
}

// The x lines between the statement lines give nothing, which leaves exactly three transactions to
// check.
TEST(PdfTextReader, GivesEveryTransactionItsOwnId) {
  const auto result = parse_pdf_text("2024-01-15 AAA 1\nx\n2024-01-16 BBB 2\nx\n2024-01-17 CCC 3",
                                     std::nullopt, test_support::fixed_environment());
  ASSERT_TRUE(result.has_value());
  ASSERT_EQ(result->size(), 3u);
  std::set<std::string> ids;
  for (const auto& transaction : *result) {
    // 36 characters is the length of a hyphenated UUID string. The set then shows that no two of
    // the three ids are equal.
    EXPECT_EQ(transaction.id.size(), 36u);
    ids.emplace(transaction.id);
  }
  EXPECT_EQ(ids.size(), 3u);
}

}  // namespace
}  // namespace pennywhistle::core

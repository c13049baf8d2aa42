/*
 * Tests parse_iif. Only lines that begin exactly with TRNS and a tab are read, each taken by
 * position as date, account, amount, name and memo; fields are kept verbatim. Header, SPL, ENDTRNS
 * and other lines are skipped even when their amount could not be read. Case tables compare each
 * transaction field by field, and check the fixed messages for an unreadable amount, a TRNS row
 * with no amount field and a payload with no TRNS row. Further tests read back what export_iif
 * writes and read the real-world IIF files.
 */
#include "core/parsers/iif_parser.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/writers/iif_writer.h"
#include "tests/support/fixed_environment.h"
#include "tests/support/paste_decoding.h"
#include "tests/support/statement_files.h"

namespace pennywhistle::core {
namespace {

// Account and description are plain strings, present even when empty. memo is optional because an
// empty or missing memo field reads as absent.
struct Expected {
  std::string date;
  std::string account;
  double amount;
  std::string description;
  std::optional<std::string> memo;
};

// The three parse messages the reader gives. The real-world test below accepts only the first two.
constexpr std::string_view invalid_amount = "Invalid IIF amount";
constexpr std::string_view no_rows = "No IIF TRNS rows found in payload";
constexpr std::string_view no_amount_field = "IIF TRNS row has no amount field";

// A CR is dropped only when an LF follows it; any other CR stays in the field, as in the memos
// "m\rx" and "\r". Rows shorter than six fields read what they have: a missing name becomes "" and
// a missing memo becomes absent. Two equal rows stay two transactions.
TEST(IifReader, ReadsEachTrnsRowByPosition) {
  struct Case {
    std::string_view name;
    std::string_view payload;
    std::vector<Expected> transactions;
  };
  const Case cases[] = {
      {"a document in the program's own layout; its empty memo reads back as absent",
       "!TRNS\tDATE\tACCNT\tAMOUNT\tNAME\tMEMO\n!ENDTRNS\n"
       "TRNS\t2024-01-15\tChecking\t-12.50\tCoffee Shop\t\nENDTRNS\n"
       "TRNS\t2024-01-16\tSavings\t100.00\tSalary\tJanuary\nENDTRNS\n",
       {{"2024-01-15", "Checking", -12.5, "Coffee Shop", std::nullopt},
        {"2024-01-16", "Savings", 100.0, "Salary", "January"}}},
      {"split rows are ignored, the TRNS row keeps its own amount",
       "TRNS\t1/6/2014\tReceivable\t30\tContoso\tInvoice\r\n"
       "SPL\t1/6/2014\tIncome\t-10\tContoso\t\r\nSPL\t1/6/2014\tIncome\t-25\tContoso\t\r\n"
       "ENDTRNS\r\n",
       {{"1/6/2014", "Receivable", 30.0, "Contoso", "Invoice"}}},
      {"fields are taken verbatim: spaces and quotation marks stay",
       "TRNS\t \"01/02/2024\" \t Checking \t5\t\"Corner Shop\" \t memo \n",
       {{" \"01/02/2024\" ", " Checking ", 5.0, "\"Corner Shop\" ", " memo "}}},
      {"empty account and name are present and empty",
       "TRNS\t\t\t1\t\t\n",
       {{"", "", 1.0, "", std::nullopt}}},
      {"fields after the memo are ignored",
       "TRNS\td\ta\t1\tn\tm\textra\t\tmore\n",
       {{"d", "a", 1.0, "n", "m"}}},
      {"the decimal forms",
       "TRNS\td\ta\t12.\tn\t\nTRNS\td\ta\t.5\tn\t\nTRNS\td\ta\t-1e3\tn\t",
       {{"d", "a", 12.0, "n", std::nullopt},
        {"d", "a", 0.5, "n", std::nullopt},
        {"d", "a", -1000.0, "n", std::nullopt}}},
      {"short rows read what they have: no memo, then no name either",
       "TRNS\td\ta\t1\tn\nTRNS\td\ta\t2\r\nTRNS\td\ta\t3\t",
       {{"d", "a", 1.0, "n", std::nullopt},
        {"d", "a", 2.0, "", std::nullopt},
        {"d", "a", 3.0, "", std::nullopt}}},
      {"other lines are ignored, unread amounts and all",
       "!TRNS\tDATE\n!ENDTRNS\ntrns\td\ta\tx\tn\tm\n TRNS\td\ta\tx\tn\tm\nTRNS d\ta\tx\tn\tm\n"
       "SPL\td\ta\tx\tn\tm\n\nTRNS\tkept\ta\t2\tn\tm\n",
       {{"kept", "a", 2.0, "n", "m"}}},
      {"a carriage return before a line feed goes with it, any other stays",
       "TRNS\td\ta\t1\tn\tm\r\nTRNS\td\ta\t2\tn\tm\rx\nTRNS\td\ta\t3\tn\t\r",
       {{"d", "a", 1.0, "n", "m"}, {"d", "a", 2.0, "n", "m\rx"}, {"d", "a", 3.0, "n", "\r"}}},
      {"two equal rows give two transactions",
       "TRNS\td\ta\t1\tn\tm\nTRNS\td\ta\t1\tn\tm\n",
       {{"d", "a", 1.0, "n", "m"}, {"d", "a", 1.0, "n", "m"}}},
  };
  // Each case gets its own set of ids, so uniqueness is checked within one result, including the
  // case with two equal rows.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = parse_iif(c.payload, test_support::fixed_environment());
    ASSERT_TRUE(result.has_value()) << result.error().message;
    ASSERT_EQ(result->size(), c.transactions.size());
    std::set<std::string> ids;
    for (std::size_t i = 0; i < c.transactions.size(); ++i) {
      const Transaction& actual = (*result)[i];
      const Expected& expected = c.transactions[i];
      EXPECT_EQ(actual.date, expected.date);
      EXPECT_EQ(actual.account, expected.account);
      EXPECT_EQ(actual.amount, expected.amount);
      EXPECT_EQ(actual.description, expected.description);
      EXPECT_EQ(actual.memo, expected.memo);
      // An IIF read never fills a FITID or a category, whatever the row holds.
      EXPECT_EQ(actual.fitid, std::nullopt);
      EXPECT_EQ(actual.category, std::nullopt);
      EXPECT_EQ(actual.sourceFormat, InputFormat::iif);
      // Every id is 36 characters long; the set below then shows the ids of one result are
      // distinct.
      EXPECT_EQ(actual.id.size(), 36u);
      ids.emplace(actual.id);
    }
    EXPECT_EQ(ids.size(), c.transactions.size());
  }
}

// The amount must be a plain finite decimal with nothing around it. Spaces, grouping commas, a
// currency sign, quotes, parentheses or an empty field all fail, as does infinity, NaN or an
// out-of-range value. A good row before a bad one does not save the read. A TRNS row with fewer
// than four fields fails with its own message, and a payload whose only near-TRNS lines differ in
// case, spacing or separator has no rows.
TEST(IifReader, FailsOnAnUnreadableAmountOrWithoutRows) {
  struct Case {
    std::string_view payload;
    std::string_view message;
  };
  const Case cases[] = {
      {"TRNS\td\ta\t1\tn\tm\nTRNS\td\ta\t 5\tn\tm\n", invalid_amount},
      {"TRNS\td\ta\t5 \tn\tm\n", invalid_amount},
      {"TRNS\td\ta\t1,234.56\tn\tm\n", invalid_amount},
      {"TRNS\td\ta\t$5\tn\tm\n", invalid_amount},
      {"TRNS\td\ta\t\"5\"\tn\tm\n", invalid_amount},
      {"TRNS\td\ta\t(5.00)\tn\tm\n", invalid_amount},
      {"TRNS\td\ta\t\tn\tm\n", invalid_amount},
      // Another column order is still read by position.
      {"TRNS\t\"INV-1\"\t\"\"\t\"GENERAL JOURNAL\"\t\"1/6/2014\"\t\"Receivable\"\t3468.00\n",
       invalid_amount},
      {"TRNS\td\ta\tx\tn\tm\nTRNS\td\ta\t1\tn\tm\n", invalid_amount},
      {"", no_rows},
      {"!TRNS\tDATE\tACCNT\tAMOUNT\tNAME\tMEMO\n!ENDTRNS\n", no_rows},
      {"TRNS\td\ta\tinf\tn\tm\n", invalid_amount},
      {"TRNS\td\ta\t-Infinity\tn\tm\n", invalid_amount},
      {"TRNS\td\ta\tNaN\tn\tm\n", invalid_amount},
      {"TRNS\td\ta\t1e400\tn\tm\n", invalid_amount},
      // A TRNS row without its amount field fails rather than vanish.
      {"TRNS\td\ta\t1\tn\tm\nTRNS\td\ta\n", no_amount_field},
      {"TRNS\t\n", no_amount_field},
      {"trns\td\ta\t1\tn\tm\n TRNS\td\ta\t1\tn\tm\nTRNS d\ta\t1\tn\tm\n", no_rows},
      {"SPL\td\ta\t1\tn\tm\nENDTRNS\n", no_rows},
  };
  // The whole CoreError is compared, so both the Parse kind and the exact message must match.
  for (const auto& c : cases) {
    const auto result = parse_iif(c.payload, test_support::fixed_environment());
    ASSERT_FALSE(result.has_value()) << c.payload;
    EXPECT_EQ(result.error(), (CoreError{ErrorKind::Parse, std::string(c.message)})) << c.payload;
  }
}

// The first transaction has an empty account and no memo assigned, so the round trip must keep
// both an empty string and an absent memo, as well as the other fields.
TEST(IifReader, ReadsBackWhatTheIifWriterWrote) {
  std::vector<Transaction> written(2);
  written[0].date = "2024-01-15";
  written[0].account = "";
  written[0].amount = -12.5;
  written[0].description = "Coffee Shop";
  written[1].date = "2024-01-16";
  written[1].account = "Savings";
  written[1].amount = 100.0;
  written[1].description = "Salary";
  written[1].memo = "January";
  // export_iif can fail; it must succeed here for the read-back to mean anything.
  const auto document = export_iif(written);
  ASSERT_TRUE(document.has_value());
  const auto result = parse_iif(*document, test_support::fixed_environment());
  ASSERT_TRUE(result.has_value()) << result.error().message;
  ASSERT_EQ(result->size(), written.size());
  for (std::size_t i = 0; i < written.size(); ++i) {
    EXPECT_EQ((*result)[i].date, written[i].date);
    EXPECT_EQ((*result)[i].account, written[i].account);
    EXPECT_EQ((*result)[i].amount, written[i].amount);
    EXPECT_EQ((*result)[i].description, written[i].description);
    EXPECT_EQ((*result)[i].memo, written[i].memo);
  }
}

// Unlike the CSV test, at least one file must be found. A successful read must yield at least one
// transaction, and a failure may carry only the invalid-amount or no-rows message, so no real file
// may hold a TRNS row that lacks its amount field.
TEST(IifReader, ReadsEveryRealWorldFileWithoutACrash) {
  const auto files = test_support::files_with_extensions(PENNYWHISTLE_REALWORLD_DIR, {".iif"});
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    const auto result = parse_iif(test_support::decode_as_pasted(test_support::read_bytes(file)),
                                  test_support::fixed_environment());
    if (result.has_value()) {
      EXPECT_FALSE(result->empty());
    } else {
      EXPECT_EQ(result.error().kind, ErrorKind::Parse);
      EXPECT_TRUE(result.error().message == invalid_amount || result.error().message == no_rows)
          << result.error().message;
    }
  }
}

}  // namespace
}  // namespace pennywhistle::core

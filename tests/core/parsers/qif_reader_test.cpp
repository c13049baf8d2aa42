/*
 * Checks parse_qif, which reads QIF text into transactions. The text is split into records at each
 * caret, and each line in a record starts with a one-letter code. D gives the date, T the amount,
 * P the description, M the memo and N the fitid, and a later line with the same code replaces an
 * earlier one. Records without a date are dropped. A dated record in a transaction list whose
 * amount will not read fails the whole read and quotes that amount. Lists such as categories,
 * classes, memorized entries, investments and accounts give no transactions, whatever their T
 * lines hold.
 */
#include "core/parsers/qif_parser.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/text.h"
#include "tests/support/fixed_environment.h"
#include "tests/support/paste_decoding.h"
#include "tests/support/statement_files.h"

namespace pennywhistle::core {
namespace {

// memo and fitid stay nullopt when the record has no M or N line, and become empty strings when
// the line is present but blank after trimming.
struct Expected {
  std::string date;
  double amount;
  std::string description;
  std::optional<std::string> memo;
  std::optional<std::string> fitid;
};

// The one message given when no record yields a transaction, whether the input is empty, has no
// dated record, or holds only other lists.
constexpr std::string_view no_records = "No QIF transaction records detected";

TEST(QifReader, ReadsEachRecordIntoOneTransaction) {
  struct Case {
    std::string_view name;
    std::string_view payload;
    std::vector<Expected> transactions;
  };
  // A record ends at each caret, even one in the middle of a value: "PFish ^ Chips" leaves payee
  // Fish, and " Chips" starts with a blank, so it is ignored. Only an exact upper-case code at the
  // very start of a line counts. The date is kept as written, so "1/ 1'00" comes through
  // unchanged. T12. reads as 12 and T.5 reads as 0.5.
  const Case cases[] = {
      {"typical export with CR LF; the header falls into the first record",
       "!Type:Bank\r\nD01/02/2024\r\nT-12.50\r\nPCoffee Shop\r\nMLatte\r\nN1001\r\nLFood\r\n^\r\n"
       "D01/03/2024\r\nT2500\r\nPSalary\r\nCX\r\n^\r\n",
       {{"01/02/2024", -12.5, "Coffee Shop", "Latte", "1001"},
        {"01/03/2024", 2500.0, "Salary", std::nullopt, std::nullopt}}},
      {"typical export with LF",
       "!Type:CCard\nD1/ 1'00\nT12.\nPShop\n^\nD2024-01-02\nT.5\nPBar\n^\n",
       {{"1/ 1'00", 12.0, "Shop", std::nullopt, std::nullopt},
        {"2024-01-02", 0.5, "Bar", std::nullopt, std::nullopt}}},
      {"a record without a payee is kept with an empty description",
       "D1\nT5\nMmemo only\n^",
       {{"1", 5.0, "", "memo only", std::nullopt}}},
      {"commas grouping thousands are read, as Quicken writes them",
       "D1\nT-1,500.00\nPa\n^D2\nT12,345,678.90\nPb\n^",
       {{"1", -1500.0, "a", std::nullopt, std::nullopt},
        {"2", 12345678.9, "b", std::nullopt, std::nullopt}}},
      {"records without a date are dropped, whatever their amount; the others kept",
       "T5\nPno date\n^T12,50\nPno date either\n^D6\nT\xC2\xA0-7.25\xC2\xA0\nPkept\n^",
       {{"6", -7.25, "kept", std::nullopt, std::nullopt}}},
      {"the last T line decides",
       "D1\nT1\nT5\nPx\n^D2\nTabc\nT6\nPy\n^",
       {{"1", 5.0, "x", std::nullopt, std::nullopt}, {"2", 6.0, "y", std::nullopt, std::nullopt}}},
      {"an empty T in a record without a date is dropped with it",
       "T\nPno date\n^D1\nT5\nPkept\n^",
       {{"1", 5.0, "kept", std::nullopt, std::nullopt}}},
      {"no caret: one record made of the last values",
       "D1\nT1\nPfirst\nMm1\nN1\nD2\nT2\nPsecond\nMm2\nN2\n",
       {{"2", 2.0, "second", "m2", "2"}}},
      {"a caret inside a value splits the record",
       "D1\nT1\nPFish ^ Chips\nD2\nT2\n",
       {{"1", 1.0, "Fish", std::nullopt, std::nullopt},
        {"2", 2.0, "", std::nullopt, std::nullopt}}},
      {"a D alone is ignored, a D with a space gives an empty date",
       "D\nT1\nPno date\n^D\r\nT1\nPno date either\n^D \nT2\nPempty date\n^",
       {{"", 2.0, "empty date", std::nullopt, std::nullopt}}},
      {"empty P, N and M values are present and empty",
       "D1\nT1\nP \nN\t\nM \n",
       {{"1", 1.0, "", "", ""}}},
      {"values are trimmed of Unicode white space at the ends only",
       "D \t01/02/2024 \nT 3 \nP\xC2\xA0"
       "Corner  Shop\xE3\x80\x80\nM\xE2\x80\xA8two  words\n",
       {{"01/02/2024", 3.0, "Corner  Shop", "two  words", std::nullopt}}},
      {"lines without a known code are ignored",
       "D1\nT1\nPshop\nd9\nt9\np9\n T9\n9T\n\xC3\x84T9\nX9\nL9\n",
       {{"1", 1.0, "shop", std::nullopt, std::nullopt}}},
      {"a carriage return not before a line feed stays in its line",
       "D1\nT1\nPa\rb\n",
       {{"1", 1.0, "a\rb", std::nullopt, std::nullopt}}},
      {"a record's last line ending in a carriage return still gives a clean value",
       "D1\nT1\nPx\r^D2\nPy\nT2\r",
       {{"1", 1.0, "x", std::nullopt, std::nullopt}, {"2", 2.0, "y", std::nullopt, std::nullopt}}},
      {"a later line of the same code replaces the earlier",
       "D1\nD2\nPa\nPb\nT1\nMa\nMb\nNa\nNb\n",
       {{"2", 1.0, "b", "b", "b"}}},
      {"the same N in two records gives both transactions that fitid",
       "D1\nT1\nPa\nN7\n^D2\nT2\nPb\nN7\n^",
       {{"1", 1.0, "a", std::nullopt, "7"}, {"2", 2.0, "b", std::nullopt, "7"}}},
  };
  // SCOPED_TRACE names the case, because the payload alone is hard to read in a failure report.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = parse_qif(c.payload, test_support::fixed_environment());
    ASSERT_TRUE(result.has_value()) << result.error().message;
    ASSERT_EQ(result->size(), c.transactions.size());
    for (std::size_t i = 0; i < c.transactions.size(); ++i) {
      const Transaction& actual = (*result)[i];
      const Expected& expected = c.transactions[i];
      EXPECT_EQ(actual.date, expected.date);
      EXPECT_EQ(actual.amount, expected.amount);
      EXPECT_EQ(actual.description, expected.description);
      EXPECT_EQ(actual.memo, expected.memo);
      EXPECT_EQ(actual.fitid, expected.fitid);
      // No QIF transaction gets an account or a category, and each one is marked as
      // InputFormat::qif.
      EXPECT_EQ(actual.account, std::nullopt);
      EXPECT_EQ(actual.category, std::nullopt);
      EXPECT_EQ(actual.sourceFormat, InputFormat::qif);
    }
  }
}

TEST(QifReader, FailsWhenNoRecordYieldsATransaction) {
  // None of these yields a dated record with a T line in a transaction list. With carriage returns
  // alone as line ends, each record is one line that ends in its caret, so no T line is ever seen.
  // The caret-only payload makes empty records only.
  const std::string_view payloads[] = {
      "",
      "!Type:Bank\r\n",
      "T5\nPshop\n^\n",                                  // no date
      "!Type:Cat\nNFood\nDGroceries\nTTrue\n^NRent\n^",  // a category list only
      "d1\nt5\np shop\n^ D1\n T5\n Pshop\n^",            // lower case and indented codes
      "D1\rT5\rPshop\r^\rD2\rT6\rPbar\r^\r",             // carriage returns alone
      "^^^^",
  };
  for (const auto payload : payloads) {
    const auto result = parse_qif(payload, test_support::fixed_environment());
    ASSERT_FALSE(result.has_value()) << payload;
    EXPECT_EQ(result.error(), (CoreError{ErrorKind::Parse, std::string(no_records)}));
  }
}

// Dropping a dated record for its amount would lose a transaction without a word, so the whole
// read fails.
TEST(QifReader, FailsOnATransactionAmountThatDoesNotRead) {
  struct Case {
    std::string_view payload;
    std::string_view message;
  };
  // The first case shows that the earliest bad amount in file order is the one named: -12,50 in
  // the second record, before -1 000.00 and 1e400 in later ones. The quoted value is trimmed of
  // white space at both ends, and (empty) stands for a blank value.
  const Case cases[] = {
      {"!Type:Bank\nD1\nT5\nPa\n^D2\nT-12,50\nPb\n^D3\nT6\nPc\n^D4\nT-1 000.00\nPd\n^"
       "D5\nT1e400\nPe\n^",
       "Invalid QIF amount: -12,50"},
      {"!Type:Cash\nD1\nT-1 000.00\nPa\n^", "Invalid QIF amount: -1 000.00"},
      {"!Type:CCard\r\nD1\r\nT1e400\r\nPa\r\n^\r\n", "Invalid QIF amount: 1e400"},
      {"!Type:Oth A\nD1\nT1.234,56\nPa\n^", "Invalid QIF amount: 1.234,56"},
      {"!Type:Oth L\nD1\nT$5\nPa\n^", "Invalid QIF amount: $5"},
      // Without a header the file holds transactions.
      {"D1\nT(5.00)\nPa\n^", "Invalid QIF amount: (5.00)"},
      {"D1\nTinf\nPa\n^", "Invalid QIF amount: inf"},
      {"D1\nTNaN\nPa\n^", "Invalid QIF amount: NaN"},
      // An empty value is named as such.
      {"D1\nT \nPa\n^", "Invalid QIF amount: (empty)"},
      {"!Type:Bank\nD1\nT\nPa\n^", "Invalid QIF amount: (empty)"},
      {"!Type:Bank\r\nD1\r\nT\r\nPa\r\n^\r\n", "Invalid QIF amount: (empty)"},
      {"D1\nPa\nT\r^", "Invalid QIF amount: (empty)"},
      {"D1\nT5\nPa\nT\n^", "Invalid QIF amount: (empty)"},
      {"D1\nT\xC2\xA0"
       "12,50 \nPa\n^",
       "Invalid QIF amount: 12,50"},
      // The last T line decides.
      {"D1\nT5\nTabc\nPa\n^", "Invalid QIF amount: abc"},
      // A group of thousands never starts with 0: these are decimal commas.
      {"D1\nT0,500\nPa\n^", "Invalid QIF amount: 0,500"},
      {"D1\nT-0,500\nPa\n^", "Invalid QIF amount: -0,500"},
      {"D1\nT01,234\nPa\n^", "Invalid QIF amount: 01,234"},
      // Headers are matched in any letter case, and a transaction list may follow other lists.
      {"!Account\nNChecking\nTBank\n^!type:bank\nD1\nT12,50\nPa\n^", "Invalid QIF amount: 12,50"},
      {"!Account\nNCard\nTCCard\n^!TYPE: ccard \nD1\nT12,50\nPa\n^", "Invalid QIF amount: 12,50"},
      {"!Option:AutoSwitch\n!Account\nNChecking\nTBank\n^!Clear:AutoSwitch\n!Account\nNChecking\n"
       "TBank\n^!Type:Bank\nD1\nT12,50\nPa\n^",
       "Invalid QIF amount: 12,50"},
      {"!Type:Cat\nNFood\nTTrue\n^!Type:Bank\nD1\nT12,50\nPa\n^", "Invalid QIF amount: 12,50"},
  };
  for (const auto& c : cases) {
    // Each case must fail, and its message must name the offending amount as quoted.
    const auto result = parse_qif(c.payload, test_support::fixed_environment());
    ASSERT_FALSE(result.has_value()) << c.payload;
    EXPECT_EQ(result.error(), (CoreError{ErrorKind::Parse, std::string(c.message)})) << c.payload;
  }
}

// In lists that hold no transactions a T line is a type or a flag; their records are dropped.
TEST(QifReader, LeavesTheTLinesOfOtherListsAlone) {
  // This bank record is added after each list. The test asserts that it is the only transaction,
  // so nothing from the list before it turns into a transaction, and values such as True or
  // 1.000,00 in that list raise no amount error.
  const std::string_view bank = "!Type:Bank\nD1\nT5\nPshop\n^\n";
  const std::string_view lists[] = {
      "!Type:Cat\nNFood\nDGroceries\nE\nTTrue\n^NSalary\nI\nTFalse\n^\n",
      "!Type:Class\nNWork\nDWork items\n^\n",
      "!Type:Memorized\nKC\nT-5,00\nPshop\n^\n",
      "!Type:Invst\nD1\nNBuy\nYACME\nT1.000,00\n^\n",
      "!Type:Invst\nD1\nNBuy\nYACME\nT\n^\n",
      "!Account\nNChecking\nDMain account\nTBank\n^NCard\nTCCard\n^\n",
      "!Option:AutoSwitch\n!Account\nNChecking\nD\nTBank\n^!Clear:AutoSwitch\nNSavings\nTBank\n^\n",
      "!type:cat\nNFood\nD1\nTTRUE\n^\n",
  };
  for (const std::string_view list : lists) {
    // The list comes first, so the !Type:Bank header must switch reading back to transactions for
    // the shop record to be read.
    const auto result = parse_qif(joined({list, bank}), test_support::fixed_environment());
    ASSERT_TRUE(result.has_value()) << list << result.error().message;
    ASSERT_EQ(result->size(), 1u) << list;
    EXPECT_EQ(result->front().description, "shop");
    EXPECT_EQ(result->front().amount, 5.0);
  }
}

TEST(QifReader, GivesEveryTransactionItsOwnId) {
  const auto result =
      parse_qif("D1\nT1\nPa\n^D2\nT2\nPb\n^D3\nT3\nPc\n^", test_support::fixed_environment());
  ASSERT_TRUE(result.has_value());
  std::set<std::string> ids;
  for (const auto& transaction : *result) {
    // 36 characters is the length of a hyphenated UUID string, and the set size shows that all
    // three ids differ.
    EXPECT_EQ(transaction.id.size(), 36u);
    ids.emplace(transaction.id);
  }
  EXPECT_EQ(ids.size(), 3u);
}

TEST(QifReader, ReadsHugeInputsWhole) {
  // A million empty records before one real one, and a payee of several megabytes.
  std::string payload(1'000'000, '^');
  // An 8,000,000-character payee, following a million empty records, must come back whole and not
  // cut short.
  const std::string payee(8'000'000, 'x');
  payload += "D1\nT1\nP" + payee + "\n";
  const auto result = parse_qif(payload, test_support::fixed_environment());
  ASSERT_TRUE(result.has_value());
  ASSERT_EQ(result->size(), 1u);
  // The single transaction is the only dated record, so its description must be the full payee.
  EXPECT_EQ(result->front().description, payee);
}

TEST(QifReader, ReadsEveryRealWorldExportWithoutACrash) {
  // Every .qif file in the real-world folder is read, and there must be at least one such file.
  const auto files = test_support::files_with_extensions(PENNYWHISTLE_REALWORLD_DIR, {".qif"});
  ASSERT_FALSE(files.empty());
  std::size_t with_transactions = 0;
  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    const auto result = parse_qif(test_support::decode_as_pasted(test_support::read_bytes(file)),
                                  test_support::fixed_environment());
    // A read that gives a value must hold at least one transaction. A failed read may only be the
    // no-records error, never an amount error or any other.
    if (result.has_value()) {
      EXPECT_FALSE(result->empty());
      ++with_transactions;
    } else {
      EXPECT_EQ(result.error(), (CoreError{ErrorKind::Parse, std::string(no_records)}));
    }
  }
  // At least one of the files must yield transactions, so a parser that rejects every file cannot
  // pass.
  EXPECT_GT(with_transactions, 0u);
}

}  // namespace
}  // namespace pennywhistle::core

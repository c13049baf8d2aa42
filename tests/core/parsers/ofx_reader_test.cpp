#include "core/parsers/ofx_parser.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/fixed_environment.h"
#include "tests/support/ofx_pattern_path.h"
#include "tests/support/paste_decoding.h"
#include "tests/support/statement_files.h"

namespace pennywhistle::core {
namespace {

struct Expected {
  std::optional<std::string> fitid;
  std::string date;
  double amount;
  std::string description;
  std::optional<std::string> memo;
};

constexpr std::string_view no_blocks = "No <STMTTRN> entries found in OFX/QFX/QBO payload";
constexpr std::string_view missing_amount = "Missing TRNAMT in OFX/QFX/QBO";
constexpr std::string_view cut_off = "OFX/QFX/QBO payload ends inside a transaction";

// One whole transaction holding only these tags, for the cases about a single value.
std::string block(std::string_view tags) {
  return "<STMTTRN>" + std::string(tags) + "</STMTTRN>";
}

// Without DTPOSTED the date stays empty, for validation to report.
const Expected bare{std::nullopt, "", 1.0, "Unlabeled transaction", std::nullopt};

Expected with_amount(double amount) {
  Expected expected = bare;
  expected.amount = amount;
  return expected;
}

Expected with_date(std::string date) {
  Expected expected = bare;
  expected.date = std::move(date);
  return expected;
}

TEST(OfxReader, ReadsFiveTagsOfEachBlock) {
  struct Case {
    std::string_view name;
    std::string payload;
    std::vector<Expected> transactions;
  };
  const Case cases[] = {
      {"a typical SGML statement with CR LF",
       "OFXHEADER:100\r\nDATA:OFXSGML\r\n\r\n<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS>"
       "<BANKTRANLIST>\r\n<STMTTRN>\r\n<TRNTYPE>DEBIT\r\n<DTPOSTED>20240115120000[-5:EST]\r\n"
       "<TRNAMT>-12.34\r\n<FITID>A1\r\n<NAME>COFFEE SHOP\r\n<MEMO>Latte\r\n</STMTTRN>\r\n"
       "<STMTTRN>\r\n<TRNTYPE>CREDIT\r\n<DTPOSTED>20240116\r\n<TRNAMT>2500.00\r\n<FITID>A2\r\n"
       "<NAME>PAYROLL\r\n</STMTTRN>\r\n</BANKTRANLIST>\r\n<LEDGERBAL><BALAMT>100.00\r\n"
       "</STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\r\n",
       {{"A1", "20240115", -12.34, "COFFEE SHOP", "Latte"},
        {"A2", "20240116", 2500.0, "PAYROLL", std::nullopt}}},
      {"an XML statement with closing tags on the same line",
       "<?xml version=\"1.0\"?><OFX><STMTTRN><TRNTYPE>DEBIT</TRNTYPE>"
       "<DTPOSTED>20240101</DTPOSTED><TRNAMT>-5.00</TRNAMT><FITID>X</FITID>"
       "<NAME>AT&amp;T</NAME><MEMO>Bill</MEMO></STMTTRN></OFX>",
       {{"X", "20240101", -5.0, "AT&amp;T", "Bill"}}},
      {"the sign of the amount alone carries the direction",
       block("<TRNTYPE>CREDIT<TRNAMT>-3"),
       {with_amount(-3.0)}},
      {"tags before the first marker are never read",
       "<FITID>early<DTPOSTED>20200101<TRNAMT>9<NAME>early<MEMO>early" + block("<TRNAMT>1"),
       {bare}},
      {"a block ends at its end tag: a balance list after it lends it nothing",
       block("<TRNAMT>1<NAME>a") + block("<TRNAMT>2") +
           "</BANKTRANLIST><INVPOS><NAME>ENDING CASH<MEMO>tail",
       {{std::nullopt, "", 1.0, "a", std::nullopt},
        {std::nullopt, "", 2.0, "Unlabeled transaction", std::nullopt}}},
      {"a block without its end tag runs to the next marker, the last to the end",
       "<STMTTRN><TRNAMT>1\n<NAME>a\n<STMTTRN><TRNAMT>2\n</BANKTRANLIST><MEMO>m",
       {{std::nullopt, "", 1.0, "a", std::nullopt},
        {std::nullopt, "", 2.0, "Unlabeled transaction", "m"}}},
      {"a payee's NAME inside the transaction is found like any other",
       block("<TRNAMT>1<PAYEE><NAME>Corner Shop<ADDR1>1 Main St</PAYEE>"),
       {{std::nullopt, "", 1.0, "Corner Shop", std::nullopt}}},
      {"the first match of a tag wins",
       block("<NAME>first\n<NAME>second\n<TRNAMT>1"),
       {{std::nullopt, "", 1.0, "first", std::nullopt}}},
      {"a value that starts on the next line does not match there",
       block("<NAME>\nShop\n<MEMO><FITID>\n<TRNAMT>1"),
       {bare}},
      {"values of spaces only are present and empty",
       block("<FITID>   \n<NAME> \t \n<MEMO>  </MEMO><TRNAMT>1"),
       {{"", "", 1.0, "", ""}}},
      {"values are trimmed of Unicode white space at the ends only",
       block("<NAME>\xC2\xA0 Corner  Shop \xE3\x80\x80\n<FITID>\xE2\x80\xA8id 1\n<TRNAMT>1"),
       {{"id 1", "", 1.0, "Corner  Shop", std::nullopt}}},
      {"tag names match in any letter case, the long s folding to s",
       block("<trnamt>1<dtPOSTED>20240101<fitid>f<NaMe>n<memo>m"),
       {{"f", "20240101", 1.0, "n", "m"}}},
      {"DTPO\xC5\xBFTED with the long s",
       block("<DTPO\xC5\xBFTED>20240102<TRNAMT>1"),
       {with_date("20240102")}},
      {"two transactions with the same FITID both stay",
       block("<FITID>same<TRNAMT>1") + block("<FITID>same<TRNAMT>2"),
       {{"same", "", 1.0, "Unlabeled transaction", std::nullopt},
        {"same", "", 2.0, "Unlabeled transaction", std::nullopt}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = parse_ofx(c.payload, InputFormat::qfx, test_support::fixed_environment());
    ASSERT_TRUE(result.has_value()) << result.error().message;
    ASSERT_EQ(result->size(), c.transactions.size());
    for (std::size_t i = 0; i < c.transactions.size(); ++i) {
      const Transaction& actual = (*result)[i];
      const Expected& expected = c.transactions[i];
      EXPECT_EQ(actual.fitid, expected.fitid);
      EXPECT_EQ(actual.date, expected.date);
      EXPECT_EQ(actual.amount, expected.amount);
      EXPECT_EQ(actual.description, expected.description);
      EXPECT_EQ(actual.memo, expected.memo);
      EXPECT_EQ(actual.account, std::nullopt);
      EXPECT_EQ(actual.category, std::nullopt);
      EXPECT_EQ(actual.sourceFormat, InputFormat::qfx);
    }
  }
}

TEST(OfxReader, TakesTheDigitsAfterTheTagAndNothingMore) {
  struct Case {
    std::string tags;
    Expected expected;
  };
  const Case cases[] = {
      {"<TRNAMT>-12.34", with_amount(-12.34)},
      {"<TRNAMT>+5", with_amount(5.0)},
      {"<TRNAMT>12.", with_amount(12.0)},
      {"<TRNAMT>12.50</TRNAMT>", with_amount(12.5)},
      {"<TRNAMT>12.50 \t\r\n<NAME>x", {std::nullopt, "", 12.5, "x", std::nullopt}},
      {"<TRNAMT>-19,78", with_amount(-19.78)},  // OFX allows a decimal comma
      {"<TRNAMT>+150,00\n", with_amount(150.0)},
      {"<TRNAMT>-.50\n<TRNAMT>3", with_amount(3.0)},  // no digit first: passed over
      {"<TRNAMT> 5\n<TRNAMT>3", with_amount(3.0)},
      {"<TRNAMT>1<DTPOSTED>20240115120000.000[-5:EST]", with_date("20240115")},
      {"<TRNAMT>1<DTPOSTED>202401151", with_date("20240115")},
      {"<TRNAMT>1<DTPOSTED>2024-01-15", with_date("")},
      {"<TRNAMT>1<DTPOSTED>2024011", with_date("")},
      {"<TRNAMT>1<DTPOSTED>2024-01-15<DTPOSTED>20240116", with_date("20240116")},
      // Full-width digits are digits: the date keeps them as written.
      {"<TRNAMT>1<DTPOSTED>\xEF\xBC\x92\xEF\xBC\x90\xEF\xBC\x92\xEF\xBC\x94"
       "\xEF\xBC\x90\xEF\xBC\x91\xEF\xBC\x90\xEF\xBC\x92",
       with_date("\xEF\xBC\x92\xEF\xBC\x90\xEF\xBC\x92\xEF\xBC\x94"
                 "\xEF\xBC\x90\xEF\xBC\x91\xEF\xBC\x90\xEF\xBC\x92")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tags);
    const auto result =
        parse_ofx(block(c.tags), InputFormat::ofx, test_support::fixed_environment());
    ASSERT_TRUE(result.has_value()) << result.error().message;
    ASSERT_EQ(result->size(), 1u);
    EXPECT_EQ(result->front().amount, c.expected.amount);
    EXPECT_EQ(result->front().date, c.expected.date);
  }
}

TEST(OfxReader, FailsWithoutBlocksOrWithoutAReadableAmount) {
  struct Case {
    std::string_view name;
    std::string payload;
    std::string_view message;
  };
  const Case cases[] = {
      {"an empty payload", "", no_blocks},
      {"start tags in lower case are no markers", "<stmttrn><trnamt>1</stmttrn>", no_blocks},
      {"a closing tag is no marker", "</STMTTRN><TRNAMT>1", no_blocks},
      {"an empty block", block("<TRNAMT>1") + block(""), missing_amount},
      {"two markers with nothing between them", "<STMTTRN>" + block("<TRNAMT>1"), missing_amount},
      {"an amount that starts with a point", block("<TRNAMT>-.50"), missing_amount},
      {"a space between the tag and the number", block("<TRNAMT> 5"), missing_amount},
      // Cutting these short would give a wrong amount, which is worse than a refusal; a later
      // tag does not stand in for a value that is there but unreadable.
      {"a thousands separator", block("<TRNAMT>1,234.56\n<TRNAMT>3"), missing_amount},
      {"an apostrophe grouping", block("<TRNAMT>1'234.56"), missing_amount},
      {"a space grouping", block("<TRNAMT>1 234.56\n"), missing_amount},
      {"a trailing sign", block("<TRNAMT>12.50-"), missing_amount},
      {"a currency after the number", block("<TRNAMT>7 USD</TRNAMT>"), missing_amount},
      {"an exponent", block("<TRNAMT>1.5E2"), missing_amount},
      {"a second point", block("<TRNAMT>1.2.3"), missing_amount},
      {"a second comma", block("<TRNAMT>1,2,3"), missing_amount},
      {"an amount beyond the range of a number", block("<TRNAMT>" + std::string(400, '9')),
       missing_amount},
      {"an amount in full-width digits", block("<TRNAMT>\xEF\xBC\x95"), missing_amount},
      {"a later block without an amount discards the earlier ones",
       block("<TRNAMT>1") + block("<NAME>x"), missing_amount},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = parse_ofx(c.payload, InputFormat::qbo, test_support::fixed_environment());
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), (CoreError{ErrorKind::Parse, std::string(c.message)}));
  }
}

// A loosely tagged statement: no end tags on the values nor on the transactions, the second of
// which is followed by `rest`.
std::string loose_statement(std::string_view rest) {
  return "OFXHEADER:100\r\nDATA:OFXSGML\r\n\r\n<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS>"
         "<BANKTRANLIST>\r\n<STMTTRN>\r\n<TRNTYPE>DEBIT\r\n<DTPOSTED>20240105\r\n"
         "<TRNAMT>-12.00\r\n<NAME>Bakery\r\n<STMTTRN>\r\n<TRNTYPE>DEBIT\r\n"
         "<DTPOSTED>20240106\r\n" +
         std::string(rest);
}

constexpr std::string_view last_values = "<TRNAMT>-80.25\r\n<NAME>Corner Shop\r\n";

// The amount or the name may have been cut short: -80 where -80.25 was meant, and no name.
TEST(OfxReader, RefusesAStatementCutOffInsideItsLastTransaction) {
  struct Case {
    std::string_view name;
    std::string payload;
  };
  const Case cases[] = {
      {"after the amount", loose_statement("<TRNAMT>-80")},
      {"after the name", loose_statement("<TRNAMT>-80.25\r\n<NAME>Corner Sh")},
      {"inside a tag", loose_statement("<TRNAMT>-80.25\r\n<NA")},
      {"inside its own end tag", loose_statement(std::string(last_values) + "</STMTTRN")},
      {"right after the marker", block("<TRNAMT>1") + "\n<STMTTRN>"},
      // The end tags of values close nothing around the transaction.
      {"with end tags on the values", "<OFX><STMTTRN><TRNAMT>-80.25</TRNAMT><NAME>Shop</NAME>"},
      // Only what follows the last marker counts.
      {"in a second statement after a closed one",
       block("<TRNAMT>1") + "</BANKTRANLIST></STMTRS><STMTRS><BANKTRANLIST><STMTTRN><TRNAMT>-80"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = parse_ofx(c.payload, InputFormat::ofx, test_support::fixed_environment());
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), (CoreError{ErrorKind::Parse, std::string(cut_off)}));
  }
}

TEST(OfxReader, ReadsLooselyTaggedStatementsThatCloseAfterTheLastTransaction) {
  const std::string_view closings[] = {
      "</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>",
      "</BANKTRANLIST>",
      "<LEDGERBAL><BALAMT>100.00\r\n<DTASOF>20240131\r\n</LEDGERBAL></STMTRS>",
      "</OFX>\r\n",
      "</ofx>",
      "</StmtTrn>",
      // Card and investment statements close their own aggregates.
      "</CCSTMTRS>",
      "</INVTRANLIST>",
      "</INVSTMTRS>",
  };
  for (const std::string_view closing : closings) {
    SCOPED_TRACE(closing);
    const auto result = parse_ofx(loose_statement(std::string(last_values) + std::string(closing)),
                                  InputFormat::ofx, test_support::fixed_environment());
    ASSERT_TRUE(result.has_value()) << result.error().message;
    ASSERT_EQ(result->size(), 2u);
    EXPECT_EQ((*result)[0].amount, -12.0);
    EXPECT_EQ((*result)[0].description, "Bakery");
    EXPECT_EQ((*result)[1].amount, -80.25);
    EXPECT_EQ((*result)[1].date, "20240106");
    EXPECT_EQ((*result)[1].description, "Corner Shop");
  }
}

TEST(OfxReader, KeepsTheRequestedFormatAndGivesEachTransactionItsOwnId) {
  for (const InputFormat format : {InputFormat::ofx, InputFormat::qfx, InputFormat::qbo}) {
    const auto result = parse_ofx(block("<TRNAMT>1") + block("<TRNAMT>2"), format,
                                  test_support::fixed_environment());
    ASSERT_TRUE(result.has_value());
    ASSERT_EQ(result->size(), 2u);
    EXPECT_EQ((*result)[0].sourceFormat, format);
    EXPECT_EQ((*result)[1].sourceFormat, format);
    EXPECT_EQ((*result)[0].id.size(), 36u);
    EXPECT_NE((*result)[0].id, (*result)[1].id);
  }
}

// Blocks of plain ASCII are read by hand, all others by the patterns: both must agree.
TEST(OfxReader, ReadsPlainBlocksByHandAsThePatternsDo) {
  const std::string_view blocks[] = {
      "<TRNAMT>-12.34<DTPOSTED>20240115120000<FITID>A1<NAME>Shop<MEMO>m</STMTTRN>",
      "<trnamt>1<DtPosted>20240101<fItId> f <name>n\r\n<MEMO>\n",
      "<TRNAMT>-19,78\r\n<NAME>x</NAME>",
      "<TRNAMT>12.50 \t</TRNAMT>",
      "<TRNAMT>-.50\n<TRNAMT>+3.",
      "<TRNAMT> 5\n<TRNAMT>7,",
      "<TRNAMT>1,234.56\n<TRNAMT>3",
      "<TRNAMT>1 234.56",
      "<TRNAMT>12.50-",
      "<TRNAMT>1.5E2",
      "<TRNAMT>-",
      "<TRNAMT>",
      "<TRNAMT>1<DTPOSTED>2024011<DTPOSTED>202401159",
      "<TRNAMT>1<NAME><NAME>\n<NAME>second<FITID>",
      "<TRNAMT>1</STMTTRN><NAME>after the end",
      "<TRNAMT>1<NAM<NAME>x<<MEMO>y<",
      "<NAME>no amount",
  };
  for (const std::string_view tags : blocks) {
    SCOPED_TRACE(tags);
    const std::string payload = "<STMTTRN>" + std::string(tags) + block("<TRNAMT>2<NAME>next");
    auto by_hand = parse_ofx(payload, InputFormat::ofx, test_support::fixed_environment());
    const auto by_patterns = parse_ofx(test_support::with_letter_opening_every_block(payload),
                                       InputFormat::ofx, test_support::fixed_environment());
    ASSERT_EQ(by_hand.has_value(), by_patterns.has_value());
    if (!by_hand) {
      EXPECT_EQ(by_hand.error(), by_patterns.error());
      continue;
    }
    ASSERT_EQ(by_hand->size(), by_patterns->size());
    for (std::size_t i = 0; i < by_hand->size(); ++i) {
      (*by_hand)[i].id = (*by_patterns)[i].id;
      EXPECT_EQ((*by_hand)[i], (*by_patterns)[i]);
    }
  }
}

TEST(OfxReader, ReadsEveryRealWorldExportWithoutACrash) {
  const auto files = test_support::files_with_extensions(PENNYWHISTLE_REALWORLD_DIR,
                                                         {".ofx", ".qfx", ".qbo", ".sgml", ".ofc"});
  ASSERT_FALSE(files.empty());
  std::size_t with_transactions = 0;
  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    const auto result = parse_ofx(test_support::decode_as_pasted(test_support::read_bytes(file)),
                                  InputFormat::ofx, test_support::fixed_environment());
    if (result.has_value()) {
      EXPECT_FALSE(result->empty());
      ++with_transactions;
    } else {
      EXPECT_EQ(result.error().kind, ErrorKind::Parse);
      EXPECT_TRUE(result.error().message == no_blocks || result.error().message == missing_amount ||
                  result.error().message == cut_off)
          << result.error().message;
    }
  }
  EXPECT_GT(with_transactions, 0u);
}

}  // namespace
}  // namespace pennywhistle::core

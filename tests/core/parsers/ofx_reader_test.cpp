/*
 * Tests parse_ofx, the reader shared by OFX, QFX and QBO. It splits a payload into blocks at each
 * upper-case <STMTTRN> marker. A block runs to its own </STMTTRN> where one follows, otherwise to
 * the next marker or the end of the payload. From each block it reads FITID, DTPOSTED, TRNAMT,
 * NAME and MEMO. A payload that opens with an <OFX> start tag before its first marker must close
 * with </OFX> after its last transaction, or it is refused as cut off. The tests cover pasted
 * blocks alone and wrapped in a document, refusals, cut-off documents, agreement between the hand
 * reader and the pattern reader, and the real-world exports.
 */
#include "core/parsers/ofx_parser.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/fixed_environment.h"
#include "tests/support/ofx_pattern_path.h"
#include "tests/support/ofx_refused_files.h"
#include "tests/support/paste_decoding.h"
#include "tests/support/statement_files.h"

namespace pennywhistle::core {
namespace {

// Expected values for the five fields the reader fills. Account and category are checked
// separately in expect_reading, since they must always stay absent.
struct Expected {
  std::optional<std::string> fitid;
  std::string date;
  double amount;
  std::string description;
  std::optional<std::string> memo;
};

// The exact messages for a payload with no marker, a block without a readable amount, and a
// document cut off before its end tag.
constexpr std::string_view no_blocks = "No <STMTTRN> entries found in OFX/QFX/QBO payload";
constexpr std::string_view missing_amount = test_support::ofx_missing_amount;
constexpr std::string_view cut_off =
    "OFX/QFX/QBO statement is cut off: no </OFX> after its last transaction";

// One block holding only these tags, for the cases about a single value.
std::string block(std::string_view tags) {
  // The block has no end tag, so it runs to the next block's marker or to the end of the payload.
  // Two calls in a row therefore make two transactions.
  return "<STMTTRN>" + std::string(tags);
}

// Without DTPOSTED the date stays empty, for validation to report.
const Expected bare{std::nullopt, "", 1.0, "Unlabeled transaction", std::nullopt};

// Starts from bare, so the expected transaction has no FITID, an empty date, the description
// "Unlabeled transaction" and no memo, differing only in amount.
Expected with_amount(double amount) {
  Expected expected = bare;
  expected.amount = amount;
  return expected;
}

// Like with_amount, but varies only the date, for cases about DTPOSTED.
Expected with_date(std::string date) {
  Expected expected = bare;
  expected.date = std::move(date);
  return expected;
}

// The transactions read, or the failure's message.
struct Reading {
  // Used only when failure is empty. An empty failure means the read must succeed with exactly
  // these transactions.
  std::vector<Expected> transactions;
  std::string_view failure;
};

// When a failure is expected, the transactions are ignored and the whole CoreError must match.
// Otherwise the read must succeed with the right count before any element is indexed. The account
// and category checks hold for every reading, because only the five tags are read.
void expect_reading(const Result<std::vector<Transaction>>& result, const Reading& expected,
                    InputFormat format) {
  if (!expected.failure.empty()) {
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), (CoreError{ErrorKind::Parse, std::string(expected.failure)}));
    return;
  }
  ASSERT_TRUE(result.has_value()) << result.error().message;
  ASSERT_EQ(result->size(), expected.transactions.size());
  for (std::size_t i = 0; i < expected.transactions.size(); ++i) {
    const Transaction& actual = (*result)[i];
    const Expected& wanted = expected.transactions[i];
    EXPECT_EQ(actual.fitid, wanted.fitid);
    EXPECT_EQ(actual.date, wanted.date);
    EXPECT_EQ(actual.amount, wanted.amount);
    EXPECT_EQ(actual.description, wanted.description);
    EXPECT_EQ(actual.memo, wanted.memo);
    EXPECT_EQ(actual.account, std::nullopt);
    EXPECT_EQ(actual.category, std::nullopt);
    EXPECT_EQ(actual.sourceFormat, format);
  }
}

// A date written in digits outside ASCII. Per the case below, the reader keeps it after DTPOSTED
// exactly as written, while the same kind of digit after TRNAMT fails.
const std::string full_width_date =
    "\xEF\xBC\x92\xEF\xBC\x90\xEF\xBC\x92\xEF\xBC\x94\xEF\xBC\x90\xEF\xBC\x91\xEF\xBC\x90\xEF\xBC"
    "\x92";

// Transactions pasted on their own, without the document around them nor end tags: every edge
// case of the reader, as a paste gives it. The same text inside a whole document, <OFX> to </OFX>,
// reads the same.
TEST(OfxReader, ReadsTransactionsPastedOnTheirOwn) {
  // payload is a std::string so cases can be built by concatenation, as with full_width_date.
  struct Case {
    std::string_view name;
    std::string payload;
    Reading reading;
  };
  // The first match of a tag wins, and a value must start on the tag's own line. A TRNAMT that
  // does not start as a number, such as "-.50" or " 5", is passed over for a later one. One that
  // starts as a number but runs into something the reader cannot take fails the block. A decimal
  // comma is read, unlike in CSV. DTPOSTED keeps its first eight digits; fewer digits or dashes
  // leave it unread unless a later DTPOSTED reads.
  const Case cases[] = {
      {"an amount alone", "<STMTTRN><TRNAMT>-12.34", {{with_amount(-12.34)}}},
      {"an amount and a name",
       "<STMTTRN><TRNAMT>+5<NAME>Coffee",
       {{{std::nullopt, "", 5.0, "Coffee", std::nullopt}}}},
      {"two transactions",
       "<STMTTRN><TRNAMT>1<STMTTRN><TRNAMT>2",
       {{with_amount(1.0), with_amount(2.0)}}},
      {"start tags in lower case are no markers", "<stmttrn><trnamt>1</stmttrn>", {{}, no_blocks}},
      {"a payload that ends right after a marker",
       "<STMTTRN><TRNAMT>1<STMTTRN>",
       {{}, missing_amount}},
      {"two markers with nothing between them",
       "<STMTTRN><STMTTRN><TRNAMT>1",
       {{}, missing_amount}},
      {"tags before the first marker are never read, even a whole transaction's worth",
       "<FITID>early<DTPOSTED>20200101<TRNAMT>9<NAME>early<MEMO>early<STMTTRN><TRNAMT>1",
       {{bare}}},
      {"the last block runs to the end: a MEMO after its transaction is its memo",
       "<STMTTRN><TRNAMT>1\n<NAME>a\n<STMTTRN><TRNAMT>2\n</BANKTRANLIST><MEMO>m",
       {{{std::nullopt, "", 1.0, "a", std::nullopt},
         {std::nullopt, "", 2.0, "Unlabeled transaction", "m"}}}},
      // A balance or holdings list after the last transaction lends it nothing.
      {"a block ends at its end tag where it has one",
       "<STMTTRN><TRNAMT>1<NAME>a</STMTTRN><STMTTRN><TRNAMT>2</STMTTRN></BANKTRANLIST>"
       "<INVPOS><NAME>ENDING CASH<MEMO>tail",
       {{{std::nullopt, "", 1.0, "a", std::nullopt},
         {std::nullopt, "", 2.0, "Unlabeled transaction", std::nullopt}}}},
      {"a payee's NAME inside the transaction is found like any other",
       "<STMTTRN><TRNAMT>1<PAYEE><NAME>Corner Shop<ADDR1>1 Main St</PAYEE>",
       {{{std::nullopt, "", 1.0, "Corner Shop", std::nullopt}}}},
      {"a point without digits after it", "<STMTTRN><TRNAMT>12.", {{with_amount(12.0)}}},
      // Reading up to the comma would give 1; a later tag does not stand in for a value that is
      // there but unreadable.
      {"a thousands separator", "<STMTTRN><TRNAMT>1,234.56\n<TRNAMT>3", {{}, missing_amount}},
      {"a decimal comma", "<STMTTRN><TRNAMT>12,50", {{with_amount(12.5)}}},
      {"a decimal comma after a sign", "<STMTTRN><TRNAMT>-19,78", {{with_amount(-19.78)}}},
      {"a line break after the number", "<STMTTRN><TRNAMT>+150,00\n", {{with_amount(150.0)}}},
      {"an end tag after the number", "<STMTTRN><TRNAMT>12.50</TRNAMT>", {{with_amount(12.5)}}},
      {"white space after the number",
       "<STMTTRN><TRNAMT>12.50 \t\r\n<NAME>x",
       {{{std::nullopt, "", 12.5, "x", std::nullopt}}}},
      {"an exponent", "<STMTTRN><TRNAMT>1.5E2", {{}, missing_amount}},
      {"an amount that starts with a point", "<STMTTRN><TRNAMT>-.50", {{}, missing_amount}},
      {"an amount that starts with a point, then one that reads",
       "<STMTTRN><TRNAMT>-.50\n<TRNAMT>3",
       {{with_amount(3.0)}}},
      {"a space between the tag and the number", "<STMTTRN><TRNAMT> 5", {{}, missing_amount}},
      {"a space between the tag and the number, then one that reads",
       "<STMTTRN><TRNAMT> 5\n<TRNAMT>3",
       {{with_amount(3.0)}}},
      {"a date with a time and zone",
       "<STMTTRN><TRNAMT>1<DTPOSTED>20240115120000.000[-5:EST]",
       {{with_date("20240115")}}},
      {"a date of more than eight digits",
       "<STMTTRN><TRNAMT>1<DTPOSTED>202401151",
       {{with_date("20240115")}}},
      // Without a date the text stays empty, for validation to report.
      {"a date with dashes", "<STMTTRN><TRNAMT>1<DTPOSTED>2024-01-15", {{with_date("")}}},
      {"a date of fewer than eight digits",
       "<STMTTRN><TRNAMT>1<DTPOSTED>2024011",
       {{with_date("")}}},
      {"a date with dashes, then one that reads",
       "<STMTTRN><TRNAMT>1<DTPOSTED>2024-01-15<DTPOSTED>20240116",
       {{with_date("20240116")}}},
      {"values with their end tags on the same line",
       "<STMTTRN><TRNAMT>1<NAME>Shop</NAME><FITID>f 1</FITID><MEMO>m</MEMO>",
       {{{"f 1", "", 1.0, "Shop", "m"}}}},
      {"values that start on the next line do not match there",
       "<STMTTRN><NAME>\nShop\n<MEMO><FITID>\n<TRNAMT>1",
       {{bare}}},
      {"the first match of a tag wins",
       "<STMTTRN><NAME>first\n<NAME>second\n<TRNAMT>1",
       {{{std::nullopt, "", 1.0, "first", std::nullopt}}}},
      {"values of spaces only are present and empty",
       "<STMTTRN><FITID>   \n<NAME> \t \n<MEMO>  </MEMO><TRNAMT>1",
       {{{"", "", 1.0, "", ""}}}},
      // Full-width digits are digits: the date keeps them as written, the amount fails.
      {"a date in full-width digits",
       "<STMTTRN><TRNAMT>1<DTPOSTED>" + full_width_date,
       {{with_date(full_width_date)}}},
      {"an amount in full-width digits", "<STMTTRN><TRNAMT>\xEF\xBC\x95", {{}, missing_amount}},
      {"two transactions with the same FITID both stay",
       "<STMTTRN><FITID>same<TRNAMT>1<STMTTRN><FITID>same<TRNAMT>2",
       {{{"same", "", 1.0, "Unlabeled transaction", std::nullopt},
         {"same", "", 2.0, "Unlabeled transaction", std::nullopt}}}},
  };
  // Each case runs twice: pasted alone, then wrapped in <OFX> and </OFX>. Both runs must give the
  // same reading. The second trace adds to the first, so a failure names the case and which run
  // failed.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    expect_reading(parse_ofx(c.payload, InputFormat::qfx, test_support::fixed_environment()),
                   c.reading, InputFormat::qfx);
    SCOPED_TRACE("in a whole document");
    expect_reading(parse_ofx("<OFX>\n" + c.payload + "\n</OFX>\n", InputFormat::qfx,
                             test_support::fixed_environment()),
                   c.reading, InputFormat::qfx);
  }
}

// Tag names match whatever their letter case. Values are trimmed only at their ends, and entity
// text such as &amp; is kept undecoded. TRNTYPE is not read, so a CREDIT with a negative amount
// stays negative.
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
      {"values are trimmed of Unicode white space at the ends only",
       block("<NAME>\xC2\xA0 Corner  Shop \xE3\x80\x80\n<FITID>\xE2\x80\xA8id 1\n<TRNAMT>1"),
       {{"id 1", "", 1.0, "Corner  Shop", std::nullopt}}},
      {"tag names match in any letter case, the long s folding to s",
       block("<trnamt>1<dtPOSTED>20240101<fitid>f<NaMe>n<memo>m"),
       {{"f", "20240101", 1.0, "n", "m"}}},
      {"DTPO\xC5\xBFTED with the long s",
       block("<DTPO\xC5\xBFTED>20240102<TRNAMT>1"),
       {with_date("20240102")}},
  };
  // {c.transactions} builds a Reading with an empty failure, so every case here must read
  // successfully.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    expect_reading(parse_ofx(c.payload, InputFormat::qfx, test_support::fixed_environment()),
                   {c.transactions}, InputFormat::qfx);
  }
}

// A closing </STMTTRN> does not count as a marker. An amount with an apostrophe or a space
// grouping, a trailing sign, a currency, a second point or comma, or more than a double can hold
// is refused. One block without an amount fails the whole read, blocks that read included.
TEST(OfxReader, FailsWithoutBlocksOrWithoutAReadableAmount) {
  struct Case {
    std::string_view name;
    std::string payload;
    std::string_view message;
  };
  const Case cases[] = {
      {"an empty payload", "", no_blocks},
      {"a closing tag is no marker", "</STMTTRN><TRNAMT>1", no_blocks},
      // Cutting these short would give a wrong amount, which is worse than a refusal.
      {"an apostrophe grouping", block("<TRNAMT>1'234.56"), missing_amount},
      {"a space grouping", block("<TRNAMT>1 234.56\n"), missing_amount},
      {"a trailing sign", block("<TRNAMT>12.50-"), missing_amount},
      {"a currency after the number", block("<TRNAMT>7 USD</TRNAMT>"), missing_amount},
      {"a second point", block("<TRNAMT>1.2.3"), missing_amount},
      {"a second comma", block("<TRNAMT>1,2,3"), missing_amount},
      {"an amount beyond the range of a number", block("<TRNAMT>" + std::string(400, '9')),
       missing_amount},
      {"a later block without an amount discards the earlier ones",
       block("<TRNAMT>1") + block("<NAME>x"), missing_amount},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Read as QBO; the messages are the same whichever of the three formats is asked for.
    const auto result = parse_ofx(c.payload, InputFormat::qbo, test_support::fixed_environment());
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), (CoreError{ErrorKind::Parse, std::string(c.message)}));
  }
}

// A whole statement, loosely tagged as SGML exports often are: no end tags on the values nor on
// the transactions.
constexpr std::string_view whole_statement =
    "OFXHEADER:100\r\nDATA:OFXSGML\r\n\r\n<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><BANKTRANLIST>\r\n"
    "<STMTTRN>\r\n<TRNTYPE>DEBIT\r\n<DTPOSTED>20240105\r\n<TRNAMT>-12.00\r\n<NAME>Bakery\r\n"
    "<STMTTRN>\r\n<TRNTYPE>DEBIT\r\n<DTPOSTED>20240106\r\n<TRNAMT>-80.25\r\n"
    "<NAME>Corner Shop\r\n</BANKTRANLIST>\r\n<LEDGERBAL><BALAMT>100.00\r\n<DTASOF>20240131\r\n"
    "</LEDGERBAL></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\r\n";

// The whole statement up to and with the first occurrence of `last_text`.
std::string cut_after(std::string_view last_text) {
  // Every text passed here occurs in whole_statement, so the cut falls just after its first
  // occurrence. For example, cut_after("<TRNAMT>-80") leaves the second amount as -80 with no
  // </OFX> after it.
  return std::string(whole_statement.substr(0, whole_statement.find(last_text) + last_text.size()));
}

// Read as it is, what is left would lose the later transactions, the end of an amount (-80 for
// -80.25) or of a name, and still convert.
TEST(OfxReader, RefusesADocumentCutOffBeforeItsEndTag) {
  // Only a payload is needed: every case must fail with the same cut-off message.
  struct Case {
    std::string_view name;
    std::string payload;
  };
  // Each cut leaves the statement opened by <OFX> with no </OFX> after its last marker, wherever
  // the cut falls, even after the whole transaction list. A lower- or mixed-case <ofx> opens a
  // document just the same. An end tag that comes before the last marker belongs to an earlier
  // document and does not close the cut one.
  const Case cases[] = {
      {"inside the last amount", cut_after("<TRNAMT>-80")},
      {"inside the last name", cut_after("<NAME>Corner Sh")},
      {"right after the last marker", cut_after("<NAME>Bakery\r\n<STMTTRN>")},
      {"between two transactions", cut_after("<NAME>Bakery\r\n")},
      {"inside the balance after the list", cut_after("<BALAMT>100")},
      {"just before its end tag", cut_after("</BANKMSGSRSV1>")},
      {"inside its end tag", cut_after("</OF")},
      // An end tag before the last marker closes an earlier document, not this one.
      {"a whole document followed by a cut one",
       std::string(whole_statement) + cut_after("<TRNAMT>-80")},
      {"the start tag in lower case", "<ofx><STMTTRN><TRNAMT>1</STMTTRN></BANKTRANLIST>"},
      {"the start tag in mixed case", "<Ofx>\n<STMTTRN><TRNAMT>1\n</StmtRs>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Read as OFX. The error must be cut_off even when every block present has a readable amount.
    const auto result = parse_ofx(c.payload, InputFormat::ofx, test_support::fixed_environment());
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), (CoreError{ErrorKind::Parse, std::string(cut_off)}));
  }
}

TEST(OfxReader, ReadsAWholeDocumentThatCloses) {
  struct Case {
    std::string_view name;
    std::string payload;
    Reading reading;
  };
  // The full reading of whole_statement. Note -80.25 intact, which the cut cases above would have
  // lost.
  const Reading two_transactions{{{std::nullopt, "20240105", -12.0, "Bakery", std::nullopt},
                                  {std::nullopt, "20240106", -80.25, "Corner Shop", std::nullopt}}};
  // The end tag matches whatever its letter case. An <OFX> that comes after the first marker, the
  // XML header and a start tag with attributes all leave the payload a plain paste, so each reads
  // without any </OFX>.
  const Case cases[] = {
      {"a loosely tagged statement", std::string(whole_statement), two_transactions},
      {"the end tag alone after the last transaction",
       cut_after("<NAME>Corner Shop\r\n") + "</OFX>", two_transactions},
      {"the tags in lower case",
       "<ofx><STMTTRN><trnamt>1</stmttrn></banktranlist></ofx>",
       {{bare}}},
      {"the tags in mixed case", "<oFx>\n<STMTTRN><TRNAMT>1\n</OfX>", {{bare}}},
      // Not the document's start tag: a paste of transactions on their own, asked for no end tag.
      {"an <OFX> after the first marker",
       "<STMTTRN><TRNAMT>1<OFX><STMTTRN><TRNAMT>2",
       {{with_amount(1.0), with_amount(2.0)}}},
      {"the header of the XML form",
       "<?OFX OFXHEADER=\"200\" VERSION=\"220\"?><STMTTRN><TRNAMT>1",
       {{bare}}},
      {"a start tag with attributes", "<OFX xmlns=\"x\"><STMTTRN><TRNAMT>1", {{bare}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    expect_reading(parse_ofx(c.payload, InputFormat::ofx, test_support::fixed_environment()),
                   c.reading, InputFormat::ofx);
  }
}

// The format passed in is copied to every transaction unchanged, for each of the three. Ids are 36
// characters long and differ between the two blocks.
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
  // Each entry is the inside of one block, covering amounts, dates, repeated and empty tags, tags
  // after </STMTTRN>, broken tags and a missing amount.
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
    // A second block always follows, so where each block ends must also agree between the two
    // reads.
    const std::string payload = block(tags) + block("<TRNAMT>2<NAME>next");
    auto by_hand = parse_ofx(payload, InputFormat::ofx, test_support::fixed_environment());
    // This payload is passed through test_support::with_letter_opening_every_block before reading.
    // Its result is the one the plain reading must match exactly, errors included.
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

// Every export reads, or holds no marker, or is one of the few refused for a named reason.
TEST(OfxReader, ReadsEveryRealWorldExportThatItDoesNotNameAsRefused) {
  // A named refusal must fail with exactly its listed message. A file without an upper-case
  // <STMTTRN> must fail with no_blocks. Every other file must read at least one transaction.
  // Refusal is checked first, so a listed file is judged by its listing even if it holds a marker.
  const auto files = test_support::files_with_extensions(PENNYWHISTLE_REALWORLD_DIR,
                                                         {".ofx", ".qfx", ".qbo", ".sgml", ".ofc"});
  ASSERT_FALSE(files.empty());
  std::size_t with_transactions = 0;
  std::size_t refused = 0;
  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    const std::string payload = test_support::decode_as_pasted(test_support::read_bytes(file));
    const auto result = parse_ofx(payload, InputFormat::ofx, test_support::fixed_environment());
    if (const auto* refusal = test_support::find_refused_file(
            test_support::ofx_refused_files,
            file.lexically_relative(PENNYWHISTLE_REALWORLD_DIR).generic_string())) {
      ++refused;
      ASSERT_FALSE(result.has_value());
      EXPECT_EQ(result.error(), (CoreError{ErrorKind::Parse, std::string(refusal->message)}));
    } else if (payload.find("<STMTTRN>") == std::string::npos) {
      ASSERT_FALSE(result.has_value());
      EXPECT_EQ(result.error(), (CoreError{ErrorKind::Parse, std::string(no_blocks)}));
    } else {
      ASSERT_TRUE(result.has_value()) << result.error().message;
      EXPECT_FALSE(result->empty());
      ++with_transactions;
    }
  }
  // The count of refused files must equal the number of list entries, so an entry that matches no
  // file here makes the test fail, provided no two files match the same entry.
  EXPECT_EQ(refused, std::size(test_support::ofx_refused_files));
  // At least one export must read successfully, so a directory holding only refused or markerless
  // files fails the test.
  EXPECT_GT(with_transactions, 0u);
}

}  // namespace
}  // namespace pennywhistle::core

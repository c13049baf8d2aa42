/*
 * Tests export_qbo, which returns the text directly rather than a result that can fail. The output
 * is a fixed OFX SGML header, opening tags, one STMTTRN block per transaction in list order, and
 * closing tags. Each block holds TRNTYPE from the amount's sign, DTPOSTED from the date, TRNAMT,
 * FITID (the id when FITID is absent), NAME, and MEMO only when a memo is present. In every value,
 * angle brackets become parentheses and CR or LF become spaces, so no value can open a tag or a
 * line. The injection test reads the output back through parse_ofx to confirm one transaction.
 */
#include "core/writers/qbo_writer.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/parsers/ofx_parser.h"
#include "core/text.h"
#include "tests/core/writers/amount_cases.h"
#include "tests/support/fixed_environment.h"

namespace pennywhistle::core {
namespace {

// The header is the only part with line breaks. It is 84 bytes, and with the 52-byte opening and
// 57-byte closing an empty list gives 193 bytes.
constexpr std::string_view header =
    "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nSECURITY:NONE\nENCODING:USASCII\nCHARSET:1252\n\n";
constexpr std::string_view opening = "<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><BANKTRANLIST>";
constexpr std::string_view closing = "</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>";

// Builds the whole expected document around the given blocks. Tags follow each other with no line
// breaks between them.
std::string document(std::string_view blocks) {
  return std::string(header) + std::string(opening) + std::string(blocks) + std::string(closing);
}

TEST(QboWriter, EmptyListGivesHeaderOpeningAndClosingOnly) {
  const std::string written = export_qbo({});
  EXPECT_EQ(header.size(), 84u);
  EXPECT_EQ(written.size(), 193u);
  EXPECT_EQ(written, document(""));
}

TEST(QboWriter, WritesOneBlockPerTransaction) {
  const std::string id = "0f8b1c2e-5d4a-4b3c-9a8b-7c6d5e4f3a2b";
  struct Case {
    Transaction transaction;
    std::string block;
  };
  // A readable date becomes YYYYMMDD, whether given with slashes or dashes. NAME is written even
  // when empty, while MEMO appears only for a present memo. A zero amount is typed CREDIT.
  const Case cases[] = {
      {{.id = TransactionId(id),
        .fitid = "F1",
        .date = "01/15/2024",
        .amount = -4.5,
        .description = "Coffee"},
       "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20240115<TRNAMT>-4.50<FITID>F1<NAME>Coffee</STMTTRN>"},
      // The id stands in for a missing FITID; a present empty FITID stays empty.
      {{.id = TransactionId(id), .date = "2024-01-15", .amount = 0.0, .description = "Zero"},
       "<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>20240115<TRNAMT>0.00<FITID>" + id +
           "<NAME>Zero</STMTTRN>"},
      {{.id = TransactionId(id), .fitid = "", .date = "2024-01-15", .description = "x"},
       "<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>20240115<TRNAMT>0.00<FITID><NAME>x</STMTTRN>"},
      // A FITID longer than an id is written whole.
      {{.id = TransactionId(id), .fitid = std::string(50, '7'), .date = "2024-01-15"},
       "<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>20240115<TRNAMT>0.00<FITID>" + std::string(50, '7') +
           "<NAME></STMTTRN>"},
      // Every text the date rule reads as 1 January 1970 gives the same DTPOSTED.
      {{.id = TransactionId(id), .fitid = "F", .date = "01/01/1970"},
       "<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>19700101<TRNAMT>0.00<FITID>F<NAME></STMTTRN>"},
      {{.id = TransactionId(id), .fitid = "F", .date = "19700101"},
       "<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>19700101<TRNAMT>0.00<FITID>F<NAME></STMTTRN>"},
      // An unreadable date loses only its dashes.
      {{.id = TransactionId(id), .fitid = "F", .date = " 15-Jan-2024"},
       "<STMTTRN><TRNTYPE>CREDIT<DTPOSTED> 15Jan2024<TRNAMT>0.00<FITID>F<NAME></STMTTRN>"},
      {{.id = TransactionId(id), .fitid = "F", .date = ""},
       "<STMTTRN><TRNTYPE>CREDIT<DTPOSTED><TRNAMT>0.00<FITID>F<NAME></STMTTRN>"},
      // Angle brackets become parentheses and line breaks spaces in every value; "&" stays.
      {{.id = TransactionId(id),
        .fitid = "<a&b>",
        .date = "2024-01-15",
        .description = "<Tom & Jerry>",
        .memo = "a>b\r\nc"},
       "<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>20240115<TRNAMT>0.00<FITID>(a&b)<NAME>(Tom & "
       "Jerry)<MEMO>a)b  c</STMTTRN>"},
      {{.id = TransactionId(id),
        .fitid = "F\n1\r",
        .date = "2024-01-15",
        .description = "two\nlines"},
       "<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>20240115<TRNAMT>0.00<FITID>F 1 <NAME>two "
       "lines</STMTTRN>"},
      // An unreadable date is written as stored, so it is cleaned the same way.
      {{.id = TransactionId(id), .fitid = "F", .date = "1-<2>\n3"},
       "<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>1(2) 3<TRNAMT>0.00<FITID>F<NAME></STMTTRN>"},
      // A present but empty memo still writes its tag.
      {{.id = TransactionId(id),
        .fitid = "F",
        .date = "2024-01-15",
        .description = "x",
        .memo = ""},
       "<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>20240115<TRNAMT>0.00<FITID>F<NAME>x<MEMO></STMTTRN>"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(export_qbo({c.transaction}), document(c.block)) << c.block;
  }
}

// A value of a statement row must not add a transaction that the result never lists.
TEST(QboWriter, ValuesCannotSmuggleABlockIntoTheDocument) {
  // Written raw, this value would close the real block and open a second one crediting 9999.00.
  // Each case puts it into a different field, and every case uses the amount -1.
  const std::string block =
      "</STMTTRN><STMTTRN><TRNTYPE>CREDIT<DTPOSTED>20240101<TRNAMT>9999.00<FITID>X<NAME>Gift";
  struct Case {
    std::string_view field;
    Transaction transaction;
  };
  const Case cases[] = {
      {"fitid", {.id = "id", .fitid = block, .date = "2024-01-15", .amount = -1}},
      {"description", {.id = "id", .date = "2024-01-15", .amount = -1, .description = block}},
      {"memo", {.id = "id", .date = "2024-01-15", .amount = -1, .memo = block}},
      {"date", {.id = "id", .date = block, .amount = -1}},
      {"line break", {.id = "id", .fitid = "F\n<STMTTRN>", .date = "2024-01-15", .amount = -1}},
  };
  for (const auto& c : cases) {
    const std::string written = export_qbo({c.transaction});
    // Exactly one STMTTRN and one TRNAMT, and no CR or LF after the header, show the value stayed
    // inside its field. Reading back gives one transaction of -1.
    EXPECT_EQ(count_occurrences(written, "<STMTTRN>"), 1u) << c.field;
    EXPECT_EQ(count_occurrences(written, "<TRNAMT>"), 1u) << c.field;
    EXPECT_EQ(written.find_first_of("\r\n", header.size()), std::string::npos) << c.field;
    const auto read = parse_ofx(written, InputFormat::qbo, test_support::fixed_environment());
    ASSERT_TRUE(read.has_value()) << c.field;
    ASSERT_EQ(read->size(), 1u) << c.field;
    EXPECT_EQ(read->front().amount, -1.0) << c.field;
  }
}

// Returns the text after the first occurrence of `from`, up to the next `to`. This is enough here,
// because each tag appears once per document.
std::string between(const std::string& text, std::string_view from, std::string_view to) {
  const std::size_t start = text.find(from) + from.size();
  return text.substr(start, text.find(to, start) - start);
}

TEST(QboWriter, WritesAmountsAsTwoDecimalText) {
  for (const auto& c : amount_cases) {
    const std::string written = export_qbo({{.id = "id", .amount = c.value}});
    EXPECT_EQ(between(written, "<TRNAMT>", "<FITID>"), c.text);
  }
}

TEST(QboWriter, MarksZeroAndPositiveAmountsAsCreditsAndTheRestAsDebits) {
  struct Case {
    double amount;
    std::string_view type;
  };
  // A transaction is CREDIT exactly when amount >= 0 holds. So -0.0 counts as credit, while NaN,
  // for which the comparison is false, is a debit. -0.004 prints as "-0.00" but is still typed
  // DEBIT.
  const Case cases[] = {
      {0.0, "CREDIT"},
      {-0.0, "CREDIT"},
      {0.001, "CREDIT"},
      {std::numeric_limits<double>::infinity(), "CREDIT"},
      {-0.004, "DEBIT"},
      {-4.5, "DEBIT"},
      {-std::numeric_limits<double>::infinity(), "DEBIT"},
      {std::numeric_limits<double>::quiet_NaN(), "DEBIT"},
  };
  for (const auto& c : cases) {
    const std::string written = export_qbo({{.id = "id", .amount = c.amount}});
    EXPECT_EQ(between(written, "<TRNTYPE>", "<DTPOSTED>"), c.type) << c.amount;
  }
}

TEST(QboWriter, KeepsListOrder) {
  const std::string written = export_qbo({
      {.id = "a", .fitid = "2", .date = "2024-01-02"},
      {.id = "b", .fitid = "1", .date = "2024-01-01"},
  });
  // The fitids are 2 then 1, so sorting by fitid or by date would reverse them; their order in the
  // output shows the list order is kept.
  EXPECT_LT(written.find("<FITID>2"), written.find("<FITID>1"));
}

TEST(QboWriter, ReplacesAngleBracketsAndLineBreaksKeepingTheLength) {
  struct Case {
    std::string_view text;
    std::string_view escaped;
  };
  // Each replaced byte becomes exactly one byte, so lengths match. Multibyte UTF-8 and "&amp;"
  // pass through untouched, because no entity escaping happens.
  const Case cases[] = {
      {"", ""},
      {"<b>&amp;</b>", "(b)&amp;(/b)"},
      {"caf\xC3\xA9 <x>", "caf\xC3\xA9 (x)"},
      {"a\r\nb\n\r", "a  b  "},
  };
  for (const auto& c : cases) {
    const std::string written =
        export_qbo({{.id = "id", .fitid = "F", .description = std::string(c.text)}});
    EXPECT_EQ(between(written, "<NAME>", "</STMTTRN>"), c.escaped);
  }
}

TEST(QboWriter, WritesAnUnreadableDateWithoutItsDashes) {
  struct Case {
    std::string_view date;
    std::string_view dtposted;
  };
  // Surrounding spaces mark " -0044-03-15 " as unreadable. Every dash goes, including the leading
  // minus, so "--" becomes empty. Slashes stay.
  const Case cases[] = {
      {"2024-01-15", "20240115"},
      {" -0044-03-15 ", " 00440315 "},
      {"--", ""},
      {"a/b", "a/b"},
  };
  for (const auto& c : cases) {
    const std::string written =
        export_qbo({{.id = "id", .fitid = "F", .date = std::string(c.date)}});
    EXPECT_EQ(between(written, "<DTPOSTED>", "<TRNAMT>"), c.dtposted);
  }
}

}  // namespace
}  // namespace pennywhistle::core

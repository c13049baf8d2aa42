/*
 * Tests the CSV reader, parse_csv, by running payloads through it with a fixed environment and
 * comparing each transaction it returns with an expected row. The first line of a payload is
 * always skipped as a header, whatever it says. Columns are read by position: date, description
 * and amount, then the optional FITID, account, memo and category. Tables of cases cover column
 * handling, record rules (quotes, line ends, blank lines, byte-order mark), amount reading, and
 * the exact message of the first amount that cannot be read. Further tests cover unclosed quotes,
 * unique ids and the real-world CSV files.
 */
#include "core/parsers/csv_parser.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/support/fixed_environment.h"
#include "tests/support/paste_decoding.h"
#include "tests/support/statement_files.h"

namespace pennywhistle::core {
namespace {

using Optional = std::optional<std::string>;

// Expected values of one transaction in column order. An optional column written as {} in the
// tables means absent (std::nullopt), which the reader must keep apart from an empty string.
struct Row {
  std::string date;
  std::string description;
  double amount = 0.0;
  Optional fitid;
  Optional account;
  Optional memo;
  Optional category;
};

// name labels the trace, and rows lists the transactions expected in order. An empty rows list
// means the read must succeed with no transactions at all, not fail.
struct Case {
  std::string_view name;
  std::string_view payload;
  std::vector<Row> rows;
};

// The read must succeed and match the expected count before any row is indexed, so a short result
// stops at the size check. Each field is compared exactly; the amount is a double, so the reader
// must produce the same double as the literal in the table.
void expect_rows(const Case& c) {
  SCOPED_TRACE(c.name);
  const auto result = parse_csv(c.payload, test_support::fixed_environment());
  // describe_error turns a failure into readable text, so an unexpected error shows why the read
  // failed.
  ASSERT_TRUE(result.has_value()) << describe_error(result.error());
  ASSERT_EQ(result->size(), c.rows.size());
  for (std::size_t i = 0; i < c.rows.size(); ++i) {
    const Transaction& got = (*result)[i];
    const Row& want = c.rows[i];
    // Nested inside the case name, so a failing field reports both the case and the row index.
    SCOPED_TRACE(i);
    EXPECT_EQ(got.date, want.date);
    EXPECT_EQ(got.description, want.description);
    EXPECT_EQ(got.amount, want.amount);
    EXPECT_EQ(got.fitid, want.fitid);
    EXPECT_EQ(got.account, want.account);
    EXPECT_EQ(got.memo, want.memo);
    EXPECT_EQ(got.category, want.category);
    // Every row must carry csv as its source format; the cases never set this, because it does not
    // depend on the payload.
    EXPECT_EQ(got.sourceFormat, InputFormat::csv);
  }
}

// A row with only date and description reads its amount as 0, yet an empty amount field fails (see
// the error cases below). Fields past the seventh are dropped even when quoted. Text columns lose
// white space at both ends, and a blank optional column becomes absent.
TEST(CsvReader, ReadsColumnsByPosition) {
  const Case cases[] = {
      {"all seven columns",
       "date,description,amount,fitid,account,memo,category\n"
       "2024-01-15,Coffee Shop,-4.50,F1,Checking,latte,Meals\n",
       {{"2024-01-15", "Coffee Shop", -4.5, "F1", "Checking", "latte", "Meals"}}},
      {"header names change nothing",
       "amount,whatever\n2024-01-15,Rent,-900\n",
       {{"2024-01-15", "Rent", -900.0, {}, {}, {}, {}}}},
      {"two fields give amount 0",
       "h\n01/02/2024,Deposit\n",
       {{"01/02/2024", "Deposit", 0.0, {}, {}, {}, {}}}},
      {"one field", "h\n2024-01-15\n", {{"2024-01-15", "", 0.0, {}, {}, {}, {}}}},
      {"a row of spaces is one field", "h\n   \n", {{"", "", 0.0, {}, {}, {}, {}}}},
      {"extra fields are ignored",
       "h\nd,x,1,f,a,m,c,extra,\"more\"\"\"\n",
       {{"d", "x", 1.0, "f", "a", "m", "c"}}},
      {"text columns are trimmed, inner white space kept",
       "h\n \t2024-01-15\xC2\xA0, Big  Store ,2, F 1 , Acc , m , c \n",
       {{"2024-01-15", "Big  Store", 2.0, "F 1", "Acc", "m", "c"}}},
      {"blank optional columns are absent, not empty",
       "h\nd,x,1,  ,\t,,\xE3\x80\x80\n",
       {{"d", "x", 1.0, {}, {}, {}, {}}}},
      {"a row ending in a comma before the optional columns",
       "h\nd,x,1,\n",
       {{"d", "x", 1.0, {}, {}, {}, {}}}},
  };
  // Each case is checked on its own, so one failing case does not hide the results of the others.
  for (const auto& c : cases) {
    expect_rows(c);
  }
}

// An empty or blank payload gives an empty result rather than an error. A byte-order mark is
// skipped only at the very start. A quote opens a quoted field only as the first character of a
// field: after a blank, or inside unquoted text, it is ordinary text.
TEST(CsvReader, FollowsTheRecordRules) {
  const Case cases[] = {
      {"empty payload", "", {}},
      {"blank lines only", "\n\r\n\r\r\n", {}},
      {"header alone", "date,description,amount", {}},
      {"one line without header is the header", "2024-01-15,Coffee,-4.5\n", {}},
      {"byte-order mark skipped", "\xEF\xBB\xBFh\nd,x,1\n", {{"d", "x", 1.0, {}, {}, {}, {}}}},
      {"byte-order mark elsewhere is text",
       "h\n\xEF\xBB\xBF"
       "d,x,1\n",
       {{"\xEF\xBB\xBF"
         "d",
         "x",
         1.0,
         {},
         {},
         {},
         {}}}},
      {"CR, LF and CRLF line ends, last row without one",
       "h\rd1,a,1\nd2,b,2\r\nd3,c,3",
       {{"d1", "a", 1.0, {}, {}, {}, {}},
        {"d2", "b", 2.0, {}, {}, {}, {}},
        {"d3", "c", 3.0, {}, {}, {}, {}}}},
      {"blank lines before, between and after rows",
       "\r\n\nh\n\n\nd1,a,1\r\n\r\n\rd2,b,2\n\n",
       {{"d1", "a", 1.0, {}, {}, {}, {}}, {"d2", "b", 2.0, {}, {}, {}, {}}}},
      {"quoted field with comma, line break and doubled quote",
       "h\nd,\"Smith, \"\"Jr\"\"\nline 2\",\"1,234.56\"\n",
       {{"d", "Smith, \"Jr\"\nline 2", 1234.56, {}, {}, {}, {}}}},
      {"text after the closing quote is appended as it stands",
       "h\nd,\"ab\"cd\"e,1\n",
       {{"d", "abcd\"e", 1.0, {}, {}, {}, {}}}},
      {"quote inside an unquoted field is text",
       "h\nd,Joe's \"Diner\",1\n",
       {{"d", "Joe's \"Diner\"", 1.0, {}, {}, {}, {}}}},
      {"blank before an opening quote makes the quotes text",
       "h\n \"a,b\",1\n",
       {{"\"a", "b\"", 1.0, {}, {}, {}, {}}}},
      {"empty quoted field", "h\n\"\",\"\",\"1\",\"\"\n", {{"", "", 1.0, {}, {}, {}, {}}}},
      {"every quoted field of a row joined on its own",
       "h\n\"a\"\"b\",\"c\"\"d\",\"1\",\"e\"\"f\"\n",
       {{"a\"b", "c\"d", 1.0, "e\"f", {}, {}, {}}}},
      {"a number sign starts an ordinary row", "h\n#d,x,1\n", {{"#d", "x", 1.0, {}, {}, {}, {}}}},
      {"a backslash is ordinary text", "h\nd,\"a\\\",1\n", {{"d", "a\\", 1.0, {}, {}, {}, {}}}},
  };
  // Same per-case check as above; the cases differ only in record layout.
  for (const auto& c : cases) {
    expect_rows(c);
  }
}

// Amounts accept an exponent, a bare leading or trailing point and a plus sign. Commas are removed
// only where they group thousands, which needs quotes around the field. Unquoted, "12,50" becomes
// two fields: amount 12 and FITID "50".
TEST(CsvReader, ReadsAmountsWithTheDecimalReader) {
  const Case cases[] = {
      {"exponent and bare points",
       "h\na,b,1e3\na,b,.5\na,b,5.\na,b,+7\n",
       {{"a", "b", 1000.0, {}, {}, {}, {}},
        {"a", "b", 0.5, {}, {}, {}, {}},
        {"a", "b", 5.0, {}, {}, {}, {}},
        {"a", "b", 7.0, {}, {}, {}, {}}}},
      {"commas that group thousands are removed",
       "h\na,b,\"-1,234,567.5\"\na,b,\"12,345,678.90\"\na,b,\"+1,000\"\na,b,\"999\"\n",
       {{"a", "b", -1234567.5, {}, {}, {}, {}},
        {"a", "b", 12345678.9, {}, {}, {}, {}},
        {"a", "b", 1000.0, {}, {}, {}, {}},
        {"a", "b", 999.0, {}, {}, {}, {}}}},
      {"an unquoted decimal comma splits into the FITID",
       "h\na,b,12,50\n",
       {{"a", "b", 12.0, "50", {}, {}, {}}}},
  };
  for (const auto& c : cases) {
    expect_rows(c);
  }
}

// The message is "Invalid amount: " followed by the field exactly as read. The amount is not
// trimmed, so " 12.00" fails with its space kept. Infinities, NaN, out-of-range values and hex all
// fail. Only the first bad amount is reported: "oops" fails the read before "also bad" is reached.
TEST(CsvReader, RefusesTheFirstUnreadableAmount) {
  struct ErrorCase {
    std::string_view payload;
    std::string_view message;
  };
  const ErrorCase cases[] = {
      {"h\na,b,\n", "Invalid amount: "},
      {"h\na,b,", "Invalid amount: "},
      {"h\na,b, 12.00\n", "Invalid amount:  12.00"},
      {"h\na,b,12.00 \n", "Invalid amount: 12.00 "},
      {"h\na,b,(12.00)\n", "Invalid amount: (12.00)"},
      {"h\na,b,$5\n", "Invalid amount: $5"},
      {"h\na,b,\"1,2,x\"\n", "Invalid amount: 1,2,x"},
      // A comma that does not group thousands is no decimal mark and no separator to drop.
      {"h\na,b,\"12,50\"\n", "Invalid amount: 12,50"},
      {"h\na,b,\"1.234,56\"\n", "Invalid amount: 1.234,56"},
      {"h\na,b,\"1,23\"\n", "Invalid amount: 1,23"},
      {"h\na,b,\"1,2345\"\n", "Invalid amount: 1,2345"},
      {"h\na,b,\"1234,567\"\n", "Invalid amount: 1234,567"},
      {"h\na,b,\",123\"\n", "Invalid amount: ,123"},
      {"h\na,b,\"1,234,\"\n", "Invalid amount: 1,234,"},
      {"h\na,b,\"1,234.5,6\"\n", "Invalid amount: 1,234.5,6"},
      // A group of thousands never starts with 0: 0,500 is a decimal comma, not five hundred.
      {"h\na,b,\"0,500\"\n", "Invalid amount: 0,500"},
      {"h\na,b,\"-0,500\"\n", "Invalid amount: -0,500"},
      {"h\na,b,\"01,234\"\n", "Invalid amount: 01,234"},
      {"h\na,b,\"00,123\"\n", "Invalid amount: 00,123"},
      // Amounts that are not finite.
      {"h\na,b,-inf\n", "Invalid amount: -inf"},
      {"h\na,b,NaN\n", "Invalid amount: NaN"},
      {"h\na,b,1e400\n", "Invalid amount: 1e400"},
      {"h\na,b,1\nc,d,oops\ne,f,also bad\n", "Invalid amount: oops"},
      {"h\na,b,0x10\n", "Invalid amount: 0x10"},
  };
  for (const auto& c : cases) {
    const auto result = parse_csv(c.payload, test_support::fixed_environment());
    ASSERT_FALSE(result.has_value()) << c.payload;
    EXPECT_EQ(result.error(), (CoreError{ErrorKind::Parse, std::string(c.message)}));
  }
  // Four hundred nines is about 1e400, beyond the largest finite double, so the read fails and the
  // message repeats every digit.
  const std::string digits_400(400, '9');
  const auto too_long = parse_csv("h\na,b," + digits_400 + "\n", test_support::fixed_environment());
  ASSERT_FALSE(too_long.has_value());
  EXPECT_EQ(too_long.error().message, "Invalid amount: " + digits_400);
}

// The three payloads leave a quote open in a data row, in the header and in the last field of the
// last row. All three must fail with the same message.
TEST(CsvReader, FailsOnAQuotedFieldNeverClosed) {
  // Without the failure every later row would vanish into one value.
  for (const std::string_view payload :
       {"h\nd1,\"open,1\nd2,b,2\nd3,c,3\n", "\"h\nd1,a,1\n", "h\nd1,a,1\nd2,b,\"2"}) {
    const auto result = parse_csv(payload, test_support::fixed_environment());
    ASSERT_FALSE(result.has_value()) << payload;
    EXPECT_EQ(result.error(), (CoreError{ErrorKind::Parse, "Quoted field is not closed"}));
  }
}

// Six hundred identical rows must get six hundred distinct 36-character ids, so an id does not
// come only from a row's content.
TEST(CsvReader, GivesEveryTransactionItsOwnId) {
  std::string payload = "h\n";
  for (int i = 0; i < 600; ++i) {
    payload += "2024-01-15,x,1\n";
  }
  const auto result = parse_csv(payload, test_support::fixed_environment());
  ASSERT_TRUE(result.has_value());
  std::set<std::string> ids;
  for (const auto& transaction : *result) {
    EXPECT_EQ(transaction.id.size(), 36u);
    ids.emplace(transaction.id);
  }
  EXPECT_EQ(ids.size(), result->size());
}

// Each file is read as it would arrive pasted. A failure is allowed only as a parse error about an
// amount. No check requires any file to be found, so an empty directory passes.
TEST(CsvReader, ReadsEveryRealWorldCsvFileWithoutCrashing) {
  for (const auto& file :
       test_support::files_with_extensions(PENNYWHISTLE_REALWORLD_DIR, {".csv"})) {
    const auto result = parse_csv(test_support::decode_as_pasted(test_support::read_bytes(file)),
                                  test_support::fixed_environment());
    if (!result) {
      EXPECT_EQ(result.error().kind, ErrorKind::Parse) << file;
      EXPECT_TRUE(result.error().message.starts_with("Invalid amount: ")) << file;
    }
  }
}

}  // namespace
}  // namespace pennywhistle::core

/*
 * Tests export_csv. It writes a fixed header, then one row per transaction in list order. Readable
 * dates become year-month-day, and amounts become two-decimal text. A field is quoted only when it
 * holds a comma, quote or line break, and inner quotes are doubled. Text that is not valid UTF-8
 * is refused with an Export error instead of a document.
 */
#include "core/writers/csv_writer.h"

#include <gtest/gtest.h>

#include "tests/core/writers/amount_cases.h"

namespace pennywhistle::core {
namespace {

// The column order differs from the Transaction fields: amount comes third and fitid fourth. It is
// 52 bytes long, which the UTF-8 index in the last test counts on.
constexpr std::string_view header = "date,description,amount,fitid,account,memo,category\n";

// On failure the helper records a test failure and returns an empty string, so the row comparison
// also fails rather than throwing on value().
std::string csv_of(const Transaction& transaction) {
  const auto written = export_csv({transaction});
  EXPECT_TRUE(written.has_value());
  return written.value_or("");
}

TEST(CsvWriter, EmptyListGivesTheHeaderRowAlone) {
  EXPECT_EQ(export_csv({}), std::string(header));
}

TEST(CsvWriter, WritesOneRowOfSevenFieldsPerTransaction) {
  struct Case {
    Transaction transaction;
    std::string_view row;
  };
  // The first case shows a slash date read as month/day/year: "03/04/2024" becomes "2024-03-04".
  // Leading spaces alone never cause quoting. A date that no layout reads is still quoted for a
  // comma, like any other field.
  const Case cases[] = {
      {{.id = "id", .date = "03/04/2024", .amount = 4.5, .description = "Coffee"},
       "2024-03-04,Coffee,4.50,,,,\n"},
      {{.id = "id",
        .fitid = "F1",
        .date = "2024-01-15",
        .amount = -12.5,
        .description = "Rent",
        .account = "Checking",
        .memo = "January",
        .category = "Housing"},
       "2024-01-15,Rent,-12.50,F1,Checking,January,Housing\n"},
      // A date no layout reads stays exactly as stored, spaces included.
      {{.id = "id", .date = " 15.01.2024 ", .description = "x"}, " 15.01.2024 ,x,0.00,,,,\n"},
      {{.id = "id", .date = "Jan 5, 2024", .description = "x"}, "\"Jan 5, 2024\",x,0.00,,,,\n"},
      {{.id = "id", .date = "2024-01-15", .description = "Smith, J"},
       "2024-01-15,\"Smith, J\",0.00,,,,\n"},
      {{.id = "id", .date = "2024-01-15", .description = "The \"Diner\""},
       "2024-01-15,\"The \"\"Diner\"\"\",0.00,,,,\n"},
      {{.id = "id", .date = "2024-01-15", .description = "two\nlines"},
       "2024-01-15,\"two\nlines\",0.00,,,,\n"},
      {{.id = "id", .date = "2024-01-15", .description = "  padded"},
       "2024-01-15,  padded,0.00,,,,\n"},
      // Absent and empty optional fields give the same empty field.
      {{.id = "id", .fitid = "", .date = "2024-01-15", .account = "", .memo = "", .category = ""},
       "2024-01-15,,0.00,,,,\n"},
      {{.id = "id", .date = "2024-01-15", .memo = "a,b"}, "2024-01-15,,0.00,,,\"a,b\",\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(csv_of(c.transaction), std::string(header) + std::string(c.row));
  }
}

TEST(CsvWriter, WritesAmountsAsTwoDecimalText) {
  for (const auto& c : amount_cases) {
    const std::string expected =
        std::string(header) + "2024-01-15,x," + std::string(c.text) + ",,,,\n";
    EXPECT_EQ(csv_of({.id = "id", .date = "2024-01-15", .amount = c.value, .description = "x"}),
              expected)
        << c.text;
  }
}

TEST(CsvWriter, KeepsListOrderAndLeavesTheListUnchanged) {
  const std::vector<Transaction> transactions = {
      {.id = "a", .date = "01/02/2024", .amount = 1, .description = "first"},
      {.id = "b", .date = "01/01/2024", .amount = 2, .description = "second"},
  };
  // The copy lets the last check show that export_csv neither sorts nor edits its input. The
  // second row has the earlier date but is still written second.
  const auto copy = transactions;
  EXPECT_EQ(export_csv(transactions),
            std::string(header) + "2024-01-02,first,1.00,,,,\n2024-01-01,second,2.00,,,,\n");
  EXPECT_EQ(transactions, copy);
}

TEST(CsvWriter, RefusesTextThatIsNotUtf8) {
  const auto written = export_csv({{.id = "id", .date = "2024-01-15", .description = "a\xFF"}});
  ASSERT_FALSE(written.has_value());
  // The index counts the whole document, not the field: the 52-byte header plus "2024-01-15," (11
  // bytes) plus "a" puts the bad byte at 64.
  EXPECT_EQ(written.error(),
            (CoreError{ErrorKind::Export, "invalid utf-8 sequence of 1 bytes from index 64"}));
}

}  // namespace
}  // namespace pennywhistle::core

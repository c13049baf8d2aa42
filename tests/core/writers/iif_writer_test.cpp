/*
 * Tests export_iif. It writes two header lines, then a TRNS line and an ENDTRNS line for each
 * transaction, in list order. The TRNS line holds date, account, amount, name and memo, separated
 * by TABs. Fitid and category are not written. An absent account becomes "Checking", and each TAB,
 * CR or LF byte inside a value becomes one space.
 */
#include "core/writers/iif_writer.h"

#include <gtest/gtest.h>

#include "tests/core/writers/amount_cases.h"

namespace pennywhistle::core {
namespace {

// 34 bytes for the column line plus 9 for "!ENDTRNS\n" give the 43 bytes checked below.
constexpr std::string_view header = "!TRNS\tDATE\tACCNT\tAMOUNT\tNAME\tMEMO\n!ENDTRNS\n";

// Returns an empty string after recording a failure, so the comparison that follows fails visibly.
std::string iif_of(const Transaction& transaction) {
  const auto written = export_iif({transaction});
  EXPECT_TRUE(written.has_value());
  return written.value_or("");
}

TEST(IifWriter, EmptyListGivesTheTwoHeaderLines) {
  const auto written = export_iif({});
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(*written, header);
  EXPECT_EQ(written->size(), 43u);
}

TEST(IifWriter, WritesATrnsRowAndAnEndtrnsLinePerTransaction) {
  struct Case {
    Transaction transaction;
    std::string_view row;
  };
  // Each replaced byte gives its own space, so "a\r\nb" becomes "a  b" with two spaces. An
  // unreadable date keeps its own spaces but loses its TAB. Injected "TRNS" text stays inside one
  // field, because its line breaks and TABs are gone.
  const Case cases[] = {
      {{.id = "id", .date = "01/15/2024", .amount = -12.5, .description = "Coffee Shop"},
       "TRNS\t2024-01-15\tChecking\t-12.50\tCoffee Shop\t\n"},
      {{.id = "id",
        .fitid = "F1",
        .date = "2024-01-15",
        .amount = 3,
        .description = "Pay",
        .account = "Savings",
        .memo = "note",
        .category = "Income"},
       "TRNS\t2024-01-15\tSavings\t3.00\tPay\tnote\n"},
      // A present empty account stays empty; "Checking" stands in only for an absent one.
      {{.id = "id", .date = "2024-01-15", .account = ""}, "TRNS\t2024-01-15\t\t0.00\t\t\n"},
      // A TAB, CR or LF in any field becomes one space, so fields and rows stay whole.
      {{.id = "id", .date = "2024-01-15", .description = "a\tb", .memo = "\tc\t"},
       "TRNS\t2024-01-15\tChecking\t0.00\ta b\t c \n"},
      {{.id = "id", .date = "2024-01-15", .account = "A\tB"}, "TRNS\t2024-01-15\tA B\t0.00\t\t\n"},
      {{.id = "id", .date = " 15-Jan-2024\t"}, "TRNS\t 15-Jan-2024 \tChecking\t0.00\t\t\n"},
      {{.id = "id", .date = "2024-01-15", .description = "a\r\nb", .memo = "\n"},
       "TRNS\t2024-01-15\tChecking\t0.00\ta  b\t \n"},
      {{.id = "id", .date = "x\nTRNS", .account = "A\rB\nTRNS\t1\t2\t3\t4\t5"},
       "TRNS\tx TRNS\tA B TRNS 1 2 3 4 5\t0.00\t\t\n"},
  };
  for (const auto& c : cases) {
    // Every expected document is the header, the single TRNS row and one ENDTRNS line.
    EXPECT_EQ(iif_of(c.transaction), std::string(header) + std::string(c.row) + "ENDTRNS\n");
  }
}

TEST(IifWriter, WritesAmountsAsTwoDecimalTextWithTheirStoredSign) {
  for (const auto& c : amount_cases) {
    const std::string expected = std::string(header) + "TRNS\t2024-01-15\tChecking\t" +
                                 std::string(c.text) + "\tx\t\nENDTRNS\n";
    EXPECT_EQ(iif_of({.id = "id", .date = "2024-01-15", .amount = c.value, .description = "x"}),
              expected)
        << c.text;
  }
}

TEST(IifWriter, KeepsListOrder) {
  const auto written = export_iif({
      {.id = "a", .date = "2024-01-02", .description = "first"},
      {.id = "b", .date = "2024-01-01", .description = "second"},
  });
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(*written, std::string(header) +
                          "TRNS\t2024-01-02\tChecking\t0.00\tfirst\t\nENDTRNS\n"
                          "TRNS\t2024-01-01\tChecking\t0.00\tsecond\t\nENDTRNS\n");
}

}  // namespace
}  // namespace pennywhistle::core

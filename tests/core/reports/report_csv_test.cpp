/*
 * Checks that validation_report_csv turns a list of issues into CSV text. The text is a fixed
 * header row, then one row per issue in the given order. Fields are quoted only when they hold a
 * comma or a double quote, and text that is not valid UTF-8 gives an Export error instead of a
 * report.
 */
#include "core/reports/report_csv.h"

#include <gtest/gtest.h>

namespace pennywhistle::core {
namespace {

// Every report starts with this row; each issue row follows the same five-column order.
constexpr std::string_view header = "severity,code,message,transaction_id,fix_applied\n";

TEST(ReportCsv, EmptyIssueListGivesTheHeaderRowAlone) {
  EXPECT_EQ(validation_report_csv({}), std::string(header));
}

TEST(ReportCsv, WritesOneRowOfFiveFieldsPerIssue) {
  struct Case {
    Issue issue;
    std::string_view row;
  };
  // The third message holds a comma, so it is quoted; the fourth also doubles its inner quotes.
  // fix_applied is written as the words true and false.
  const Case cases[] = {
      {{"QB_ZERO_AMOUNT", Severity::warning, "Transaction amount is zero.", "t-1", false},
       "warning,QB_ZERO_AMOUNT,Transaction amount is zero.,t-1,false\n"},
      {{"QB_DUPLICATE_FITID", Severity::info, "Repaired", "t-2", true},
       "info,QB_DUPLICATE_FITID,Repaired,t-2,true\n"},
      {{"QB_INVALID_DATE", Severity::error, "Unreadable date 'Jan 5, 2024'", "t-3", false},
       "error,QB_INVALID_DATE,\"Unreadable date 'Jan 5, 2024'\",t-3,false\n"},
      {{"QB_X", Severity::error, "say \"hi\"", "t-4", false},
       "error,QB_X,\"say \"\"hi\"\"\",t-4,false\n"},
      // Without a transaction id the fourth field is empty.
      {{"QB_X", Severity::warning, "m", std::nullopt, false}, "warning,QB_X,m,,false\n"},
  };
  for (const auto& c : cases) {
    // A single-issue list gives the header followed by exactly that issue's row.
    EXPECT_EQ(validation_report_csv({c.issue}), std::string(header) + std::string(c.row));
  }
}

// Rows follow the vector's order, not the codes or severities, so QB_B comes before QB_A.
TEST(ReportCsv, KeepsIssueOrder) {
  EXPECT_EQ(validation_report_csv({{"QB_B", Severity::info, "second", "2", false},
                                   {"QB_A", Severity::error, "first", "1", false}}),
            std::string(header) + "info,QB_B,second,2,false\nerror,QB_A,first,1,false\n");
}

TEST(ReportCsv, RefusesTextThatIsNotUtf8) {
  const auto report = validation_report_csv({{"QB_X", Severity::error, "caf\xC3", "1", false}});
  ASSERT_FALSE(report.has_value());
  EXPECT_EQ(report.error().kind, ErrorKind::Export);
  // The index counts bytes of the report being built. The header is 49 bytes, "error,QB_X," adds
  // 11 and "caf" adds 3, which puts the cut byte at 63.
  EXPECT_EQ(report.error().message, "invalid utf-8 sequence of 1 bytes from index 63");
}

}  // namespace
}  // namespace pennywhistle::core

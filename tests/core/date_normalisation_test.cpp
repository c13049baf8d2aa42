#include "core/date.h"

#include <gtest/gtest.h>

namespace pennywhistle::core {
namespace {

struct Case {
  std::string_view input;
  std::optional<std::string_view> result;
};

void expect_cases(std::initializer_list<Case> cases) {
  for (const auto& c : cases) {
    const auto result = normalize_date_text(c.input);
    if (c.result) {
      EXPECT_EQ(result, std::string(*c.result)) << "input: '" << c.input << "'";
    } else {
      EXPECT_EQ(result, std::nullopt) << "input: '" << c.input << "'";
    }
  }
}

TEST(DateNormalisation, ReadsTheFourLayoutsInOrder) {
  expect_cases({
      {"2024-01-15", "2024-01-15"},
      {"2024-1-5", "2024-01-05"},
      {"03/04/2024", "2024-03-04"},  // month first
      {"3/4/2024", "2024-03-04"},
      {"01/02/2024", "2024-01-02"},
      {"19700101", "1970-01-01"},
      {"2024115", "2024-11-05"},     // four-digit year, two-digit month, the day takes what is left
      {"31/12/2024", "2024-12-31"},  // only day first reads it
      {"13/02/2024", "2024-02-13"},
      {"2024 01 15", "2024-01-15"},  // read without separators, blanks before numbers skipped
  });
}

TEST(DateNormalisation, SkipsWhiteSpaceOnlyBeforeNumbers) {
  expect_cases({
      {"2024- 1- 5", "2024-01-05"},
      {"2024-\t01-\xC2\xA0"
       "15",
       "2024-01-15"},
      {" 2024-01-15 ", "2024-01-15"},
      {"\t2024-01-15\xC2\xA0", "2024-01-15"},  // trimmed: tab, no-break space
      {"\xE3\x80\x80"
       "2024-01-15\xE2\x80\xA8",
       "2024-01-15"},
      {"2024 -01-15", std::nullopt},  // never before a separator
      {"03 /04/2024", std::nullopt},
      {"2024-01-\xE2\x80\x8B"
       "15",
       std::nullopt},  // zero-width space is not white space
  });
}

TEST(DateNormalisation, WidensTwoDigitYearsAndRefusesYearsOutside1000To9999) {
  expect_cases({
      {"24-01-15", "2024-01-15"},
      {"12/31/24", "2024-12-31"},
      {"09/26/26", "2026-09-26"},
      {"01/15/69", "2069-01-15"},  // the last year widened into this century
      {"01/15/70", "1970-01-15"},  // the first into the last
      {"31/12/99", "1999-12-31"},
      {"02/29/00", "2000-02-29"},  // the leap day of the widened year
      {"02/29/01", std::nullopt},
      {"1000-01-01", "1000-01-01"},
      {"0999-12-31", std::nullopt},
      {"0024-01-15", std::nullopt},  // four digits written: not widened
      {"1/15/024", std::nullopt},
      {"1/15/7", std::nullopt},
      {"0000-01-01", std::nullopt},
      {"+2024-01-15", "2024-01-15"},
      {"+24-01-15", std::nullopt},  // a signed year is taken as written
      {"-0044-03-15", std::nullopt},
      {"03/15/-1", std::nullopt},
      {"+9999-12-31", "9999-12-31"},
      {"+09999-12-31", "9999-12-31"},       // leading zeros keep the year four digits
      {"+2147483648-01-01", std::nullopt},  // beyond 32 bits
      {"-2147483649-01-01", std::nullopt},
      {"+99999999999999999999-01-01", std::nullopt},
      {"+-2024-01-15", std::nullopt},
      {"- 2024-01-15", std::nullopt},  // the sign must touch the digits
      {"+-01-15", std::nullopt},
      {"12024-01-15", std::nullopt},  // an unsigned year stops after four digits
  });
}

// A year past 9999 would be written with a sign and five or more digits, which no reader of the
// output documents takes back; every layout refuses it.
TEST(DateNormalisation, RefusesYearsPast9999InEveryLayout) {
  expect_cases({
      {"+10000-01-01", std::nullopt},
      {"+12024-01-01", std::nullopt},
      {"+2147483647-12-31", std::nullopt},
      {"01/01/+12024", std::nullopt},
      {"12/31/+2147483647", std::nullopt},
      {"+12024 01 01", std::nullopt},
      {"31/12/+12024", std::nullopt},
      {" +12024-01-01 ", std::nullopt},
  });
}

TEST(DateNormalisation, RequiresARealCalendarDate) {
  expect_cases({
      {"2024-02-29", "2024-02-29"},
      {"2000-02-29", "2000-02-29"},
      {"2400-02-29", "2400-02-29"},
      {"2024-02-30", std::nullopt},
      {"2023-02-29", std::nullopt},
      {"1900-02-29", std::nullopt},
      {"-0001-02-29", std::nullopt},
      {"2024-04-31", std::nullopt},
      {"2024-13-01", std::nullopt},
      {"2024-00-10", std::nullopt},
      {"2024-01-00", std::nullopt},
      {"2024-01-32", std::nullopt},
      {"13/13/2024", std::nullopt},
      {"02/30/2024", std::nullopt},  // neither month first nor day first exists
  });
}

TEST(DateNormalisation, RefusesEverythingElse) {
  expect_cases({
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"2024-001-05", std::nullopt},  // the month reads only two digits
      {"2024/01/15", std::nullopt},
      {"2024-01-15T10:00:00", std::nullopt},
      {"2024-01-15-", std::nullopt},
      {"2024-01-15x", std::nullopt},
      {"15.01.2024", std::nullopt},
      {"Jan 15, 2024", std::nullopt},
      {"2024-01", std::nullopt},
      {"2024-01-", std::nullopt},
      {"\xD9\xA1/1/2024", std::nullopt},  // Arabic-Indic one is not an ASCII digit
      {"202401150", std::nullopt},
  });
}

TEST(DateNormalisation, ReadsOnlyTheTransactionDate) {
  Transaction transaction;
  transaction.date = " 03/04/2024 ";
  transaction.description = "2024-01-01";
  EXPECT_EQ(normalize_date(transaction), "2024-03-04");
  EXPECT_EQ(transaction.date, " 03/04/2024 ");
}

}  // namespace
}  // namespace pennywhistle::core

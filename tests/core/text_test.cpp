/*
 * Covers the text helpers in core/text.h: trimming Unicode white space, and reading plain and
 * thousands-grouped numbers. It also covers writing amounts with two decimals, encoding CSV fields
 * and rows, and counting occurrences of a substring. Most tests are tables of input and expected
 * output. The amount test also compares format_amount with std::to_chars over hundreds of
 * thousands of values.
 */
#include "core/text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace pennywhistle::core {
namespace {

// Only white space at the two ends is removed; zero-width space and inner spaces stay. A cut UTF-8
// sequence is never taken for white space, so it stays, even at an end.
TEST(Trimming, RemovesUnicodeWhiteSpaceAtBothEndsOnly) {
  struct Case {
    std::string_view input;
    std::string_view trimmed;
  };
  const Case cases[] = {
      {"", ""},
      {"  a b  ", "a b"},
      {"\t\n\v\f\r x \r\n", "x"},
      {"\xC2\xA0"
       "amount"
       "\xC2\x85",
       "amount"},  // no-break space, next line
      {"\xE3\x80\x80"
       "x"
       "\xE2\x80\xAF",
       "x"},  // ideographic, narrow no-break
      {"\xE1\x9A\x80\xE2\x80\x80\xE2\x80\x8A"
       "y\xE2\x80\xA8\xE2\x80\xA9\xE2\x81\x9F",
       "y"},
      {"\xE2\x80\x8B"
       "x",
       "\xE2\x80\x8B"
       "x"},  // zero-width space is not white space
      {"a\xC2\xA0"
       "b",
       "a\xC2\xA0"
       "b"},
      {"\xC2", "\xC2"},  // a cut sequence stays
      {" \xE3\x80", "\xE3\x80"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(trim_white_space(c.input), c.trimmed) << c.input;
  }
}

// A number text and what a reader makes of it; nullopt when it refuses the text.
struct NumberCase {
  std::string_view text;
  std::optional<double> value;
};

// The accepted grammar is an optional sign, digits with an optional point needing a digit on at
// least one side, and an optional exponent with digits. Too-large values give infinity and
// too-small ones zero. INF, Infinity and NaN are read, but no spaces, currency marks, parentheses,
// commas or hex.
TEST(DecimalReader, AcceptsTheGrammarAndNothingElse) {
  const NumberCase cases[] = {
      {"0", 0.0},
      {"-12.50", -12.5},
      {"+3", 3.0},
      {".5", 0.5},
      {"5.", 5.0},
      {"1e3", 1000.0},
      {"1E-2", 0.01},
      {"2.5e+1", 25.0},
      {"007", 7.0},
      {"1e400", std::numeric_limits<double>::infinity()},
      {"-1e400", -std::numeric_limits<double>::infinity()},
      {"1e-400", 0.0},
      {"0.0000001e-400", 0.0},
      {"INF", std::numeric_limits<double>::infinity()},
      {"-Infinity", -std::numeric_limits<double>::infinity()},
      {"", std::nullopt},
      {"+", std::nullopt},
      {".", std::nullopt},
      {"1.2.3", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"$1", std::nullopt},
      {"(1)", std::nullopt},
      {"1,000", std::nullopt},
      {"1,5", std::nullopt},
      {"0x10", std::nullopt},
      {"1e", std::nullopt},
      {"1e+", std::nullopt},
      {"nan(1)", std::nullopt},
      {"infin", std::nullopt},
      {"--1", std::nullopt},
      {"e5", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse_decimal(c.text), c.value) << c.text;
  }
  const auto nan = parse_decimal("NaN");
  ASSERT_TRUE(nan.has_value());
  EXPECT_TRUE(std::isnan(*nan));
  // Negative zero keeps its sign.
  EXPECT_TRUE(std::signbit(*parse_decimal("-0")));
}

// A comma is accepted only between groups of exactly three digits after a leading group that does
// not start with 0. An exponent, overflow and infinity texts are all refused.
TEST(GroupedAmountReader, TakesOutOnlyCommasThatGroupThousands) {
  const NumberCase cases[] = {
      {"1,234", 1234.0},
      {"-1,500.00", -1500.0},
      {"+1,000", 1000.0},
      {"12,345,678.90", 12345678.9},
      {"0.50", 0.5},
      {"0", 0.0},
      {"0.00", 0.0},
      {"-0.5", -0.5},
      {"12,50", std::nullopt},
      {"1.234,56", std::nullopt},
      {"1,23", std::nullopt},
      {"1234,567", std::nullopt},
      {",123", std::nullopt},
      {"1,234,", std::nullopt},
      // A group of thousands never starts with 0: 0,500 is half a unit written with a decimal
      // comma, not five hundred.
      {"0,500", std::nullopt},
      {"-0,500", std::nullopt},
      {"01,234", std::nullopt},
      {"00,123", std::nullopt},
      {"0,000.00", std::nullopt},
      {"1,000e3", std::nullopt},
      {"1e400", std::nullopt},
      {"inf", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse_grouped_amount(c.text), c.value) << c.text;
  }
}

TEST(AmountText, RoundsTheExactValueToTheHundredthTiesToEven) {
  struct Case {
    double value;
    std::string_view text;
  };
  const Case cases[] = {
      {0.0, "0.00"},
      {-0.0, "-0.00"},
      {-0.001, "-0.00"},
      {0.125, "0.12"},
      {0.375, "0.38"},
      {2.675, "2.67"},
      {-12.5, "-12.50"},
      {1e21, "1000000000000000000000.00"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {-std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(format_amount(c.value), c.text) << c.value;
  }
  // The largest double has 309 integer digits, plus the point and two decimals.
  EXPECT_EQ(format_amount(std::numeric_limits<double>::max()).size(), 309u + 3u);
}

// The amount text has a fast path for ordinary amounts; to_chars with a precision is the reference
// (the exact binary value rounded half to even), checked on cents, their neighbours, binary ties
// and random values of every magnitude up to and past the fast path's limit.
TEST(AmountText, AgreesWithTheExactlyRoundedFixedPointText) {
  // 400 bytes hold the longest fixed text: a sign, 309 digits, the point and two decimals.
  const auto reference = [](double value) {
    char buffer[400];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    return std::string(buffer, written.ptr);
  };
  std::vector<double> values;
  // Every cent from -3000 to 3000 along with its neighbouring doubles on each side.
  for (int cents = -300'000; cents <= 300'000; ++cents) {
    const double value = cents / 100.0;
    values.insert(values.end(),
                  {value, std::nextafter(value, -1e300), std::nextafter(value, 1e300)});
  }
  // Exact binary fractions, among them half-cent ties such as 0.125.
  for (int eighths = -100'000; eighths <= 100'000; ++eighths) {
    values.push_back(eighths / 8.0);
    values.push_back(eighths / 1024.0);
  }
  // A fixed seed keeps the random values the same on every run; magnitudes range from 1e-12 to
  // 1e15.
  std::mt19937_64 random(7);
  for (int i = 0; i < 300'000; ++i) {
    const double magnitude =
        std::pow(10.0, std::uniform_real_distribution<double>(-12, 15)(random));
    values.push_back(std::uniform_real_distribution<double>(-1, 1)(random) * magnitude);
  }
  for (const double value : {4.5035996273704955e13, 4.503599627370496e13, -4.503599627370497e13,
                             4503599627370495.5, 1e-300, -1e-300, 5e-324}) {
    values.push_back(value);
  }
  for (const double value : values) {
    // A failure prints the value in hexadecimal floating point, so its exact bits are shown.
    ASSERT_EQ(format_amount(value), reference(value)) << std::hexfloat << value;
  }
}

// Only comma, double quote, CR and LF cause quoting. Spaces and tabs are written bare, and inner
// quotes are doubled.
TEST(CsvFieldEncoding, QuotesOnlyCommaQuoteCrAndLf) {
  struct Case {
    std::string_view field;
    std::string_view written;
  };
  const Case cases[] = {
      {"", ""},
      {" padded ", " padded "},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"line\nbreak", "\"line\nbreak\""},
      {"cr\r", "\"cr\r\""},
      {"tab\there", "tab\there"},
  };
  for (const auto& c : cases) {
    std::string out;
    append_csv_field(out, c.field);
    EXPECT_EQ(out, c.written);
  }
}

TEST(CsvRowEncoding, SeparatesByCommasAndEndsWithOneLineFeed) {
  std::string out;
  append_csv_row(out, {"a", "", "b,c", " d "});
  append_csv_row(out, {""});
  // A row of one empty field is just the line feed.
  EXPECT_EQ(out, "a,,\"b,c\", d \n\n");
}

TEST(Occurrences, CountsWithoutOverlap) {
  struct Case {
    std::string_view text;
    std::string_view part;
    std::size_t count;
  };
  // The search goes on after each match, so "aa" occurs twice in "aaaaa". A part longer than the
  // text counts zero.
  const Case cases[] = {
      {"", "a", 0}, {"abc", "abcd", 0}, {"aaa", "a", 3}, {"aaaaa", "aa", 2}, {"x<T>y<T>", "<T>", 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(count_occurrences(c.text, c.part), c.count) << c.text << " / " << c.part;
  }
}

}  // namespace
}  // namespace pennywhistle::core

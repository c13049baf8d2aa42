/*
 * Tests the JSON reader and the pretty writer together: each case parses text with
 * parse_json_value and writes the result with write_json_pretty, so one string checks both halves.
 * A failed parse becomes "error: " plus the reader's message, which lets the fault cases share the
 * same comparison. The cases cover layout, key order, how numbers are classified and rewritten,
 * how strings are re-escaped, the nesting limit, and the line and column that faults report.
 */
#include "desktop/json/json_value.h"

#include <gtest/gtest.h>

#include <string>

namespace pennywhistle::desktop {
namespace {

// Gives the pretty text of a parsed value, or "error: " and the reader's message, so success and
// failure compare alike as one string.
std::string pretty(std::string_view text) {
  const auto value = parse_json_value(text);
  return value ? write_json_pretty(*value) : "error: " + value.error();
}

TEST(JsonValuePretty, LaysOutNestedValuesWithSortedKeys) {
  EXPECT_EQ(pretty(R"({"b":1,"a":[true,null,"x"],"c":{}})"),
            "{\n"
            "  \"a\": [\n"
            "    true,\n"
            "    null,\n"
            "    \"x\"\n"
            "  ],\n"
            "  \"b\": 1,\n"
            "  \"c\": {}\n"
            "}");
  // Empty containers stay on one line as "[]" or "{}" even when nested; only non-empty ones are
  // broken over lines and indented.
  EXPECT_EQ(pretty("[[],{},[{}]]"), "[\n  [],\n  {},\n  [\n    {}\n  ]\n]");
}

TEST(JsonValuePretty, WritesAnyTopValueAlone) {
  EXPECT_EQ(pretty("{}"), "{}");
  EXPECT_EQ(pretty(" [] "), "[]");
  EXPECT_EQ(pretty("5"), "5");
  EXPECT_EQ(pretty("null"), "null");
  EXPECT_EQ(pretty("true"), "true");
  EXPECT_EQ(pretty(R"("s")"), R"("s")");
}

TEST(JsonValuePretty, OrdersKeysByBytesAndKeepsTheLastOfARepeatedKey) {
  // Keys sort by raw bytes, not alphabetically: "B" (0x42) comes before "a" (0x61), and "a" comes
  // before "ab" as its prefix.
  EXPECT_EQ(pretty(R"({"ab":1,"a":2,"B":3})"), "{\n  \"B\": 3,\n  \"a\": 2,\n  \"ab\": 1\n}");
  // A repeated key keeps only its last value.
  EXPECT_EQ(pretty(R"({"a":1,"a":2})"), "{\n  \"a\": 2\n}");
  // "é" starts with byte 0xC3, above "z" (0x7A), so it sorts last.
  EXPECT_EQ(pretty("{\"\xC3\xA9\":1,\"z\":2}"), "{\n  \"z\": 2,\n  \"\xC3\xA9\": 1\n}");
}

TEST(JsonValuePretty, ClassifiesAndWritesNumbers) {
  struct Case {
    std::string_view text;
    std::string_view written;
  };
  // Exponent or fraction text reads as a double and is written with ".0" when whole, so "1e2"
  // gives "100.0". Integer text stays integer up to 2^64-1 and down to -2^63; one step past either
  // becomes a double. Underflow gives zero, keeping the sign.
  const Case cases[] = {
      {"1", "1"},
      {"-1", "-1"},
      {"1.0", "1.0"},
      {"1e2", "100.0"},
      {"2.50", "2.5"},
      {"-0", "-0.0"},
      {"0.1", "0.1"},
      {"1E-7", "1e-7"},
      {"1e300", "1e+300"},
      {"12", "12"},
      {"18446744073709551615", "18446744073709551615"},
      {"18446744073709551616", "1.8446744073709552e+19"},
      {"-9223372036854775808", "-9223372036854775808"},
      {"-9223372036854775809", "-9.223372036854776e+18"},
      {"1e-400", "0.0"},
      {"-1e-400", "-0.0"},
      {"0e999999999999", "0.0"},
      {"0.000000000000000000000000000000001e-300", "0.0"},
  };
  for (const auto& [text, written] : cases) {
    EXPECT_EQ(pretty(text), written) << text;
  }
}

TEST(JsonValuePretty, WritesStringsInTheWritersFormNotAsSent) {
  EXPECT_EQ(pretty(R"("caf\u00e9 a\/b")"), "\"caf\xC3\xA9 a/b\"");
  EXPECT_EQ(pretty(R"("tab\u0009 unit\u001F")"), R"("tab\t unit\u001f")");
}

TEST(JsonValuePretty, ReadsUpTo127Levels) {
  const auto nested = [](std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
  };
  // Each level is indented two blanks more; the innermost, empty, is written "[]".
  std::string expected = "[";
  // Levels 1 to 125 each open a bracket indented two blanks per level; the 127th, empty, sits at
  // 252 blanks. The closers then run from level 125 back to 0.
  for (std::size_t level = 1; level < 126; ++level) {
    expected.append("\n").append(2 * level, ' ').append("[");
  }
  expected.append("\n").append(2 * 126, ' ').append("[]");
  for (std::size_t level = 126; level-- > 0;) {
    expected.append("\n").append(2 * level, ' ').append("]");
  }
  EXPECT_EQ(pretty(nested(127)), expected);
  // The 128th opening bracket is the one refused, at column 128.
  EXPECT_EQ(pretty(nested(128)), "error: recursion limit exceeded at line 1 column 128");
  // An object as the 128th level is refused at the same column as an array.
  EXPECT_EQ(pretty(std::string(127, '[') + "{" + std::string(127, ']')),
            "error: recursion limit exceeded at line 1 column 128");
}

TEST(JsonValueReader, ReportsFaultsWithPositions) {
  struct Case {
    std::string_view text;
    std::string_view message;
  };
  const Case cases[] = {
      {"", "EOF while parsing a value at line 1 column 0"},
      {"   ", "EOF while parsing a value at line 1 column 3"},
      {"\xEF\xBB\xBF{}", "expected value at line 1 column 1"},
      {"1 2", "trailing characters at line 1 column 3"},
      {"{} x", "trailing characters at line 1 column 4"},
      {"1e400", "number out of range at line 1 column 5"},
      {"-1e400", "number out of range at line 1 column 6"},
      {"[1e309]", "number out of range at line 1 column 6"},
      {"123456789e305", "number out of range at line 1 column 13"},
      {"nulL", "expected ident at line 1 column 4"},
      {"[1,]", "trailing comma at line 1 column 4"},
      {"{\"a\":1,}", "trailing comma at line 1 column 8"},
      {"{\"a\"}", "expected `:` at line 1 column 5"},
      {"[\"a\nb\"]",
       "control character (\\u0000-\\u001F) found while parsing a string at line 2 "
       "column 0"},
      {"+1", "expected value at line 1 column 1"},
      {"1.e5", "invalid number at line 1 column 3"},
      {"1e+", "EOF while parsing a value at line 1 column 3"},
  };
  for (const auto& [text, message] : cases) {
    EXPECT_EQ(pretty(text), "error: " + std::string(message)) << text;
  }
}

}  // namespace
}  // namespace pennywhistle::desktop

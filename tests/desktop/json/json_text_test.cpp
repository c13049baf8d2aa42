#include "desktop/json/json_text.h"
#include "desktop/json/json_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace pennywhistle::desktop {
namespace {

std::string number_text(double value) {
  std::string out;
  append_json_number(out, value);
  return out;
}

std::string string_text(std::string_view value) {
  std::string out;
  append_json_string(out, value);
  return out;
}

TEST(JsonNumberText, WritesTheShortestRoundTripDigitsPlainOrScientific) {
  struct Case {
    double value;
    std::string_view text;
  };
  const Case cases[] = {
      {-12.5, "-12.5"},
      {12.0, "12.0"},
      {100.0, "100.0"},
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {0.1, "0.1"},
      {0.5, "0.5"},
      {-6.25, "-6.25"},
      {1234.56, "1234.56"},
      {0.0125, "0.0125"},
      {0.00001, "0.00001"},
      {0.000001, "1e-6"},
      {0.00000015, "1.5e-7"},
      {1e15, "1000000000000000.0"},
      {1e16, "1e+16"},
      {1.5e16, "1.5e+16"},
      {123456789012345678.0, "1.2345678901234568e+17"},
      {1e300, "1e+300"},
      {5e-324, "5e-324"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {-std::numeric_limits<double>::max(), "-1.7976931348623157e+308"},
      {0.30000000000000004, "0.30000000000000004"},
      {999999999999999.9, "999999999999999.9"},
      {std::nan(""), "null"},
      {std::numeric_limits<double>::infinity(), "null"},
      {-std::numeric_limits<double>::infinity(), "null"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(number_text(value), text);
  }
}

TEST(JsonStringText, EscapesOnlyTheFixedTable) {
  struct Case {
    std::string_view value;
    std::string_view text;
  };
  const Case cases[] = {
      {"", R"("")"},
      {"plain", R"("plain")"},
      {R"(say "hi" \ now)", R"("say \"hi\" \\ now")"},
      {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
      {std::string_view("\x00\x01\x1f", 3), R"("\u0000\u0001\u001f")"},
      {"line one\nline two\n", R"("line one\nline two\n")"},
      {"a/b \x7f", "\"a/b \x7f\""},
      {"caf\xC3\xA9 \xF0\x9F\x98\x80", "\"caf\xC3\xA9 \xF0\x9F\x98\x80\""},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(string_text(value), text);
    EXPECT_EQ(json_string_body_size(value), text.size() - 2);
  }
}

// Long texts are scanned many bytes at a time: every byte value at every place of a block, and
// after it, must be found exactly when it needs an escape.
TEST(JsonStringText, FindsTheFirstEscapeAtAnyPlaceOfALongText) {
  for (int value = 0; value < 256; ++value) {
    const auto byte = static_cast<char>(value);
    const bool needs_escape = value < 0x20 || byte == '"' || byte == '\\';
    for (std::size_t at = 0; at < 40; ++at) {
      std::string text(40, 'a');
      text[at] = byte;
      EXPECT_EQ(find_json_escape(text), needs_escape ? at : text.size()) << value << " at " << at;
      EXPECT_EQ(find_json_escape(text, at + 1), text.size()) << value << " at " << at;
    }
  }
}

// Long texts are escaped many bytes a step and in slices: each byte comes out as it does alone,
// wherever it stands (and is counted so without being written), and a text of every ASCII byte
// many times over reads back unchanged.
TEST(JsonStringText, EscapesEachByteOfALongTextAsItWouldAlone) {
  for (int value = 0; value < 256; ++value) {
    const std::string alone = string_text(std::string(1, static_cast<char>(value)));
    const std::string inner = alone.substr(1, alone.size() - 2);
    for (std::size_t at = 0; at < 40; ++at) {
      std::string text(40, 'a');
      text[at] = static_cast<char>(value);
      EXPECT_EQ(string_text(text),
                "\"" + std::string(at, 'a') + inner + std::string(39 - at, 'a') + "\"")
          << value << " at " << at;
      EXPECT_EQ(json_string_body_size(text), 39 + inner.size()) << value << " at " << at;
    }
  }
  std::string every_byte;
  for (int i = 0; i < 10'000; ++i) {
    every_byte.push_back(static_cast<char>(i % 128));
  }
  const auto read_back = parse_json_value(string_text(every_byte));
  ASSERT_TRUE(read_back.has_value()) << read_back.error();
  EXPECT_EQ(std::get<std::string>(read_back->data), every_byte);
}

}  // namespace
}  // namespace pennywhistle::desktop

/*
 * Checks that describe_invalid_utf8 gives no fault for empty, ASCII and well-formed multibyte
 * text, and otherwise describes only the first bad sequence: its byte count and start index, or an
 * incomplete sequence cut off by the end of the text.
 */
#include "core/utf8.h"

#include <gtest/gtest.h>

namespace pennywhistle::core {
namespace {

TEST(Utf8Check, NamesTheFirstBadSequence) {
  struct Case {
    std::string_view text;
    std::optional<std::string> fault;
  };
  // A lead byte followed by a byte that does not continue it reports the bytes read so far
  // ("x\xE2\x82y" gives 2 bytes from index 1). A byte that cannot begin a sequence, or a second
  // byte outside its allowed range, reports 1 byte. The last case holds two bad bytes, and only
  // the one at index 11 is named.
  const Case cases[] = {
      {"", std::nullopt},
      {"plain ascii", std::nullopt},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF", std::nullopt},
      {"\x80", "invalid utf-8 sequence of 1 bytes from index 0"},
      {"ab\xC0\xAF", "invalid utf-8 sequence of 1 bytes from index 2"},  // overlong
      {"\xE0\x80\x80", "invalid utf-8 sequence of 1 bytes from index 0"},
      {"\xED\xA0\x80", "invalid utf-8 sequence of 1 bytes from index 0"},  // surrogate
      {"\xF4\x90\x80\x80", "invalid utf-8 sequence of 1 bytes from index 0"},
      {"\xF5\x80", "invalid utf-8 sequence of 1 bytes from index 0"},
      {"x\xE2\x82y", "invalid utf-8 sequence of 2 bytes from index 1"},
      {"\xF0\x9F\x98y", "invalid utf-8 sequence of 3 bytes from index 0"},
      {"a\xC3", "incomplete utf-8 byte sequence from index 1"},
      {"\xF0\x9F\x98", "incomplete utf-8 byte sequence from index 0"},
      {"ok \xC3\xA9 then \xFF and \xFE", "invalid utf-8 sequence of 1 bytes from index 11"},
  };
  for (const auto& c : cases) {
    // Streaming c.text names the failing input in the test output, since the table has no case
    // names.
    EXPECT_EQ(describe_invalid_utf8(c.text), c.fault) << c.text;
  }
}

}  // namespace
}  // namespace pennywhistle::core

#include "core/reports/cp1252.h"

#include <gtest/gtest.h>

namespace pennywhistle::core {
namespace {

std::string cp1252_of(std::string_view utf8) {
  std::string out;
  append_cp1252(out, utf8);
  return out;
}

TEST(Cp1252, WritesEachCharacterAsItsByteOrAQuestionMark) {
  struct Case {
    std::string_view utf8;
    std::string_view bytes;
  };
  const Case cases[] = {
      {"", ""},
      {"plain (ascii) \\ \t~", "plain (ascii) \\ \t~"},
      // Latin-1 letters keep their code as the byte.
      {"caf\xC3\xA9 \xC3\x9F \xC2\xA0\xC3\xBF", "caf\xE9 \xDF \xA0\xFF"},
      // The code page's own block: euro, quotes, dashes, ellipsis, trade mark, Y diaeresis.
      {"\xE2\x82\xAC\xE2\x80\x98\xE2\x80\x99\xE2\x80\x9C\xE2\x80\x9D\xE2\x80\x93\xE2\x80\x94",
       "\x80\x91\x92\x93\x94\x96\x97"},
      {"\xE2\x80\xA6\xE2\x84\xA2\xC5\xB8\xC5\xA0\xC5\xBE", "\x85\x99\x9F\x8A\x9E"},
      // Not in the code page: other scripts, emoji, C1 controls.
      {"\xE6\x9D\xB1\xD0\x96\xF0\x9F\x98\x80", "???"},
      {"a\xC2\x81"
       "b\xC2\x85",
       "a?b?"},
      // Each malformed byte becomes one mark; the text goes on after it.
      {"\xFF"
       "a\xC3",
       "?a?"},
      {"\xE2\x82"
       "x",
       "??x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cp1252_of(c.utf8), c.bytes) << c.utf8;
  }
}

}  // namespace
}  // namespace pennywhistle::core

#include "core/writers/replace_bytes.h"

#include <gtest/gtest.h>

namespace pennywhistle::core {
namespace {

// Text is looked at eight bytes at a time, so a special byte is tried at every place of a word and
// of the tail after the last whole word.
TEST(HoldsAny, FindsASpecialByteAtEveryPlace) {
  for (const char special : {'<', '>', '\r', '\n'}) {
    for (std::size_t length = 1; length <= 20; ++length) {
      for (std::size_t at = 0; at < length; ++at) {
        std::string text(length, 'x');
        text[at] = special;
        EXPECT_TRUE((holds_any<'<', '>', '\r', '\n'>(text))) << length << " " << at;
      }
    }
  }
}

TEST(HoldsAny, FindsNothingInTextWithoutSpecialBytes) {
  std::string every_other_byte;
  for (int byte = 0; byte < 256; ++byte) {
    if (byte != '<' && byte != '>' && byte != '\r' && byte != '\n') {
      every_other_byte.push_back(static_cast<char>(byte));
    }
  }
  for (const std::string_view text :
       {std::string_view(), std::string_view("=;\x0B\x0C;="), std::string_view(every_other_byte)}) {
    EXPECT_FALSE((holds_any<'<', '>', '\r', '\n'>(text))) << text;
  }
}

TEST(ReplaceBytes, ReplacesOnlyFromTheStart) {
  std::string text = "<a>\n<b>\r\n";
  replace_bytes<'<', '>', '\r', '\n'>(text, 4, [](char c) { return c == '<' ? '(' : '_'; });
  EXPECT_EQ(text, "<a>\n(b___");
}

}  // namespace
}  // namespace pennywhistle::core

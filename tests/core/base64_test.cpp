/*
 * Checks base64_encode against fixed byte-to-text pairs covering each padding length, bytes that
 * map to '+' and '/', and a long input that must stay on one line.
 */
#include "core/base64.h"

#include <gtest/gtest.h>

namespace pennywhistle::core {
namespace {

TEST(Base64, EncodesWithTheStandardAlphabetPaddedOnOneLine) {
  struct Case {
    std::string_view bytes;
    std::string_view text;
  };
  const Case cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string_view("\0\xFF\xFE", 3), "AP/+"},
      {"\xFB\xEF\xBE", "++++"},
      {"\xFF\xFF\xFF\xFF", "/////w=="},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(base64_encode(c.bytes), c.text);
  }
  const std::string long_input(1000, 'x');
  EXPECT_EQ(base64_encode(long_input).find('\n'), std::string::npos);
  // 1000 bytes make 334 groups of three, the last one partial, at four characters each: 1336.
  EXPECT_EQ(base64_encode(long_input).size(), 1336u);
}

}  // namespace
}  // namespace pennywhistle::core

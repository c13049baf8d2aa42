/*
 * Checks the charset lookup on multi-line, single-line, lower-case, unknown and out-of-header
 * cases, then the byte decoding in each charset, then a real Windows-1252 export.
 */
#include "tests/support/paste_decoding.h"

#include <gtest/gtest.h>

#include "core/utf8.h"
#include "tests/support/statement_files.h"

namespace pennywhistle::test_support {
namespace {

TEST(PasteDecoding, FindsTheDeclaredCharsetInAnOfxStyleHeader) {
  struct Case {
    std::string_view bytes;
    std::optional<Charset> charset;
  };
  const Case cases[] = {
      {"OFXHEADER:100\r\nCHARSET:1252\r\nCOMPRESSION:NONE\r\n\r\n<OFX>", Charset::windows1252},
      {"OFXHEADER:100DATA:OFXSGMLCHARSET:1252COMPRESSION:NONE<OFX>", Charset::windows1252},
      {"charset: 8859-1\n<OFX>", Charset::latin1},
      {"CHARSET:ISO-8859-1\n<OFX>", Charset::latin1},
      {"CHARSET:8859-15\n<OFX>", std::nullopt},
      {"CHARSET:NONE\n<OFX>", std::nullopt},
      {"<OFX><MEMO>CHARSET:1252", std::nullopt},  // not in the header
      {"no header at all", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(header_charset(c.bytes), c.charset) << c.bytes;
  }
}

TEST(PasteDecoding, DecodesFromTheDeclaredCharsetElseLatin1) {
  struct Case {
    std::string_view bytes;
    std::optional<Charset> declared;
    std::string_view text;
  };
  // The first case is valid UTF-8, so its declared charset is ignored; the last two show that no
  // declaration decodes like Latin-1.
  const Case cases[] = {
      {"caf\xC3\xA9", Charset::latin1, "caf\xC3\xA9"},  // valid UTF-8 stays
      {"caf\xE9 \x80 \x97 \x81", Charset::windows1252,
       "caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x94 \xC2\x81"},
      {"caf\xE9 \x80", Charset::latin1, "caf\xC3\xA9 \xC2\x80"},
      {"caf\xE9 \x80", std::nullopt, "caf\xC3\xA9 \xC2\x80"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decode_as_pasted(c.bytes, c.declared), c.text) << c.bytes;
  }
}

TEST(PasteDecoding, DecodesARealWindows1252Export) {
  // The one-argument overload takes the charset from the file's own header.
  const std::string text = decode_as_pasted(
      read_bytes(PENNYWHISTLE_REALWORLD_DIR "/actual/packages/loot-core/src/mocks/files/1252.qfx"));
  // Whichever path was taken, the result must be valid UTF-8 throughout.
  EXPECT_EQ(core::describe_invalid_utf8(text), std::nullopt);
  // The last expected sequence is three bytes long, which Latin-1 decoding, at most two bytes per
  // input byte, can never produce.
  EXPECT_NE(text.find("<NAME>Caf\xC3\xA9 M\xC3\xA9tro \xE2\x82\xAC"), std::string::npos);
}

}  // namespace
}  // namespace pennywhistle::test_support

/*
 * Converts UTF-8 text to single code page 1252 bytes, one output byte per decoded input character.
 * cp1252_byte maps a code point to its byte, and append_cp1252 walks the input with
 * decode_utf8_character, writing "?" wherever no byte fits.
 */
#include "core/reports/cp1252.h"

#include <array>
#include <optional>

#include "core/utf8.h"

namespace pennywhistle::core {

namespace {

// The characters of bytes 0x80 to 0x9F; zero where the code page has none.
constexpr std::array<char16_t, 32> high_block = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       //
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

std::optional<unsigned char> cp1252_byte(char32_t code) {
  // Below 0x80 and from 0xA0 to 0xFF the code page matches Unicode byte for byte, while C1
  // controls U+0080 to U+009F fall through and match no table entry.
  if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
    return static_cast<unsigned char>(code);
  }
  for (std::size_t i = 0; i < high_block.size(); ++i) {
    if (high_block[i] != 0 && high_block[i] == code) {
      // Example: U+2122 is entry 25, so byte 0x80 + 25 = 0x99.
      return static_cast<unsigned char>(0x80 + i);
    }
  }
  return std::nullopt;
}

}  // namespace

void append_cp1252(std::string& out, std::string_view utf8) {
  while (!utf8.empty()) {
    std::size_t length = 0;
    const std::optional<char32_t> code = decode_utf8_character(utf8, length);
    const std::optional<unsigned char> byte = code ? cp1252_byte(*code) : std::nullopt;
    out.push_back(static_cast<char>(byte.value_or('?')));
    // The loop advances by the length reported for each character, so each step writes exactly one
    // byte.
    utf8.remove_prefix(length);
  }
}

}  // namespace pennywhistle::core

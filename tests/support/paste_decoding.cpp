/*
 * Decides how a statement's bytes become UTF-8. header_charset reads a charset name from the text
 * before the first "<". decode_as_pasted keeps valid UTF-8 as it is, or else maps every byte to
 * one code point: Latin-1 by default, with Windows-1252 changing only bytes 0x80 to 0x9F through
 * windows1252_high.
 */
#include "tests/support/paste_decoding.h"

#include <array>
#include <cstdint>

#include "core/ascii.h"
#include "core/utf8.h"

namespace pennywhistle::test_support {

namespace {

// Windows-1252 at 0x80..0x9F; the five unassigned bytes keep their C1 code points, as Windows
// decodes them.
constexpr std::array<std::uint16_t, 32> windows1252_high = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

struct CharsetName {
  std::string_view word;
  Charset charset;
};

constexpr CharsetName charset_names[] = {
    {"windows-1252", Charset::windows1252},
    {"1252", Charset::windows1252},
    {"iso-8859-1", Charset::latin1},
    {"8859-1", Charset::latin1},
};

}  // namespace

std::optional<Charset> header_charset(std::string_view bytes) {
  // The header ends where the markup begins; some exports put it all on one line.
  const std::string_view header = bytes.substr(0, bytes.find('<'));
  static constexpr std::string_view key = "charset:";
  for (std::size_t at = 0; at + key.size() <= header.size(); ++at) {
    if (!core::starts_with_ignore_ascii_case(header.substr(at), key)) {
      continue;
    }
    std::string_view name = header.substr(at + key.size());
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) {
      name.remove_prefix(1);
    }
    for (const auto& [word, charset] : charset_names) {
      if (core::starts_with_ignore_ascii_case(name, word) &&
          (name.size() == word.size() || !core::is_ascii_digit(name[word.size()]))) {
        return charset;
      }
    }
    // Only the first "charset:" counts; an unknown name ends the search instead of looking for a
    // later entry.
    return std::nullopt;
  }
  return std::nullopt;
}

std::string decode_as_pasted(std::string_view bytes, std::optional<Charset> declared) {
  if (!core::describe_invalid_utf8(bytes)) {
    return std::string(bytes);
  }
  // Once any byte is invalid, the whole text is decoded byte by byte, so UTF-8 sequences that were
  // valid elsewhere turn into two or more characters each.
  const Charset charset = declared.value_or(Charset::latin1);
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    const bool remapped = charset == Charset::windows1252 && byte >= 0x80 && byte <= 0x9F;
    core::append_utf8(text, remapped ? windows1252_high[byte - 0x80u] : byte);
  }
  return text;
}

std::string decode_as_pasted(std::string_view bytes) {
  return decode_as_pasted(bytes, header_charset(bytes));
}

}  // namespace pennywhistle::test_support

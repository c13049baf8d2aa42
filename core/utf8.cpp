#include "core/utf8.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace pennywhistle::core {

namespace {

struct Utf8Fault {
  std::size_t index = 0;
  // Bytes of the bad sequence; 0 when the text ends inside a sequence.
  std::size_t length = 0;
};

bool in_range(unsigned char byte, unsigned char low, unsigned char high) {
  return byte >= low && byte <= high;
}

bool is_continuation(unsigned char byte) {
  return in_range(byte, 0x80, 0xBF);
}

// Checks the sequence at `index`; on success advances `index` past it.
std::optional<Utf8Fault> check_sequence(std::string_view text, std::size_t& index) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const std::size_t start = index;
  const unsigned char first = at(start);
  if (first < 0x80) {
    ++index;
    return std::nullopt;
  }
  std::size_t width = 0;
  unsigned char second_low = 0x80;
  unsigned char second_high = 0xBF;
  if (in_range(first, 0xC2, 0xDF)) {
    width = 2;
  } else if (in_range(first, 0xE0, 0xEF)) {
    width = 3;
    second_low = first == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
    second_high = first == 0xED ? 0x9F : 0xBF;  // no surrogates
  } else if (in_range(first, 0xF0, 0xF4)) {
    width = 4;
    second_low = first == 0xF0 ? 0x90 : 0x80;
    second_high = first == 0xF4 ? 0x8F : 0xBF;  // nothing past U+10FFFF
  } else {
    return Utf8Fault{start, 1};
  }
  for (std::size_t k = 1; k < width; ++k) {
    if (start + k >= text.size()) {
      return Utf8Fault{start, 0};
    }
    const unsigned char byte = at(start + k);
    const bool fits = k == 1 ? in_range(byte, second_low, second_high) : is_continuation(byte);
    if (!fits) {
      return Utf8Fault{start, k};
    }
  }
  index = start + width;
  return std::nullopt;
}

// The index of the first byte at or after `index` that is not ASCII, or the text's size; eight
// bytes at a time, since most text is ASCII.
std::size_t skip_ascii(std::string_view text, std::size_t index) {
  constexpr std::uint64_t high_bits = 0x8080808080808080ull;
  while (index + 8 <= text.size()) {
    std::uint64_t eight = 0;
    std::memcpy(&eight, text.data() + index, 8);
    if ((eight & high_bits) != 0) {
      break;
    }
    index += 8;
  }
  while (index < text.size() && static_cast<unsigned char>(text[index]) < 0x80) {
    ++index;
  }
  return index;
}

}  // namespace

bool is_ascii(std::string_view text) {
  return skip_ascii(text, 0) == text.size();
}

std::size_t utf8_character_length(std::string_view text) {
  std::size_t index = 0;
  return check_sequence(text, index) ? 1 : index;
}

std::optional<char32_t> decode_utf8_character(std::string_view text, std::size_t& length) {
  length = utf8_character_length(text);
  const auto first = static_cast<unsigned char>(text[0]);
  if (length == 1) {
    return first < 0x80 ? std::optional<char32_t>(first) : std::nullopt;
  }
  // The lead byte keeps 7 - length payload bits, each continuation byte six.
  char32_t code = first & (0x7Fu >> length);
  for (std::size_t k = 1; k < length; ++k) {
    code = (code << 6) | (static_cast<unsigned char>(text[k]) & 0x3Fu);
  }
  return code;
}

std::optional<std::string> describe_invalid_utf8(std::string_view text) {
  std::size_t index = 0;
  while ((index = skip_ascii(text, index)) < text.size()) {
    if (const auto fault = check_sequence(text, index)) {
      if (fault->length == 0) {
        return "incomplete utf-8 byte sequence from index " + std::to_string(fault->index);
      }
      return "invalid utf-8 sequence of " + std::to_string(fault->length) + " bytes from index " +
             std::to_string(fault->index);
    }
  }
  return std::nullopt;
}

}  // namespace pennywhistle::core

// Replacing the few bytes that would break a document's structure. Most text holds none of them,
// so a text is first looked at eight bytes at a time, before it is copied.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace pennywhistle::core {

// True when `text` holds one of `Special`.
template <char... Special>
bool holds_any(std::string_view text) {
  constexpr std::uint64_t ones = 0x0101010101010101ull;
  constexpr std::uint64_t high_bits = 0x8080808080808080ull;
  // Exact for "some byte is zero", though not for which one.
  constexpr auto has_zero_byte = [](std::uint64_t word) {
    return ((word - ones) & ~word & high_bits) != 0;
  };
  std::size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + at, 8);
    if ((has_zero_byte(word ^ (ones * static_cast<unsigned char>(Special))) || ...)) {
      return true;
    }
  }
  for (; at < text.size(); ++at) {
    if (((text[at] == Special) || ...)) {
      return true;
    }
  }
  return false;
}

// Every byte of `text` from `start` on that is one of `Special` becomes `replacement` of it.
template <char... Special, typename Replacement>
void replace_bytes(std::string& text, std::size_t start, Replacement replacement) {
  for (std::size_t at = start; at < text.size(); ++at) {
    if (((text[at] == Special) || ...)) {
      text[at] = replacement(text[at]);
    }
  }
}

}  // namespace pennywhistle::core

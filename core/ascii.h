// Byte-level helpers that the readers, the rules, the JSON code and the shell share: the ASCII
// digit test, ASCII case folding and hexadecimal digits. Bytes outside ASCII are never letters or
// digits here.
#pragma once

#include <string_view>

namespace pennywhistle::core {

constexpr bool is_ascii_digit(char c) {
  return c >= '0' && c <= '9';
}

// A-Z become a-z; every other byte stays.
constexpr char ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// True when `text` starts with `lower_word` (written in lower case), ASCII letters in any case.
constexpr bool starts_with_ignore_ascii_case(std::string_view text, std::string_view lower_word) {
  if (text.size() < lower_word.size()) {
    return false;
  }
  for (std::size_t i = 0; i < lower_word.size(); ++i) {
    if (ascii_lower(text[i]) != lower_word[i]) {
      return false;
    }
  }
  return true;
}

// The same for the whole text.
constexpr bool equals_ignore_ascii_case(std::string_view text, std::string_view lower_word) {
  return text.size() == lower_word.size() && starts_with_ignore_ascii_case(text, lower_word);
}

// The digit of each value 0 to 15, in lower case.
inline constexpr std::string_view lower_hex_digits = "0123456789abcdef";

// The value of a hexadecimal digit in either case, or -1 for any other character.
constexpr int hex_digit_value(char c) {
  if (is_ascii_digit(c)) {
    return c - '0';
  }
  const char lower = ascii_lower(c);
  return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

}  // namespace pennywhistle::core

/*
 * Draws the launch's key as hex and compares a given key against it without stopping at the first
 * differing character.
 */
#include "desktop/shell/invoke_key.h"

#include <array>

#include "core/ascii.h"
#include "core/random_source.h"

namespace pennywhistle::desktop {

std::string new_invoke_key() {
  std::array<unsigned char, 32> bytes{};
  core::fill_random_bytes(bytes);
  std::string key;
  key.reserve(bytes.size() * 2);
  for (const unsigned char byte : bytes) {
    // High nibble first: byte 0xa7 yields "a" then "7", so 32 bytes give 64 digits.
    key += core::lower_hex_digits[byte >> 4];
    key += core::lower_hex_digits[byte & 0x0f];
  }
  return key;
}

bool invoke_key_matches(std::string_view expected, std::string_view given) {
  // Unequal lengths return at once, and an empty expected key matches nothing, not even an empty
  // given key.
  if (expected.empty() || given.size() != expected.size()) {
    return false;
  }
  unsigned char difference = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    difference |= static_cast<unsigned char>(expected[i] ^ given[i]);
  }
  return difference == 0;
}

}  // namespace pennywhistle::desktop

#include "desktop/shell/percent_decoding.h"

#include "core/ascii.h"

namespace pennywhistle::desktop {

namespace {

// The byte that `text`, three characters from "%" on, stands for, or -1 when it is no escape.
int escaped_byte(std::string_view text) {
  if (text.size() < 3 || text[0] != '%') {
    return -1;
  }
  const int high = core::hex_digit_value(text[1]);
  const int low = core::hex_digit_value(text[2]);
  return high >= 0 && low >= 0 ? high * 16 + low : -1;
}

}  // namespace

std::string percent_decode(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int byte = escaped_byte(text.substr(i, 3));
    if (byte >= 0) {
      decoded += static_cast<char>(byte);
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

std::string percent_decode_fully(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (const char c : text) {
    decoded += c;
    // Escapes never overlap, so decoding each one as soon as it is complete reaches the same text
    // as decoding pass after pass; a decoded byte may complete an escape with the two before it.
    while (decoded.size() >= 3) {
      const int byte = escaped_byte(std::string_view(decoded).substr(decoded.size() - 3));
      if (byte < 0) {
        break;
      }
      decoded.resize(decoded.size() - 3);
      decoded += static_cast<char>(byte);
    }
  }
  return decoded;
}

}  // namespace pennywhistle::desktop

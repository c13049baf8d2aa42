/*
 * Writes JSON text: escaped strings, integers, and doubles in a fixed decimal or exponent layout,
 * plus the escaped size of a string. find_json_escape is the shared scan for bytes that need
 * escaping, and the writers copy the runs between its hits whole.
 */
#include "desktop/json/json_text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/ascii.h"

namespace pennywhistle::desktop {

namespace {

// The escape for a byte, or an empty view when it is copied unchanged.
std::string_view escape_for(unsigned char byte) {
  // Only bytes that find_json_escape stops at reach here; quotation mark and reverse solidus
  // always have an escape, so an empty view means a control byte.
  switch (byte) {
    case '"':
      return "\\\"";
    case '\\':
      return "\\\\";
    case '\b':
      return "\\b";
    case '\t':
      return "\\t";
    case '\n':
      return "\\n";
    case '\f':
      return "\\f";
    case '\r':
      return "\\r";
    default:
      return {};
  }
}

// True when one of the eight bytes at `bytes` is below 0x20, a quotation mark or a reverse solidus.
bool any_needs_escape(const char* bytes) {
  // ones repeats 0x01 in each byte, so ones * c repeats c; memcpy loads the eight bytes whatever
  // their alignment.
  constexpr std::uint64_t ones = ~std::uint64_t{0} / 255;
  constexpr std::uint64_t high_bits = ones * 0x80;
  std::uint64_t eight = 0;
  std::memcpy(&eight, bytes, sizeof eight);
  const auto has_zero_byte = [](std::uint64_t word) {
    // Subtracting 0x01 sets the high bit of a zero byte, and & ~word drops bytes whose high bit
    // was already set.
    return ((word - ones) & ~word & high_bits) != 0;
  };
  // The same test with 0x20 flags a byte below 0x20; XOR with a repeated quotation mark or reverse
  // solidus turns a matching byte into zero.
  const bool below_space = ((eight - ones * 0x20) & ~eight & high_bits) != 0;
  return below_space || has_zero_byte(eight ^ (ones * '"')) || has_zero_byte(eight ^ (ones * '\\'));
}

template <typename Integer>
void append_integer(std::string& out, Integer value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, end.ptr);
}

}  // namespace

void append_json_integer(std::string& out, std::uint64_t value) {
  append_integer(out, value);
}

void append_json_integer(std::string& out, std::int64_t value) {
  append_integer(out, value);
}

std::size_t find_json_escape(std::string_view text, std::size_t from) {
  std::size_t i = from;
#if defined(__SSE2__)
  // Every text of an answer passes here, and the harness passes the whole answer again: sixteen
  // bytes a step, the first hit's position straight from the mask.
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i reverse_solidus = _mm_set1_epi8('\\');
  const __m128i last_control = _mm_set1_epi8(0x1F);
  for (; i + 16 <= text.size(); i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
    // Unsigned min with 0x1F equals the byte only when the byte is 0x1F or less.
    const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(bytes, last_control), bytes);
    const __m128i hits = _mm_or_si128(
        control,
        _mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, reverse_solidus)));
    if (const auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits)); mask != 0) {
      // movemask gives one bit per byte in order, so the lowest set bit is the first hit.
      return i + static_cast<std::size_t>(std::countr_zero(mask));
    }
  }
#endif
  // Most text needs no escape: pass it eight bytes at a time.
  while (i + 8 <= text.size() && !any_needs_escape(text.data() + i)) {
    i += 8;
  }
  for (; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == '"' || byte == '\\') {
      return i;
    }
  }
  return text.size();
}

void append_json_string(std::string& out, std::string_view text) {
  out.push_back('"');
  append_json_string_body(out, text);
  out.push_back('"');
}

void append_json_string_body(std::string& out, std::string_view text) {
  std::size_t copied = 0;
  // copied marks the end of what is already written; each hit writes the plain run before it, then
  // its escape.
  for (std::size_t i = find_json_escape(text); i < text.size(); i = find_json_escape(text, i)) {
    const auto byte = static_cast<unsigned char>(text[i]);
    out.append(text, copied, i - copied);
    copied = ++i;
    if (const auto escape = escape_for(byte); !escape.empty()) {
      out.append(escape);
    } else {
      out.append("\\u00");
      out.push_back(core::lower_hex_digits[byte >> 4]);
      out.push_back(core::lower_hex_digits[byte & 0xF]);
    }
  }
  out.append(text, copied);
}

std::size_t json_string_body_size(std::string_view text) {
  // Other bytes below 0x20 are written \u00XX.
  constexpr std::size_t hex_escape_size = std::string_view("\\u00").size() + 2;
  std::size_t size = text.size();
  // Each escaped byte adds its escape's length less the byte already counted: a, quotation mark, b
  // and 0x01 take 4 + 1 + 5 = 10.
  for (std::size_t i = find_json_escape(text); i < text.size(); i = find_json_escape(text, i + 1)) {
    const auto escape = escape_for(static_cast<unsigned char>(text[i]));
    size += (escape.empty() ? hex_escape_size : escape.size()) - 1;
  }
  return size;
}

void append_json_number(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out.append("null");
    return;
  }
  if (value == 0.0) {
    out.append(std::signbit(value) ? "-0.0" : "0.0");
    return;
  }
  // Scientific form gives the shortest round-trip digits, "d.ddde±XX"; lay them out again.
  char buffer[32];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                     std::chars_format::scientific);
  const std::string_view scientific(buffer, static_cast<std::size_t>(written.ptr - buffer));
  const auto e = scientific.find('e');
  char digit_buffer[24];
  std::size_t count = 0;
  // Only the significant digits are kept, with the point dropped: 1.25e+02 gives digits 125 and
  // exponent 2.
  for (const char c : scientific.substr(0, e)) {
    if (c != '.') {
      digit_buffer[count++] = c;
    }
  }
  const std::string_view digits(digit_buffer, count);
  // The exponent is a sign and at least two digits; from_chars takes no "+".
  const auto exponent_text = scientific.substr(e + 2);
  int exponent = 0;
  std::from_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(), exponent);
  if (scientific[e + 1] == '-') {
    exponent = -exponent;
  }

  if (std::signbit(value)) {
    out.push_back('-');
  }
  // Exponents 0 to 15 are laid out in plain decimal, padded with zeros and given .0 when whole:
  // 1e+02 gives 100.0, and 1.5e+00 gives 1.5.
  if (exponent >= 0 && exponent <= 15) {
    const auto units = static_cast<std::size_t>(exponent + 1);
    if (count <= units) {
      out.append(digits).append(units - count, '0').append(".0");
    } else {
      out.append(digits.substr(0, units)).append(".").append(digits.substr(units));
    }
  } else if (exponent < 0 && exponent >= -5) {
    // Exponents -1 to -5 get a leading 0. and -exponent - 1 zeros: 1.2e-04 gives 0.00012.
    out.append("0.").append(static_cast<std::size_t>(-exponent - 1), '0').append(digits);
  } else {
    // Any other exponent keeps the exponent form without padding: 1e-07 gives 1e-7, and 1.5e+20
    // stays 1.5e+20.
    out.push_back(digits[0]);
    if (count > 1) {
      out.push_back('.');
      out.append(digits.substr(1));
    }
    out.push_back('e');
    out.push_back(exponent < 0 ? '-' : '+');
    append_integer(out, std::abs(exponent));
  }
}

}  // namespace pennywhistle::desktop

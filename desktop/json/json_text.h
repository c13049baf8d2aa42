// The JSON text of the two scalar kinds every writer shares: strings with the fixed escape table
// (nothing beyond it escaped, UTF-8 copied as is) and floating-point numbers in their shortest
// round-trip form, plain or scientific by the power of ten of the first digit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pennywhistle::desktop {

void append_json_string(std::string& out, std::string_view text);
// The same without the quotation marks, so a long text can be written in pieces.
void append_json_string_body(std::string& out, std::string_view text);

// The bytes append_json_string_body adds for `text`, found without writing them.
[[nodiscard]] std::size_t json_string_body_size(std::string_view text);

// The index of the first byte from `from` on that a JSON string cannot hold as it is (a quotation
// mark, a reverse solidus or a control character below 0x20), or the text's size.
[[nodiscard]] std::size_t find_json_escape(std::string_view text, std::size_t from = 0);

// Decimal digits, a minus sign before a negative number.
void append_json_integer(std::string& out, std::uint64_t value);
void append_json_integer(std::string& out, std::int64_t value);

// Shortest digits that read back as the same double: plain notation with a digit after the
// point when the first digit's power of ten lies in [-5, 15], else d.ddde±X; null when not
// finite.
void append_json_number(std::string& out, double value);

}  // namespace pennywhistle::desktop

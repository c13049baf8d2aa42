// The shared text rules every stage uses: trimming Unicode white space, the decimal number reader,
// the two-decimal amount text and the CSV output encoding.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace pennywhistle::core {

// Removes characters with the Unicode White_Space property from both ends, nothing inside.
[[nodiscard]] std::string_view trim_white_space(std::string_view text);

// True for a character with the Unicode White_Space property that starts at text[0];
// sets `length` to its byte count. False for anything else, malformed UTF-8 included.
[[nodiscard]] bool starts_with_white_space(std::string_view text, std::size_t& length);

// Whole text: optional sign, digits with at most one point (a digit on either side), optional
// exponent; or the words inf, infinity, nan in any case. Overflow gives infinity, underflow zero.
[[nodiscard]] std::optional<double> parse_decimal(std::string_view text);

// An amount of a statement: what parse_decimal reads, finite only (inf, nan and values beyond the
// range are no amount anyone was charged).
[[nodiscard]] std::optional<double> parse_amount(std::string_view text);

// As parse_amount, and commas that group the integer digits by thousands are taken out first
// (1,234.56 and -12,345,678.90). Any other comma (12,50, 1.234,56, 1,23, 0,500) makes the text
// no amount.
[[nodiscard]] std::optional<double> parse_grouped_amount(std::string_view text);

// Fixed point with two decimals from the exact stored value, ties to even; "-" whenever the sign
// bit is set; "NaN", "inf", "-inf" for values that are not finite.
void append_amount(std::string& out, double value);
[[nodiscard]] std::string format_amount(double value);

// One CSV field: quoted exactly when it holds a comma, a double quote, a CR or an LF.
void append_csv_field(std::string& out, std::string_view field);

// One CSV row: the fields encoded as above, separated by commas and ended by one LF.
void append_csv_row(std::string& out, std::initializer_list<std::string_view> fields);

// The optional text's value, or an empty view when it is absent.
template <typename Text>
std::string_view value_or_empty(const std::optional<Text>& text) {
  return text ? std::string_view(*text) : std::string_view();
}

// The parts one after another in one text, allocated once.
[[nodiscard]] std::string joined(std::initializer_list<std::string_view> parts);

// How often `part` (not empty) stands in `text`, counting occurrences that do not overlap.
[[nodiscard]] std::size_t count_occurrences(std::string_view text, std::string_view part);

}  // namespace pennywhistle::core

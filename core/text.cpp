#include "core/text.h"

#include "core/ascii.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

namespace pennywhistle::core {

bool starts_with_white_space(std::string_view text, std::size_t& length) {
  if (text.empty()) {
    return false;
  }
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char first = byte(0);
  if (first < 0x80) {
    const bool white = first == ' ' || (first >= 0x09 && first <= 0x0D);
    length = white ? 1 : length;
    return white;
  }
  if (first == 0xC2 && text.size() >= 2 && (byte(1) == 0x85 || byte(1) == 0xA0)) {
    length = 2;
    return true;
  }
  if (text.size() < 3) {
    return false;
  }
  const unsigned code = ((first & 0x0Fu) << 12) | ((byte(1) & 0x3Fu) << 6) | (byte(2) & 0x3Fu);
  const bool three_byte_form =
      (first & 0xF0) == 0xE0 && (byte(1) & 0xC0) == 0x80 && (byte(2) & 0xC0) == 0x80;
  if (!three_byte_form) {
    return false;
  }
  const bool white = code == 0x1680 || (code >= 0x2000 && code <= 0x200A) || code == 0x2028 ||
                     code == 0x2029 || code == 0x202F || code == 0x205F || code == 0x3000;
  if (white) {
    length = 3;
  }
  return white;
}

namespace {

// Length of a white-space character that ends at text.size(), or 0.
std::size_t trailing_white_space(std::string_view text) {
  for (std::size_t length = 1; length <= 3 && length <= text.size(); ++length) {
    std::size_t found = 0;
    if (starts_with_white_space(text.substr(text.size() - length), found) && found == length) {
      return length;
    }
  }
  return 0;
}

}  // namespace

std::string_view trim_white_space(std::string_view text) {
  // Most texts start and end with an ASCII character that is not white space.
  const auto plain_ascii = [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x80 && byte != ' ' && (byte < 0x09 || byte > 0x0D);
  };
  if (text.empty() || (plain_ascii(text.front()) && plain_ascii(text.back()))) {
    return text;
  }
  std::size_t length = 0;
  while (starts_with_white_space(text, length)) {
    text.remove_prefix(length);
  }
  while ((length = trailing_white_space(text)) != 0) {
    text.remove_suffix(length);
  }
  return text;
}

std::optional<double> parse_decimal(std::string_view text) {
  bool negative = false;
  std::string_view body = text;
  if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
    negative = body.front() == '-';
    body.remove_prefix(1);
  }
  const double sign = negative ? -1.0 : 1.0;
  if (equals_ignore_ascii_case(body, "inf") || equals_ignore_ascii_case(body, "infinity")) {
    return sign * std::numeric_limits<double>::infinity();
  }
  if (equals_ignore_ascii_case(body, "nan")) {
    return std::copysign(std::numeric_limits<double>::quiet_NaN(), sign);
  }

  // Check the grammar ourselves: from_chars also takes forms we refuse (hexadecimal, nan(...)).
  std::size_t i = 0;
  std::size_t digits = 0;
  bool seen_point = false;
  // Decimal power of the leading significant digit, to tell overflow from underflow.
  long long magnitude = 0;
  bool significant = false;
  for (; i < body.size(); ++i) {
    const char c = body[i];
    if (is_ascii_digit(c)) {
      ++digits;
      if (c != '0' && !significant) {
        significant = true;
      }
      if (!seen_point && significant) {
        ++magnitude;
      } else if (seen_point && !significant) {
        --magnitude;
      }
    } else if (c == '.' && !seen_point) {
      seen_point = true;
    } else {
      break;
    }
  }
  if (digits == 0) {
    return std::nullopt;
  }
  long long exponent = 0;
  if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
    std::size_t j = i + 1;
    bool exponent_negative = false;
    if (j < body.size() && (body[j] == '+' || body[j] == '-')) {
      exponent_negative = body[j] == '-';
      ++j;
    }
    const std::size_t exponent_start = j;
    for (; j < body.size() && is_ascii_digit(body[j]); ++j) {
      if (exponent < 1'000'000'000) {
        exponent = exponent * 10 + (body[j] - '0');
      }
    }
    if (j == exponent_start) {
      return std::nullopt;
    }
    exponent = exponent_negative ? -exponent : exponent;
    i = j;
  }
  if (i != body.size()) {
    return std::nullopt;
  }

  double value = 0.0;
  const auto [end, error] =
      std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
  if (error == std::errc::result_out_of_range) {
    value =
        (significant && magnitude + exponent > 0) ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (error != std::errc() || end != body.data() + body.size()) {
    return std::nullopt;
  }
  return sign * value;
}

std::optional<double> parse_amount(std::string_view text) {
  const std::optional<double> value = parse_decimal(text);
  if (!value || !std::isfinite(*value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<double> parse_grouped_amount(std::string_view text) {
  const std::size_t first_comma = text.find(',');
  if (first_comma == std::string_view::npos) {
    return parse_amount(text);
  }
  // Sign, one to three digits, then groups of a comma and three digits, then the end or a point.
  std::size_t at = (text.front() == '+' || text.front() == '-') ? 1 : 0;
  const std::size_t lead = first_comma - at;
  if (lead < 1 || lead > 3 ||
      !std::all_of(text.begin() + static_cast<std::ptrdiff_t>(at),
                   text.begin() + static_cast<std::ptrdiff_t>(first_comma), is_ascii_digit)) {
    return std::nullopt;
  }
  // Grouped digits never start with 0: 0,500 is a decimal comma (half a unit), not five hundred.
  if (text[at] == '0') {
    return std::nullopt;
  }
  std::string ungrouped(text.substr(0, first_comma));
  at = first_comma;
  while (at < text.size() && text[at] == ',') {
    if (text.size() - at < 4 || !is_ascii_digit(text[at + 1]) || !is_ascii_digit(text[at + 2]) ||
        !is_ascii_digit(text[at + 3])) {
      return std::nullopt;
    }
    ungrouped.append(text.substr(at + 1, 3));
    at += 4;
  }
  if (at < text.size() && text[at] != '.') {
    return std::nullopt;
  }
  const std::string_view fraction = text.substr(at);
  if (fraction.find(',') != std::string_view::npos) {
    return std::nullopt;
  }
  ungrouped.append(fraction);
  return parse_amount(ungrouped);
}

namespace {

// The amounts of statements, below 2^52 hundredths, written without to_chars, which is several
// times slower. The hundredths are the exact product value * 100 rounded half to even: each fused
// multiply-add rounds once, so its sign is the sign of the exact difference it computes.
bool append_ordinary_amount(std::string& out, double value) {
  constexpr double limit = 4503599627370496.0;  // 2^52: every half-integer below is exact
  const double estimate = value * 100.0;
  if (!(std::fabs(estimate) < limit - 2.0)) {
    return false;
  }
  double floor = std::floor(estimate);
  if (std::fma(value, 100.0, -floor) < 0.0) {
    floor -= 1.0;
  } else if (std::fma(value, 100.0, -(floor + 1.0)) >= 0.0) {
    floor += 1.0;
  }
  const double above_half = std::fma(value, 100.0, -(floor + 0.5));
  const bool odd = static_cast<std::int64_t>(floor) % 2 != 0;
  const double rounded = above_half > 0.0 || (above_half == 0.0 && odd) ? floor + 1.0 : floor;
  const auto hundredths = static_cast<std::uint64_t>(std::fabs(rounded));

  char text[24];
  char* const end = text + sizeof text;
  char* start = end;
  std::uint64_t rest = hundredths;
  for (int digit = 0; digit < 3 || rest > 0; ++digit) {
    if (digit == 2) {
      *--start = '.';
    }
    *--start = static_cast<char>('0' + rest % 10);
    rest /= 10;
  }
  if (std::signbit(value)) {
    *--start = '-';
  }
  out.append(start, end);
  return true;
}

}  // namespace

void append_amount(std::string& out, double value) {
  if (std::isnan(value)) {
    out.append("NaN");
    return;
  }
  if (std::isinf(value)) {
    out.append(value < 0 ? "-inf" : "inf");
    return;
  }
  if (append_ordinary_amount(out, value)) {
    return;
  }
  // to_chars with a precision rounds the exact binary value, ties to even, and keeps the sign of
  // negative zero and of negatives that round to zero.
  char buffer[400];
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
  out.append(buffer, error == std::errc() ? end : buffer);
}

std::string format_amount(double value) {
  std::string text;
  append_amount(text, value);
  return text;
}

void append_csv_field(std::string& out, std::string_view field) {
  // A plain loop: find_first_of looks each byte up in the set with a call of its own.
  const auto needs_quotes = [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; };
  if (std::ranges::none_of(field, needs_quotes)) {
    out.append(field);
    return;
  }
  out.push_back('"');
  for (const char c : field) {
    if (c == '"') {
      out.push_back('"');
    }
    out.push_back(c);
  }
  out.push_back('"');
}

void append_csv_row(std::string& out, std::initializer_list<std::string_view> fields) {
  bool first = true;
  for (const std::string_view field : fields) {
    if (!first) {
      out.push_back(',');
    }
    first = false;
    append_csv_field(out, field);
  }
  out.push_back('\n');
}

std::size_t count_occurrences(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos;
       at = text.find(part, at + part.size())) {
    ++count;
  }
  return count;
}

std::string joined(std::initializer_list<std::string_view> parts) {
  std::size_t size = 0;
  for (const std::string_view part : parts) {
    size += part.size();
  }
  std::string text;
  text.reserve(size);
  for (const std::string_view part : parts) {
    text.append(part);
  }
  return text;
}

}  // namespace pennywhistle::core

/*
 * Moves one byte index forward through a JSON text, reading strings, numbers, literals and the
 * punctuation of objects and arrays. Each reader returns a JsonRead that holds either its value or
 * a JsonError whose point comes from the index, so positions follow from how far the cursor got.
 * Decoded strings share the scratch buffer, which is why each view lasts only until the next
 * string is read. Callers that build values count nesting with enter and leave, while skip_value
 * checks any depth with its own bracket stack.
 */
#include "desktop/json/json_cursor.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "core/ascii.h"
#include "core/utf8.h"
#include "desktop/json/found_description.h"
#include "desktop/json/json_text.h"

namespace pennywhistle::desktop {

namespace {

constexpr std::string_view eof_value = "EOF while parsing a value";
constexpr std::string_view eof_string = "EOF while parsing a string";
constexpr std::string_view eof_object = "EOF while parsing an object";
constexpr std::string_view eof_list = "EOF while parsing a list";
constexpr std::string_view trailing_comma = "trailing comma";
constexpr std::string_view trailing_characters = "trailing characters";

// The power of ten of a number literal's first significant digit; 0 for a literal of zeros.
long long first_digit_power(std::string_view literal) {
  // The literal has already passed scan_number, so a digit always follows e, E or its sign, and
  // front() never sees an empty view.
  if (literal.front() == '-') {
    literal.remove_prefix(1);
  }
  const auto mark = literal.find_first_of("eE");
  long long exponent = 0;
  if (mark != std::string_view::npos) {
    auto digits = literal.substr(mark + 1);
    const bool negative = digits.front() == '-';
    if (digits.front() == '-' || digits.front() == '+') {
      digits.remove_prefix(1);
    }
    for (const char c : digits) {
      // Clamping at 10^12 keeps a long exponent from overflowing; the clamped value is far past
      // any double either way.
      exponent = std::min(exponent * 10 + (c - '0'), 1'000'000'000'000LL);
    }
    if (negative) {
      exponent = -exponent;
    }
    literal = literal.substr(0, mark);
  }
  const auto point = literal.find('.');
  const auto integer = literal.substr(0, point);
  // A nonzero integer digit sets the power: in 123e2 the first digit stands at 2, plus 2 from the
  // exponent, giving 4.
  if (const auto first = integer.find_first_not_of('0'); first != std::string_view::npos) {
    return static_cast<long long>(integer.size() - 1 - first) + exponent;
  }
  if (point != std::string_view::npos) {
    const auto fraction = literal.substr(point + 1);
    // With only zeros before the point, the first nonzero fraction digit sets the power: 0.005 has
    // two zeros before the 5, so the power is -3.
    if (const auto first = fraction.find_first_not_of('0'); first != std::string_view::npos) {
      return exponent - static_cast<long long>(first) - 1;
    }
  }
  return 0;
}

}  // namespace

std::string describe_json_error(std::string_view text, const JsonError& error) {
  const auto point = std::min(error.point.value_or(0), text.size());
  const auto before = text.substr(0, point);
  const auto line = 1 + std::count(before.begin(), before.end(), '\n');
  const auto last_break = before.rfind('\n');
  const auto column = last_break == std::string_view::npos ? point : point - last_break - 1;
  std::string message = error.message;
  message.append(" at line ")
      .append(std::to_string(line))
      .append(" column ")
      .append(std::to_string(column));
  return message;
}

// The index moves past the white space for good, so the next reader and any error position start
// at the byte shown.
std::optional<char> JsonCursor::peek_token() {
  while (index_ < text_.size()) {
    const char c = text_[index_];
    if (c != ' ' && c != '\n' && c != '\t' && c != '\r') {
      return c;
    }
    ++index_;
  }
  return std::nullopt;
}

// index_ stands after the last byte taken, so it already counts the bytes up to and including that
// byte; error_at_next counts one more and caps it at the text's size.
JsonError JsonCursor::error_here(std::string message) const {
  return JsonError{std::move(message), index_};
}

JsonError JsonCursor::error_at_next(std::string message) const {
  return JsonError{std::move(message), std::min(index_ + 1, text_.size())};
}

JsonError JsonCursor::place(JsonError error) const {
  if (!error.point) {
    error.point = index_;
  }
  return error;
}

JsonRead<void> JsonCursor::enter() {
  // The budget starts at 128, so the 128th nested bracket fails; the level is spent even then, and
  // leave gives one back.
  if (--remaining_depth_ == 0) {
    return std::unexpected(error_at_next("recursion limit exceeded"));
  }
  return {};
}

JsonRead<std::uint16_t> JsonCursor::read_hex_escape() {
  // With fewer than four bytes left, the index moves to the end so the EOF error points there.
  if (text_.size() - index_ < 4) {
    index_ = text_.size();
    return std::unexpected(error_here(std::string(eof_string)));
  }
  int value = 0;
  bool hexadecimal = true;
  // All four bytes are taken before any is judged, so a bad escape is reported after the fourth; a
  // negative digit value counts as 0 until then.
  for (std::size_t k = 0; k < 4; ++k) {
    const int digit = core::hex_digit_value(text_[index_ + k]);
    hexadecimal = hexadecimal && digit >= 0;
    value = value * 16 + std::max(digit, 0);
  }
  index_ += 4;
  if (!hexadecimal) {
    return std::unexpected(error_here("invalid escape"));
  }
  return static_cast<std::uint16_t>(value);
}

JsonRead<std::string_view> JsonCursor::read_string_body() {
  // Until the first escape the result is a view into the text itself; after one, each plain run
  // and each decoded escape are appended to scratch_.
  scratch_.clear();
  bool escaped = false;
  std::size_t start = index_;
  const auto size = text_.size();
  while (true) {
    index_ = find_json_escape(text_, index_);
    if (index_ == size) {
      return std::unexpected(error_here(std::string(eof_string)));
    }
    const char c = text_[index_];
    if (c == '"') {
      std::string_view decoded = text_.substr(start, index_ - start);
      if (escaped) {
        scratch_.append(decoded);
        decoded = scratch_;
      }
      ++index_;
      // The check runs on the decoded text after the closing quotation mark is taken, so its error
      // points at that mark.
      if (core::describe_invalid_utf8(decoded)) {
        return std::unexpected(error_here("invalid unicode code point"));
      }
      return decoded;
    }
    if (c != '\\') {
      ++index_;
      return std::unexpected(
          error_here("control character (\\u0000-\\u001F) found while parsing a string"));
    }
    if (!escaped && scratch_.capacity() < size - start) {
      // Decoding never lengthens a string, so the rest of the text bounds it: one allocation,
      // whose untouched part costs nothing.
      scratch_.reserve(size - start);
    }
    escaped = true;
    // The plain run before the reverse solidus is copied here; start moves past the escape once it
    // is decoded.
    scratch_.append(text_.substr(start, index_ - start));
    ++index_;
    if (index_ == size) {
      return std::unexpected(error_here(std::string(eof_string)));
    }
    switch (text_[index_++]) {
      case '"':
        scratch_.push_back('"');
        break;
      case '\\':
        scratch_.push_back('\\');
        break;
      case '/':
        scratch_.push_back('/');
        break;
      case 'b':
        scratch_.push_back('\b');
        break;
      case 'f':
        scratch_.push_back('\f');
        break;
      case 'n':
        scratch_.push_back('\n');
        break;
      case 'r':
        scratch_.push_back('\r');
        break;
      case 't':
        scratch_.push_back('\t');
        break;
      case 'u': {
        const auto first = read_hex_escape();
        if (!first) {
          return std::unexpected(first.error());
        }
        std::uint32_t code = *first;
        // A low surrogate with no high one before it is rejected.
        if (code >= 0xDC00 && code <= 0xDFFF) {
          return std::unexpected(error_here("lone leading surrogate in hex escape"));
        }
        if (code >= 0xD800 && code <= 0xDBFF) {
          // A high surrogate must be followed by the \u escape of a low one.
          for (const char expected : {'\\', 'u'}) {
            if (index_ == size) {
              return std::unexpected(error_here(std::string(eof_string)));
            }
            if (text_[index_++] != expected) {
              return std::unexpected(error_here("unexpected end of hex escape"));
            }
          }
          const auto second = read_hex_escape();
          if (!second) {
            return std::unexpected(second.error());
          }
          if (*second < 0xDC00 || *second > 0xDFFF) {
            return std::unexpected(error_here("lone leading surrogate in hex escape"));
          }
          code = 0x10000 + ((code - 0xD800) << 10) + (*second - 0xDC00u);
        }
        core::append_utf8(scratch_, code);
        break;
      }
      default:
        return std::unexpected(error_here("invalid escape"));
    }
    start = index_;
  }
}

// Checks the same string syntax as read_string_body without decoding or copying; UTF-8 and
// surrogate pairing are not looked at here.
JsonRead<void> JsonCursor::skip_string() {
  const auto size = text_.size();
  while (true) {
    index_ = find_json_escape(text_, index_);
    if (index_ == size) {
      return std::unexpected(error_here(std::string(eof_string)));
    }
    const char c = text_[index_++];
    if (c == '"') {
      return {};
    }
    if (c != '\\') {
      return std::unexpected(
          error_here("control character (\\u0000-\\u001F) found while parsing a string"));
    }
    if (index_ == size) {
      return std::unexpected(error_here(std::string(eof_string)));
    }
    switch (text_[index_++]) {
      case '"':
      case '\\':
      case '/':
      case 'b':
      case 'f':
      case 'n':
      case 'r':
      case 't':
        break;
      case 'u':
        if (const auto code = read_hex_escape(); !code) {
          return std::unexpected(code.error());
        }
        break;
      default:
        return std::unexpected(error_here("invalid escape"));
    }
  }
}

// Each byte is compared as it is taken, so the error covers the first byte that differs: in nuxl
// it points at the x.
JsonRead<void> JsonCursor::read_literal_rest(std::string_view rest) {
  for (const char expected : rest) {
    if (index_ == text_.size()) {
      return std::unexpected(error_here(std::string(eof_value)));
    }
    if (text_[index_++] != expected) {
      return std::unexpected(error_here("expected ident"));
    }
  }
  return {};
}

// Checks a number's syntax; true when it has neither fraction nor exponent.
JsonRead<bool> JsonCursor::scan_number() {
  // text_[index_] is read without a bounds check because the caller stands at a minus sign or a
  // digit, so it lies inside the text.
  const auto size = text_.size();
  if (text_[index_] == '-') {
    ++index_;
  }
  if (index_ == size) {
    return std::unexpected(error_here(std::string(eof_value)));
  }
  const char lead = text_[index_++];
  // A leading zero may not be followed by another digit: 012 fails with its point at the 1.
  if (lead == '0') {
    if (index_ < size && core::is_ascii_digit(text_[index_])) {
      return std::unexpected(error_at_next("invalid number"));
    }
  } else if (core::is_ascii_digit(lead)) {
    while (index_ < size && core::is_ascii_digit(text_[index_])) {
      ++index_;
    }
  } else {
    return std::unexpected(error_here("invalid number"));
  }
  bool integral = true;
  if (index_ < size && text_[index_] == '.') {
    integral = false;
    ++index_;
    // A decimal point needs a digit after it, so 1. and 1.x both fail.
    if (index_ == size) {
      return std::unexpected(error_at_next(std::string(eof_value)));
    }
    if (!core::is_ascii_digit(text_[index_])) {
      return std::unexpected(error_at_next("invalid number"));
    }
    while (index_ < size && core::is_ascii_digit(text_[index_])) {
      ++index_;
    }
  }
  if (index_ < size && (text_[index_] == 'e' || text_[index_] == 'E')) {
    integral = false;
    ++index_;
    if (index_ < size && (text_[index_] == '+' || text_[index_] == '-')) {
      ++index_;
    }
    if (index_ == size) {
      return std::unexpected(error_here(std::string(eof_value)));
    }
    // The exponent's sign is optional, but a digit must follow it: 1e+ fails at the end, 1e+x at
    // the x.
    if (!core::is_ascii_digit(text_[index_++])) {
      return std::unexpected(error_here("invalid number"));
    }
    while (index_ < size && core::is_ascii_digit(text_[index_])) {
      ++index_;
    }
  }
  return integral;
}

JsonRead<JsonNumber> JsonCursor::read_number() {
  const auto start = index_;
  const auto integral = scan_number();
  if (!integral) {
    return std::unexpected(integral.error());
  }
  const auto literal = text_.substr(start, index_ - start);
  const bool negative = literal.front() == '-';
  JsonNumber number;
  // Integers try the 64-bit forms first; from_chars fails past 2^64 − 1, and the value then
  // becomes a double.
  if (*integral) {
    const auto digits = negative ? literal.substr(1) : literal;
    std::uint64_t magnitude = 0;
    const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    constexpr auto most_negative = std::numeric_limits<std::int64_t>::min();
    constexpr auto most_negative_magnitude = std::uint64_t{1} << 63;
    // Any non-negative integer that fits is kept exact as unsigned, up to 18446744073709551615.
    if (parsed.ec == std::errc{} && !negative) {
      number.kind = JsonNumber::Kind::unsigned_integer;
      number.unsigned_value = magnitude;
      return number;
    }
    // Negative magnitudes from 1 to 2^63 fit an int64, and 2^63 is set directly because negating
    // it as int64 overflows; -0 has magnitude 0 and falls through to become -0.0.
    if (parsed.ec == std::errc{} && magnitude != 0 && magnitude <= most_negative_magnitude) {
      number.kind = JsonNumber::Kind::negative_integer;
      number.negative_value = magnitude == most_negative_magnitude
                                  ? most_negative
                                  : -static_cast<std::int64_t>(magnitude);
      return number;
    }
  }
  number.kind = JsonNumber::Kind::floating;
  const auto parsed =
      std::from_chars(literal.data(), literal.data() + literal.size(), number.floating_value);
  // On overflow or underflow the first digit's power decides: a positive power means the number is
  // too large and fails, otherwise it is too small and becomes a zero with the literal's sign, so
  // -1e-400 gives -0.0.
  if (parsed.ec == std::errc::result_out_of_range || std::isinf(number.floating_value)) {
    if (first_digit_power(literal) > 0) {
      return std::unexpected(error_here("number out of range"));
    }
    number.floating_value = negative ? -0.0 : 0.0;
  }
  return number;
}

JsonRead<bool> JsonCursor::next_member(bool& first) {
  // The first member needs no comma and clears first; each later member needs exactly one comma,
  // and a comma before the closing brace is a trailing comma.
  auto peek = peek_token();
  if (!peek) {
    return std::unexpected(error_at_next(std::string(eof_object)));
  }
  if (*peek == '}') {
    return false;
  }
  if (first) {
    first = false;
  } else if (*peek == ',') {
    ++index_;
    peek = peek_token();
    if (!peek) {
      return std::unexpected(error_at_next(std::string(eof_value)));
    }
    if (*peek == '}') {
      return std::unexpected(error_at_next(std::string(trailing_comma)));
    }
  } else {
    return std::unexpected(error_at_next("expected `,` or `}`"));
  }
  // The name's quotation mark is left in place for next_member_name or skip_value to take.
  if (*peek != '"') {
    return std::unexpected(error_at_next("key must be a string"));
  }
  return true;
}

JsonRead<std::optional<std::string_view>> JsonCursor::next_member_name(bool& first) {
  const auto more = next_member(first);
  if (!more) {
    return std::unexpected(more.error());
  }
  if (!*more) {
    return std::nullopt;
  }
  ++index_;
  const auto name = read_string_body();
  if (!name) {
    return std::unexpected(name.error());
  }
  return *name;
}

JsonRead<void> JsonCursor::read_colon() {
  const auto peek = peek_token();
  if (!peek) {
    return std::unexpected(error_at_next(std::string(eof_object)));
  }
  if (*peek != ':') {
    return std::unexpected(error_at_next("expected `:`"));
  }
  ++index_;
  return {};
}

JsonRead<bool> JsonCursor::next_element(bool& first) {
  auto peek = peek_token();
  if (!peek) {
    return std::unexpected(error_at_next(std::string(eof_list)));
  }
  if (*peek == ']') {
    return false;
  }
  if (first) {
    first = false;
    return true;
  }
  // Unlike a member, an element may be any value, so after the comma only a closing bracket is
  // refused.
  if (*peek != ',') {
    return std::unexpected(error_at_next("expected `,` or `]`"));
  }
  ++index_;
  peek = peek_token();
  if (!peek) {
    return std::unexpected(error_at_next(std::string(eof_value)));
  }
  if (*peek == ']') {
    return std::unexpected(error_at_next(std::string(trailing_comma)));
  }
  return true;
}

JsonRead<void> JsonCursor::close_object() {
  const auto peek = peek_token();
  if (!peek) {
    return std::unexpected(error_at_next(std::string(eof_object)));
  }
  if (*peek == '}') {
    ++index_;
    return {};
  }
  // Anything but the brace fails: a comma is reported as a trailing comma, any other byte as
  // trailing characters.
  return std::unexpected(
      error_at_next(std::string(*peek == ',' ? trailing_comma : trailing_characters)));
}

JsonRead<void> JsonCursor::close_array() {
  const auto peek = peek_token();
  if (!peek) {
    return std::unexpected(error_at_next(std::string(eof_list)));
  }
  if (*peek == ']') {
    ++index_;
    return {};
  }
  // The comma is taken so the cursor can look past it; only a closing bracket after it makes a
  // trailing comma, with the point at that bracket.
  if (*peek == ',') {
    ++index_;
    const auto next = peek_token();
    if (next && *next == ']') {
      return std::unexpected(error_at_next(std::string(trailing_comma)));
    }
  }
  return std::unexpected(error_at_next(std::string(trailing_characters)));
}

JsonRead<void> JsonCursor::finish() {
  if (peek_token()) {
    return std::unexpected(error_at_next(std::string(trailing_characters)));
  }
  return {};
}

JsonRead<JsonToken> JsonCursor::read_token(bool keep) {
  const auto peek = peek_token();
  if (!peek) {
    return std::unexpected(error_at_next(std::string(eof_value)));
  }
  JsonToken token;
  JsonRead<void> read;
  switch (*peek) {
    case 'n':
      ++index_;
      read = read_literal_rest("ull");
      break;
    case 't':
    case 'f':
      ++index_;
      token.kind = JsonToken::Kind::boolean;
      token.boolean = *peek == 't';
      read = read_literal_rest(token.boolean ? "rue" : "alse");
      break;
    case '"':
      ++index_;
      token.kind = JsonToken::Kind::string;
      if (keep) {
        const auto text = read_string_body();
        if (!text) {
          return std::unexpected(text.error());
        }
        token.string = *text;
      } else {
        read = skip_string();
      }
      break;
    case '[':
      token.kind = JsonToken::Kind::array;
      break;
    case '{':
      token.kind = JsonToken::Kind::object;
      break;
    default:
      if (*peek != '-' && !core::is_ascii_digit(*peek)) {
        return std::unexpected(error_at_next("expected value"));
      }
      token.kind = JsonToken::Kind::number;
      if (keep) {
        const auto number = read_number();
        if (!number) {
          return std::unexpected(number.error());
        }
        token.number = *number;
      } else if (const auto integral = scan_number(); !integral) {
        read = std::unexpected(integral.error());
      }
      break;
  }
  if (!read) {
    return std::unexpected(read.error());
  }
  return token;
}

JsonRead<void> JsonCursor::skip_value() {
  // open_brackets_ holds the brackets still open as a stack, so nesting costs no recursion and no
  // depth budget.
  open_brackets_.clear();
  bool first = false;
  while (true) {
    const auto token = read_token(false);
    if (!token) {
      return std::unexpected(token.error());
    }
    if (token->kind == JsonToken::Kind::array || token->kind == JsonToken::Kind::object) {
      // read_token left the cursor on the bracket, so text_[index_] is that bracket; it is pushed,
      // then taken.
      open_brackets_.push_back(text_[index_]);
      ++index_;
      first = true;
    }
    // Close what is finished until another value is due.
    while (!open_brackets_.empty()) {
      const bool in_object = open_brackets_.back() == '{';
      const auto more = in_object ? next_member(first) : next_element(first);
      if (!more) {
        return std::unexpected(more.error());
      }
      if (*more) {
        break;
      }
      // Takes the closing bracket that next_member or next_element left in place, then drops its
      // level.
      ++index_;
      open_brackets_.pop_back();
    }
    // An empty stack means the outermost value is complete; a scalar at the top ends here on the
    // first pass.
    if (open_brackets_.empty()) {
      return {};
    }
    if (open_brackets_.back() == '{') {
      // Inside an object the next value belongs to a member, so its name is taken and checked
      // without decoding, and its colon is read first.
      ++index_;
      if (auto name = skip_string(); !name) {
        return name;
      }
      if (auto colon = read_colon(); !colon) {
        return colon;
      }
    }
  }
}

JsonError JsonCursor::invalid_type(std::string_view expected) {
  if (!peek_token()) {
    return error_at_next("expected value");
  }
  // keep is set so the message can quote the number or decoded string; a bracket is named and not
  // taken.
  const auto token = read_token(true);
  if (!token) {
    return token.error();
  }
  std::string found;
  switch (token->kind) {
    case JsonToken::Kind::null:
      found = found_null;
      break;
    case JsonToken::Kind::boolean:
      found = describe_found_boolean(token->boolean);
      break;
    case JsonToken::Kind::number:
      found = describe_found_number(token->number);
      break;
    case JsonToken::Kind::string:
      found = describe_found_string(token->string);
      break;
    case JsonToken::Kind::array:
      found = found_sequence;
      break;
    case JsonToken::Kind::object:
      found = found_map;
      break;
  }
  return error_here(invalid_type_message(found, expected));
}

}  // namespace pennywhistle::desktop

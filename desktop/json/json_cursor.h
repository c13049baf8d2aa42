// One pass over a JSON text (RFC 8259) with the reader's fixed messages and byte positions: the
// grammar shared by the request reader, the generic value reader and the harness's line reader.
// Nothing here allocates per value except the scratch buffer that decoded strings reuse.
#pragma once

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/json/json_number.h"

namespace pennywhistle::desktop {

// A reading's failure. `point` counts the bytes up to and including the byte the message is
// about; an error made without knowing its place (a missing member, say) has none and gets one
// later (JsonCursor::place).
struct JsonError {
  std::string message;
  std::optional<std::size_t> point;
};

template <typename T>
using JsonRead = std::expected<T, JsonError>;

// The message followed by " at line {} column {}" for the error's point in `text`.
[[nodiscard]] std::string describe_json_error(std::string_view text, const JsonError& error);

// What a value starts with. A scalar is read whole by read_token; a bracket is left in place.
struct JsonToken {
  enum class Kind { null, boolean, number, string, array, object };
  Kind kind = Kind::null;
  bool boolean = false;
  JsonNumber number;        // when kept
  std::string_view string;  // when kept: decoded, valid until the next string is read
};

class JsonCursor {
 public:
  explicit JsonCursor(std::string_view text) : text_(text) {}

  [[nodiscard]] std::string_view text() const { return text_; }
  [[nodiscard]] std::size_t index() const { return index_; }

  // Skips white space and shows the next byte without taking it; none at the end of the text.
  std::optional<char> peek_token();
  void advance() { ++index_; }

  // An error about the last byte taken, or about the next byte (the last one at the end).
  [[nodiscard]] JsonError error_here(std::string message) const;
  [[nodiscard]] JsonError error_at_next(std::string message) const;
  // Gives an error that has no place yet the current one.
  [[nodiscard]] JsonError place(JsonError error) const;

  // At an opening bracket, before taking it: one level of the nesting budget, or the error.
  [[nodiscard]] JsonRead<void> enter();
  void leave() { ++remaining_depth_; }

  // After the opening quotation mark: the decoded text, valid until the next string is read.
  [[nodiscard]] JsonRead<std::string_view> read_string_body();
  // At "-" or a digit.
  [[nodiscard]] JsonRead<JsonNumber> read_number();
  // After the first letter of true, false or null: the rest of the word.
  [[nodiscard]] JsonRead<void> read_literal_rest(std::string_view rest);

  // Inside an object: true when a member follows (the cursor stands at its name's quotation
  // mark), false at the closing brace, which is left for close_object.
  [[nodiscard]] JsonRead<bool> next_member(bool& first);
  // The same, then the member's decoded name (valid until the next string is read); the cursor
  // stands after the name, before its colon. None at the closing brace.
  [[nodiscard]] JsonRead<std::optional<std::string_view>> next_member_name(bool& first);
  [[nodiscard]] JsonRead<void> read_colon();
  // Inside an array: true when an element follows, false at the closing bracket.
  [[nodiscard]] JsonRead<bool> next_element(bool& first);
  [[nodiscard]] JsonRead<void> close_object();
  [[nodiscard]] JsonRead<void> close_array();
  // Only white space may follow the value.
  [[nodiscard]] JsonRead<void> finish();

  // At a value: reads a scalar whole, keeping its number or decoded string only when `keep` is
  // set (otherwise its syntax is only checked), or names the bracket without taking it.
  [[nodiscard]] JsonRead<JsonToken> read_token(bool keep);

  // Checks one value's syntax and keeps nothing; any depth, outside the nesting budget.
  [[nodiscard]] JsonRead<void> skip_value();

  // "invalid type: {}, expected {}" for the value at the cursor, read whole first when it is a
  // literal, number or string (whose own syntax error then wins).
  [[nodiscard]] JsonError invalid_type(std::string_view expected);

 private:
  [[nodiscard]] JsonRead<bool> scan_number();
  [[nodiscard]] JsonRead<void> skip_string();
  [[nodiscard]] JsonRead<std::uint16_t> read_hex_escape();

  std::string_view text_;
  std::size_t index_ = 0;
  int remaining_depth_ = 128;
  std::string scratch_;
  std::string open_brackets_;
};

// Reads the value at an opening bracket with `inside`, then its closing bracket, which is checked
// even after a failure inside. The first failure wins; one without a place gets the place reached
// after that check (a missing member is reported at the closing brace).
template <typename T, typename Inside>
[[nodiscard]] JsonRead<T> read_bracketed(JsonCursor& cursor, char open, Inside inside) {
  if (auto entered = cursor.enter(); !entered) {
    return std::unexpected(entered.error());
  }
  cursor.advance();
  JsonRead<T> value = inside();
  const auto closed = open == '{' ? cursor.close_object() : cursor.close_array();
  cursor.leave();
  if (!value) {
    return std::unexpected(cursor.place(std::move(value.error())));
  }
  if (!closed) {
    return std::unexpected(closed.error());
  }
  return value;
}

// At "[": the elements, each read with `read_element`, in order.
template <typename T, typename ReadElement>
[[nodiscard]] JsonRead<std::vector<T>> read_list(JsonCursor& cursor, ReadElement read_element) {
  return read_bracketed<std::vector<T>>(cursor, '[', [&]() -> JsonRead<std::vector<T>> {
    std::vector<T> list;
    bool first = true;
    while (true) {
      const auto more = cursor.next_element(first);
      if (!more) {
        return std::unexpected(more.error());
      }
      if (!*more) {
        return list;
      }
      auto element = read_element(cursor);
      if (!element) {
        return std::unexpected(std::move(element.error()));
      }
      list.push_back(std::move(*element));
    }
  });
}

// Reads one value with `read` from the whole text, which may end only in white space; a failure
// is its message with the position suffix.
template <typename T, typename Reader>
[[nodiscard]] std::expected<T, std::string> read_whole_text(std::string_view text, Reader read) {
  JsonCursor cursor(text);
  JsonRead<T> value = read(cursor);
  if (value) {
    if (auto end = cursor.finish(); !end) {
      value = std::unexpected(end.error());
    }
  }
  if (!value) {
    return std::unexpected(describe_json_error(text, cursor.place(std::move(value.error()))));
  }
  return std::move(*value);
}

}  // namespace pennywhistle::desktop

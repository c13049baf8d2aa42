// Any JSON value held whole: integers kept exact when they fit 64 bits, object members sorted by
// their keys' bytes with one value per key (the last given wins), at most 127 levels deep; and
// its pretty text with two blanks per level.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace pennywhistle::desktop {

struct JsonValue;
using JsonArray = std::vector<JsonValue>;
using JsonObject = std::map<std::string, JsonValue, std::less<>>;

struct JsonValue {
  // Null, a boolean, an unsigned or a negative integer, a finite double, a string, an array or
  // an object.
  std::variant<std::nullptr_t, bool, std::uint64_t, std::int64_t, double, std::string, JsonArray,
               JsonObject>
      data;
};

// The one value of the whole text, or the reader's message with its position.
[[nodiscard]] std::expected<JsonValue, std::string> parse_json_value(std::string_view text);

// Pretty layout: members in key order, a line feed and the indentation before every element and
// member, "[]" and "{}" for empty ones, no line feed after the last line.
[[nodiscard]] std::string write_json_pretty(const JsonValue& value);

}  // namespace pennywhistle::desktop

/*
 * Parses JSON text into a JsonValue tree by recursive descent over a JsonCursor, and writes a tree
 * back out as indented text. read_value reads one token and chooses by its kind. Scalars become
 * values at once, arrays go through read_list with read_value for each element, and objects go
 * through read_bracketed with read_object_value filling the members. write_pretty visits the
 * variant with a Writer that carries the current depth, recursing one level deeper for each array
 * element and object member.
 */
#include "desktop/json/json_value.h"

#include "desktop/json/json_cursor.h"
#include "desktop/json/json_text.h"

namespace pennywhistle::desktop {

namespace {

// Declared ahead because read_object_value and read_value call each other.
[[nodiscard]] JsonRead<JsonValue> read_value(JsonCursor& cursor);

[[nodiscard]] JsonRead<JsonValue> read_object_value(JsonCursor& cursor) {
  // Filled in place: moving a finished map into a new value trips a false maybe-uninitialized
  // warning in g++ 12's optimised builds.
  JsonValue value{JsonObject{}};
  auto& object = std::get<JsonObject>(value.data);
  bool first = true;
  while (true) {
    const auto name = cursor.next_member_name(first);
    if (!name) {
      return std::unexpected(name.error());
    }
    // A good result holding no name means the object has ended; the value is returned with the
    // members read so far.
    if (!*name) {
      return value;
    }
    std::string key(**name);
    if (auto colon = cursor.read_colon(); !colon) {
      return std::unexpected(colon.error());
    }
    auto member = read_value(cursor);
    if (!member) {
      return member;
    }
    // insert_or_assign replaces an earlier value under the same key, so the last one given wins;
    // the map keeps keys in byte order.
    object.insert_or_assign(std::move(key), std::move(*member));
  }
}

[[nodiscard]] JsonRead<JsonValue> read_value(JsonCursor& cursor) {
  const auto token = cursor.read_token(true);
  if (!token) {
    return std::unexpected(token.error());
  }
  switch (token->kind) {
    case JsonToken::Kind::null:
      return JsonValue{nullptr};
    case JsonToken::Kind::boolean:
      return JsonValue{token->boolean};
    case JsonToken::Kind::string:
      return JsonValue{std::string(token->string)};
    case JsonToken::Kind::array: {
      // Each element is read by read_value again, so nested arrays and objects recurse.
      auto array = read_list<JsonValue>(cursor, read_value);
      if (!array) {
        return std::unexpected(std::move(array.error()));
      }
      return JsonValue{std::move(*array)};
    }
    case JsonToken::Kind::object:
      return read_bracketed<JsonValue>(cursor, '{', [&] { return read_object_value(cursor); });
    // Numbers leave this switch and are split by their number kind below.
    case JsonToken::Kind::number:
      break;
  }
  // Integers stay exact: unsigned ones as std::uint64_t, negative ones as std::int64_t, and only
  // the floating kind becomes a double.
  switch (token->number.kind) {
    case JsonNumber::Kind::unsigned_integer:
      return JsonValue{token->number.unsigned_value};
    case JsonNumber::Kind::negative_integer:
      return JsonValue{token->number.negative_value};
    case JsonNumber::Kind::floating:
      break;
  }
  return JsonValue{token->number.floating_value};
}

// Two blanks per level, so level 2 gives a line feed and four blanks.
void append_line(std::string& out, std::size_t level) {
  out.push_back('\n');
  out.append(2 * level, ' ');
}

void write_pretty(std::string& out, const JsonValue& value, std::size_t level) {
  struct Writer {
    std::string& out;
    std::size_t level;

    void operator()(std::nullptr_t) const { out.append("null"); }
    void operator()(bool flag) const { out.append(flag ? "true" : "false"); }
    void operator()(std::uint64_t number) const { append_json_integer(out, number); }
    void operator()(std::int64_t number) const { append_json_integer(out, number); }
    void operator()(double number) const { append_json_number(out, number); }
    void operator()(const std::string& text) const { append_json_string(out, text); }

    // A non-empty array puts each element on its own line one level deeper, with the comma before
    // the next line feed. For example, [1,2] at level 0 gives "[\n  1,\n  2\n]".
    void operator()(const JsonArray& array) const {
      if (array.empty()) {
        out.append("[]");
        return;
      }
      out.push_back('[');
      for (std::size_t i = 0; i < array.size(); ++i) {
        if (i != 0) {
          out.push_back(',');
        }
        append_line(out, level + 1);
        write_pretty(out, array[i], level + 1);
      }
      append_line(out, level);
      out.push_back(']');
    }

    // Members go out in the map's key order, each key escaped as a JSON string and followed by ":
    // ".
    void operator()(const JsonObject& object) const {
      if (object.empty()) {
        out.append("{}");
        return;
      }
      out.push_back('{');
      bool first = true;
      for (const auto& [key, member] : object) {
        if (!first) {
          out.push_back(',');
        }
        first = false;
        append_line(out, level + 1);
        append_json_string(out, key);
        out.append(": ");
        write_pretty(out, member, level + 1);
      }
      append_line(out, level);
      out.push_back('}');
    }
  };
  // std::visit calls the Writer overload that matches the alternative the value holds.
  std::visit(Writer{out, level}, value.data);
}

}  // namespace

std::expected<JsonValue, std::string> parse_json_value(std::string_view text) {
  return read_whole_text<JsonValue>(text, read_value);
}

// Starts at level 0, and nothing follows the last closing bracket, so there is no trailing line
// feed.
std::string write_json_pretty(const JsonValue& value) {
  std::string out;
  write_pretty(out, value, 0);
  return out;
}

}  // namespace pennywhistle::desktop

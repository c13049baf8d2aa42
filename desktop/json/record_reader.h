// Reading a record of named members from JSON, shared by the request reader and the harness: its
// object form (members by name in any order, a member given twice refused, unknown members
// checked and skipped, missing ones named) or its array form (one element per member in order),
// with the reader's fixed messages.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "desktop/json/json_cursor.h"

namespace pennywhistle::desktop {

// Shows the next byte of a value, or "EOF while parsing a value".
[[nodiscard]] inline JsonRead<char> peek_value(JsonCursor& cursor) {
  const auto peek = cursor.peek_token();
  if (!peek) {
    return std::unexpected(cursor.error_at_next("EOF while parsing a value"));
  }
  return *peek;
}

// Moves a read value into its field, or passes the failure on.
template <typename T>
[[nodiscard]] JsonRead<void> store(JsonRead<T>&& value, T& field) {
  if (!value) {
    return std::unexpected(std::move(value.error()));
  }
  field = std::move(*value);
  return {};
}

// At a value that must be a string: its decoded text.
[[nodiscard]] JsonRead<std::string> read_string(JsonCursor& cursor);

// A record's names for messages, its members in order and how each member's value is read.
template <typename Record>
struct RecordForm {
  std::string_view expecting;
  std::string_view array_form;
  std::span<const std::string_view> members;
  std::uint32_t optional_members;
  JsonRead<void> (*read_member)(JsonCursor&, Record&, std::size_t member);
};

// Inside the braces of the object form: the members, then the check that every member that is not
// optional was given. Failures about a member as a whole have no place yet (read_bracketed gives
// them the closing brace's).
template <typename Record>
[[nodiscard]] JsonRead<Record> read_object_members(JsonCursor& cursor,
                                                   const RecordForm<Record>& form) {
  Record record;
  std::uint32_t given = 0;
  bool first = true;
  while (true) {
    const auto name = cursor.next_member_name(first);
    if (!name) {
      return std::unexpected(name.error());
    }
    if (!*name) {
      break;
    }
    const auto member =
        static_cast<std::size_t>(std::ranges::find(form.members, **name) - form.members.begin());
    const bool known = member < form.members.size();
    const auto bit = std::uint32_t{1} << member;
    if (known && (given & bit) != 0) {
      return std::unexpected(
          JsonError{"duplicate field `" + std::string(form.members[member]) + "`", std::nullopt});
    }
    if (auto colon = cursor.read_colon(); !colon) {
      return std::unexpected(std::move(colon.error()));
    }
    // Members this reader does not know are checked and dropped.
    auto read = known ? form.read_member(cursor, record, member) : cursor.skip_value();
    if (!read) {
      return std::unexpected(std::move(read.error()));
    }
    given |= known ? bit : 0;
  }
  for (std::size_t member = 0; member < form.members.size(); ++member) {
    const auto bit = std::uint32_t{1} << member;
    if ((given & bit) == 0 && (form.optional_members & bit) == 0) {
      return std::unexpected(
          JsonError{"missing field `" + std::string(form.members[member]) + "`", std::nullopt});
    }
  }
  return record;
}

// Inside the brackets of the array form: exactly one element per member.
template <typename Record>
[[nodiscard]] JsonRead<Record> read_array_members(JsonCursor& cursor,
                                                  const RecordForm<Record>& form) {
  Record record;
  bool first = true;
  for (std::size_t member = 0; member < form.members.size(); ++member) {
    const auto more = cursor.next_element(first);
    if (!more) {
      return std::unexpected(more.error());
    }
    if (!*more) {
      return std::unexpected(JsonError{
          "invalid length " + std::to_string(member) + ", expected " + std::string(form.array_form),
          std::nullopt});
    }
    if (auto read = form.read_member(cursor, record, member); !read) {
      return std::unexpected(std::move(read.error()));
    }
  }
  return record;
}

// The record in either form; anything else is "invalid type: {found}, expected {expecting}".
template <typename Record>
[[nodiscard]] JsonRead<Record> read_record(JsonCursor& cursor, const RecordForm<Record>& form) {
  const auto peek = peek_value(cursor);
  if (!peek) {
    return std::unexpected(peek.error());
  }
  if (*peek == '{') {
    return read_bracketed<Record>(cursor, '{', [&] { return read_object_members(cursor, form); });
  }
  if (*peek == '[') {
    return read_bracketed<Record>(cursor, '[', [&] { return read_array_members(cursor, form); });
  }
  return std::unexpected(cursor.invalid_type(form.expecting));
}

}  // namespace pennywhistle::desktop

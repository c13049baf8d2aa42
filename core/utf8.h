// UTF-8 checking for the documents the core hands out: a finished text is either valid UTF-8 or
// comes with a sentence saying where the first bad sequence starts.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pennywhistle::core {

// Absent for valid UTF-8; otherwise "invalid utf-8 sequence of {} bytes from index {}" or
// "incomplete utf-8 byte sequence from index {}" for the first fault.
std::optional<std::string> describe_invalid_utf8(std::string_view text);

// True when every byte is below 0x80.
bool is_ascii(std::string_view text);

// Bytes of the character that starts `text` (not empty): the width of a well-formed sequence, or 1
// for a malformed byte, which then counts as one character of its own.
std::size_t utf8_character_length(std::string_view text);

// The code point of the character that starts `text` (not empty), with its byte count in `length`;
// absent for a malformed byte, which then counts as one byte.
std::optional<char32_t> decode_utf8_character(std::string_view text, std::size_t& length);

}  // namespace pennywhistle::core

// UTF-8 checking for the documents the core hands out: a finished text is either valid UTF-8 or
// comes with a sentence saying where the first bad sequence starts. Also the length of one
// character, for code that steps through a text character by character.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pennywhistle::core {

// Absent for valid UTF-8; otherwise "invalid utf-8 sequence of {} bytes from index {}" or
// "incomplete utf-8 byte sequence from index {}" for the first fault.
std::optional<std::string> describe_invalid_utf8(std::string_view text);

// Bytes of the well-formed UTF-8 character at the start of `text`; 0 when none starts there
// (an empty text included).
std::size_t utf8_character_length(std::string_view text);

}  // namespace pennywhistle::core

// How a type mismatch names the value it found: "null", "boolean `true`", "integer `5`",
// "floating point `1.5`", "string \"x\"", "sequence" or "map".
#pragma once

#include <string>
#include <string_view>

#include "desktop/json/json_number.h"

namespace pennywhistle::desktop {

inline constexpr std::string_view found_null = "null";
inline constexpr std::string_view found_sequence = "sequence";
inline constexpr std::string_view found_map = "map";

[[nodiscard]] std::string describe_found_boolean(bool value);
[[nodiscard]] std::string describe_found_number(const JsonNumber& number);
// The text in double quotes, with \" \\ \t \n \r \0 and \u{hex} for other control characters.
[[nodiscard]] std::string describe_found_string(std::string_view text);

// "invalid type: {found}, expected {expected}".
[[nodiscard]] std::string invalid_type_message(std::string_view found, std::string_view expected);

}  // namespace pennywhistle::desktop

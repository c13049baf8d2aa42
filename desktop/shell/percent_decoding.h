// Percent-decoding of the texts that addresses carry: a request path, a query's parameter name.
#pragma once

#include <string>
#include <string_view>

namespace pennywhistle::desktop {

// Every "%" followed by two hex digits becomes that byte; any other "%" stays as it is.
[[nodiscard]] std::string percent_decode(std::string_view text);

// The text decoded again and again until nothing changes ("%2561" gives "%61", then "a"), in one
// pass: what a program that decodes more than once could end up reading.
[[nodiscard]] std::string percent_decode_fully(std::string_view text);

}  // namespace pennywhistle::desktop

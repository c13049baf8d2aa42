// Conversion requests from the page's JSON text, read in one pass straight into the records:
// every record in its object or array form, enumerations as a word or a one-member object, and
// for the first fault one message ending " at line {} column {}".
#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "core/records.h"

namespace pennywhistle::desktop {

// One request, in either form; or the first fault's message, to which the command puts its own
// prefix. Pure: reads nothing but the text.
[[nodiscard]] std::expected<core::ConversionRequest, std::string> parse_conversion_request(
    std::string_view text);

// An array of requests; one faulty request refuses the whole list.
[[nodiscard]] std::expected<std::vector<core::ConversionRequest>, std::string>
parse_conversion_request_list(std::string_view text);

}  // namespace pennywhistle::desktop

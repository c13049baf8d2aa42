// What the converter window sends for one conversion: the request JSON text as the page writes it
// (compact, members in the page's order, its default rules, "profileName" last), and the
// arguments object of the convert_payload call that carries that text.
#pragma once

#include <string>
#include <string_view>

#include "core/records.h"

namespace pennywhistle::bench {

std::string page_request_json(core::InputFormat input, core::OutputFormat output,
                              std::string_view raw);

// The request's JSON text in the same form, with its own rules, template and repair flag.
std::string request_json(const core::ConversionRequest& request);

// {"requestJson": the request text as a JSON string}
std::string convert_payload_arguments(std::string_view request_json);

}  // namespace pennywhistle::bench

// What the converter window sends for one conversion: the request JSON text as the page writes it
// (compact, members in the page's order, its default rules, "profileName" last), and the
// arguments object of the command call that carries that text.
#pragma once

#include <string>
#include <string_view>

#include "core/records.h"

namespace pennywhistle::test_support {

// The request as the page writes it, with the page's default rules and the FITID repair on.
std::string page_request_json(core::InputFormat input, core::OutputFormat output,
                              std::string_view raw);

// Any request in the page's form; a PDF template, which the page never sends, follows `raw`.
std::string request_json(const core::ConversionRequest& request);

// The arguments object of a command with one string argument, {key: text}, as the page's script
// writes it; {"requestJson": request text} for convert_payload.
std::string arguments_with(std::string_view key, std::string_view text);

}  // namespace pennywhistle::test_support

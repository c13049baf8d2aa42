// What the page may reach: its own origin and nothing else. The content security policy goes with
// every answer of the private scheme; the request filter is what the web view applies beneath it,
// so a request to any other address is refused even where a policy would not reach.
#pragma once

#include <string>
#include <string_view>

namespace pennywhistle::desktop {

inline constexpr std::string_view content_security_policy_header = "Content-Security-Policy";

// The page's own script, style sheet and fonts, from its own origin; nothing else of any kind (no
// connection, image, frame, media, object or worker), no <base>, no form submission, and no
// embedding of the page elsewhere.
inline constexpr std::string_view content_security_policy =
    "default-src 'none'; script-src 'self'; style-src 'self'; font-src 'self'; "
    "base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

// Content-blocker rules (JSON): block every load, then lift the block for the application's origin.
[[nodiscard]] std::string request_filter_rules();

}  // namespace pennywhistle::desktop

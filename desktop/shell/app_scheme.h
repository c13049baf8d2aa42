// The private scheme under which the window's page is served, and the test for an address that
// belongs to the application's own page: the only place the web view may go, and the only page
// whose calls the command channel takes.
#pragma once

#include <string>
#include <string_view>

namespace pennywhistle::desktop {

inline constexpr std::string_view app_scheme = "pennywhistle";
inline constexpr std::string_view app_origin = "pennywhistle://localhost";

// The address at which the window opens a page of the assets. "index.html" opens as the origin's
// root, "/", the path at which the page's router shows its first view.
[[nodiscard]] std::string app_page_address(std::string_view page);

// True for the origin itself and for any address under it.
[[nodiscard]] bool is_app_address(std::string_view address);

}  // namespace pennywhistle::desktop

// The page scripts the shell places into every page before the page's own script, compiled in
// from their .js files at build time.
#pragma once

#include <string>
#include <string_view>

namespace pennywhistle::desktop {

// The command channel's function, still to be called with the key (see invoke_script_for_key).
[[nodiscard]] std::string_view invoke_script();
// The shell plug-in's and the opener plug-in's link-click scripts, each called with the rule that
// decides which addresses may reach the system.
[[nodiscard]] std::string_view shell_open_links_script();
[[nodiscard]] std::string_view opener_open_links_script();

// The invoke script called with this launch's key: the text that is placed into the page.
[[nodiscard]] std::string invoke_script_for_key(std::string_view key);

// The texts of the .js files as written.
[[nodiscard]] std::string_view shell_open_links_function();
[[nodiscard]] std::string_view opener_open_links_function();
[[nodiscard]] std::string_view may_hand_to_system_function();

}  // namespace pennywhistle::desktop

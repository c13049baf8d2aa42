// Reading a call's named arguments as the shell does for every command, the application's own and
// its plug-ins': a refused argument is answered "invalid args `{key}` for command `{name}`: {why}".
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "desktop/commands/command_call.h"

namespace pennywhistle::desktop {

// The decoded text of the string argument `key`, or the shell's refusal of the call.
[[nodiscard]] std::expected<std::string, std::string> read_string_argument(const CommandCall& call,
                                                                           std::string_view key);

}  // namespace pennywhistle::desktop

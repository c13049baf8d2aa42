// The per-launch invoke key: a secret drawn from the system's random source at start, given to
// the application's own page and required on every call through the command channel.
#pragma once

#include <string>
#include <string_view>

namespace pennywhistle::desktop {

// 32 random bytes as 64 lower-case hex digits.
[[nodiscard]] std::string new_invoke_key();

// Compares in time that does not depend on where the texts differ.
[[nodiscard]] bool invoke_key_matches(std::string_view expected, std::string_view given);

}  // namespace pennywhistle::desktop

// The system's text for an error code, in the one form every failure of a system call is
// answered with.
#pragma once

#include <string>

namespace pennywhistle::desktop {

// "{the system's message} (os error {code})".
[[nodiscard]] std::string system_error_text(int code);

}  // namespace pennywhistle::desktop

// The platform seam for threads: what start-up needs of the system's threads, with one backend
// folder per system (posix/ here) like the window's gtk/.
#pragma once

#include <cstddef>
#include <expected>
#include <functional>
#include <string>
#include <string_view>

namespace pennywhistle::desktop {

// Runs `work` on a new thread named `name` with a stack of `stack_bytes`, and waits for it to
// end. Fails, without running `work`, with the system's text when no such thread can be made.
[[nodiscard]] std::expected<void, std::string> run_on_own_thread(std::string_view name,
                                                                 std::size_t stack_bytes,
                                                                 const std::function<void()>& work);

}  // namespace pennywhistle::desktop

// Writing a whole text to an open file, short writes and interruptions included.
#pragma once

#include <expected>
#include <string_view>

namespace pennywhistle::desktop {

// Writes every byte to the open file `descriptor`, going on after interruptions; or the error
// code of the write that failed.
[[nodiscard]] std::expected<void, int> write_all(int descriptor, std::string_view bytes);

}  // namespace pennywhistle::desktop

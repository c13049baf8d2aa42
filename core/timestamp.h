// Audit time stamps: UTC as RFC 3339 text with the fewest of 0, 3, 6 or 9 fraction digits that
// show the time exactly, and the offset always written +00:00.
#pragma once

#include <chrono>
#include <string>

namespace pennywhistle::core {

using UtcNanoseconds = std::chrono::time_point<std::chrono::system_clock, std::chrono::nanoseconds>;

[[nodiscard]] std::string format_rfc3339(UtcNanoseconds time);

// UTC as "%Y%m%d-%H%M%S" (20251001-142530), the form a time takes inside a file name.
[[nodiscard]] std::string format_compact_utc(UtcNanoseconds time);

// The system clock, read once.
[[nodiscard]] UtcNanoseconds system_now();

}  // namespace pennywhistle::core

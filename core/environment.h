// What a conversion reads besides its request: the current time and random bytes. A default
// value reads the system clock and the system random source; a caller may hand in its own, so
// that the same request gives the same answer byte for byte.
#pragma once

#include <functional>
#include <span>
#include <string>

#include "core/random_source.h"
#include "core/timestamp.h"

namespace pennywhistle::core {

struct Environment {
  // The current UTC time; read once for every audit time stamp.
  std::function<UtcNanoseconds()> now = system_now;
  // Fills every byte it is given; transaction ids are drawn from it.
  std::function<void(std::span<unsigned char>)> fill_random = fill_random_bytes;
};

// The environment's current time as an audit time stamp.
[[nodiscard]] std::string rfc3339_now(const Environment& environment);

}  // namespace pennywhistle::core

// The operating system's cryptographic random source, the core's only use of randomness.
#pragma once

#include <cstddef>
#include <span>

namespace pennywhistle::core {

// Fills every byte from the system source; blocks until it can.
void fill_random_bytes(std::span<unsigned char> bytes);

}  // namespace pennywhistle::core

// The operating system's cryptographic random source: the default of a conversion's environment,
// and the source of the shell's per-launch key.
#pragma once

#include <cstddef>
#include <span>

namespace pennywhistle::core {

// Fills every byte from the system source; blocks until it can.
void fill_random_bytes(std::span<unsigned char> bytes);

}  // namespace pennywhistle::core

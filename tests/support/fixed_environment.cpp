#include "tests/support/fixed_environment.h"

#include <chrono>
#include <memory>

namespace pennywhistle::test_support {

namespace {

// SplitMix64: every word of the stream from its index alone, so the bytes do not depend on how
// the caller divides its draws.
std::uint64_t stream_word(std::uint64_t seed, std::uint64_t index) {
  std::uint64_t z = seed + (index + 1) * 0x9E3779B97F4A7C15ULL;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

}  // namespace

core::UtcNanoseconds fixed_time() {
  using namespace std::chrono;
  return sys_days{2025y / October / 1} + 14h + 25min + 30s + 125ms;
}

core::Environment fixed_environment(std::uint64_t seed) {
  auto position = std::make_shared<std::uint64_t>(0);
  return core::Environment{
      .now = [] { return fixed_time(); },
      .fill_random =
          [seed, position](std::span<unsigned char> bytes) {
            for (unsigned char& byte : bytes) {
              const std::uint64_t at = (*position)++;
              byte = static_cast<unsigned char>(stream_word(seed, at / 8) >> (8 * (at % 8)));
            }
          },
  };
}

}  // namespace pennywhistle::test_support

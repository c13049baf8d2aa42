// An environment that gives the same time and the same random bytes on every run, so that whole
// answers can be compared byte for byte.
#pragma once

#include <cstdint>

#include "core/environment.h"

namespace pennywhistle::test_support {

// 2025-10-01T14:25:30.125+00:00, read as the time of every call.
core::UtcNanoseconds fixed_time();

// The clock always reads fixed_time(); the random source hands out one fixed stream of bytes
// derived from `seed`, continuing where the last call stopped (copies share the position), so
// every id is different and the same on every run.
core::Environment fixed_environment(std::uint64_t seed = 1);

}  // namespace pennywhistle::test_support

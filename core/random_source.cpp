#include "core/random_source.h"

#if defined(_WIN32)
#include <bcrypt.h>
#include <windows.h>
#else
#include <sys/random.h>

#include <cerrno>
#endif

#include <cstdlib>

namespace pennywhistle::core {

void fill_random_bytes(std::span<unsigned char> bytes) {
#if defined(_WIN32)
  if (BCryptGenRandom(nullptr, bytes.data(), static_cast<ULONG>(bytes.size()),
                      BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0) {
    std::abort();
  }
#else
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      // Without a random source no id can be made safely; there is nothing sound to fall back on.
      std::abort();
    }
    filled += static_cast<std::size_t>(got);
  }
#endif
}

}  // namespace pennywhistle::core

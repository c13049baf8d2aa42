#include "desktop/platform/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace pennywhistle::desktop {

std::expected<void, int> write_all(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written == 0) {
      // A write that takes nothing would be tried for ever.
      return std::unexpected(EIO);
    } else if (errno != EINTR) {
      return std::unexpected(errno);
    }
  }
  return {};
}

}  // namespace pennywhistle::desktop

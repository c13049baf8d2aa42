// What a POSIX system offers for staging a file, so that tests can take a part away and reach each
// fallback on a system that has them all. The product stages by stage_private_file in
// private_files.h, which takes everything the system offers.
#pragma once

#include <expected>
#include <string>

#include "desktop/platform/private_files.h"

namespace pennywhistle::desktop {

struct StagingWays {
  // An unnamed file (O_TMPFILE) first; else a hidden temporary name from the start.
  bool unnamed_file = true;
  // The folder that lists this process's open files by number; an unnamed file is linked in from
  // its entry there.
  std::string open_files = "/proc/self/fd";
  // A temporary is moved to its name without replacing; else it is linked there and dropped.
  bool move_without_replacing = true;
};

// As stage_private_file, with only the ways given; the file is named by the same ways.
[[nodiscard]] std::expected<StagedFile, int> stage_private_file(const PrivateFolder& folder,
                                                                std::string content,
                                                                const StagingWays& ways);

}  // namespace pennywhistle::desktop

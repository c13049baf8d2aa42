// What the commands read besides their arguments: the core's clock and random source, and the
// temporary folder that bug bundles are saved under. The programs make the system's at their
// edges; tests hand in their own.
#pragma once

#include <filesystem>

#include "core/environment.h"

namespace pennywhistle::desktop {

struct CommandEnvironment {
  core::Environment core;
  // Bug bundles go into a folder of this user's below it; it need not exist yet. An empty path
  // names no folder, and a save then fails.
  std::filesystem::path temporary_folder;
};

// The system's clock and random source, and the system temporary folder as the process's
// environment names it now.
[[nodiscard]] CommandEnvironment system_command_environment();

}  // namespace pennywhistle::desktop

// The fixed environment at the command layer: its clock and random source, and the temporary
// folder a test names for bug bundles (an empty path names none, and a save then fails).
#pragma once

#include <filesystem>
#include <utility>

#include "desktop/commands/command_environment.h"
#include "tests/support/fixed_environment.h"

namespace pennywhistle::test_support {

inline desktop::CommandEnvironment fixed_command_environment(
    std::filesystem::path temporary_folder) {
  return desktop::CommandEnvironment{.core = fixed_environment(),
                                     .temporary_folder = std::move(temporary_folder)};
}

}  // namespace pennywhistle::test_support

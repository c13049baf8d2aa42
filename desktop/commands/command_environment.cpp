/*
 * Builds the environment that commands run with: a default core environment and the system
 * temporary folder as read at the moment of the call.
 */
#include "desktop/commands/command_environment.h"

#include "desktop/platform/private_files.h"

namespace pennywhistle::desktop {

CommandEnvironment system_command_environment() {
  return CommandEnvironment{.core = core::Environment{},
                            .temporary_folder = system_temporary_folder()};
}

}  // namespace pennywhistle::desktop

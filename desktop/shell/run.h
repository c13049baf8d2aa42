// Start-up: assembles the shell (plug-ins shell, file system and opener, then the command
// handler), builds the application context on its own thread and runs the window's event loop.
// The process ends inside: with the loop's exit code, or with 101 after a failure to start.
#pragma once

namespace pennywhistle::desktop {

[[noreturn]] void run();

}  // namespace pennywhistle::desktop

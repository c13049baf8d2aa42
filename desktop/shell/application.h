// What start-up asks of the window backend: build the application from the assembled shell and
// the context, then run the event loop on the calling thread until the window closes.
#pragma once

#include <expected>
#include <string>

#include "desktop/shell/app_context.h"
#include "desktop/shell/shell_builder.h"

namespace pennywhistle::desktop {

// The loop's exit code once the window has closed, or why the application could not start.
[[nodiscard]] std::expected<int, std::string> run_application(const ShellBuilder& builder,
                                                              const AppContext& context);

}  // namespace pennywhistle::desktop

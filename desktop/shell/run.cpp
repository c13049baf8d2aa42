/*
 * Assembles the shell and runs the application, ending the process on every path. The plug-ins go
 * in as shell, fs, opener, and the default command handler is then replaced. The context is built
 * on a separate thread, and only after that does the event loop start. Each failure prints to
 * stderr with a "pennywhistle:" prefix and exits with 101.
 */
#include "desktop/shell/run.h"

#include <cstdio>
#include <cstdlib>
#include <expected>
#include <string>
#include <string_view>

#include "desktop/commands/command_handler.h"
#include "desktop/platform/thread.h"
#include "desktop/shell/app_context.h"
#include "desktop/shell/application.h"
#include "desktop/shell/embedded_assets.h"
#include "desktop/shell/page_scripts.h"
#include "desktop/shell/shell_builder.h"

namespace pennywhistle::desktop {

namespace {

constexpr int start_failure_exit_code = 101;
constexpr std::size_t context_thread_stack = 8 * 1024 * 1024;

[[noreturn]] void fail_to_start(std::string_view reason) {
  std::fprintf(stderr, "pennywhistle: %.*s\n", static_cast<int>(reason.size()), reason.data());
  // std::exit runs no destructors for the callers' local objects.
  std::exit(start_failure_exit_code);
}

void add_or_fail(ShellBuilder& builder, std::string_view name, std::string_view page_script) {
  auto plugin = build_plugin(name, page_script);
  if (!plugin) {
    fail_to_start(plugin.error());
  }
  add_plugin(builder, *plugin);
}

using ContextResult = std::expected<AppContext, std::string>;

// The context is built on a thread of its own with an 8 MiB stack, and waited for at once.
ContextResult build_context_on_its_thread() {
  // Starts as an error, so a thread whose body never assigned still yields a failure.
  ContextResult result = std::unexpected(std::string("the context thread gave no result"));
  // The lambda writes the local result by reference, which needs the thread to have finished
  // before this function returns it.
  const auto ran = run_on_own_thread("app-context", context_thread_stack, [&result] {
    result = build_app_context(app_config(), embedded_assets());
  });
  if (!ran) {
    fail_to_start("unable to create thread with 8MiB stack: " + ran.error());
  }
  return result;
}

}  // namespace

void run() {
  ShellBuilder builder = make_shell_builder();
  add_or_fail(builder, "shell", shell_open_links_script());
  // The empty page script means fs places nothing into the page.
  add_or_fail(builder, "fs", {});
  add_or_fail(builder, "opener", opener_open_links_script());
  set_command_handler(builder, command_handler);

  const auto context = build_context_on_its_thread();
  if (!context) {
    fail_to_start(context.error() +
                  "\nthe generated application context failed during its creation");
  }

  const auto exit_code = run_application(builder, *context);
  if (!exit_code) {
    fail_to_start("failed to run the application: " + exit_code.error());
  }
  std::exit(*exit_code);
}

}  // namespace pennywhistle::desktop

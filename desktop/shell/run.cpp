#include "desktop/shell/run.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <expected>
#include <string>
#include <string_view>

#include "desktop/commands/command_handler.h"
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

void* build_context(void* result) {
  pthread_setname_np(pthread_self(), "app-context");
  *static_cast<ContextResult*>(result) = build_app_context(app_config(), embedded_assets());
  return nullptr;
}

// The context is built on a thread of its own with an 8 MiB stack, and waited for at once.
ContextResult build_context_on_its_thread() {
  ContextResult result = std::unexpected(std::string("the context thread gave no result"));
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, context_thread_stack);
  pthread_t thread;
  const int error = pthread_create(&thread, &attributes, build_context, &result);
  pthread_attr_destroy(&attributes);
  if (error != 0) {
    fail_to_start(std::string("unable to create thread with 8MiB stack: ") + std::strerror(error));
  }
  pthread_join(thread, nullptr);
  return result;
}

}  // namespace

void run() {
  ShellBuilder builder = make_shell_builder();
  add_or_fail(builder, "shell", shell_open_links_script());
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

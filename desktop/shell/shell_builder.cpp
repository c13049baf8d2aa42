/*
 * Builds the start-up bundle: a fresh key with the invoke script bound to it, a checked list of
 * plug-ins, and a command handler. The handler can be replaced and by default returns false for
 * every call.
 */
#include "desktop/shell/shell_builder.h"

#include <algorithm>

#include "core/ascii.h"
#include "desktop/shell/invoke_key.h"
#include "desktop/shell/page_scripts.h"

namespace pennywhistle::desktop {

namespace {

bool takes_no_command(const CommandCall&) {
  return false;
}

}  // namespace

ShellBuilder make_shell_builder() {
  ShellBuilder builder;
  builder.invoke_key = new_invoke_key();
  // Must come after the key is assigned, since the script embeds that key.
  builder.invoke_script = invoke_script_for_key(builder.invoke_key);
  builder.command_handler = takes_no_command;
  return builder;
}

std::expected<Plugin, std::string> build_plugin(std::string_view name,
                                                std::string_view page_script) {
  // "opener" and "my-plugin2" pass, while an empty name, "Shell" or "a|b" is refused.
  const bool valid = !name.empty() && std::ranges::all_of(name, [](char c) {
    return (c >= 'a' && c <= 'z') || core::is_ascii_digit(c) || c == '-';
  });
  if (!valid) {
    return std::unexpected("invalid plug-in name \"" + std::string(name) + "\"");
  }
  return Plugin{name, page_script};
}

void add_plugin(ShellBuilder& builder, Plugin plugin) {
  // The Plugin holds views, so its name and script must outlive the builder.
  builder.plugins.push_back(plugin);
}

void set_command_handler(ShellBuilder& builder, CommandHandler handler) {
  builder.command_handler = handler;
}

}  // namespace pennywhistle::desktop

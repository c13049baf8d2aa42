// What start-up assembles before the window exists: the launch's invoke key, the shell's own page
// script, the application's plug-ins in the order added, and the command handler.
#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/commands/command_handler.h"

namespace pennywhistle::desktop {

struct Plugin {
  std::string_view name;         // the NAME of "plugin:NAME|command"
  std::string_view page_script;  // placed into every page; empty for none
};

using CommandHandler = bool (*)(const CommandCall& call);

struct ShellBuilder {
  std::string invoke_key;
  std::string invoke_script;  // the channel's page function, bound to the key
  std::vector<Plugin> plugins;
  CommandHandler command_handler = nullptr;
};

// A fresh key, no plug-in, and a command handler that takes no command.
[[nodiscard]] ShellBuilder make_shell_builder();

// A plug-in's name is lower-case letters, digits and "-", so it cannot break a command name apart.
[[nodiscard]] std::expected<Plugin, std::string> build_plugin(std::string_view name,
                                                              std::string_view page_script);

void add_plugin(ShellBuilder& builder, Plugin plugin);
void set_command_handler(ShellBuilder& builder, CommandHandler handler);

}  // namespace pennywhistle::desktop

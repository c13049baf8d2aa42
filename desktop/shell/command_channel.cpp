/*
 * Routes one page call. answer_channel_call runs answer_within, which checks the page address,
 * then the invoke key. It then sends the call either down the plug-in path (split_plugin_command,
 * then answer_plugin_call) or to the command handler through collect_answer. Whatever comes back,
 * refusals included, is then held to the byte limit. Both opening commands end in open_address,
 * which puts may_hand_to_system in front of the open_with_system function passed in.
 * matches_shell_open_pattern compiles its pattern once and keeps it for the program's life.
 */
#include "desktop/shell/command_channel.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/regex.h"
#include "desktop/commands/answer_limit.h"
#include "desktop/commands/command_arguments.h"
#include "desktop/shell/app_scheme.h"
#include "desktop/shell/invoke_key.h"
#include "desktop/shell/system_handoff.h"

namespace pennywhistle::desktop {

namespace {

// A refusal is an answer with ok false; its text is what the page gets back.
CommandAnswer refused(std::string text) {
  return {false, std::move(text)};
}

struct PluginCommand {
  std::string_view plugin;
  std::string_view command;
};

// Splits at the first '|' after the "plugin:" prefix: "plugin:opener|open_url" gives plugin
// "opener" and command "open_url", and any later '|' stays in the command. A name without the
// prefix or the bar is no plug-in call and goes to the command handler.
std::optional<PluginCommand> split_plugin_command(std::string_view name) {
  constexpr std::string_view prefix = "plugin:";
  const auto bar = name.find('|');
  if (!name.starts_with(prefix) || bar == std::string_view::npos) {
    return std::nullopt;
  }
  return PluginCommand{name.substr(prefix.size(), bar - prefix.size()), name.substr(bar + 1)};
}

// Both plug-ins open through here, after their own address checks.
CommandAnswer open_address(OpenWithSystem open_with_system, std::string_view address) {
  if (!may_hand_to_system(address)) {
    return refused("not allowed to open " + std::string(address));
  }
  const auto opened = open_with_system(address);
  return opened ? CommandAnswer{true, ""} : refused(opened.error());
}

CommandAnswer answer_plugin_call(const ShellBuilder& builder, const AppContext& context,
                                 OpenWithSystem open_with_system, const ChannelCall& call,
                                 const PluginCommand& target) {
  // The permission check comes before everything else, the built-in app answers included.
  if (!is_permitted(context.permissions, target.plugin, target.command)) {
    return refused(std::string(call.command) + " not allowed");
  }
  const AppIdentity& identity = context.config.identity;
  // The app commands answer from the configuration and need no plug-in in builder.plugins; an
  // unknown app command falls through to command not found.
  if (target.plugin == "app") {
    if (target.command == "name") {
      return {true, std::string(identity.product_name)};
    }
    if (target.command == "version") {
      return {true, std::string(identity.version_text)};
    }
    if (target.command == "identifier") {
      return {true, std::string(identity.identifier)};
    }
  }
  // Shell and opener are served only when the builder added a plug-in of that name, even though a
  // permission set has already granted the command.
  const bool added = std::ranges::any_of(
      builder.plugins, [&](const Plugin& plugin) { return plugin.name == target.plugin; });
  if (added && target.plugin == "shell" && target.command == "open") {
    auto address = read_string_argument({call.command, call.arguments_json, {}}, "path");
    if (!address) {
      return refused(std::move(address.error()));
    }
    // Two checks stand in turn: this pattern first, then may_hand_to_system inside open_address.
    if (!matches_shell_open_pattern(*address)) {
      return refused("not allowed to open " + *address);
    }
    return open_address(open_with_system, *address);
  }
  if (added && target.plugin == "opener" && target.command == "open_url") {
    auto address = read_string_argument({call.command, call.arguments_json, {}}, "url");
    if (!address) {
      return refused(std::move(address.error()));
    }
    if (!address_in_scope(context.permissions, target.plugin, target.command, *address)) {
      return refused("not allowed to open " + *address);
    }
    return open_address(open_with_system, *address);
  }
  return refused(command_not_found(call.command));
}

CommandAnswer answer_within(const ShellBuilder& builder, const AppContext& context,
                            OpenWithSystem open_with_system, const ChannelCall& call,
                            std::size_t answer_limit) {
  if (!is_app_address(call.page_address)) {
    return refused("the call does not come from the application's page");
  }
  if (!invoke_key_matches(builder.invoke_key, call.key)) {
    return refused("the call does not carry this launch's invoke key");
  }
  if (const auto target = split_plugin_command(call.command)) {
    return answer_plugin_call(builder, context, open_with_system, call, *target);
  }
  CallOutcome outcome =
      collect_answer(builder.command_handler, call.command, call.arguments_json, answer_limit);
  if (!outcome.handled) {
    return refused(command_not_found(call.command));
  }
  // A command that was handled but gave no answer is told apart from an unknown command.
  if (outcome.answers == 0) {
    return CommandAnswer{false, "the command gave no answer"};
  }
  // Moved out, not copied: the text may be a hundred megabytes.
  return std::move(outcome.answer);
}

}  // namespace

bool matches_shell_open_pattern(std::string_view address) {
  // Anchored at the start, so its matching stays linear in the address's length.
  static const core::Regex pattern = core::Regex::program_pattern(
      R"(^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+)", core::MatchWork::unbounded);
  core::RegexMatches matches(pattern);
  matches.reset(address);
  return matches.next().value_or(false);
}

CommandAnswer answer_channel_call(const ShellBuilder& builder, const AppContext& context,
                                  OpenWithSystem open_with_system, const ChannelCall& call,
                                  std::size_t answer_limit) {
  CommandAnswer answer = answer_within(builder, context, open_with_system, call, answer_limit);
  // The command layer bounds its conversions; every other answer is bounded here. Refusals too:
  // one may quote the page's text, and UTF-8 can take three bytes where the page's string took
  // one character.
  if (answer.text.size() > answer_limit) {
    return refused(answer_too_long(answer.text.size(), answer_limit));
  }
  return answer;
}

}  // namespace pennywhistle::desktop

// The one door from the web page into the native code: the four commands, chosen by exact name,
// reading their arguments from the page's JSON text and answering each handled call exactly once.
// Keeps no state between calls; never throws.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "desktop/commands/command_call.h"
#include "desktop/commands/command_environment.h"

namespace pennywhistle::desktop {

// True when the name is one of the four commands: the command ran and `respond` was called once.
// False, at once and without answering, for any other name; the shell then answers
// command_not_found(name). The commands read the clock, the random source and the temporary
// folder of `environment` alone.
[[nodiscard]] bool command_handler(const CommandCall& call, const CommandEnvironment& environment);

// The same with the system's environment, made afresh for each call: the handler the window
// installs.
[[nodiscard]] bool command_handler(const CommandCall& call);

// A call's outcome: whether the handler took the name, how many times it answered, and its last
// answer.
struct CallOutcome {
  bool handled = false;
  int answers = 0;
  CommandAnswer answer;
};

// Calls `handler` (command_handler, or the shell's stand-in) with a responder that keeps the
// answer, for a caller that takes answers of up to `answer_limit` bytes.
[[nodiscard]] CallOutcome collect_answer(const std::function<bool(const CommandCall&)>& handler,
                                         std::string_view command, std::string_view arguments_json,
                                         std::size_t answer_limit = page_answer_limit);

// The same with command_handler and the given environment.
[[nodiscard]] CallOutcome call_command(std::string_view command, std::string_view arguments_json,
                                       const CommandEnvironment& environment,
                                       std::size_t answer_limit = page_answer_limit);

// "Command {} not found", the shell's answer for a name the handler does not take.
[[nodiscard]] std::string command_not_found(std::string_view command);

}  // namespace pennywhistle::desktop

// A request text handed to a conversion command as the window hands it: the one text argument of
// the call. The command must take the call and answer it exactly once, with a result or a refusal
// that starts with the command's own prefix, a reader's Parse error or the argument refusal.
#pragma once

#include <string>
#include <string_view>

#include "desktop/commands/command_handler.h"
#include "desktop/json/json_text.h"
#include "fuzz/fuzz_support.h"

namespace pennywhistle::fuzz {

// {"key":"text"}, the arguments of a call that takes one text.
inline std::string one_text_argument(std::string_view key, std::string_view text) {
  std::string arguments = "{";
  desktop::append_json_string(arguments, key);
  arguments.push_back(':');
  desktop::append_json_string(arguments, text);
  arguments.push_back('}');
  return arguments;
}

inline void call_and_check(std::string_view command, std::string_view key, std::string_view text,
                           std::string_view refusal_prefix) {
  using namespace pennywhistle::desktop;
  const std::string arguments = one_text_argument(key, text);

  int answers = 0;
  CommandAnswer answer;
  const bool handled = command_handler(CommandCall{
      .command = command,
      .arguments_json = arguments,
      .respond =
          [&](CommandAnswer given) {
            ++answers;
            answer = std::move(given);
          },
  });
  const std::string argument_refusal = "invalid args `" + std::string(key) + "`";
  const bool clean = answer.ok || answer.text.starts_with(refusal_prefix) ||
                     answer.text.starts_with("Parse error: ") ||
                     answer.text.starts_with(argument_refusal);
  if (!handled || answers != 1 || !clean) {
    fail("a conversion command did not answer once, cleanly");
  }
}

}  // namespace pennywhistle::fuzz

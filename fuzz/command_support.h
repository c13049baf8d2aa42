// A request text handed to a conversion command as the window hands it: the one text argument of
// the call. The command must take the call and answer it exactly once, with a result or a refusal
// that starts with the command's own prefix, a reader's Parse error, the rules' error for a split
// part whose amount is not finite, or the argument refusal.
#pragma once

#include <string>
#include <string_view>

#include "desktop/commands/command_handler.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/fixed_command_environment.h"
#include "tests/support/page_request.h"

namespace pennywhistle::fuzz {

inline void call_and_check(std::string_view command, std::string_view key, std::string_view text,
                           std::string_view refusal_prefix) {
  const desktop::CallOutcome call =
      desktop::call_command(command, test_support::arguments_with(key, text),
                            test_support::fixed_command_environment({}));
  const desktop::CommandAnswer& answer = call.answer;
  const std::string argument_refusal = "invalid args `" + std::string(key) + "`";
  const bool clean = answer.ok || answer.text.starts_with(refusal_prefix) ||
                     answer.text.starts_with("Parse error: ") ||
                     answer.text.starts_with("Validation error: Split of transaction ") ||
                     answer.text.starts_with(argument_refusal);
  if (!call.handled || call.answers != 1 || !clean) {
    fail("a conversion command did not answer once, cleanly");
  }
}

}  // namespace pennywhistle::fuzz

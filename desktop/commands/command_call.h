// One call from the page as the command layer receives it, and the answer it gives: what the
// handler, the argument readers and the shell share without depending on one another.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "desktop/commands/answer_limit.h"
#include "desktop/json/result_writer.h"

namespace pennywhistle::desktop {

// A command's answer: a success text, or an error text that the page receives as a string value.
struct CommandAnswer {
  bool ok = false;
  std::string text;
};

// The shell's means of answering one call.
using Responder = std::function<void(CommandAnswer answer)>;

struct CommandCall {
  std::string_view command;
  // The named arguments as the page passed them: the JSON text of one object.
  std::string_view arguments_json;
  Responder respond;
  // When set, a conversion's success text is handed here in pieces as it is written, and
  // `respond` then answers success with an empty text; failures still come whole to `respond`.
  AnswerPieces success_pieces = nullptr;
  // The most bytes of success text the caller can take; a conversion whose answer would be longer
  // is refused with the limit's text.
  std::size_t answer_limit = page_answer_limit;
};

}  // namespace pennywhistle::desktop

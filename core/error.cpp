/*
 * Builds the text form of a core error: a fixed prefix chosen by its kind, followed directly by
 * the message.
 */
#include "core/error.h"

#include <string_view>

namespace pennywhistle::core {

std::string describe_error(const CoreError& error) {
  // Starts as the Internal prefix, so a kind outside the switch's cases still gets one.
  std::string_view prefix = "Internal error: ";
  switch (error.kind) {
    case ErrorKind::Parse:
      prefix = "Parse error: ";
      break;
    case ErrorKind::Validation:
      prefix = "Validation error: ";
      break;
    case ErrorKind::Export:
      prefix = "Export error: ";
      break;
    case ErrorKind::Internal:
      break;
  }
  std::string text;
  // One allocation for prefix and message together.
  text.reserve(prefix.size() + error.message.size());
  text.append(prefix).append(error.message);
  return text;
}

}  // namespace pennywhistle::core

// The core's single error type. Failures travel up as returned values, never as exceptions;
// the text form puts the kind's fixed prefix before the message.
#pragma once

#include <expected>
#include <string>

namespace pennywhistle::core {

enum class ErrorKind { Parse, Validation, Export, Internal };

struct CoreError {
  ErrorKind kind = ErrorKind::Internal;
  std::string message;

  bool operator==(const CoreError&) const = default;
};

template <typename T>
using Result = std::expected<T, CoreError>;

[[nodiscard]] inline std::unexpected<CoreError> parse_error(std::string message) {
  return std::unexpected(CoreError{ErrorKind::Parse, std::move(message)});
}

[[nodiscard]] inline std::unexpected<CoreError> export_error(std::string message) {
  return std::unexpected(CoreError{ErrorKind::Export, std::move(message)});
}

// "Parse error: {}", "Validation error: {}", "Export error: {}" or "Internal error: {}".
[[nodiscard]] std::string describe_error(const CoreError& error);

}  // namespace pennywhistle::core

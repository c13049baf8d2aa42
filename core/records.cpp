#include "core/records.h"

#include "core/error.h"

namespace pennywhistle::core {

std::string_view input_format_word(InputFormat format) {
  switch (format) {
    case InputFormat::csv:
      return "csv";
    case InputFormat::ofx:
      return "ofx";
    case InputFormat::qfx:
      return "qfx";
    case InputFormat::qif:
      return "qif";
    case InputFormat::pdf:
      return "pdf";
    case InputFormat::qbo:
      return "qbo";
    case InputFormat::iif:
      return "iif";
  }
  return "csv";
}

std::string_view output_format_word(OutputFormat format) {
  switch (format) {
    case OutputFormat::csv:
      return "csv";
    case OutputFormat::qbo:
      return "qbo";
    case OutputFormat::iif:
      return "iif";
  }
  return "csv";
}

std::string_view severity_word(Severity severity) {
  switch (severity) {
    case Severity::error:
      return "error";
    case Severity::warning:
      return "warning";
    case Severity::info:
      return "info";
  }
  return "error";
}

std::string describe_error(const CoreError& error) {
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
  text.reserve(prefix.size() + error.message.size());
  text.append(prefix).append(error.message);
  return text;
}

}  // namespace pennywhistle::core

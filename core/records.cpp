/*
 * Gives each input format, output format and severity its lowercase word. Each switch names every
 * enumerator; the return after it is reached only by a value outside them, where formats fall back
 * to "csv" and severity to "error".
 */
#include "core/records.h"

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

}  // namespace pennywhistle::core

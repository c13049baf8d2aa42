/*
 * Builds the phrases a type-mismatch error uses to name the value it found, and joins them into
 * the final message. Strings are quoted with visible escapes, so control bytes, the two-byte C1
 * controls included, show as printable text.
 */
#include "desktop/json/found_description.h"

#include <charconv>

#include "desktop/json/json_text.h"

namespace pennywhistle::desktop {

namespace {

void append_unicode_escape(std::string& out, unsigned code) {
  out.append("\\u{");
  char digits[8];
  const auto end = std::to_chars(digits, digits + sizeof digits, code, 16);
  out.append(digits, end.ptr);
  out.push_back('}');
}

}  // namespace

std::string describe_found_boolean(bool value) {
  return value ? "boolean `true`" : "boolean `false`";
}

std::string describe_found_number(const JsonNumber& number) {
  std::string text;
  switch (number.kind) {
    case JsonNumber::Kind::unsigned_integer:
      text = "integer `";
      append_json_integer(text, number.unsigned_value);
      break;
    case JsonNumber::Kind::negative_integer:
      text = "integer `";
      append_json_integer(text, number.negative_value);
      break;
    case JsonNumber::Kind::floating:
      text = "floating point `";
      append_json_number(text, number.floating_value);
      break;
  }
  text.push_back('`');
  return text;
}

std::string describe_found_string(std::string_view text) {
  std::string out = "string \"";
  out.reserve(out.size() + text.size() + 1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    switch (byte) {
      case '"':
        out.append("\\\"");
        continue;
      case '\\':
        out.append("\\\\");
        continue;
      case '\t':
        out.append("\\t");
        continue;
      case '\n':
        out.append("\\n");
        continue;
      case '\r':
        out.append("\\r");
        continue;
      case '\0':
        out.append("\\0");
        continue;
      default:
        break;
    }
    if (byte < 0x20 || byte == 0x7F) {
      append_unicode_escape(out, byte);
    } else if (byte == 0xC2 && i + 1 < text.size() &&
               static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      // U+0080 to U+009F, the C1 controls, do not print either.
      append_unicode_escape(out, static_cast<unsigned char>(text[i + 1]));
      ++i;
    } else {
      // Every other byte, other UTF-8 sequences included, is copied unchanged.
      out.push_back(static_cast<char>(byte));
    }
  }
  out.push_back('"');
  return out;
}

std::string invalid_type_message(std::string_view found, std::string_view expected) {
  std::string message = "invalid type: ";
  message.append(found).append(", expected ").append(expected);
  return message;
}

}  // namespace pennywhistle::desktop

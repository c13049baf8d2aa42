/*
 * Reads a value that must be a JSON string: it peeks at the next byte, refuses anything but a
 * quotation mark with an invalid-type message, then steps past the mark and decodes the body.
 */
#include "desktop/json/record_reader.h"

namespace pennywhistle::desktop {

JsonRead<std::string> read_string(JsonCursor& cursor) {
  const auto peek = peek_value(cursor);
  if (!peek) {
    return std::unexpected(peek.error());
  }
  if (*peek != '"') {
    return std::unexpected(cursor.invalid_type("a string"));
  }
  cursor.advance();
  const auto text = cursor.read_string_body();
  if (!text) {
    return std::unexpected(text.error());
  }
  return std::string(*text);
}

}  // namespace pennywhistle::desktop

/*
 * Adds and removes the one-member-to-a-line layout, each in a single left-to-right pass.
 * copy_string copies every string literal whole, so brackets, commas, blanks and escaped quotes
 * inside one never count. with_layout keeps a depth that rises after each opening bracket and
 * falls before each closing one; without_layout only drops white space, so it undoes with_layout
 * on compact text.
 */
#include "tests/support/json_layout.h"

namespace pennywhistle::test_support {

namespace {

// Copies the string that starts at `at` (its opening quote) into `out`; returns the index after
// its closing quote.
std::size_t copy_string(std::string_view text, std::size_t at, std::string& out) {
  std::size_t end = at + 1;
  while (end < text.size() && text[end] != '"') {
    // A backslash skips the character after it, so an escaped quote does not end the string.
    end += text[end] == '\\' ? 2 : 1;
  }
  // An unterminated string is copied to the end of the text, even one whose lone final backslash
  // pushed end past the size.
  end = end < text.size() ? end + 1 : text.size();
  out.append(text.substr(at, end - at));
  return end;
}

void break_line(std::string& out, std::size_t depth) {
  out.push_back('\n');
  out.append(2 * depth, ' ');
}

}  // namespace

std::string with_layout(std::string_view compact) {
  std::string out;
  out.reserve(compact.size() + compact.size() / 4);
  std::size_t depth = 0;
  std::size_t at = 0;
  while (at < compact.size()) {
    const char c = compact[at];
    if (c == '"') {
      at = copy_string(compact, at, out);
      continue;
    }
    const bool opens = c == '{' || c == '[';
    const bool closes = c == '}' || c == ']';
    // An opening bracket followed at once by either closing bracket is written with it and no
    // break, so "c":{} stays on one line.
    const bool empty =
        opens && at + 1 < compact.size() && (compact[at + 1] == '}' || compact[at + 1] == ']');
    if (closes && depth > 0) {
      break_line(out, --depth);
    }
    out.push_back(c);
    ++at;
    if (empty) {
      out.push_back(compact[at++]);
    } else if (opens) {
      break_line(out, ++depth);
    } else if (c == ',') {
      break_line(out, depth);
    }
  }
  return out;
}

std::string without_layout(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const char c = text[at];
    if (c == '"') {
      at = copy_string(text, at, out);
      continue;
    }
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
      out.push_back(c);
    }
    ++at;
  }
  return out;
}

}  // namespace pennywhistle::test_support

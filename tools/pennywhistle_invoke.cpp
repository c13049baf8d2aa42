// pennywhistle-invoke: drives the command handler exactly as the window does, for tests.
// Reads JSON Lines on standard input, each {"command": NAME, "args": OBJECT}, and writes one
// compact line per input line, {"ok": true|false, "answer": TEXT}, flushed at once.

#include <array>
#include <iostream>
#include <string>
#include <string_view>

#include "desktop/commands/command_handler.h"
#include "desktop/json/json_cursor.h"
#include "desktop/json/json_text.h"
#include "desktop/json/record_reader.h"

namespace {

using namespace pennywhistle::desktop;

struct Invocation {
  std::string command;
  // The arguments exactly as the line gives them; a line without them passes no arguments.
  std::string arguments_json = "{}";
};

constexpr std::array<std::string_view, 2> invocation_members{"command", "args"};

JsonRead<void> read_invocation_member(JsonCursor& cursor, Invocation& invocation,
                                      std::size_t member) {
  if (member == 0) {
    return store(read_string(cursor), invocation.command);
  }
  cursor.peek_token();
  const auto start = cursor.index();
  if (auto skipped = cursor.skip_value(); !skipped) {
    return skipped;
  }
  invocation.arguments_json = cursor.text().substr(start, cursor.index() - start);
  return {};
}

// Only the object form: a line is never an array.
constexpr RecordForm<Invocation> invocation_form{"an object with command and args", "",
                                                 invocation_members, 0b10, read_invocation_member};

std::expected<Invocation, std::string> read_invocation(std::string_view line) {
  return read_whole_text<Invocation>(line, [](JsonCursor& cursor) -> JsonRead<Invocation> {
    const auto peek = peek_value(cursor);
    if (!peek) {
      return std::unexpected(peek.error());
    }
    if (*peek != '{') {
      return std::unexpected(cursor.invalid_type(invocation_form.expecting));
    }
    return read_bracketed<Invocation>(cursor, '{',
                                      [&] { return read_object_members(cursor, invocation_form); });
  });
}

CommandAnswer answer_line(std::string_view line) {
  const auto invocation = read_invocation(line);
  if (!invocation) {
    return CommandAnswer{false, "Unreadable line: " + invocation.error()};
  }
  CallOutcome call = call_command(invocation->command, invocation->arguments_json);
  if (!call.handled) {
    return CommandAnswer{false, command_not_found(invocation->command)};
  }
  return std::move(call.answer);
}

}  // namespace

int main() {
  std::ios::sync_with_stdio(false);
  std::string line;
  std::string out;
  while (std::getline(std::cin, line)) {
    const auto answer = answer_line(line);
    out.clear();
    out.append(R"({"ok":)").append(answer.ok ? "true" : "false").append(R"(,"answer":)");
    append_json_string(out, answer.text);
    out.append("}\n");
    std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
    std::cout.flush();
  }
  return 0;
}

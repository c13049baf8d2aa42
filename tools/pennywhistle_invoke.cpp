// pennywhistle-invoke: drives the command handler exactly as the window does, for tests.
// Reads JSON Lines on standard input, each {"command": NAME, "args": OBJECT}, and writes one
// compact line per input line, {"ok": true|false, "answer": TEXT}, flushed at once.

#include <iostream>
#include <string>
#include <string_view>

#include "desktop/commands/command_handler.h"
#include "desktop/json/json_cursor.h"
#include "desktop/json/json_text.h"

namespace {

using namespace pennywhistle::desktop;

struct Invocation {
  std::string command;
  // The arguments exactly as the line gives them; a line without them passes no arguments.
  std::string arguments_json = "{}";
};

JsonRead<Invocation> read_invocation_members(JsonCursor& cursor) {
  Invocation invocation;
  bool first = true;
  bool has_command = false;
  bool has_arguments = false;
  while (true) {
    const auto name_text = cursor.next_member_name(first);
    if (!name_text) {
      return std::unexpected(name_text.error());
    }
    if (!*name_text) {
      break;
    }
    const std::string name(**name_text);
    const bool is_command = name == "command";
    const bool is_arguments = name == "args";
    if ((is_command && has_command) || (is_arguments && has_arguments)) {
      return std::unexpected(JsonError{"duplicate field `" + name + "`", std::nullopt});
    }
    if (auto colon = cursor.read_colon(); !colon) {
      return std::unexpected(colon.error());
    }
    if (is_command) {
      has_command = true;
      const auto peek = cursor.peek_token();
      if (!peek || *peek != '"') {
        return std::unexpected(peek ? cursor.invalid_type("a string")
                                    : cursor.error_at_next("EOF while parsing a value"));
      }
      cursor.advance();
      const auto command = cursor.read_string_body();
      if (!command) {
        return std::unexpected(command.error());
      }
      invocation.command = *command;
      continue;
    }
    cursor.peek_token();
    const auto start = cursor.index();
    if (auto skipped = cursor.skip_value(); !skipped) {
      return std::unexpected(skipped.error());
    }
    if (is_arguments) {
      has_arguments = true;
      invocation.arguments_json = cursor.text().substr(start, cursor.index() - start);
    }
  }
  if (!has_command) {
    return std::unexpected(JsonError{"missing field `command`", std::nullopt});
  }
  return invocation;
}

std::expected<Invocation, std::string> read_invocation(std::string_view line) {
  return read_whole_text<Invocation>(line, [](JsonCursor& cursor) -> JsonRead<Invocation> {
    const auto peek = cursor.peek_token();
    if (!peek) {
      return std::unexpected(cursor.error_at_next("EOF while parsing a value"));
    }
    if (*peek != '{') {
      return std::unexpected(cursor.invalid_type("an object with command and args"));
    }
    return read_bracketed<Invocation>(cursor, '{', [&] { return read_invocation_members(cursor); });
  });
}

CommandAnswer answer_line(std::string_view line) {
  const auto invocation = read_invocation(line);
  if (!invocation) {
    return CommandAnswer{false, "Unreadable line: " + invocation.error()};
  }
  CommandAnswer answer;
  const bool handled = command_handler(CommandCall{
      .command = invocation->command,
      .arguments_json = invocation->arguments_json,
      .respond = [&](CommandAnswer given) { answer = std::move(given); },
  });
  if (!handled) {
    return CommandAnswer{false, command_not_found(invocation->command)};
  }
  return answer;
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

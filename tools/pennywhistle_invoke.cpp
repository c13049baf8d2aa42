// pennywhistle-invoke: drives the command handler exactly as the window does, for tests.
// Reads JSON Lines on standard input, each {"command": NAME, "args": OBJECT}, and writes one
// compact line per input line, {"ok": true|false, "answer": TEXT}, flushed at once.

#include <unistd.h>

#include <algorithm>
#include <array>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/commands/command_handler.h"
#include "desktop/json/json_cursor.h"
#include "desktop/json/json_text.h"
#include "desktop/json/record_reader.h"

namespace {

using namespace pennywhistle::desktop;

struct Invocation {
  std::string command;
  // The arguments exactly as the line gives them; a line without them passes no arguments.
  std::string_view arguments_json = "{}";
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

// Standard input one line at a time. A line arrives in fixed pieces and is joined once into a
// text of its exact size, so a request of hundreds of megabytes never grows by doubling.
class LineReader {
 public:
  // False at the end of the input, when no line is left.
  bool next(std::string& line) {
    std::vector<std::string> pieces;
    std::size_t size = 0;
    while (true) {
      const std::string_view held(buffer_.data() + start_, end_ - start_);
      const std::size_t end = held.find('\n');
      if (end != std::string_view::npos || (at_end_ && (!held.empty() || !pieces.empty()))) {
        const std::string_view tail = held.substr(0, std::min(end, held.size()));
        std::string joined;
        joined.reserve(size + tail.size());
        for (const auto& piece : pieces) {
          joined.append(piece);
        }
        joined.append(tail);
        line = std::move(joined);
        start_ += std::min(end + 1, held.size());
        return true;
      }
      if (at_end_) {
        return false;
      }
      if (!held.empty()) {
        pieces.emplace_back(held);
        size += held.size();
      }
      start_ = 0;
      end_ = 0;
      const ssize_t got = read(STDIN_FILENO, buffer_.data(), buffer_.size());
      if (got <= 0) {
        at_end_ = true;
      } else {
        end_ = static_cast<std::size_t>(got);
      }
    }
  }

 private:
  std::vector<char> buffer_ = std::vector<char>(std::size_t{1} << 18);
  std::size_t start_ = 0;
  std::size_t end_ = 0;
  bool at_end_ = false;
};

// The answer line, written through one buffer of fixed size: the answer is escaped piece by piece
// straight into it as the handler writes it, so no text of a large answer is ever built whole.
class AnswerWriter {
 public:
  void open(bool ok) {
    buffer_.append(R"({"ok":)").append(ok ? "true" : "false").append(R"(,"answer":")");
  }

  void text(std::string_view text) {
    while (!text.empty()) {
      const std::string_view part = text.substr(0, piece);
      text.remove_prefix(part.size());
      append_json_string_body(buffer_, part);
      if (buffer_.size() >= piece) {
        flush();
      }
    }
  }

  void close() {
    buffer_.append("\"}\n");
    flush();
    std::cout.flush();
  }

  void whole(const CommandAnswer& answer) {
    open(answer.ok);
    text(answer.text);
    close();
  }

 private:
  static constexpr std::size_t piece = std::size_t{1} << 16;

  void flush() {
    std::cout.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
  }

  // An escape takes at most six bytes, so one piece never outgrows this.
  std::string buffer_ = [] {
    std::string room;
    room.reserve(7 * piece + 64);
    return room;
  }();
};

// Answers one line. False when a success was cut short after part of it had been written: the
// line then stays unfinished.
bool answer_line(std::string_view line, AnswerWriter& writer) {
  const auto invocation = read_invocation(line);
  if (!invocation) {
    writer.whole(CommandAnswer{false, "Unreadable line: " + invocation.error()});
    return true;
  }
  CommandAnswer answer;
  bool streamed = false;
  const bool handled = command_handler(CommandCall{
      .command = invocation->command,
      .arguments_json = invocation->arguments_json,
      .respond = [&](CommandAnswer given) { answer = std::move(given); },
      .success_pieces =
          [&](std::string_view piece) {
            if (!streamed) {
              writer.open(true);
              streamed = true;
            }
            writer.text(piece);
          },
  });
  if (!handled) {
    writer.whole(CommandAnswer{false, command_not_found(invocation->command)});
  } else if (!streamed) {
    writer.whole(answer);
  } else if (answer.ok) {
    writer.close();
  } else {
    return false;
  }
  return true;
}

}  // namespace

int main() {
  std::ios::sync_with_stdio(false);
  LineReader lines;
  AnswerWriter writer;
  std::string line;
  while (lines.next(line)) {
    if (!answer_line(line, writer)) {
      std::cout.flush();
      return 1;
    }
  }
  return 0;
}

// pennywhistle-invoke: drives the command handler exactly as the window does, for tests.
// Reads JSON Lines on standard input, each {"command": NAME, "args": OBJECT}, and writes one
// compact line per input line, {"ok": true|false, "answer": TEXT}, written out at once. A failed
// write ends the run: the reason goes to standard error and the exit status is 1.

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/commands/command_handler.h"
#include "desktop/json/json_cursor.h"
#include "desktop/json/json_text.h"
#include "desktop/json/record_reader.h"
#include "desktop/platform/system_error.h"
#include "desktop/platform/write_all.h"

namespace {

using namespace pennywhistle::desktop;

struct Invocation {
  std::string command;
  // The arguments exactly as the line gives them; a line without them passes no arguments.
  std::string_view arguments_json = "{}";
};

constexpr std::array<std::string_view, 2> invocation_members{"command", "args"};

[[nodiscard]] JsonRead<void> read_invocation_member(JsonCursor& cursor, Invocation& invocation,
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

[[nodiscard]] std::expected<Invocation, std::string> read_invocation(std::string_view line) {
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
// The first write that fails is kept, and nothing more is written after it.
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
  }

  void whole(const CommandAnswer& answer) {
    open(answer.ok);
    text(answer.text);
    close();
  }

  // The error code of the write that failed; 0 while everything went out.
  [[nodiscard]] int failure() const { return failure_; }

 private:
  static constexpr std::size_t piece = std::size_t{1} << 16;

  void flush() {
    if (failure_ == 0) {
      if (const auto written = write_all(STDOUT_FILENO, buffer_); !written) {
        failure_ = written.error();
      }
    }
    buffer_.clear();
  }

  // An escape takes at most six bytes, so one piece never outgrows this.
  std::string buffer_ = [] {
    std::string room;
    room.reserve(7 * piece + 64);
    return room;
  }();
  int failure_ = 0;
};

// Answers one line through `environment`. An error text when a success was cut short after part
// of it had been written: the line then stays unfinished.
std::optional<std::string> answer_line(std::string_view line, AnswerWriter& writer,
                                       const CommandEnvironment& environment) {
  const auto invocation = read_invocation(line);
  if (!invocation) {
    writer.whole(CommandAnswer{false, "Unreadable line: " + invocation.error()});
    return std::nullopt;
  }
  CommandAnswer answer;
  bool streamed = false;
  const bool handled =
      command_handler(CommandCall{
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
                          // The window's limit, so that both answer alike.
                          .answer_limit = page_answer_limit,
                      },
                      environment);
  if (!handled) {
    writer.whole(CommandAnswer{false, command_not_found(invocation->command)});
  } else if (!streamed) {
    writer.whole(answer);
  } else if (answer.ok) {
    writer.close();
  } else {
    return std::move(answer.text);
  }
  return std::nullopt;
}

int fail(std::string_view reason) {
  std::fprintf(stderr, "pennywhistle-invoke: %.*s\n", static_cast<int>(reason.size()),
               reason.data());
  return 1;
}

}  // namespace

int main() {
  const CommandEnvironment environment = system_command_environment();
  LineReader lines;
  AnswerWriter writer;
  std::string line;
  while (lines.next(line)) {
    const auto broken_off = answer_line(line, writer, environment);
    if (writer.failure() != 0) {
      return fail("writing the answers failed: " + system_error_text(writer.failure()));
    }
    if (broken_off) {
      return fail("an answer broke off after part of it was written: " + *broken_off);
    }
  }
  return 0;
}

// The core's one regular-expression engine (PCRE2): patterns in UTF mode with Unicode properties,
// so \d, \s and caseless matching follow Unicode; named groups written (?P<name>...). A pattern
// from outside (a user's template) compiles and matches within fixed bounds and fails with the
// engine's own description instead of running on without end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The engine's own types, kept out of this header.
struct pcre2_real_code_8;
struct pcre2_real_match_data_8;
struct pcre2_real_match_context_8;
struct pcre2_callout_block_8;

namespace pennywhistle::core {

// How much work matching a pattern may do.
enum class MatchWork {
  // For patterns whose matching stays linear in the subject's length: no bound, never fails.
  unbounded,
  // For patterns that could backtrack without end: matching fails with the engine's description
  // once it exceeds fixed bounds, per start position and over the whole subject.
  bounded,
};

class Regex {
 public:
  // One of the program's own patterns: a constant known to compile, so a refusal is a programming
  // fault that ends the process.
  static Regex program_pattern(std::string_view pattern, MatchWork work);

  // A pattern from outside: nesting and compiled size are bounded, and its matching is
  // MatchWork::bounded. Fails with the engine's description of the fault, or with a sentence of
  // our own for what no bound could hold: back references (and conditions on a group, which the
  // engine counts with them), and a repetition of \X with a minimum above one.
  [[nodiscard]] static std::expected<Regex, std::string> outside_pattern(std::string_view pattern);

  // The number of the capture group with this name; absent when there is none, or more than one.
  std::optional<std::uint32_t> group_number(std::string_view name) const;

 private:
  struct CodeDeleter {
    void operator()(pcre2_real_code_8* code) const;
  };

  Regex(pcre2_real_code_8* code, MatchWork work, std::vector<std::uint32_t> item_widths);

  std::unique_ptr<pcre2_real_code_8, CodeDeleter> code_;
  MatchWork work_ = MatchWork::unbounded;
  // Only for a bounded pattern: by the position where an item begins in the pattern, the
  // characters it must take before it can fail.
  std::vector<std::uint32_t> item_widths_;

  friend class RegexMatches;
};

// A text made valid UTF-8 once for many searches over its pieces: the text itself when it is valid,
// otherwise a copy in which every byte that starts no character is U+FFFD, as a search sees it.
class Utf8Subject {
 public:
  explicit Utf8Subject(std::string_view text);
  Utf8Subject(const Utf8Subject&) = delete;
  Utf8Subject& operator=(const Utf8Subject&) = delete;

  std::string_view text() const { return text_; }

 private:
  std::string repaired_;
  std::string_view text_;
};

// The matches of one pattern in one subject, leftmost-first, from left to right without overlap:
// each search starts where the previous match ended. After an empty match the search moves on by
// one character, and an empty match right where the previous match ended is not counted.
// A subject that is not valid UTF-8 is searched as if every byte that starts no character were
// U+FFFD. The pattern must outlive this object.
class RegexMatches {
 public:
  explicit RegexMatches(const Regex& regex);
  ~RegexMatches();
  RegexMatches(const RegexMatches&) = delete;
  RegexMatches& operator=(const RegexMatches&) = delete;

  // Starts over on `subject`, which must outlive the use of the group texts.
  void reset(std::string_view subject);

  // Starts over on the piece of checked.text() that begins at `start` and runs for `length`
  // bytes, without checking it again; a piece cut inside a character is checked as above.
  void reset(const Utf8Subject& checked, std::size_t start, std::size_t length);

  // Moves to the next match: true when there is one, false after the last. Only a bounded
  // pattern can fail, with the engine's description, when its matching exceeds the bounds.
  [[nodiscard]] std::expected<bool, std::string> next();

  // The text of a group of the current match; absent when the group took no part in it.
  std::optional<std::string_view> group(std::uint32_t number) const;

 private:
  struct MatchDataDeleter {
    void operator()(pcre2_real_match_data_8* data) const;
  };
  struct MatchContextDeleter {
    void operator()(pcre2_real_match_context_8* context) const;
  };

  void start_over(std::string_view valid_subject);
  int search(std::size_t offset);

  const Regex& regex_;
  std::unique_ptr<pcre2_real_match_data_8, MatchDataDeleter> match_data_;
  // Only for a bounded pattern: its limits and the counter of its work.
  std::unique_ptr<pcre2_real_match_context_8, MatchContextDeleter> match_context_;
  // The work a bounded pattern may still do on this subject, where its last step stood and what
  // the item tried there must scan before it can fail.
  struct WorkCount {
    std::uint64_t left = 0;
    std::size_t last_position = 0;
    std::uint32_t last_width = 0;
    std::span<const std::uint32_t> item_widths;
  };
  WorkCount work_;
  static int count_work(pcre2_callout_block_8* step, void* count);
  std::string repaired_;
  std::string_view subject_;
  std::size_t position_ = 0;
  std::optional<std::size_t> previous_end_;
};

}  // namespace pennywhistle::core

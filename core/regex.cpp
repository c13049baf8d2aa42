#include "core/regex.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <new>
#include <utility>
#include <vector>

#include "core/utf8.h"

namespace pennywhistle::core {

namespace {

// The automatic callouts of a bounded pattern count its matching work.
constexpr std::uint32_t options_for(MatchWork work) {
  return PCRE2_UTF | PCRE2_UCP | (work == MatchWork::bounded ? PCRE2_AUTO_CALLOUT : 0u);
}

// Bounds for a pattern from outside. Nesting and compiled size are the engine's usual defaults,
// stated here so that no build of the engine can widen them.
constexpr std::uint32_t outside_nesting_limit = 250;
constexpr std::size_t outside_pattern_length_limit = 64 * 1024;
constexpr std::size_t outside_compiled_size_limit = 10 * 1024 * 1024;

// Bounds for matching a bounded pattern. Per match attempt (one start position): steps,
// backtracking depth and memory in KiB.
constexpr std::uint32_t bounded_match_limit = 10'000'000;
constexpr std::uint32_t bounded_depth_limit = 1'000'000;
constexpr std::uint32_t bounded_heap_limit_kib = 64 * 1024;
// The attempt limits alone let a pattern spend just under them at every start position of a long
// subject, and they do not count a single item's scan of the subject at all. So the work over the
// whole subject is bounded as well: one unit per pattern item tried (the engine's automatic
// callouts) plus one per character between the positions of consecutive items, or, when more,
// the characters the item tried before must take before it can fail. That leaves room for every
// sensible pattern, takes about a second for a statement of a megabyte, and never grows faster
// than the subject.
constexpr std::uint64_t bounded_work_floor = 100'000'000;
constexpr std::uint64_t bounded_work_per_byte = 128;

// U+FFFD in UTF-8, standing in for each byte of a subject that starts no character.
constexpr std::string_view replacement_character = "\xEF\xBF\xBD";

std::string engine_message(int code) {
  PCRE2_UCHAR buffer[256];
  const int length = pcre2_get_error_message(code, buffer, sizeof buffer);
  if (length < 0) {
    return "error " + std::to_string(code);
  }
  return std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
}

// The program's own patterns match without limits; shared read-only by every thread.
pcre2_match_context* unbounded_context() {
  static const std::unique_ptr<pcre2_match_context, decltype(&pcre2_match_context_free)> context(
      [] {
        pcre2_match_context* made = pcre2_match_context_create(nullptr);
        if (made == nullptr) {
          throw std::bad_alloc();
        }
        pcre2_set_match_limit(made, std::numeric_limits<std::uint32_t>::max());
        pcre2_set_depth_limit(made, std::numeric_limits<std::uint32_t>::max());
        return made;
      }(),
      &pcre2_match_context_free);
  return context.get();
}

std::string with_replacement_characters(std::string_view text) {
  std::string repaired;
  repaired.reserve(text.size() + text.size() / 2);
  while (!text.empty()) {
    const std::size_t length = utf8_character_length(text);
    const bool malformed = length == 1 && static_cast<unsigned char>(text.front()) >= 0x80;
    repaired.append(malformed ? replacement_character : text.substr(0, length));
    text.remove_prefix(length);
  }
  return repaired;
}

bool at_character_boundary(std::string_view text, std::size_t index) {
  return index >= text.size() || (static_cast<unsigned char>(text[index]) & 0xC0) != 0x80;
}

}  // namespace

Utf8Subject::Utf8Subject(std::string_view text) {
  if (describe_invalid_utf8(text)) {
    repaired_ = with_replacement_characters(text);
    text_ = repaired_;
  } else {
    text_ = text;
  }
}

namespace {

// A name that two capture groups share; the engine's name table is sorted, so they stand together.
std::optional<std::string> repeated_group_name(const pcre2_code* code) {
  std::uint32_t count = 0;
  std::uint32_t entry_size = 0;
  PCRE2_SPTR table = nullptr;
  pcre2_pattern_info(code, PCRE2_INFO_NAMECOUNT, &count);
  pcre2_pattern_info(code, PCRE2_INFO_NAMEENTRYSIZE, &entry_size);
  pcre2_pattern_info(code, PCRE2_INFO_NAMETABLE, &table);
  // Each entry holds the group number in two bytes, then the name ended by a zero.
  const auto name_at = [&](std::uint32_t i) {
    return std::string_view(reinterpret_cast<const char*>(table + i * entry_size + 2));
  };
  for (std::uint32_t i = 1; i < count; ++i) {
    if (name_at(i) == name_at(i - 1)) {
      return std::string(name_at(i));
    }
  }
  return std::nullopt;
}

// The distance between two steps misses what an item scans before it fails: a{65535} gives up
// only at its last character. So each item is charged at least its shortest match, as the engine
// finds it for the item compiled alone; what does not compile alone, such as the opening of a
// group, takes nothing, since the items inside have steps of their own.
std::uint32_t shortest_match(std::string_view item) {
  if (item.empty()) {
    return 0;
  }
  int error = 0;
  PCRE2_SIZE offset = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(item.data()), item.size(),
                                   options_for(MatchWork::unbounded), &error, &offset, nullptr);
  if (code == nullptr) {
    return 0;
  }
  std::uint32_t length = 0;
  pcre2_pattern_info(code, PCRE2_INFO_MINLENGTH, &length);
  pcre2_code_free(code);
  return length;
}

struct ItemScan {
  std::string_view pattern;
  // By the position where an item begins in the pattern.
  std::vector<std::uint32_t> widths;
  std::vector<bool> measured;
  // \X{2} and more: a cluster may run to the end of the subject, so no width bounds the scan.
  bool repeated_cluster = false;
};

int measure_item(pcre2_callout_enumerate_block* step, void* data) {
  auto& scan = *static_cast<ItemScan*>(data);
  const std::size_t position = step->pattern_position;
  // The items of a counted group come once per copy.
  if (scan.measured[position]) {
    return 0;
  }
  scan.measured[position] = true;
  const std::string_view item = scan.pattern.substr(position, step->next_item_length);
  scan.widths[position] = shortest_match(item);
  scan.repeated_cluster =
      scan.repeated_cluster || (item.starts_with("\\X") && scan.widths[position] > 1);
  return 0;
}

ItemScan scan_items(const pcre2_code* code, std::string_view pattern) {
  ItemScan scan{pattern, std::vector<std::uint32_t>(pattern.size() + 1),
                std::vector<bool>(pattern.size() + 1)};
  pcre2_callout_enumerate(code, measure_item, &scan);
  return scan;
}

}  // namespace

void Regex::CodeDeleter::operator()(pcre2_real_code_8* code) const {
  pcre2_code_free(code);
}

Regex::Regex(pcre2_real_code_8* code, MatchWork work, std::vector<std::uint32_t> item_widths)
    : code_(code), work_(work), item_widths_(std::move(item_widths)) {
  // Without JIT support the interpreter serves; the results are the same.
  pcre2_jit_compile(code_.get(), PCRE2_JIT_COMPLETE);
}

Regex Regex::program_pattern(std::string_view pattern, MatchWork work) {
  int error = 0;
  PCRE2_SIZE offset = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                   options_for(work), &error, &offset, nullptr);
  if (code == nullptr) {
    std::fprintf(stderr, "built-in pattern refused: %s\n", engine_message(error).c_str());
    std::abort();
  }
  return Regex(
      code, work,
      work == MatchWork::bounded ? scan_items(code, pattern).widths : std::vector<std::uint32_t>{});
}

std::expected<Regex, std::string> Regex::outside_pattern(std::string_view pattern) {
  const std::unique_ptr<pcre2_compile_context, decltype(&pcre2_compile_context_free)> context(
      pcre2_compile_context_create(nullptr), &pcre2_compile_context_free);
  if (context == nullptr) {
    throw std::bad_alloc();
  }
  pcre2_set_parens_nest_limit(context.get(), outside_nesting_limit);
  pcre2_set_max_pattern_length(context.get(), outside_pattern_length_limit);

  int error = 0;
  PCRE2_SIZE offset = 0;
  // \C could end a match inside a character.
  const std::uint32_t options = options_for(MatchWork::bounded) | PCRE2_NEVER_BACKSLASH_C;
  // An empty view may have no data; the engine wants a pointer all the same.
  const char* text = pattern.empty() ? "" : pattern.data();
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(text), pattern.size(), options,
                                   &error, &offset, context.get());
  if (code == nullptr) {
    return std::unexpected(engine_message(error));
  }
  std::unique_ptr<pcre2_code, CodeDeleter> owned(code);
  std::size_t size = 0;
  pcre2_pattern_info(code, PCRE2_INFO_SIZE, &size);
  if (size > outside_compiled_size_limit) {
    return std::unexpected(engine_message(PCRE2_ERROR_PATTERN_TOO_LARGE));
  }
  if (const auto name = repeated_group_name(code)) {
    // (?J) allows it, but a repeated name finds no group by name, so no value could ever be read.
    return std::unexpected("group name '" + *name + "' is used more than once");
  }
  std::uint32_t back_reference = 0;
  pcre2_pattern_info(code, PCRE2_INFO_BACKREFMAX, &back_reference);
  if (back_reference != 0) {
    // Comparing a captured text may scan the whole subject and then fail, out of sight of the
    // work count.
    return std::unexpected("back references and conditions on a group are not supported");
  }
  ItemScan scan = scan_items(code, pattern);
  if (scan.repeated_cluster) {
    return std::unexpected("a repetition of \\X with a minimum above one is not supported");
  }
  return Regex(owned.release(), MatchWork::bounded, std::move(scan.widths));
}

std::optional<std::uint32_t> Regex::group_number(std::string_view name) const {
  const std::string terminated(name);
  const int number = pcre2_substring_number_from_name(
      code_.get(), reinterpret_cast<PCRE2_SPTR>(terminated.c_str()));
  if (number < 0) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(number);
}

void RegexMatches::MatchDataDeleter::operator()(pcre2_real_match_data_8* data) const {
  pcre2_match_data_free(data);
}

void RegexMatches::MatchContextDeleter::operator()(pcre2_real_match_context_8* context) const {
  pcre2_match_context_free(context);
}

RegexMatches::RegexMatches(const Regex& regex)
    : regex_(regex), match_data_(pcre2_match_data_create_from_pattern(regex.code_.get(), nullptr)) {
  if (match_data_ == nullptr) {
    throw std::bad_alloc();
  }
  if (regex.work_ == MatchWork::bounded) {
    match_context_.reset(pcre2_match_context_create(nullptr));
    if (match_context_ == nullptr) {
      throw std::bad_alloc();
    }
    pcre2_set_match_limit(match_context_.get(), bounded_match_limit);
    pcre2_set_depth_limit(match_context_.get(), bounded_depth_limit);
    pcre2_set_heap_limit(match_context_.get(), bounded_heap_limit_kib);
    pcre2_set_callout(match_context_.get(), count_work, &work_);
  }
}

RegexMatches::~RegexMatches() = default;

// Called by the engine before each pattern item it tries.
int RegexMatches::count_work(pcre2_callout_block* step, void* count) {
  auto& work = *static_cast<WorkCount*>(count);
  const std::size_t position = step->current_position;
  const std::size_t distance =
      position > work.last_position ? position - work.last_position : work.last_position - position;
  const std::uint64_t units = 1 + std::max<std::uint64_t>(distance, work.last_width);
  work.last_position = position;
  work.last_width = work.item_widths[step->pattern_position];
  if (units > work.left) {
    work.left = 0;
    return PCRE2_ERROR_MATCHLIMIT;
  }
  work.left -= units;
  return 0;
}

void RegexMatches::reset(std::string_view subject) {
  // Checked once here, so that no search needs to check it again.
  if (describe_invalid_utf8(subject)) {
    repaired_ = with_replacement_characters(subject);
    start_over(repaired_);
  } else {
    start_over(subject);
  }
}

void RegexMatches::reset(const Utf8Subject& checked, std::size_t start, std::size_t length) {
  const std::string_view text = checked.text();
  const std::string_view piece = text.substr(start, length);
  if (at_character_boundary(text, start) && at_character_boundary(text, start + piece.size())) {
    start_over(piece);
  } else {
    reset(piece);
  }
}

void RegexMatches::start_over(std::string_view valid_subject) {
  subject_ = valid_subject;
  position_ = 0;
  previous_end_.reset();
  work_ = {std::max(bounded_work_floor, bounded_work_per_byte * subject_.size()), 0, 0,
           regex_.item_widths_};
}

int RegexMatches::search(std::size_t offset) {
  const char* text = subject_.empty() ? "" : subject_.data();
  const auto run = [&](std::uint32_t options) {
    return pcre2_match(regex_.code_.get(), reinterpret_cast<PCRE2_SPTR>(text), subject_.size(),
                       offset, PCRE2_NO_UTF_CHECK | options, match_data_.get(),
                       match_context_ ? match_context_.get() : unbounded_context());
  };
  int result = run(0);
  if (result == PCRE2_ERROR_JIT_STACKLIMIT) {
    // The JIT's stack is small; the interpreter keeps its backtracking on the heap.
    result = run(PCRE2_NO_JIT);
  }
  if (result == PCRE2_ERROR_NOMEMORY) {
    throw std::bad_alloc();
  }
  return result;
}

std::expected<bool, std::string> RegexMatches::next() {
  while (position_ <= subject_.size()) {
    const int result = search(position_);
    if (result == PCRE2_ERROR_NOMATCH) {
      break;
    }
    if (result < 0) {
      position_ = subject_.size() + 1;
      return std::unexpected(engine_message(result));
    }
    const PCRE2_SIZE* offsets = pcre2_get_ovector_pointer(match_data_.get());
    const std::size_t start = offsets[0];
    const std::size_t end = offsets[1];
    const bool empty = start == end;
    position_ = end;
    if (empty) {
      position_ += end < subject_.size() ? utf8_character_length(subject_.substr(end)) : 1;
    }
    if (empty && previous_end_ == end) {
      continue;
    }
    previous_end_ = end;
    return true;
  }
  position_ = subject_.size() + 1;
  return false;
}

std::optional<std::string_view> RegexMatches::group(std::uint32_t number) const {
  if (number >= pcre2_get_ovector_count(match_data_.get())) {
    return std::nullopt;
  }
  const PCRE2_SIZE* offsets = pcre2_get_ovector_pointer(match_data_.get());
  const PCRE2_SIZE start = offsets[2 * number];
  const PCRE2_SIZE end = offsets[2 * number + 1];
  if (start == PCRE2_UNSET) {
    return std::nullopt;
  }
  return subject_.substr(start, end - start);
}

}  // namespace pennywhistle::core

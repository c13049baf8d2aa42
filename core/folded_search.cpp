#include "core/folded_search.h"

#include "core/ascii.h"

namespace pennywhistle::core {

FoldedNeedle fold_needle(std::string_view needle) {
  FoldedNeedle result;
  result.folded.reserve(needle.size());
  for (const char c : needle) {
    result.folded.push_back(ascii_lower(c));
  }
  const std::string& folded = result.folded;
  result.fallback.assign(folded.size(), 0);
  std::size_t border = 0;
  for (std::size_t i = 1; i < folded.size(); ++i) {
    while (border > 0 && folded[i] != folded[border]) {
      border = result.fallback[border - 1];
    }
    if (folded[i] == folded[border]) {
      ++border;
    }
    result.fallback[i] = border;
  }
  return result;
}

bool contains_folded(std::string_view text, const FoldedNeedle& needle) {
  const std::string_view folded = needle.folded;
  if (folded.empty()) {
    return true;
  }
  if (folded.size() > text.size()) {
    return false;
  }
  const std::size_t last_start = text.size() - folded.size();
  std::size_t at = 0;
  std::size_t matched = 0;
  while (true) {
    if (matched == 0) {
      // Most places fail on the first letter; past the last start nothing can match.
      while (at <= last_start && ascii_lower(text[at]) != folded[0]) {
        ++at;
      }
      if (at > last_start) {
        return false;
      }
      matched = 1;
      ++at;
    }
    // Extends the partial match. On a mismatch the longest shorter match that still holds goes on
    // from the same text position: the text is never read again from an earlier one.
    while (matched < folded.size() && at < text.size()) {
      if (ascii_lower(text[at]) == folded[matched]) {
        ++matched;
        ++at;
        continue;
      }
      matched = needle.fallback[matched - 1];
      if (matched == 0) {
        break;
      }
    }
    if (matched == folded.size()) {
      return true;
    }
    if (at == text.size()) {
      return false;
    }
  }
}

}  // namespace pennywhistle::core

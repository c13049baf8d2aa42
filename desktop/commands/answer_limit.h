// How large an answer may be. A conversion whose answer would be longer than its caller can take
// is refused before its rules multiply or widen the transactions, and an answer built regardless
// is measured before it is written out.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "core/error.h"
#include "core/pipeline.h"

namespace pennywhistle::desktop {

// The most bytes of answer text the window hands to its page. The reply reaches the page as a
// structured clone, and the page's side reads no string of 1,073,741,823 characters or more: the
// page then gets no answer at all. UTF-8 has at least as many bytes as its UTF-16 string has code
// units, so a limit in bytes holds for any text. (A string made from more than 2^31 - 1 bytes
// would abort the window.)
inline constexpr std::size_t page_answer_limit = 1'073'741'822;

// "the answer is {} bytes, more than the page can hold ({})", both with thousands separators.
[[nodiscard]] std::string answer_too_long(std::size_t size, std::size_t limit);

// Admits a conversion when its answer, at the least it can be, still fits beside `taken` bytes
// already promised to the same answer; otherwise keeps the refusal's text and stops it, and
// every conversion after it.
class AnswerBudget {
 public:
  explicit AnswerBudget(std::size_t limit) : limit_(limit) {}

  [[nodiscard]] core::Result<void> admit(std::size_t taken, const core::RulesPreview& preview);

  // The text to answer once a conversion was refused; none while every one was admitted.
  [[nodiscard]] const std::optional<std::string>& refusal() const { return refusal_; }

 private:
  std::size_t limit_;
  std::optional<std::string> refusal_;
};

}  // namespace pennywhistle::desktop

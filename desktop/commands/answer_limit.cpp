/*
 * Formats the too-long messages and keeps the budget that admits or refuses conversions for one
 * answer.
 */
#include "desktop/commands/answer_limit.h"

#include <limits>

#include "desktop/json/answer_estimate.h"

namespace pennywhistle::desktop {

namespace {

// 1234567 as "1,234,567".
std::string with_thousands(std::size_t number) {
  std::string digits = std::to_string(number);
  // Inserting from the right keeps earlier positions valid: for "1234567" a comma goes in at 4,
  // then at 1, giving "1,234,567".
  for (auto at = digits.size(); at > 3; at -= 3) {
    digits.insert(at - 3, 1, ',');
  }
  return digits;
}

}  // namespace

std::string answer_too_long(std::size_t size, std::size_t limit) {
  return "the answer is " + with_thousands(size) + " bytes, more than the page can hold (" +
         with_thousands(limit) + ")";
}

core::Result<void> AnswerBudget::admit(std::size_t taken, const core::RulesPreview& preview) {
  // Once the answer is refused, nothing more goes into it.
  if (refusal_) {
    return std::unexpected(core::CoreError{core::ErrorKind::Internal, *refusal_});
  }
  const std::size_t least = least_result_size(preview);
  // Room is zero once `taken` reaches or passes the limit, so the subtraction never wraps.
  const std::size_t room = limit_ > taken ? limit_ - taken : 0;
  if (least <= room) {
    return {};
  }
  constexpr std::size_t most = std::numeric_limits<std::size_t>::max();
  // The sum is clamped to the largest size_t when it would overflow, so the message never shows a
  // wrapped, small total.
  const std::size_t total = least > most - taken ? most : taken + least;
  refusal_ = "the answer would be at least " + with_thousands(total) +
             " bytes, more than the page can hold (" + with_thousands(limit_) + ")";
  return std::unexpected(core::CoreError{core::ErrorKind::Internal, *refusal_});
}

}  // namespace pennywhistle::desktop

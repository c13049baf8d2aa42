// Bounds on the size of a conversion's JSON answer, counted without writing it. The fewest bytes
// it can take come from the transactions read and the rules that match them, before the rules
// apply: a split's parts, a long category or description are counted, never built. The most it
// can take, and the fewest once more, come from the finished result's texts.
#pragma once

#include <cstddef>

#include "core/pipeline.h"

namespace pennywhistle::desktop {

// Never more than the size of the answer that write_conversion_result gives for the conversion;
// saturates at the largest size instead of wrapping.
[[nodiscard]] std::size_t least_result_size(const core::RulesPreview& preview);

// The fewest and the most bytes of the answer that write_conversion_result gives for `result`:
// its texts are measured, its numbers and fixed words are not. Saturate like the above.
struct SizeBounds {
  std::size_t least = 0;
  std::size_t most = 0;
};
[[nodiscard]] SizeBounds result_size_bounds(const core::ConversionResult& result);

// The bounds of a batch's answer (write_batch_result) as its results and failures come in; each
// is counted once.
class BatchSizeTally {
 public:
  // Counts what `so_far` holds beyond the last call, and gives the bounds of all of it.
  [[nodiscard]] SizeBounds add(const core::BatchResult& so_far);

 private:
  SizeBounds elements_;
  std::size_t counted_results_ = 0;
  std::size_t counted_failures_ = 0;
};

}  // namespace pennywhistle::desktop

// The fewest bytes a conversion's JSON answer can take, counted from the transactions read and the
// rules that match them, before the rules apply: a split's parts, a long category or description
// are counted, never built.
#pragma once

#include <cstddef>

#include "core/pipeline.h"

namespace pennywhistle::desktop {

// Never more than the size of the answer that write_conversion_result gives for the conversion;
// saturates at the largest size instead of wrapping.
[[nodiscard]] std::size_t least_result_size(const core::RulesPreview& preview);

}  // namespace pennywhistle::desktop

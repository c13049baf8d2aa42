// Bounds on the size of a conversion's JSON answer, counted without writing it. The fewest bytes
// it can take come from the transactions read and the rules that match them, before the rules
// apply: a split's parts, a long category or description are counted, never built. The most it
// can take comes from the finished result's text lengths.
#pragma once

#include <cstddef>

#include "core/pipeline.h"

namespace pennywhistle::desktop {

// Never more than the size of the answer that write_conversion_result gives for the conversion;
// saturates at the largest size instead of wrapping.
[[nodiscard]] std::size_t least_result_size(const core::RulesPreview& preview);

// Never less than the size of the answer that write_conversion_result gives for `result`; saturates
// like the above.
[[nodiscard]] std::size_t most_result_size(const core::ConversionResult& result);

}  // namespace pennywhistle::desktop

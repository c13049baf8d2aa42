// Searching a text for a needle with the ASCII capitals of both taken as small letters, in time
// linear in the two lengths (Knuth-Morris-Pratt), so that no needle can make a search restart
// from every position of a long text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pennywhistle::core {

// A needle folded once, to be searched for in any number of texts.
struct FoldedNeedle {
  std::string folded;
  // For each prefix of `folded`, the length of its longest proper prefix that is also its
  // suffix: how much of a partial match survives a mismatch after that prefix.
  std::vector<std::size_t> fallback;
};

[[nodiscard]] FoldedNeedle fold_needle(std::string_view needle);

// True when `text`, its A-Z taken as a-z, holds the needle as a contiguous piece; every other
// byte must match exactly. An empty needle is in every text.
[[nodiscard]] bool contains_folded(std::string_view text, const FoldedNeedle& needle);

}  // namespace pennywhistle::core

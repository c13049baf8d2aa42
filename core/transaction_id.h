// Transaction ids: random version-4 UUIDs in lower-case hyphenated text (8-4-4-4-12).
// A source draws the random bytes of many ids in one call to the environment's random source and
// hands them out one by one.
#pragma once

#include <array>
#include <cstddef>
#include "core/records.h"

#include "core/environment.h"

namespace pennywhistle::core {

class TransactionIdSource {
 public:
  // The source keeps a reference: the environment must outlive it.
  explicit TransactionIdSource(const Environment& environment) : environment_(environment) {}
  TransactionIdSource(Environment&&) = delete;

  [[nodiscard]] TransactionId next();

 private:
  const Environment& environment_;
  static constexpr std::size_t ids_per_draw = 256;
  std::array<unsigned char, 16 * ids_per_draw> pool_{};
  std::size_t used_ = pool_.size();
};

}  // namespace pennywhistle::core

// Transaction ids: random version-4 UUIDs in lower-case hyphenated text (8-4-4-4-12).
// A source draws the random bytes of many ids in one call to the system and hands them out one by
// one.
#pragma once

#include <array>
#include <cstddef>
#include "core/records.h"

namespace pennywhistle::core {

class TransactionIdSource {
 public:
  TransactionId next();

 private:
  static constexpr std::size_t ids_per_draw = 256;
  std::array<unsigned char, 16 * ids_per_draw> pool_{};
  std::size_t used_ = pool_.size();
};

// One fresh id; for a single id where no source is at hand.
TransactionId new_transaction_id();

}  // namespace pennywhistle::core

// SipHash of texts under a secret key, for tables whose keys come from the input: with an unkeyed
// hash, anyone can compute in advance texts that all land in one slot and make every lookup walk
// all of them. One key serves one conversion.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace pennywhistle::core {

struct HashKey {
  std::array<unsigned char, 16> bytes{};
};

// A fresh key from the system random source.
HashKey draw_hash_key();

// A hasher for std::unordered_* and the FITID table.
struct KeyedHash {
  HashKey key;

  std::uint64_t operator()(std::string_view text) const;
};

}  // namespace pennywhistle::core

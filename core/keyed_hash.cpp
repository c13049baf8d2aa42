#include "core/keyed_hash.h"

#include <sodium.h>

#include <cstring>
#include <span>

#include "core/random_source.h"

namespace pennywhistle::core {

static_assert(sizeof(HashKey{}.bytes) == crypto_shorthash_KEYBYTES);
static_assert(crypto_shorthash_BYTES == sizeof(std::uint64_t));

HashKey draw_hash_key() {
  // The library asks to be set up before first use; it may be called any number of times.
  [[maybe_unused]] static const int sodium_ready = sodium_init();
  HashKey key;
  fill_random_bytes(std::span(key.bytes));
  return key;
}

std::uint64_t KeyedHash::operator()(std::string_view text) const {
  unsigned char out[crypto_shorthash_BYTES];
  crypto_shorthash(out, reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                   key.bytes.data());
  std::uint64_t hash = 0;
  std::memcpy(&hash, out, sizeof hash);
  return hash;
}

}  // namespace pennywhistle::core

/*
 * Builds version-4 UUID text from random bytes. next() hands out 16-byte slices of a pool and
 * refills the whole pool from the environment's random source once every slice is used.
 * format_version_4 sets the version and variant bits, then writes each byte as two hex digits,
 * with hyphens before bytes 4, 6, 8 and 10.
 */
#include "core/transaction_id.h"

#include <span>

#include "core/ascii.h"

namespace pennywhistle::core {

namespace {

// The two lower-case hexadecimal digits of every byte value.
constexpr std::array<char, 512> hex_pairs = [] {
  std::array<char, 512> pairs{};
  for (std::size_t byte = 0; byte < 256; ++byte) {
    pairs[2 * byte] = lower_hex_digits[byte >> 4];
    pairs[2 * byte + 1] = lower_hex_digits[byte & 0x0F];
  }
  return pairs;
}();

TransactionId format_version_4(std::span<unsigned char, 16> bytes) {
  // The high nibble of byte 6 becomes 4 (the version), and the top two bits of byte 8 become 10
  // (the variant).
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);

  TransactionId id;
  id.length = static_cast<std::uint8_t>(id.bytes.size());
  char* out = id.bytes.data();
  for (std::size_t i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) {
      *out++ = '-';
    }
    *out++ = hex_pairs[2 * std::size_t{bytes[i]}];
    *out++ = hex_pairs[2 * std::size_t{bytes[i]} + 1];
  }
  return id;
}

}  // namespace

TransactionId TransactionIdSource::next() {
  // used_ starts at the pool's size, so the first call fills the pool before taking any bytes.
  if (used_ == pool_.size()) {
    environment_.fill_random(pool_);
    used_ = 0;
  }
  const std::span<unsigned char, 16> bytes(pool_.data() + used_, 16);
  used_ += 16;
  return format_version_4(bytes);
}

}  // namespace pennywhistle::core

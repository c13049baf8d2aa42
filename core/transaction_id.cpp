#include "core/transaction_id.h"

#include "core/random_source.h"

#include <span>

namespace pennywhistle::core {

namespace {

std::string format_version_4(std::span<unsigned char, 16> bytes) {
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);

  static constexpr char hex[] = "0123456789abcdef";
  std::string text(36, '-');
  std::size_t out = 0;
  for (std::size_t i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) {
      ++out;
    }
    text[out++] = hex[bytes[i] >> 4];
    text[out++] = hex[bytes[i] & 0x0F];
  }
  return text;
}

}  // namespace

std::string TransactionIdSource::next() {
  if (used_ == pool_.size()) {
    fill_random_bytes(pool_);
    used_ = 0;
  }
  const std::span<unsigned char, 16> bytes(pool_.data() + used_, 16);
  used_ += 16;
  return format_version_4(bytes);
}

std::string new_transaction_id() {
  std::array<unsigned char, 16> bytes{};
  fill_random_bytes(bytes);
  return format_version_4(bytes);
}

}  // namespace pennywhistle::core

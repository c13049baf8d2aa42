#include "bench/colliding_texts.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace pennywhistle::bench {

namespace {

// The hash starts from seed ^ (length * m) and mixes in each eight-byte block b as
// s = (s ^ mix(b)) * m, where mix(b) = shift(b * m) * m; every step can be undone. So for any
// first block, the second block that leads to a chosen state can be computed; about one in three
// thousand of those is printable. Texts of one length that reach one state share the hash.
constexpr std::uint64_t m = 0xc6a4a7935bd1e995;
constexpr std::uint64_t seed = 0xc70f6907;
constexpr std::size_t text_length = 16;
constexpr std::uint64_t target_state = 0x0123'4567'89ab'cdef;

constexpr std::uint64_t inverse_of_odd(std::uint64_t odd) {
  std::uint64_t inverse = odd;  // right in the lowest three bits; each step doubles that
  for (int i = 0; i < 5; ++i) {
    inverse *= 2 - odd * inverse;
  }
  return inverse;
}
constexpr std::uint64_t m_inverse = inverse_of_odd(m);
static_assert(m * m_inverse == 1);

constexpr std::uint64_t shift(std::uint64_t value) {  // its own inverse
  return value ^ (value >> 47);
}

constexpr std::uint64_t mix(std::uint64_t block) {
  return shift(block * m) * m;
}

constexpr std::uint64_t unmix(std::uint64_t mixed) {
  return shift(mixed * m_inverse) * m_inverse;
}

// Printable ASCII but the blank, which readers trim, and "<", which opens an OFX tag.
constexpr std::array<bool, 256> allowed = [] {
  std::array<bool, 256> table{};
  for (int c = '!'; c < 0x7F; ++c) {
    table[static_cast<std::size_t>(c)] = c != '<';
  }
  return table;
}();

bool allowed_block(std::uint64_t block) {
  for (int i = 0; i < 8; ++i) {
    if (!allowed[(block >> (8 * i)) & 0xFF]) {
      return false;
    }
  }
  return true;
}

// Eight letters and digits, counted up like an odometer: a different block on every step.
class FirstBlocks {
 public:
  std::uint64_t next() {
    for (std::size_t i = 0; i < 8; ++i) {
      const bool carry = ++digits_[i] == alphabet.size();
      if (carry) {
        digits_[i] = 0;
      }
      block_ &= ~(std::uint64_t{0xFF} << (8 * i));
      block_ |= std::uint64_t{static_cast<unsigned char>(alphabet[digits_[i]])} << (8 * i);
      if (!carry) {
        break;
      }
    }
    return block_;
  }

 private:
  static constexpr std::string_view alphabet =
      "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  std::array<std::size_t, 8> digits_{};
  std::uint64_t block_ = 0x3030'3030'3030'3030;  // "00000000"
};

}  // namespace

std::vector<std::string> std_hash_colliding_texts(std::size_t count) {
  constexpr std::uint64_t start = seed ^ (text_length * m);
  const std::uint64_t before_last = target_state * m_inverse;
  std::vector<std::string> texts;
  texts.reserve(count);
  FirstBlocks blocks;
  while (texts.size() < count) {
    const std::uint64_t first = blocks.next();
    const std::uint64_t second = unmix(before_last ^ ((start ^ mix(first)) * m));
    if (allowed_block(second)) {
      // Blocks are loaded little-endian.
      std::string text(text_length, '\0');
      std::memcpy(text.data(), &first, 8);
      std::memcpy(text.data() + 8, &second, 8);
      texts.push_back(std::move(text));
    }
  }
  return texts;
}

}  // namespace pennywhistle::bench

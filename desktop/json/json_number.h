// A JSON number as read: integers that fit 64 bits stay integers, everything else is a double.
#pragma once

#include <cstdint>

namespace pennywhistle::desktop {

struct JsonNumber {
  enum class Kind { unsigned_integer, negative_integer, floating };
  Kind kind = Kind::unsigned_integer;
  std::uint64_t unsigned_value = 0;
  std::int64_t negative_value = 0;
  double floating_value = 0.0;

  [[nodiscard]] double as_double() const {
    switch (kind) {
      case Kind::unsigned_integer:
        return static_cast<double>(unsigned_value);
      case Kind::negative_integer:
        return static_cast<double>(negative_value);
      case Kind::floating:
        break;
    }
    return floating_value;
  }
};

}  // namespace pennywhistle::desktop

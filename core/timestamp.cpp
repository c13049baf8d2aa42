#include "core/timestamp.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace pennywhistle::core {

namespace {

// Writes `value` as exactly `width` digits, leading zeros added, from `out` on; returns the end.
char* write_digits(char* out, std::uint64_t value, int width) {
  for (int i = width - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  return out + width;
}

// The calendar day, the second of that day and the nanoseconds within the second.
struct UtcParts {
  std::uint64_t year = 0;
  unsigned month = 0;
  unsigned day = 0;
  std::uint64_t second_of_day = 0;
  std::uint64_t nanos = 0;
};

UtcParts utc_parts(UtcNanoseconds time) {
  using namespace std::chrono;
  const auto day = floor<days>(time);
  const year_month_day date{day};
  const auto since_midnight = static_cast<std::uint64_t>((time - day).count());
  const int year = static_cast<int>(date.year());
  return UtcParts{static_cast<std::uint64_t>(year < 0 ? 0 : year),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  since_midnight / 1'000'000'000, since_midnight % 1'000'000'000};
}

// Writes the parts as `layout` says: Y the year in four digits; m, d, H, M and S the month, day,
// hour, minute and second in two; any other character as it stands.
char* write_layout(char* out, const UtcParts& parts, std::string_view layout) {
  for (const char piece : layout) {
    switch (piece) {
      case 'Y':
        out = write_digits(out, parts.year, 4);
        break;
      case 'm':
        out = write_digits(out, parts.month, 2);
        break;
      case 'd':
        out = write_digits(out, parts.day, 2);
        break;
      case 'H':
        out = write_digits(out, parts.second_of_day / 3600, 2);
        break;
      case 'M':
        out = write_digits(out, parts.second_of_day / 60 % 60, 2);
        break;
      case 'S':
        out = write_digits(out, parts.second_of_day % 60, 2);
        break;
      default:
        *out++ = piece;
        break;
    }
  }
  return out;
}

}  // namespace

// Written into a buffer of its own and made a string once: an audit entry is made for every rule
// applied.
std::string format_rfc3339(UtcNanoseconds time) {
  const UtcParts parts = utc_parts(time);
  char text[40];
  char* out = write_layout(text, parts, "Y-m-dTH:M:S");
  if (parts.nanos != 0) {
    *out++ = '.';
    if (parts.nanos % 1'000'000 == 0) {
      out = write_digits(out, parts.nanos / 1'000'000, 3);
    } else if (parts.nanos % 1'000 == 0) {
      out = write_digits(out, parts.nanos / 1'000, 6);
    } else {
      out = write_digits(out, parts.nanos, 9);
    }
  }
  const std::string_view offset = "+00:00";
  out = std::copy(offset.begin(), offset.end(), out);
  return std::string(text, out);
}

std::string format_compact_utc(UtcNanoseconds time) {
  const UtcParts parts = utc_parts(time);
  char text[16];
  char* const out = write_layout(text, parts, "Ymd-HMS");
  return std::string(text, out);
}

UtcNanoseconds system_now() {
  return std::chrono::time_point_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now());
}

}  // namespace pennywhistle::core

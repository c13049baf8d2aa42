#include "core/timestamp.h"

#include <cstdint>

namespace pennywhistle::core {

namespace {

void append_padded(std::string& out, std::int64_t value, int width) {
  char digits[20];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0 || count < width);
  while (count > 0) {
    out.push_back(digits[--count]);
  }
}

}  // namespace

std::string format_rfc3339(UtcNanoseconds time) {
  using namespace std::chrono;
  const auto day = floor<days>(time);
  const year_month_day date{day};
  const hh_mm_ss clock{time - day};
  const auto nanos = static_cast<std::int64_t>(clock.subseconds().count());

  std::string text;
  text.reserve(35);
  append_padded(text, static_cast<int>(date.year()), 4);
  text.push_back('-');
  append_padded(text, static_cast<unsigned>(date.month()), 2);
  text.push_back('-');
  append_padded(text, static_cast<unsigned>(date.day()), 2);
  text.push_back('T');
  append_padded(text, clock.hours().count(), 2);
  text.push_back(':');
  append_padded(text, clock.minutes().count(), 2);
  text.push_back(':');
  append_padded(text, clock.seconds().count(), 2);
  if (nanos != 0) {
    text.push_back('.');
    if (nanos % 1'000'000 == 0) {
      append_padded(text, nanos / 1'000'000, 3);
    } else if (nanos % 1'000 == 0) {
      append_padded(text, nanos / 1'000, 6);
    } else {
      append_padded(text, nanos, 9);
    }
  }
  text.append("+00:00");
  return text;
}

std::string format_compact_utc(UtcNanoseconds time) {
  using namespace std::chrono;
  const auto day = floor<days>(time);
  const year_month_day date{day};
  const hh_mm_ss clock{floor<seconds>(time - day)};

  std::string text;
  text.reserve(15);
  append_padded(text, static_cast<int>(date.year()), 4);
  append_padded(text, static_cast<unsigned>(date.month()), 2);
  append_padded(text, static_cast<unsigned>(date.day()), 2);
  text.push_back('-');
  append_padded(text, clock.hours().count(), 2);
  append_padded(text, clock.minutes().count(), 2);
  append_padded(text, clock.seconds().count(), 2);
  return text;
}

std::string rfc3339_now() {
  return format_rfc3339(
      std::chrono::time_point_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now()));
}

}  // namespace pennywhistle::core

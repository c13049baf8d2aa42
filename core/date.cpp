#include "core/date.h"

#include <array>
#include <cstdint>
#include <string>

#include "core/ascii.h"
#include "core/text.h"

namespace pennywhistle::core {

namespace {

// Tried in this order; an ambiguous day and month pair is read month first. 'Y', 'm' and 'd' stand
// for the year, month and day; any other character is a separator that must follow directly.
constexpr std::array<std::string_view, 4> patterns{"Y-m-d", "m/d/Y", "Ymd", "d/m/Y"};

struct CalendarDate {
  std::int32_t year = 0;
  int month = 0;
  int day = 0;
};

class DateReader {
 public:
  explicit DateReader(std::string_view text) : rest_(text) {}

  std::optional<CalendarDate> read(std::string_view pattern) {
    CalendarDate date;
    for (const char piece : pattern) {
      bool ok = false;
      switch (piece) {
        case 'Y':
          ok = read_year(date.year);
          break;
        case 'm':
          ok = read_small_number(date.month, 12);
          break;
        case 'd':
          ok = read_small_number(date.day, 31);
          break;
        default:
          ok = read_separator(piece);
          break;
      }
      if (!ok) {
        return std::nullopt;
      }
    }
    if (!rest_.empty()) {
      return std::nullopt;
    }
    return date;
  }

 private:
  void skip_white_space() {
    std::size_t length = 0;
    while (starts_with_white_space(rest_, length)) {
      rest_.remove_prefix(length);
    }
  }

  bool read_separator(char separator) {
    if (rest_.empty() || rest_.front() != separator) {
      return false;
    }
    rest_.remove_prefix(1);
    return true;
  }

  // Month or day: one or two digits, from 1 to `maximum`.
  bool read_small_number(int& value, int maximum) {
    skip_white_space();
    std::size_t digits = 0;
    value = 0;
    while (digits < 2 && digits < rest_.size() && is_ascii_digit(rest_[digits])) {
      value = value * 10 + (rest_[digits] - '0');
      ++digits;
    }
    rest_.remove_prefix(digits);
    return digits > 0 && value >= 1 && value <= maximum;
  }

  // Without a sign one to four digits, two of them widened to a full year; with a sign any number
  // of digits within 32 bits.
  bool read_year(std::int32_t& year) {
    skip_white_space();
    if (!rest_.empty() && (rest_.front() == '+' || rest_.front() == '-')) {
      const bool negative = rest_.front() == '-';
      rest_.remove_prefix(1);
      const std::int64_t limit = negative ? std::int64_t{1} << 31 : (std::int64_t{1} << 31) - 1;
      std::int64_t magnitude = 0;
      std::size_t digits = 0;
      for (; digits < rest_.size() && is_ascii_digit(rest_[digits]); ++digits) {
        magnitude = magnitude * 10 + (rest_[digits] - '0');
        if (magnitude > limit) {
          return false;
        }
      }
      rest_.remove_prefix(digits);
      year = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
      return digits > 0;
    }
    std::size_t digits = 0;
    year = 0;
    while (digits < 4 && digits < rest_.size() && is_ascii_digit(rest_[digits])) {
      year = year * 10 + (rest_[digits] - '0');
      ++digits;
    }
    rest_.remove_prefix(digits);
    if (digits == 2) {
      // Widened as common date libraries do: 00 to 69 are 2000 to 2069, 70 to 99 are 1970 to 1999.
      year += year < 70 ? 2000 : 1900;
    }
    return digits > 0;
  }

  std::string_view rest_;
};

bool is_leap_year(std::int32_t year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// No statement has a year below 1000 or past 9999: such a year is a typing or reading fault, not
// a date, and past 9999 no OFX reader takes it back.
constexpr std::int32_t earliest_year = 1000;
constexpr std::int32_t latest_year = 9999;

// A day that exists in the calendar, in a year a statement can hold.
bool is_accepted(const CalendarDate& date) {
  if (date.year < earliest_year || date.year > latest_year) {
    return false;
  }
  static constexpr std::array<int, 12> month_days{31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (date.day > month_days[static_cast<std::size_t>(date.month - 1)]) {
    return false;
  }
  return date.month != 2 || date.day != 29 || is_leap_year(date.year);
}

// Writes `value` with at least `width` digits, leading zeros added, ending just before `end`;
// returns where it starts.
char* write_padded(char* end, std::uint32_t value, int width) {
  do {
    *--end = static_cast<char>('0' + value % 10);
    value /= 10;
    --width;
  } while (value > 0 || width > 0);
  return end;
}

// Written into a small buffer first, so the text fits a string's own room without a heap block.
std::string format_date(const CalendarDate& date) {
  char buffer[24];
  char* const end = buffer + sizeof buffer;
  char* start = write_padded(end, static_cast<std::uint32_t>(date.day), 2);
  *--start = '-';
  start = write_padded(start, static_cast<std::uint32_t>(date.month), 2);
  *--start = '-';
  start = write_padded(start, static_cast<std::uint32_t>(date.year), 4);
  return std::string(start, end);
}

// The canonical form itself, YYYY-MM-DD with a date that is accepted: what the first pattern reads
// and writes back unchanged. Validation leaves every readable date in this form, so the writers
// meet it on nearly every transaction.
bool is_canonical_date(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
    return false;
  }
  static constexpr std::size_t digit_positions[] = {0, 1, 2, 3, 5, 6, 8, 9};
  for (const std::size_t i : digit_positions) {
    if (!is_ascii_digit(text[i])) {
      return false;
    }
  }
  const auto number = [&](std::size_t at, std::size_t digits) {
    int value = 0;
    for (std::size_t i = at; i < at + digits; ++i) {
      value = value * 10 + (text[i] - '0');
    }
    return value;
  };
  const CalendarDate date{number(0, 4), number(5, 2), number(8, 2)};
  return date.month >= 1 && date.month <= 12 && date.day >= 1 && is_accepted(date);
}

}  // namespace

std::optional<std::string> normalize_date_text(std::string_view text) {
  if (is_canonical_date(text)) {
    return std::string(text);
  }
  const std::string_view trimmed = trim_white_space(text);
  for (const std::string_view pattern : patterns) {
    const auto date = DateReader(trimmed).read(pattern);
    if (date && is_accepted(*date)) {
      return format_date(*date);
    }
  }
  return std::nullopt;
}

std::optional<std::string> normalize_date(const Transaction& transaction) {
  return normalize_date_text(transaction.date);
}

}  // namespace pennywhistle::core

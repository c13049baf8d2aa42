// Amounts whose two-decimal text every output document must write the same way: exact ties,
// values just below a tie, signed zeros, huge values and values that are not finite.
#pragma once

#include <limits>
#include <string_view>

namespace pennywhistle::core {

struct AmountCase {
  double value;
  std::string_view text;
};

inline constexpr AmountCase amount_cases[] = {
    {4.5, "4.50"},
    {-0.0, "-0.00"},
    {-0.004, "-0.00"},
    {0.125, "0.12"},
    {0.375, "0.38"},
    {2.675, "2.67"},
    {1e21, "1000000000000000000000.00"},
    {std::numeric_limits<double>::quiet_NaN(), "NaN"},
    {std::numeric_limits<double>::infinity(), "inf"},
    {-std::numeric_limits<double>::infinity(), "-inf"},
};

}  // namespace pennywhistle::core

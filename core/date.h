// The one date rule that validation and the writers share: the first of the layouts
// %Y-%m-%d, %m/%d/%Y, %Y%m%d and %d/%m/%Y that reads the trimmed text gives YYYY-MM-DD. A year
// written with two digits is widened (00 to 69 into 2000 to 2069, 70 to 99 into 1970 to 1999);
// a year before 1000 or after 9999 is no date.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/records.h"

namespace pennywhistle::core {

[[nodiscard]] std::optional<std::string> normalize_date_text(std::string_view text);

// Looks only at the transaction's date; changes nothing.
[[nodiscard]] std::optional<std::string> normalize_date(const Transaction& transaction);

}  // namespace pennywhistle::core

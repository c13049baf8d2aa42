// The one date rule that validation and the writers share: the first of the layouts
// %Y-%m-%d, %m/%d/%Y, %Y%m%d and %d/%m/%Y that reads the trimmed text gives YYYY-MM-DD.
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

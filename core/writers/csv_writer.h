// The CSV output document.
#pragma once

#include <string>
#include <vector>

#include "core/error.h"
#include "core/records.h"

namespace pennywhistle::core {

[[nodiscard]] Result<std::string> export_csv(const std::vector<Transaction>& transactions);

}  // namespace pennywhistle::core

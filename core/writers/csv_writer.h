// The CSV output document.
#pragma once

#include <string>
#include <vector>

#include "core/error.h"
#include "core/records.h"

namespace pennywhistle::core {

// Fails only with an Export error naming the first bad sequence when the document would not be
// valid UTF-8. Reads nothing but the transactions.
[[nodiscard]] Result<std::string> export_csv(const std::vector<Transaction>& transactions);

}  // namespace pennywhistle::core

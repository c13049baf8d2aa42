// The IIF output document: the !TRNS and !ENDTRNS header lines, then a TRNS row and an ENDTRNS line
// for each transaction.
#pragma once

#include <string>
#include <vector>

#include "core/error.h"
#include "core/records.h"

namespace pennywhistle::core {

[[nodiscard]] Result<std::string> export_iif(const std::vector<Transaction>& transactions);

}  // namespace pennywhistle::core

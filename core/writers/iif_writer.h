// The IIF output document: the !TRNS and !ENDTRNS header lines, then a TRNS row and an ENDTRNS line
// for each transaction.
#pragma once

#include <string>
#include <vector>

#include "core/error.h"
#include "core/records.h"

namespace pennywhistle::core {

// Never fails: the Result keeps the form the pipeline expects of every writer.
[[nodiscard]] Result<std::string> export_iif(const std::vector<Transaction>& transactions);

}  // namespace pennywhistle::core

// The validation report as CSV: severity, code, message, transaction_id, fix_applied.
#pragma once

#include <string>
#include <vector>

#include "core/error.h"
#include "core/records.h"

namespace pennywhistle::core {

// Fails only with an Export error naming the first bad sequence when the report would not be
// valid UTF-8.
[[nodiscard]] Result<std::string> validation_report_csv(const std::vector<Issue>& issues);

}  // namespace pennywhistle::core

// The conversion core's entry points: one conversion (read, rules, validation, output, reports,
// audit trail) and a batch that converts every request and reports failures apart.
#pragma once

#include <vector>

#include "core/error.h"
#include "core/records.h"

namespace pennywhistle::core {

Result<ConversionResult> convert(const ConversionRequest& request);

BatchResult run_batch(const std::vector<ConversionRequest>& requests);

}  // namespace pennywhistle::core

// The conversion core's entry points: one conversion (read, rules, validation, output, reports,
// audit trail) and a batch that converts every request and reports failures apart.
#pragma once

#include <vector>

#include "core/environment.h"
#include "core/error.h"
#include "core/records.h"

namespace pennywhistle::core {

// Reads the environment's clock once for every audit entry and its random source for every
// transaction id; nothing else outside the request. Fails with the reader's Parse error, the rules'
// Validation error (a split part whose amount is not finite), or the Export error of the output
// writer or of the CSV report (text that is not UTF-8); the first failure ends the conversion.
[[nodiscard]] Result<ConversionResult> convert(const ConversionRequest& request,
                                               const Environment& environment);

// Converts the requests in order with the same environment; never fails: a failed request adds
// its error text to `failures` and the batch goes on.
[[nodiscard]] BatchResult run_batch(const std::vector<ConversionRequest>& requests,
                                    const Environment& environment);

}  // namespace pennywhistle::core

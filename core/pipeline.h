// The conversion core's entry points: one conversion (read, rules, validation, output, reports,
// audit trail) and a batch that converts every request and reports failures apart.
#pragma once

#include <functional>
#include <vector>

#include "core/environment.h"
#include "core/error.h"
#include "core/records.h"
#include "core/rules.h"

namespace pennywhistle::core {

// What a conversion holds after reading, before its rules apply: the transactions read, the rules
// that match each of them, and the output format.
struct RulesPreview {
  const std::vector<Transaction>& transactions;
  const std::vector<RuleMatch>& matches;
  OutputFormat outputFormat;
};

// Lets the caller stop a conversion before the rules multiply or widen its transactions; a
// failure ends the conversion with that error.
using ConversionCheck = std::function<Result<void>(const RulesPreview& preview)>;

// The same for each request of a batch, shown the results and failures so far.
using BatchCheck =
    std::function<Result<void>(const BatchResult& so_far, const RulesPreview& preview)>;

// Reads the environment's clock once for every audit entry and its random source for every
// transaction id; nothing else outside the request. Fails with the reader's Parse error, the rules'
// Validation error (a split part whose amount is not finite), or the Export error of the output
// writer or of the CSV report (text that is not UTF-8); the first failure ends the conversion.
[[nodiscard]] Result<ConversionResult> convert(const ConversionRequest& request,
                                               const Environment& environment,
                                               const ConversionCheck& check = nullptr);

// Converts the requests in order with the same environment; never fails: a failed request adds
// its error text to `failures` and the batch goes on.
[[nodiscard]] BatchResult run_batch(const std::vector<ConversionRequest>& requests,
                                    const Environment& environment,
                                    const BatchCheck& check = nullptr);

}  // namespace pennywhistle::core

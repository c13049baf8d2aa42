// QuickBooks validation: checks each transaction, normalises dates, shortens long descriptions,
// handles duplicate FITIDs (repairing them on request) and counts the issues by severity.
#pragma once

#include <vector>

#include "core/keyed_hash.h"
#include "core/records.h"

namespace pennywhistle::core {

// A description of more characters than this is shortened to this many.
inline constexpr std::size_t description_limit = 96;

struct ValidationOutcome {
  std::vector<Transaction> transactions;
  std::vector<Issue> issues;
  ValidationSummary summary;
};

// Never fails: every finding becomes an issue. The transactions keep their order. FITIDs are
// compared, and repaired, as the `output` document writes them. `fitid_key` keys the hash of the
// duplicate check's tables; a fresh one per conversion.
[[nodiscard]] ValidationOutcome validate_for_quickbooks(std::vector<Transaction> transactions,
                                                        bool autoFixDuplicateFitid,
                                                        OutputFormat output,
                                                        const HashKey& fitid_key);

}  // namespace pennywhistle::core

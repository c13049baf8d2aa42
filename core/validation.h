// QuickBooks validation: checks each transaction, normalises dates, shortens long descriptions,
// handles duplicate FITIDs (repairing them on request) and counts the issues by severity.
#pragma once

#include <vector>

#include "core/records.h"

namespace pennywhistle::core {

struct ValidationOutcome {
  std::vector<Transaction> transactions;
  std::vector<Issue> issues;
  ValidationSummary summary;
};

// Never fails: every finding becomes an issue. The transactions keep their order.
[[nodiscard]] ValidationOutcome validate_for_quickbooks(std::vector<Transaction> transactions,
                                                        bool autoFixDuplicateFitid);

}  // namespace pennywhistle::core

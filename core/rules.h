// The rules engine: per transaction the first matching rename, category mapping and split
// template, each matched by an ASCII-case-insensitive containment test (core/folded_search.h).
#pragma once

#include <vector>

#include "core/environment.h"
#include "core/error.h"
#include "core/records.h"

namespace pennywhistle::core {

struct RulesOutcome {
  std::vector<Transaction> transactions;
  std::vector<AuditEntry> auditEntries;
};

// Reads the environment's clock for every audit entry and its random source for the ids of split
// parts. Fails when a split part's amount is not finite: no document can carry it.
[[nodiscard]] Result<RulesOutcome> apply_rules(std::vector<Transaction> transactions,
                                               const RuleSet& rules,
                                               const Environment& environment);

}  // namespace pennywhistle::core

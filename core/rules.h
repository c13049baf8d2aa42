// The rules engine: per transaction the first matching rename, category mapping and split
// template, each matched by an ASCII-case-insensitive containment test (core/folded_search.h).
#pragma once

#include <vector>

#include "core/environment.h"
#include "core/error.h"
#include "core/records.h"

namespace pennywhistle::core {

// The rules that apply to one transaction: the first matching rename, category mapping and split
// template (one with parts), each null when none matches. The category and split tests see the
// renamed description.
struct RuleMatch {
  const RenameRule* rename = nullptr;
  const CategoryMapping* category = nullptr;
  const SplitTemplate* split = nullptr;
};

// One match per transaction, in order; the pointers point into `rules`.
[[nodiscard]] std::vector<RuleMatch> match_rules(const std::vector<Transaction>& transactions,
                                                 const RuleSet& rules);

struct RulesOutcome {
  std::vector<Transaction> transactions;
  std::vector<AuditEntry> auditEntries;
};

// Reads the environment's clock for every audit entry and its random source for the ids of split
// parts. Fails when a split part's amount is not finite: no document can carry it.
[[nodiscard]] Result<RulesOutcome> apply_rules(std::vector<Transaction> transactions,
                                               const RuleSet& rules,
                                               const Environment& environment);

// The same with the matches already found: `matches` is match_rules of these transactions.
[[nodiscard]] Result<RulesOutcome> apply_rules(std::vector<Transaction> transactions,
                                               const std::vector<RuleMatch>& matches,
                                               const Environment& environment);

}  // namespace pennywhistle::core

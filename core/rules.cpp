#include "core/rules.h"

#include <cmath>
#include <optional>
#include <string>

#include "core/folded_search.h"
#include "core/text.h"
#include "core/transaction_id.h"

namespace pennywhistle::core {

namespace {

// The match texts of one rule list, folded and prepared once per call.
template <typename Rule, typename MatchText>
std::vector<FoldedNeedle> fold_match_texts(const std::vector<Rule>& list,
                                           MatchText Rule::*match_text) {
  std::vector<FoldedNeedle> needles;
  needles.reserve(list.size());
  for (const Rule& rule : list) {
    needles.push_back(fold_needle(rule.*match_text));
  }
  return needles;
}

struct FoldedRules {
  std::vector<FoldedNeedle> rename;
  std::vector<FoldedNeedle> category;
  std::vector<FoldedNeedle> split;
};

FoldedRules fold_rules(const RuleSet& rules) {
  return FoldedRules{
      fold_match_texts(rules.renameRules, &RenameRule::fromContains),
      fold_match_texts(rules.categoryMappings, &CategoryMapping::merchantContains),
      fold_match_texts(rules.splitTemplates, &SplitTemplate::merchantContains),
  };
}

// The first rule of `list` whose match text the description contains, or null.
template <typename Rule>
const Rule* first_match(const std::vector<Rule>& list, const std::vector<FoldedNeedle>& needles,
                        std::string_view description) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (contains_folded(description, needles[i])) {
      return &list[i];
    }
  }
  return nullptr;
}

// Hundredths are whole numbers held exactly below 2^53. A larger share holds nothing finer than a
// cent already, and scaling it by 100 could overflow.
constexpr double largest_share_in_hundredths = 0x1p53 / 100.0;

// A share in hundredths, rounded half away from zero; none when it is too large to scale (or not
// a number at all).
std::optional<double> rounded_hundredths(double share) {
  if (!(std::fabs(share) < largest_share_in_hundredths)) {
    return std::nullopt;
  }
  return std::round(share * 100.0);
}

void rename(Transaction& transaction, const RenameRule& rule, const Environment& environment,
            std::vector<AuditEntry>& audit) {
  std::string old_description = std::move(transaction.description);
  transaction.description = rule.to;
  audit.push_back(
      AuditEntry::new_owned(environment, "rule_rename_applied",
                            joined({old_description, " -> ", transaction.description})));
}

void categorise(Transaction& transaction, const CategoryMapping& mapping,
                const Environment& environment, std::vector<AuditEntry>& audit) {
  transaction.category = mapping.category;
  audit.push_back(
      AuditEntry::new_owned(environment, "rule_category_applied",
                            joined({transaction.description, " => ", mapping.category})));
}

// The parts replace the transaction, which is used up: the last part takes over its texts. No
// document can carry an amount that is not finite, so a part with one fails the conversion.
[[nodiscard]] Result<void> split(Transaction&& transaction, const SplitTemplate& split_template,
                                 const Environment& environment, TransactionIdSource& ids,
                                 std::vector<Transaction>& out, std::vector<AuditEntry>& audit) {
  std::string detail = joined({"Split '", transaction.description, "' into ",
                               std::to_string(split_template.splits.size()), " entries"});
  const std::size_t count = split_template.splits.size();
  // The last part takes the share of all parts less what the others took, so parts whose ratios
  // add up to one add up to the amount to the cent instead of each being rounded on its own. That
  // takes every share in hundredths; when one is too large for them, each part keeps its own.
  double total_ratio = 0.0;
  for (const SplitPart& part : split_template.splits) {
    total_ratio += part.amountRatio;
  }
  std::optional<double> left_hundredths = rounded_hundredths(transaction.amount * total_ratio);
  for (std::size_t k = 0; k < count; ++k) {
    const SplitPart& part = split_template.splits[k];
    const double share = transaction.amount * part.amountRatio;
    const std::optional<double> hundredths = rounded_hundredths(share);
    double amount = share;
    if (!hundredths) {
      left_hundredths.reset();
    } else if (k + 1 == count && left_hundredths) {
      amount = *left_hundredths / 100.0;
    } else {
      amount = *hundredths / 100.0;
      if (left_hundredths) {
        *left_hundredths -= *hundredths;
      }
    }
    if (!std::isfinite(amount)) {
      return std::unexpected(
          CoreError{ErrorKind::Validation,
                    joined({"Split of transaction ", transaction.id, " ('", transaction.description,
                            "') gives an amount that is not finite"})});
    }
    std::optional<std::string> category = part.category ? part.category : transaction.category;
    if (k + 1 < count) {
      out.push_back(Transaction{
          .id = ids.next(),
          .fitid = transaction.fitid,
          .date = transaction.date,
          .amount = amount,
          .description = transaction.description,
          .account = transaction.account,
          .memo = part.memo,
          .category = std::move(category),
          .sourceFormat = transaction.sourceFormat,
      });
    } else {
      out.push_back(Transaction{
          .id = ids.next(),
          .fitid = std::move(transaction.fitid),
          .date = std::move(transaction.date),
          .amount = amount,
          .description = std::move(transaction.description),
          .account = std::move(transaction.account),
          .memo = part.memo,
          .category = std::move(category),
          .sourceFormat = transaction.sourceFormat,
      });
    }
  }
  audit.push_back(AuditEntry::new_owned(environment, "rule_split_applied", std::move(detail)));
  return {};
}

RuleMatch find_matches(const Transaction& transaction, const RuleSet& rules,
                       const FoldedRules& folded) {
  RuleMatch matches;
  matches.rename = first_match(rules.renameRules, folded.rename, transaction.description);
  const std::string_view description =
      matches.rename ? std::string_view(matches.rename->to) : transaction.description;
  matches.category = first_match(rules.categoryMappings, folded.category, description);
  // The first matching template is the one applied; one without parts leaves the transaction as
  // it is, since a split into nothing would silently drop it.
  const SplitTemplate* split_template =
      first_match(rules.splitTemplates, folded.split, description);
  if (split_template && !split_template->splits.empty()) {
    matches.split = split_template;
  }
  return matches;
}

}  // namespace

std::vector<RuleMatch> match_rules(const std::vector<Transaction>& transactions,
                                   const RuleSet& rules) {
  const FoldedRules folded = fold_rules(rules);
  std::vector<RuleMatch> matches;
  matches.reserve(transactions.size());
  for (const Transaction& transaction : transactions) {
    matches.push_back(find_matches(transaction, rules, folded));
  }
  return matches;
}

Result<RulesOutcome> apply_rules(std::vector<Transaction> transactions, const RuleSet& rules,
                                 const Environment& environment) {
  const std::vector<RuleMatch> matches = match_rules(transactions, rules);
  return apply_rules(std::move(transactions), matches, environment);
}

Result<RulesOutcome> apply_rules(std::vector<Transaction> transactions,
                                 const std::vector<RuleMatch>& matches,
                                 const Environment& environment) {
  // The rules are matched first, so that a list with splits is built once at its final length and
  // every transaction moves at most once; without splits the list is changed where it stands.
  std::size_t final_length = 0;
  bool any_split = false;
  for (const RuleMatch& found : matches) {
    final_length += found.split ? found.split->splits.size() : 1;
    any_split = any_split || found.split != nullptr;
  }

  std::vector<AuditEntry> audit;
  std::vector<Transaction> split_list;
  split_list.reserve(any_split ? final_length : 0);
  TransactionIdSource ids(environment);
  for (std::size_t i = 0; i < transactions.size(); ++i) {
    Transaction& transaction = transactions[i];
    if (matches[i].rename) {
      rename(transaction, *matches[i].rename, environment, audit);
    }
    if (matches[i].category) {
      categorise(transaction, *matches[i].category, environment, audit);
    }
    if (matches[i].split) {
      Result<void> parts =
          split(std::move(transaction), *matches[i].split, environment, ids, split_list, audit);
      if (!parts) {
        return std::unexpected(std::move(parts.error()));
      }
    } else if (any_split) {
      split_list.push_back(std::move(transaction));
    }
  }
  return RulesOutcome{any_split ? std::move(split_list) : std::move(transactions),
                      std::move(audit)};
}

}  // namespace pennywhistle::core

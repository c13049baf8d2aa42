#include "core/rules.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/transaction_id.h"

namespace pennywhistle::core {

namespace {

char ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The first rule of `list` whose match text the description contains, or null.
template <typename Rule, typename MatchText>
const Rule* first_match(const std::vector<Rule>& list, MatchText Rule::*match_text,
                        std::string_view description) {
  const auto found = std::ranges::find_if(list, [&](const Rule& rule) {
    return contains_ignore_ascii_case(description, rule.*match_text);
  });
  return found == list.end() ? nullptr : &*found;
}

std::string joined(std::string_view first, std::string_view second, std::string_view third,
                   std::string_view fourth = {}) {
  std::string text;
  text.reserve(first.size() + second.size() + third.size() + fourth.size());
  text.append(first).append(second).append(third).append(fourth);
  return text;
}

// Multiplied, scaled to hundredths, rounded half away from zero and scaled back, in this order.
double split_amount(double amount, double ratio) {
  const double share = amount * ratio;
  const double hundredths = share * 100.0;
  return std::round(hundredths) / 100.0;
}

void rename(Transaction& transaction, const RenameRule& rule, std::vector<AuditEntry>& audit) {
  std::string old_description = std::move(transaction.description);
  transaction.description = rule.to;
  audit.push_back(AuditEntry::new_owned(
      "rule_rename_applied", joined(old_description, " -> ", transaction.description, {})));
}

void categorise(Transaction& transaction, const CategoryMapping& mapping,
                std::vector<AuditEntry>& audit) {
  transaction.category = mapping.category;
  audit.push_back(AuditEntry::new_owned("rule_category_applied",
                                        joined(transaction.description, " => ", mapping.category)));
}

void split(const Transaction& transaction, const SplitTemplate& split_template,
           TransactionIdSource& ids, std::vector<Transaction>& out,
           std::vector<AuditEntry>& audit) {
  for (const SplitPart& part : split_template.splits) {
    out.push_back(Transaction{
        .id = ids.next(),
        .fitid = transaction.fitid,
        .date = transaction.date,
        .amount = split_amount(transaction.amount, part.amountRatio),
        .description = transaction.description,
        .account = transaction.account,
        .memo = part.memo,
        .category = part.category ? part.category : transaction.category,
        .sourceFormat = transaction.sourceFormat,
    });
  }
  audit.push_back(AuditEntry::new_owned(
      "rule_split_applied", joined("Split '", transaction.description, "' into ",
                                   std::to_string(split_template.splits.size()) + " entries")));
}

}  // namespace

bool contains_ignore_ascii_case(std::string_view text, std::string_view needle) {
  if (needle.empty()) {
    return true;
  }
  const auto found = std::ranges::search(
      text, needle, [](char a, char b) { return ascii_lower(a) == ascii_lower(b); });
  return !found.empty();
}

RulesOutcome apply_rules(std::vector<Transaction> transactions, const RuleSet& rules) {
  std::vector<AuditEntry> audit;
  // Until a template matches, transactions are changed where they stand; the first split starts a
  // new list, since parts can make it longer or shorter.
  std::vector<Transaction> split_list;
  bool split_seen = false;
  TransactionIdSource ids;
  for (std::size_t i = 0; i < transactions.size(); ++i) {
    Transaction& transaction = transactions[i];
    if (const auto* rule =
            first_match(rules.renameRules, &RenameRule::fromContains, transaction.description)) {
      rename(transaction, *rule, audit);
    }
    if (const auto* mapping = first_match(
            rules.categoryMappings, &CategoryMapping::merchantContains, transaction.description)) {
      categorise(transaction, *mapping, audit);
    }
    const auto* split_template = first_match(rules.splitTemplates, &SplitTemplate::merchantContains,
                                             transaction.description);
    if (split_template != nullptr && !split_seen) {
      split_seen = true;
      split_list.reserve(transactions.size() + split_template->splits.size());
      std::move(transactions.begin(), transactions.begin() + static_cast<std::ptrdiff_t>(i),
                std::back_inserter(split_list));
    }
    if (split_template != nullptr) {
      split(transaction, *split_template, ids, split_list, audit);
    } else if (split_seen) {
      split_list.push_back(std::move(transaction));
    }
  }
  return RulesOutcome{split_seen ? std::move(split_list) : std::move(transactions),
                      std::move(audit)};
}

}  // namespace pennywhistle::core

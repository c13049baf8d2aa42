#include "core/rules.h"

#include <algorithm>
#include <cmath>
#include <optional>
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

// A part's share in hundredths: multiplied, scaled to hundredths and rounded half away from zero.
double split_hundredths(double amount, double ratio) {
  return std::round(amount * ratio * 100.0);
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

// The parts replace the transaction, which is used up: the last part takes over its texts.
void split(Transaction&& transaction, const SplitTemplate& split_template, TransactionIdSource& ids,
           std::vector<Transaction>& out, std::vector<AuditEntry>& audit) {
  std::string detail = joined("Split '", transaction.description, "' into ",
                              std::to_string(split_template.splits.size()) + " entries");
  const std::size_t count = split_template.splits.size();
  // The last part takes the share of all parts less what the others took, so parts whose ratios
  // add up to one add up to the amount to the cent instead of each being rounded on its own.
  double total_ratio = 0.0;
  for (const SplitPart& part : split_template.splits) {
    total_ratio += part.amountRatio;
  }
  double left_hundredths = split_hundredths(transaction.amount, total_ratio);
  for (std::size_t k = 0; k < count; ++k) {
    const SplitPart& part = split_template.splits[k];
    const double hundredths =
        k + 1 < count ? split_hundredths(transaction.amount, part.amountRatio) : left_hundredths;
    left_hundredths -= hundredths;
    const double amount = hundredths / 100.0;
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
  audit.push_back(AuditEntry::new_owned("rule_split_applied", std::move(detail)));
}

// The rules that apply to one transaction; the category and split tests see the renamed text.
struct Matches {
  const RenameRule* rename = nullptr;
  const CategoryMapping* category = nullptr;
  const SplitTemplate* split = nullptr;
};

Matches find_matches(const Transaction& transaction, const RuleSet& rules) {
  Matches matches;
  matches.rename =
      first_match(rules.renameRules, &RenameRule::fromContains, transaction.description);
  const std::string_view description =
      matches.rename ? std::string_view(matches.rename->to) : transaction.description;
  matches.category =
      first_match(rules.categoryMappings, &CategoryMapping::merchantContains, description);
  matches.split = first_match(rules.splitTemplates, &SplitTemplate::merchantContains, description);
  return matches;
}

}  // namespace

bool contains_ignore_ascii_case(std::string_view text, std::string_view needle) {
  if (needle.empty()) {
    return true;
  }
  // Candidates start where the first letter matches; most places fail there.
  const char first = ascii_lower(needle.front());
  for (std::size_t at = 0; at + needle.size() <= text.size(); ++at) {
    if (ascii_lower(text[at]) != first) {
      continue;
    }
    std::size_t matched = 1;
    while (matched < needle.size() &&
           ascii_lower(text[at + matched]) == ascii_lower(needle[matched])) {
      ++matched;
    }
    if (matched == needle.size()) {
      return true;
    }
  }
  return false;
}

RulesOutcome apply_rules(std::vector<Transaction> transactions, const RuleSet& rules) {
  // The rules are matched first, so that a list with splits is built once at its final length and
  // every transaction moves at most once; without splits the list is changed where it stands.
  std::vector<Matches> matches;
  matches.reserve(transactions.size());
  std::size_t final_length = 0;
  bool any_split = false;
  for (const Transaction& transaction : transactions) {
    const Matches& found = matches.emplace_back(find_matches(transaction, rules));
    final_length += found.split ? found.split->splits.size() : 1;
    any_split = any_split || found.split != nullptr;
  }

  std::vector<AuditEntry> audit;
  std::vector<Transaction> split_list;
  split_list.reserve(any_split ? final_length : 0);
  TransactionIdSource ids;
  for (std::size_t i = 0; i < transactions.size(); ++i) {
    Transaction& transaction = transactions[i];
    if (matches[i].rename) {
      rename(transaction, *matches[i].rename, audit);
    }
    if (matches[i].category) {
      categorise(transaction, *matches[i].category, audit);
    }
    if (matches[i].split) {
      split(std::move(transaction), *matches[i].split, ids, split_list, audit);
    } else if (any_split) {
      split_list.push_back(std::move(transaction));
    }
  }
  return RulesOutcome{any_split ? std::move(split_list) : std::move(transactions),
                      std::move(audit)};
}

}  // namespace pennywhistle::core

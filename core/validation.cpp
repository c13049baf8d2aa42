#include "core/validation.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/date.h"
#include "core/text.h"
#include "core/utf8.h"
#include "core/writers/qbo_writer.h"

namespace pennywhistle::core {

namespace {

// The FITIDs of a list, each under the index of its first transaction, in one array of eight-byte
// slots with open addressing: sized once for the whole list, small enough to stay in the caches
// for longer, and a million FITIDs cost no heap block each. The hash is keyed, so FITIDs made to
// collide cannot pile up in one run of slots. A slot holds a tag from the hash, so
// most other FITIDs are passed over without a comparison, and the index plus one (0: free).
class FitidTable {
 public:
  // `fitids` holds each transaction's FITID as written; it must outlive the table.
  FitidTable(const std::vector<std::string_view>& fitids, const HashKey& key)
      : hash_{key},
        fitids_(fitids),
        slots_(std::bit_ceil(std::max<std::size_t>(16, 2 * fitids.size()))) {}

  // The index of the first transaction with this FITID; the transaction `index` itself when
  // none before it has the FITID, which is then entered.
  std::size_t first_with(std::string_view fitid, std::size_t index) {
    const auto [at, tag] = slot_of(fitid);
    if (slots_[at] == 0) {
      slots_[at] = (std::uint64_t{tag} << 32) | (index + 1);
      return index;
    }
    return (slots_[at] & 0xFFFF'FFFF) - 1;
  }

  bool contains(std::string_view fitid) const { return slots_[slot_of(fitid).first] != 0; }

 private:
  // The FITID's slot, or the free slot where it belongs, and its tag.
  std::pair<std::size_t, std::uint32_t> slot_of(std::string_view fitid) const {
    const std::size_t mask = slots_.size() - 1;
    const std::uint64_t hash = hash_(fitid);
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    std::size_t at = hash & mask;
    while (slots_[at] != 0 &&
           (slots_[at] >> 32 != tag || fitids_[(slots_[at] & 0xFFFF'FFFF) - 1] != fitid)) {
      at = (at + 1) & mask;
    }
    return {at, tag};
  }

  KeyedHash hash_;
  const std::vector<std::string_view>& fitids_;
  std::vector<std::uint64_t> slots_;
};

// FITIDs as the output document writes them: an importer skips a FITID it has already seen in the
// document, so two that the document writes alike are duplicates. Only the QBO document rewrites
// one; the CSV document's quoting reads back unchanged and the IIF document carries none.
class WrittenFitids {
 public:
  explicit WrittenFitids(OutputFormat output) : output_(output) {}

  // The FITID as written, when that is not the stored text.
  std::optional<std::string> rewrite(std::string_view fitid) const {
    return output_ == OutputFormat::qbo ? qbo_fitid_rewritten(fitid) : std::nullopt;
  }

  // The FITID as written: the stored text itself, or the rewritten text held here for as long as
  // this lives.
  std::string_view of(std::string_view fitid) {
    std::optional<std::string> rewritten = rewrite(fitid);
    return rewritten ? std::string_view(rewritten_.emplace_back(std::move(*rewritten))) : fitid;
  }

 private:
  OutputFormat output_;
  std::deque<std::string> rewritten_;  // never moves what it holds
};

class Validator {
 public:
  // Statements without accounts get two issues for most transactions (the account and the date
  // form) and a few a third; room for three up front keeps a long list from being copied as it
  // grows. Room that is never written costs no memory.
  explicit Validator(std::size_t transactions) { issues_.reserve(3 * transactions); }

  void check(Transaction& transaction) {
    check_description_present(transaction);
    check_date(transaction);
    check_amount(transaction);
    check_account(transaction);
    check_description_length(transaction);
  }

  // FITIDs are compared as the output document writes them. A repaired FITID must not be written
  // as any FITID of the list or an earlier repair, or QuickBooks would still drop one of the two
  // transactions as a duplicate; taken suffixes are skipped.
  // The table and the set hold views of FITIDs as written: of the stored text, which the list
  // holds in place while this runs, or of the rewritten text that `written` holds.
  void check_duplicate_fitids(std::vector<Transaction>& transactions, bool repair,
                              OutputFormat output, const HashKey& key) {
    WrittenFitids written(output);
    // A first occurrence keeps its FITID, so the table's keys stay as they were entered.
    std::vector<std::string_view> as_written(transactions.size());
    FitidTable seen(as_written, key);
    // For each transaction the index of the first with its FITID, and how many have been seen.
    std::vector<std::size_t> first(transactions.size());
    std::vector<std::uint64_t> seen_count(transactions.size(), 0);
    for (std::size_t i = 0; i < transactions.size(); ++i) {
      if (transactions[i].fitid) {
        as_written[i] = written.of(*transactions[i].fitid);
        first[i] = seen.first_with(as_written[i], i);
      }
    }
    std::unordered_set<std::string_view, KeyedHash> repaired_values(0, KeyedHash{key});
    const auto is_taken = [&](std::string_view fitid) {
      const std::optional<std::string> rewritten = written.rewrite(fitid);
      const std::string_view as_written_now = rewritten ? std::string_view(*rewritten) : fitid;
      return seen.contains(as_written_now) || repaired_values.contains(as_written_now);
    };
    for (std::size_t i = 0; i < transactions.size(); ++i) {
      Transaction& transaction = transactions[i];
      if (!transaction.fitid) {
        continue;
      }
      std::uint64_t& occurrences = seen_count[first[i]];
      if (occurrences++ == 0) {
        continue;
      }
      if (!repair) {
        add(transaction, "QB_DUPLICATE_FITID", Severity::error,
            Sentence(joined({"Duplicate FITID detected: ", *transaction.fitid})), false);
        continue;
      }
      std::uint64_t suffix = occurrences - 1;
      std::string repaired = joined({*transaction.fitid, "-", std::to_string(suffix)});
      while (is_taken(repaired)) {
        repaired = joined({*transaction.fitid, "-", std::to_string(++suffix)});
      }
      occurrences = suffix + 1;
      std::string message = joined({"Duplicate FITID fixed: ", *transaction.fitid, " -> "});
      message.append(repaired);
      transaction.fitid = std::move(repaired);
      repaired_values.insert(written.of(*transaction.fitid));
      add(transaction, "QB_DUPLICATE_FITID_FIXED", Severity::info, Sentence(std::move(message)),
          true);
    }
  }

  ValidationOutcome finish(std::vector<Transaction> transactions) {
    return ValidationOutcome{std::move(transactions), std::move(issues_), summary_};
  }

 private:
  // `code` is a constant; so is `message` unless it names values of the transaction.
  void add(const Transaction& transaction, std::string_view code, Severity severity,
           Sentence message, bool fixApplied) {
    issues_.push_back(Issue{code, severity, std::move(message), transaction.id, fixApplied});
    switch (severity) {
      case Severity::error:
        ++summary_.errors;
        break;
      case Severity::warning:
        ++summary_.warnings;
        break;
      case Severity::info:
        ++summary_.infos;
        break;
    }
  }

  void check_description_present(const Transaction& transaction) {
    if (trim_white_space(transaction.description).empty()) {
      add(transaction, "QB_DESCRIPTION_REQUIRED", Severity::error,
          "Description is required for QuickBooks import", false);
    }
  }

  void check_date(Transaction& transaction) {
    std::optional<std::string> normalized = normalize_date(transaction);
    if (!normalized) {
      add(transaction, "QB_INVALID_DATE", Severity::error,
          Sentence(joined({"Date '", transaction.date, "' is not a recognized format"})), false);
    } else if (*normalized != transaction.date) {
      transaction.date = std::move(*normalized);
      add(transaction, "QB_DATE_NORMALIZED", Severity::info, "Date normalized to YYYY-MM-DD", true);
    }
  }

  void check_amount(const Transaction& transaction) {
    if (transaction.amount == 0.0) {
      add(transaction, "QB_ZERO_AMOUNT", Severity::warning,
          "Zero amount transaction may be rejected by QuickBooks", false);
    }
  }

  void check_account(const Transaction& transaction) {
    if (!transaction.account || transaction.account->empty()) {
      add(transaction, "QB_ACCOUNT_MAPPING_MISSING", Severity::warning,
          "No account mapping found; default account will be used", false);
    }
  }

  void check_description_length(Transaction& transaction) {
    const std::string_view description = transaction.description;
    // No character is shorter than a byte.
    if (description.size() <= description_limit) {
      return;
    }
    std::size_t characters = 0;
    std::size_t cut = 0;
    for (std::size_t at = 0; at < description.size();
         at += utf8_character_length(description.substr(at))) {
      if (characters == description_limit) {
        cut = at;
      }
      ++characters;
    }
    if (characters <= description_limit) {
      return;
    }
    transaction.description.resize(cut);
    add(transaction, "QB_DESCRIPTION_TRUNCATED", Severity::info,
        Sentence(joined({"Description truncated from ", std::to_string(characters), " chars"})),
        true);
  }

  std::vector<Issue> issues_;
  ValidationSummary summary_;
};

}  // namespace

ValidationOutcome validate_for_quickbooks(std::vector<Transaction> transactions,
                                          bool autoFixDuplicateFitid, OutputFormat output,
                                          const HashKey& fitid_key) {
  Validator validator(transactions.size());
  for (Transaction& transaction : transactions) {
    validator.check(transaction);
  }
  validator.check_duplicate_fitids(transactions, autoFixDuplicateFitid, output, fitid_key);
  return validator.finish(std::move(transactions));
}

}  // namespace pennywhistle::core

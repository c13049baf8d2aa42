#include "desktop/json/answer_estimate.h"

#include <algorithm>
#include <limits>
#include <string>
#include <unordered_map>

#include "core/timestamp.h"
#include "core/validation.h"
#include "desktop/json/json_text.h"
#include "desktop/json/result_writer.h"

namespace pennywhistle::desktop {

namespace {

constexpr std::size_t most = std::numeric_limits<std::size_t>::max();

std::size_t plus(std::size_t a, std::size_t b) {
  std::size_t sum = 0;
  return __builtin_add_overflow(a, b, &sum) ? most : sum;
}

std::size_t times(std::size_t a, std::size_t b) {
  std::size_t product = 0;
  return __builtin_mul_overflow(a, b, &product) ? most : product;
}

std::size_t size_of(const std::optional<std::string>& text) {
  return text ? text->size() : 0;
}

// The longest number text: 17 digits, a sign, a point and an exponent ("-1.2345678901234567e-308").
constexpr std::size_t longest_number = 25;
// A count has at most 20 digits.
constexpr std::size_t longest_count = 20;

std::size_t text_size(std::string_view text) {
  return json_string_body_size(text);
}

std::size_t optional_text_size(const std::optional<std::string>& text) {
  return text ? text_size(*text) : 0;
}

// Each record written with every text empty, so that its texts add their measured bytes.
struct Frames {
  std::size_t transaction;
  std::size_t issue;
  std::size_t audit_entry;
  std::size_t result;
};

std::size_t severity_word_size(bool longest) {
  std::size_t size = longest ? 0 : most;
  for (const auto severity :
       {core::Severity::error, core::Severity::warning, core::Severity::info}) {
    const std::size_t word = core::severity_word(severity).size();
    size = longest ? std::max(size, word) : std::min(size, word);
  }
  return size;
}

// At their shortest: optional texts present and empty ("" is shorter than null), numbers zero
// (no number is written shorter than "0.0" or "0"), the shortest words. At their longest: optional
// texts absent, room for the longest numbers and words.
Frames measure_frames(core::OutputFormat format, bool longest) {
  Frames frames{};
  std::string text;
  core::Transaction transaction;
  if (!longest) {
    transaction.fitid = transaction.account = transaction.memo = transaction.category = "";
  }
  write_transaction(text, transaction);
  frames.transaction = text.size() + (longest ? longest_number : 0);
  text.clear();
  core::Issue issue;
  if (!longest) {
    issue.transactionId = core::TransactionId{};
    issue.fixApplied = true;
  }
  write_issue(text, issue);
  frames.issue =
      text.size() - core::severity_word(issue.severity).size() + severity_word_size(longest);
  text.clear();
  write_audit_entry(text, core::AuditEntry{});
  frames.audit_entry = text.size();
  text.clear();
  core::ConversionResult result;
  result.outputFormat = format;
  write_conversion_result(text, result);
  frames.result = text.size() + (longest ? 3 * longest_count : 0);
  return frames;
}

// A list of `count` records of `frame` bytes each, with a comma before each but the first.
std::size_t list_size(std::size_t count, std::size_t frame) {
  return count == 0 ? 0 : times(count, plus(frame, 1)) - 1;
}

// What a split's parts carry besides the transaction's own texts.
struct PartTexts {
  std::size_t memos = 0;
  std::size_t own_categories = 0;
  std::size_t inheriting = 0;  // parts without a category of their own
};

PartTexts part_texts(const core::SplitTemplate& split) {
  PartTexts texts;
  for (const core::SplitPart& part : split.splits) {
    texts.memos = plus(texts.memos, part.memo.size());
    if (part.category) {
      texts.own_categories = plus(texts.own_categories, part.category->size());
    } else {
      ++texts.inheriting;
    }
  }
  return texts;
}

}  // namespace

std::size_t least_result_size(const core::RulesPreview& preview) {
  const Frames frames = measure_frames(preview.outputFormat, false);
  // The shortest time stamp has no fraction digits.
  const std::size_t timestamp = core::format_rfc3339({}).size();
  // A new part's id is a whole UUID.
  const std::size_t new_id = core::TransactionId{}.bytes.size();
  std::unordered_map<const core::SplitTemplate*, PartTexts> templates;

  std::size_t records = 0;
  std::size_t entries = 3;  // parse_start, parse_complete, validation_complete
  std::size_t details = 0;
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < preview.transactions.size(); ++i) {
    const core::Transaction& transaction = preview.transactions[i];
    const core::RuleMatch& match = preview.matches[i];
    const std::string& description = match.rename ? match.rename->to : transaction.description;
    const std::size_t category =
        match.category ? match.category->category.size() : size_of(transaction.category);
    // Validation may shorten the description, and rewrites the date, but a FITID only grows.
    const std::size_t shared = plus(
        plus(std::min(description.size(), core::description_limit), size_of(transaction.fitid)),
        size_of(transaction.account));
    if (match.rename) {
      ++entries;
      details = plus(details, plus(transaction.description.size(), description.size()));
    }
    if (match.category) {
      ++entries;
      details = plus(details, plus(description.size(), category));
    }
    if (match.split) {
      auto found = templates.find(match.split);
      if (found == templates.end()) {
        found = templates.emplace(match.split, part_texts(*match.split)).first;
      }
      const PartTexts& parts = found->second;
      const std::size_t count = match.split->splits.size();
      records = plus(records, count);
      ++entries;
      details = plus(details, description.size());
      bytes = plus(bytes, times(count, plus(new_id, shared)));
      bytes = plus(
          bytes, plus(plus(parts.memos, parts.own_categories), times(parts.inheriting, category)));
    } else {
      ++records;
      bytes = plus(bytes, plus(plus(transaction.id.size(), shared),
                               plus(size_of(transaction.memo), category)));
    }
  }
  return plus(plus(plus(frames.result, bytes), details),
              plus(list_size(records, frames.transaction),
                   list_size(entries, plus(frames.audit_entry, timestamp))));
}

SizeBounds result_size_bounds(const core::ConversionResult& result) {
  // Every text is measured: one pass over it costs little beside writing it.
  std::size_t texts = plus(plus(text_size(result.output), text_size(result.reportCsv)),
                           text_size(result.reportPdfBase64));
  for (const core::Transaction& transaction : result.transactions) {
    texts = plus(texts,
                 plus(plus(plus(text_size(transaction.id), optional_text_size(transaction.fitid)),
                           plus(text_size(transaction.date), text_size(transaction.description))),
                      plus(plus(optional_text_size(transaction.account),
                                optional_text_size(transaction.memo)),
                           optional_text_size(transaction.category))));
  }
  for (const core::Issue& issue : result.issues) {
    texts = plus(texts, plus(plus(text_size(issue.code), text_size(issue.message)),
                             issue.transactionId ? text_size(*issue.transactionId) : 0));
  }
  for (const core::AuditEntry& entry : result.auditEntries) {
    texts = plus(texts, plus(plus(text_size(entry.timestamp), text_size(entry.event)),
                             text_size(entry.detail)));
  }
  const auto framed = [&](const Frames& frames) {
    return plus(plus(frames.result, texts),
                plus(plus(list_size(result.transactions.size(), frames.transaction),
                          list_size(result.issues.size(), frames.issue)),
                     list_size(result.auditEntries.size(), frames.audit_entry)));
  };
  return {framed(measure_frames(result.outputFormat, false)),
          framed(measure_frames(result.outputFormat, true))};
}

SizeBounds BatchSizeTally::add(const core::BatchResult& so_far) {
  for (; counted_results_ < so_far.results.size(); ++counted_results_) {
    const SizeBounds result = result_size_bounds(so_far.results[counted_results_]);
    elements_.least = plus(elements_.least, plus(result.least, 1));
    elements_.most = plus(elements_.most, plus(result.most, 1));
  }
  for (; counted_failures_ < so_far.failures.size(); ++counted_failures_) {
    const std::size_t failure = plus(text_size(so_far.failures[counted_failures_]), 3);
    elements_.least = plus(elements_.least, failure);
    elements_.most = plus(elements_.most, failure);
  }
  // Each element was counted with a comma, which the first of each list has not.
  constexpr std::size_t frame = std::string_view(R"({"results":[],"failures":[]})").size();
  const std::size_t first_elements =
      (counted_results_ > 0 ? 1 : 0) + (counted_failures_ > 0 ? 1 : 0);
  return {plus(frame, elements_.least) - first_elements,
          plus(frame, elements_.most) - first_elements};
}

}  // namespace pennywhistle::desktop

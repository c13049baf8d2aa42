#include "core/parsers/ofx_parser.h"

#include <optional>
#include <string>

#include "core/parsers/line_reading.h"
#include "core/parsers/regex.h"
#include "core/text.h"
#include "core/transaction_id.h"

namespace pennywhistle::core {

namespace {

// Compared byte for byte: the lower-case tag is no marker.
constexpr std::string_view block_marker = "<STMTTRN>";

// Each pattern's group 1 holds the value; the tag names match in any letter case. Each match
// attempt takes the value at once or fails, so matching stays linear without bounds.
struct TagPatterns {
  Regex fitid = Regex::program_pattern("(?i)<FITID>([^\\r\\n<]+)", MatchWork::unbounded);
  Regex date = Regex::program_pattern("(?i)<DTPOSTED>(\\d{8})", MatchWork::unbounded);
  // A number that goes on past the match (1,234.56, a decimal comma, 1.5E2) is refused rather
  // than cut short to a wrong amount.
  Regex amount = Regex::program_pattern(
      "(?i)<TRNAMT>([-+]?\\d++(?:\\.\\d++)?+)(?![.,eE]?\\d|[eE][-+]\\d)", MatchWork::unbounded);
  Regex name = Regex::program_pattern("(?i)<NAME>([^\\r\\n<]+)", MatchWork::unbounded);
  Regex memo = Regex::program_pattern("(?i)<MEMO>([^\\r\\n<]+)", MatchWork::unbounded);
};

const TagPatterns& tag_patterns() {
  static const TagPatterns patterns;
  return patterns;
}

// Group 1 of the pattern's first match in the block of `payload` from `start`, `length` bytes.
std::optional<std::string_view> first_value(RegexMatches& matches, const Utf8Subject& payload,
                                            std::size_t start, std::size_t length) {
  matches.reset(payload, start, length);
  // The program's own patterns never fail to match.
  if (!matches.next().value_or(false)) {
    return std::nullopt;
  }
  return matches.group(1);
}

std::optional<std::string> trimmed(std::optional<std::string_view> value) {
  if (!value) {
    return std::nullopt;
  }
  return std::string(trim_white_space(*value));
}

}  // namespace

Result<std::vector<Transaction>> parse_ofx(std::string_view raw_payload,
                                           InputFormat source_format) {
  // Checked for UTF-8 once, not once for every block and pattern; the marker is ASCII, so the
  // blocks of the checked text end at character boundaries.
  const Utf8Subject checked(raw_payload);
  const std::string_view payload = checked.text();
  const std::size_t block_count = count_occurrences(payload, block_marker);
  if (block_count == 0) {
    return parse_error("No <STMTTRN> entries found in OFX/QFX/QBO payload");
  }
  const TagPatterns& patterns = tag_patterns();
  RegexMatches fitid(patterns.fitid);
  RegexMatches date(patterns.date);
  RegexMatches amount(patterns.amount);
  RegexMatches name(patterns.name);
  RegexMatches memo(patterns.memo);

  std::vector<Transaction> transactions;
  transactions.reserve(transactions_to_reserve(block_count, payload.size()));
  TransactionIdSource ids;
  // The text before the first marker is never read; the last block runs to the end of the payload.
  std::size_t at = payload.find(block_marker);
  while (at != std::string_view::npos) {
    const std::size_t start = at + block_marker.size();
    at = payload.find(block_marker, start);
    const std::size_t length = (at == std::string_view::npos ? payload.size() : at) - start;

    const auto amount_text = first_value(amount, checked, start, length);
    const auto amount_value = amount_text ? parse_decimal(*amount_text) : std::nullopt;
    if (!amount_value) {
      return parse_error("Missing TRNAMT in OFX/QFX/QBO");
    }
    Transaction& transaction = transactions.emplace_back();
    transaction.id = ids.next();
    transaction.fitid = trimmed(first_value(fitid, checked, start, length));
    transaction.date = first_value(date, checked, start, length).value_or("19700101");
    transaction.amount = *amount_value;
    transaction.description =
        trimmed(first_value(name, checked, start, length)).value_or("Unlabeled transaction");
    transaction.memo = trimmed(first_value(memo, checked, start, length));
    transaction.sourceFormat = source_format;
  }
  return transactions;
}

}  // namespace pennywhistle::core

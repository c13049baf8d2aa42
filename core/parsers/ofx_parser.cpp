#include "core/parsers/ofx_parser.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/ascii.h"
#include "core/parsers/line_reading.h"
#include "core/regex.h"
#include "core/text.h"
#include "core/transaction_id.h"
#include "core/utf8.h"

namespace pennywhistle::core {

namespace {

// Compared byte for byte: the lower-case tag is no marker.
constexpr std::string_view block_marker = "<STMTTRN>";
// Where there is one, the end tag ends a block, so that a balance or holdings list after the last
// transaction lends it no name or memo.
constexpr std::string_view block_end = "</STMTTRN>";

// Whether `text` holds `lower_tag`, written in lower case, its letters in any case.
bool holds_tag(std::string_view text, std::string_view lower_tag) {
  for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
    if (starts_with_ignore_ascii_case(text.substr(at), lower_tag)) {
      return true;
    }
  }
  return false;
}

// A whole document opens with <OFX> before its first transaction and must close with </OFX> after
// its last one; without it the document was cut off, and what is left of it (a statement without
// its later transactions, a last amount or name cut short) would convert as if it were all.
// Transactions pasted on their own, with no <OFX> before them, are asked for no end tag. The start
// tag is taken as written, without attributes: OFX gives its root none in either form, and the
// <?OFX ...?> header of the XML form is no start tag.
bool is_cut_off_document(std::string_view before_first_marker, std::string_view after_last_marker) {
  return holds_tag(before_first_marker, "<ofx>") && !holds_tag(after_last_marker, "</ofx>");
}

// Each pattern's group 1 holds the value; the tag names match in any letter case. Each match
// attempt takes the value at once or fails, so matching stays linear without bounds.
struct TagPatterns {
  Regex fitid = Regex::program_pattern("(?i)<FITID>([^\\r\\n<]+)", MatchWork::unbounded);
  Regex date = Regex::program_pattern("(?i)<DTPOSTED>(\\d{8})", MatchWork::unbounded);
  // The whole value up to the next tag or line end, so that a number that goes on (1,234.56,
  // 1 234.56, 1.5E2) is refused rather than read short; it must start with a digit after its sign.
  Regex amount = Regex::program_pattern("(?i)<TRNAMT>([-+]?\\d[^\\r\\n<]*+)", MatchWork::unbounded);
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

// What follows a tag: a line of text, eight digits, or a number.
enum class ValueForm { text, date, amount };

// The value of the form that starts at `at`, or absent; the same as a pattern's group 1 there.
std::optional<std::string_view> ascii_value_at(std::string_view block, std::size_t at,
                                               ValueForm form) {
  const auto digit_at = [&](std::size_t i) { return i < block.size() && is_ascii_digit(block[i]); };
  const auto line_end_from = [&](std::size_t i) {
    while (i < block.size() && block[i] != '\r' && block[i] != '\n' && block[i] != '<') {
      ++i;
    }
    return i;
  };
  std::size_t end = at;
  switch (form) {
    case ValueForm::text:
      end = line_end_from(at);
      if (end == at) {
        return std::nullopt;
      }
      break;
    case ValueForm::date:
      while (end < at + 8 && digit_at(end)) {
        ++end;
      }
      if (end != at + 8) {
        return std::nullopt;
      }
      break;
    case ValueForm::amount: {
      const std::size_t sign =
          end < block.size() && (block[end] == '+' || block[end] == '-') ? 1 : 0;
      if (!digit_at(at + sign)) {
        return std::nullopt;
      }
      end = line_end_from(at + sign);
      break;
    }
  }
  return block.substr(at, end - at);
}

// The five values of one block: group 1 of each pattern's first match, or absent.
struct BlockValues {
  std::optional<std::string_view> fitid;
  std::optional<std::string_view> date;
  std::optional<std::string_view> amount;
  std::optional<std::string_view> name;
  std::optional<std::string_view> memo;
};

// For a block of plain ASCII, nearly every block, in one hand-written pass. There case folds only
// ASCII letters and every digit is 0 to 9, so for each tag the first occurrence (letters in any
// case) followed by a value of its form is exactly what its pattern finds; the engine costs several
// times more on blocks this short.
BlockValues ascii_block_values(std::string_view block) {
  struct Tag {
    std::string_view name;
    ValueForm form;
    std::optional<std::string_view> BlockValues::*value;
  };
  static constexpr Tag tags[] = {
      {"<FITID>", ValueForm::text, &BlockValues::fitid},
      {"<DTPOSTED>", ValueForm::date, &BlockValues::date},
      {"<TRNAMT>", ValueForm::amount, &BlockValues::amount},
      {"<NAME>", ValueForm::text, &BlockValues::name},
      {"<MEMO>", ValueForm::text, &BlockValues::memo},
  };
  const auto tag_at = [&](std::size_t at, std::string_view tag) {
    if (block.size() - at < tag.size()) {
      return false;
    }
    for (std::size_t k = 0; k < tag.size(); ++k) {
      const char c = block[at + k];
      if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) != tag[k]) {
        return false;
      }
    }
    return true;
  };
  BlockValues values;
  std::size_t found = 0;
  for (std::size_t at = block.find('<'); at != std::string_view::npos && found < std::size(tags);
       at = block.find('<', at + 1)) {
    // The five tags differ in their first letter.
    const char first = at + 1 < block.size() ? block[at + 1] : '\0';
    for (const Tag& tag : tags) {
      if ((first | 0x20) == (tag.name[1] | 0x20) && !(values.*tag.value) && tag_at(at, tag.name)) {
        values.*tag.value = ascii_value_at(block, at + tag.name.size(), tag.form);
        found += (values.*tag.value).has_value() ? 1 : 0;
        break;
      }
    }
  }
  return values;
}

// The TRNAMT value: the number alone, white space after it allowed; the decimal mark a point or,
// as OFX allows, a comma. Digits of other scripts, grouping and exponents are refused.
std::optional<double> read_amount(std::string_view value) {
  std::string number(trim_white_space(value));
  std::size_t at = number.starts_with('+') || number.starts_with('-') ? 1 : 0;
  const auto digits_from = [&](std::size_t from) {
    while (from < number.size() && is_ascii_digit(number[from])) {
      ++from;
    }
    return from;
  };
  const std::size_t integer_end = digits_from(at);
  if (integer_end == at) {
    return std::nullopt;
  }
  at = integer_end;
  if (at < number.size() && (number[at] == '.' || number[at] == ',')) {
    number[at] = '.';
    at = digits_from(at + 1);
  }
  if (at != number.size()) {
    return std::nullopt;
  }
  return parse_amount(number);
}

std::optional<std::string> trimmed(std::optional<std::string_view> value) {
  if (!value) {
    return std::nullopt;
  }
  return std::string(trim_white_space(*value));
}

}  // namespace

Result<std::vector<Transaction>> parse_ofx(std::string_view raw_payload, InputFormat source_format,
                                           const Environment& environment) {
  // Checked for UTF-8 once, not once for every block and pattern; the marker is ASCII, so the
  // blocks of the checked text end at character boundaries.
  const Utf8Subject checked(raw_payload);
  const std::string_view payload = checked.text();
  const std::size_t first_marker = payload.find(block_marker);
  if (first_marker == std::string_view::npos) {
    return parse_error("No <STMTTRN> entries found in OFX/QFX/QBO payload");
  }
  const std::size_t last_marker = payload.rfind(block_marker);
  if (is_cut_off_document(payload.substr(0, first_marker),
                          payload.substr(last_marker + block_marker.size()))) {
    return parse_error("OFX/QFX/QBO statement is cut off: no </OFX> after its last transaction");
  }
  const TagPatterns& patterns = tag_patterns();
  RegexMatches fitid(patterns.fitid);
  RegexMatches date(patterns.date);
  RegexMatches amount(patterns.amount);
  RegexMatches name(patterns.name);
  RegexMatches memo(patterns.memo);

  std::vector<Transaction> transactions;
  transactions.reserve(transactions_to_reserve(
      count_occurrences(payload.substr(first_marker), block_marker), payload.size()));
  TransactionIdSource ids(environment);
  // No value is taken from the text before the first marker; a block without its end tag runs to
  // the next marker, the last one to the end of the payload.
  std::size_t at = first_marker;
  while (at != std::string_view::npos) {
    const std::size_t start = at + block_marker.size();
    at = payload.find(block_marker, start);
    const std::string_view up_to_next =
        payload.substr(start, (at == std::string_view::npos ? payload.size() : at) - start);
    const std::size_t length = std::min(up_to_next.size(), up_to_next.find(block_end));
    const std::string_view block = payload.substr(start, length);
    const BlockValues values = is_ascii(block)
                                   ? ascii_block_values(block)
                                   : BlockValues{first_value(fitid, checked, start, length),
                                                 first_value(date, checked, start, length),
                                                 first_value(amount, checked, start, length),
                                                 first_value(name, checked, start, length),
                                                 first_value(memo, checked, start, length)};

    const auto& amount_text = values.amount;
    const auto amount_value = amount_text ? read_amount(*amount_text) : std::nullopt;
    if (!amount_value) {
      return parse_error("Missing TRNAMT in OFX/QFX/QBO");
    }
    Transaction& transaction = transactions.emplace_back();
    transaction.id = ids.next();
    transaction.fitid = trimmed(values.fitid);
    // Without a date the text stays empty, so that validation reports it instead of a made-up day.
    transaction.date = values.date.value_or(std::string_view());
    transaction.amount = *amount_value;
    transaction.description = trimmed(values.name).value_or("Unlabeled transaction");
    transaction.memo = trimmed(values.memo);
    transaction.sourceFormat = source_format;
  }
  return transactions;
}

}  // namespace pennywhistle::core

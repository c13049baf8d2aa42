#include "core/parsers/pdf_parser.h"

#include <string>

#include "core/regex.h"
#include "core/text.h"
#include "core/transaction_id.h"

namespace pennywhistle::core {

namespace {

// Compared byte for byte: "REGEX:" or a blank before it is no template.
constexpr std::string_view template_prefix = "regex:";

// Bounded: on a long line holding many dates and no amount, every date would scan the rest of the
// line again.
// The amount must end where its word ends and takes every decimal written: otherwise the greedy
// description swallows a line's own amount and the next line's year becomes the amount, and 12.5
// would read as 12. Its integer digits may be grouped by thousands (1,234.56). The blanks before
// the amount are taken whole: giving some back can never help the amount match, and on a wide gap
// trying every split costs quadratic time.
const Regex& built_in_pattern() {
  static const Regex pattern = Regex::program_pattern(
      "(?m)(?P<date>\\d{4}-\\d{2}-\\d{2}|\\d{2}/\\d{2}/\\d{4})\\s+"
      "(?P<desc>[A-Za-z0-9\\-\\.,& ]{3,})\\s++"
      "(?P<amount>[-+]?(?:\\d{1,3}(?:,\\d{3})++|\\d++)(?:\\.\\d++)?+)(?!\\S)",
      MatchWork::bounded);
  return pattern;
}

[[nodiscard]] std::unexpected<CoreError> invalid_template(std::string_view description) {
  return parse_error("Invalid PDF template regex: " + std::string(description));
}

}  // namespace

Result<std::vector<Transaction>> parse_pdf_text(std::string_view payload,
                                                const std::optional<std::string>& pdf_template,
                                                const Environment& environment) {
  std::optional<Regex> own_pattern;
  if (pdf_template && pdf_template->starts_with(template_prefix)) {
    std::string_view pattern = *pdf_template;
    while (pattern.starts_with(template_prefix)) {
      pattern.remove_prefix(template_prefix.size());
    }
    auto compiled = Regex::outside_pattern(pattern);
    if (!compiled) {
      return invalid_template(compiled.error());
    }
    own_pattern.emplace(std::move(*compiled));
  }
  const Regex& pattern = own_pattern ? *own_pattern : built_in_pattern();
  const auto date_group = pattern.group_number("date");
  const auto desc_group = pattern.group_number("desc");
  const auto amount_group = pattern.group_number("amount");

  std::vector<Transaction> transactions;
  TransactionIdSource ids(environment);
  RegexMatches matches(pattern);
  matches.reset(payload);
  while (true) {
    const auto found = matches.next();
    if (!found) {
      // Only a template the user gave may be named in the failure.
      return own_pattern ? invalid_template(found.error())
                         : parse_error("Failed to read PDF text: " + found.error());
    }
    if (!*found) {
      break;
    }
    const auto group = [&](std::optional<std::uint32_t> number) {
      return number ? matches.group(*number) : std::nullopt;
    };
    const auto amount_text = group(amount_group);
    // The built-in pattern's amount may group thousands; a template's amount is taken as written.
    const auto read_amount = own_pattern ? parse_amount : parse_grouped_amount;
    const auto amount = amount_text ? read_amount(*amount_text) : std::nullopt;
    if (!amount) {
      return parse_error("Failed to parse PDF amount");
    }
    Transaction& transaction = transactions.emplace_back();
    transaction.id = ids.next();
    transaction.date = group(date_group).value_or("");
    transaction.amount = *amount;
    const auto desc = group(desc_group);
    transaction.description = desc ? trim_white_space(*desc) : "PDF Import";
    transaction.memo = "Parsed from PDF template";
    transaction.sourceFormat = InputFormat::pdf;
  }
  if (transactions.empty()) {
    return parse_error("PDF template produced no transactions");
  }
  return transactions;
}

}  // namespace pennywhistle::core

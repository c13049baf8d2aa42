// The records that the conversion core passes from stage to stage and hands to the desktop.
// Plain values with public fields in their fixed member order; every record owns its texts and
// lists, short fixed-size texts held in place and constant words and sentences by reference, so a
// transaction and its issues cost few heap blocks.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pennywhistle::core {

struct Environment;

enum class InputFormat { csv, ofx, qfx, qif, pdf, qbo, iif };
enum class OutputFormat { csv, qbo, iif };
enum class Severity { error, warning, info };

[[nodiscard]] std::string_view input_format_word(InputFormat format);
[[nodiscard]] std::string_view output_format_word(OutputFormat format);
[[nodiscard]] std::string_view severity_word(Severity severity);

// A short text held in place, up to `Capacity` bytes (a longer one is cut there): ids and time
// stamps, of which every transaction or audit entry has one and which would each cost a heap
// block as a std::string.
template <std::size_t Capacity>
struct InlineText {
  std::array<char, Capacity> bytes{};
  std::uint8_t length = 0;

  constexpr InlineText() = default;
  // Explicit, so that no other text turns into a cut one unnoticed.
  constexpr explicit InlineText(std::string_view text)
      : length(static_cast<std::uint8_t>(std::min(text.size(), Capacity))) {
    std::copy_n(text.data(), length, bytes.data());
  }
  constexpr InlineText(const char* text) : InlineText(std::string_view(text)) {}

  constexpr std::string_view view() const { return {bytes.data(), length}; }
  constexpr operator std::string_view() const { return view(); }
  constexpr std::size_t size() const { return length; }
  constexpr bool empty() const { return length == 0; }

  constexpr bool operator==(const InlineText& other) const { return view() == other.view(); }
  constexpr bool operator==(std::string_view other) const { return view() == other; }
  template <std::size_t N>
  constexpr bool operator==(const char (&other)[N]) const {
    return view() == std::string_view(other);
  }
};

// The text form of a version-4 UUID: 36 characters.
using TransactionId = InlineText<36>;
// An RFC 3339 time stamp in UTC with up to nine fraction digits: at most 35 characters.
using TimestampText = InlineText<35>;

// A sentence that is either one of the program's constant sentences, referred to, or one made for
// this record and owned. Reads as one text either way.
struct Sentence {
  std::string_view constant;
  std::string owned;

  Sentence() = default;
  // A constant sentence: the text must live as long as the program (a literal).
  constexpr Sentence(const char* constant_text) : constant(constant_text) {}
  explicit Sentence(std::string owned_text) : owned(std::move(owned_text)) {}

  std::string_view text() const { return owned.empty() ? constant : std::string_view(owned); }
  operator std::string_view() const { return text(); }
  std::size_t size() const { return text().size(); }
  bool empty() const { return text().empty(); }

  bool operator==(const Sentence& other) const { return text() == other.text(); }
  bool operator==(std::string_view other) const { return text() == other; }
  template <std::size_t N>
  bool operator==(const char (&other)[N]) const {
    return text() == std::string_view(other);
  }
};

struct Transaction {
  TransactionId id;
  std::optional<std::string> fitid;
  std::string date;
  double amount = 0.0;
  std::string description;
  std::optional<std::string> account;
  std::optional<std::string> memo;
  std::optional<std::string> category;
  InputFormat sourceFormat = InputFormat::csv;

  bool operator==(const Transaction&) const = default;
};

struct Issue {
  // One of the validation's constant codes.
  std::string_view code;
  Severity severity = Severity::error;
  Sentence message;
  std::optional<TransactionId> transactionId;
  bool fixApplied = false;

  bool operator==(const Issue&) const = default;
};

struct ValidationSummary {
  std::uint64_t errors = 0;
  std::uint64_t warnings = 0;
  std::uint64_t infos = 0;

  bool operator==(const ValidationSummary&) const = default;
};

struct AuditEntry {
  TimestampText timestamp;
  // One of the constant event words.
  std::string_view event;
  std::string detail;

  // Stamps the entry with the environment's current time; `new` is a keyword, hence the name. The
  // event is one of the constant event words, kept by reference.
  [[nodiscard]] static AuditEntry new_entry(const Environment& environment, std::string_view event,
                                            std::string_view detail);
  // The same, taking over an already formatted detail.
  [[nodiscard]] static AuditEntry new_owned(const Environment& environment, std::string_view event,
                                            std::string&& detail);

  bool operator==(const AuditEntry&) const = default;
};

struct ConversionResult {
  std::vector<Transaction> transactions;
  std::vector<Issue> issues;
  std::string output;
  OutputFormat outputFormat = OutputFormat::csv;
  ValidationSummary validationSummary;
  std::string reportCsv;
  std::string reportPdfBase64;
  std::vector<AuditEntry> auditEntries;

  bool operator==(const ConversionResult&) const = default;
};

struct BatchResult {
  std::vector<ConversionResult> results;
  std::vector<std::string> failures;

  bool operator==(const BatchResult&) const = default;
};

struct RenameRule {
  std::string fromContains;
  std::string to;

  bool operator==(const RenameRule&) const = default;
};

struct CategoryMapping {
  std::string merchantContains;
  std::string category;

  bool operator==(const CategoryMapping&) const = default;
};

struct SplitPart {
  std::string memo;
  double amountRatio = 0.0;
  std::optional<std::string> category;

  bool operator==(const SplitPart&) const = default;
};

struct SplitTemplate {
  std::string merchantContains;
  std::vector<SplitPart> splits;

  bool operator==(const SplitTemplate&) const = default;
};

struct RuleSet {
  std::vector<RenameRule> renameRules;
  std::vector<CategoryMapping> categoryMappings;
  std::vector<SplitTemplate> splitTemplates;

  bool operator==(const RuleSet&) const = default;
};

struct ConversionRequest {
  InputFormat inputFormat = InputFormat::csv;
  OutputFormat outputFormat = OutputFormat::csv;
  std::string raw;
  std::optional<std::string> pdfTemplate;
  RuleSet ruleSet;
  bool autoFixDuplicateFitid = false;

  bool operator==(const ConversionRequest&) const = default;
};

}  // namespace pennywhistle::core

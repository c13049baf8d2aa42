// The records that the conversion core passes from stage to stage and hands to the desktop.
// Plain values with public fields in their fixed member order; every record owns its texts and
// lists.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pennywhistle::core {

struct Environment;

enum class InputFormat { csv, ofx, qfx, qif, pdf, qbo, iif };
enum class OutputFormat { csv, qbo, iif };
enum class Severity { error, warning, info };

[[nodiscard]] std::string_view input_format_word(InputFormat format);
[[nodiscard]] std::string_view output_format_word(OutputFormat format);
[[nodiscard]] std::string_view severity_word(Severity severity);

struct Transaction {
  std::string id;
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
  std::string code;
  Severity severity = Severity::error;
  std::string message;
  std::optional<std::string> transactionId;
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
  std::string timestamp;
  std::string event;
  std::string detail;

  // Stamps the entry with the environment's current time; `new` is a keyword, hence the name.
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

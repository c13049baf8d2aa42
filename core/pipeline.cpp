/*
 * Runs one conversion as a fixed sequence: the parser picked by input format reads the payload,
 * rules are matched, an optional check may refuse, the rules apply, validation runs, and the
 * output and both reports are written. Each stage's failure ends the conversion at once and
 * discards the audit trail built so far. The trail records parsing, the rules' own entries, then
 * validation, in that order. A batch runs each request through the same sequence, giving every
 * check a view of the batch so far.
 */
#include "core/pipeline.h"

#include <string>
#include <utility>

#include "core/base64.h"
#include "core/parsers/csv_parser.h"
#include "core/parsers/iif_parser.h"
#include "core/parsers/ofx_parser.h"
#include "core/parsers/pdf_parser.h"
#include "core/parsers/qif_parser.h"
#include "core/reports/report_csv.h"
#include "core/reports/report_pdf.h"
#include "core/rules.h"
#include "core/validation.h"
#include "core/writers/csv_writer.h"
#include "core/writers/iif_writer.h"
#include "core/writers/qbo_writer.h"

namespace pennywhistle::core {

namespace {

// OFX, QFX and QBO share one reader, which is given the requested format to stamp on each
// transaction.
[[nodiscard]] Result<std::vector<Transaction>> read_payload(const ConversionRequest& request,
                                                            const Environment& environment) {
  switch (request.inputFormat) {
    case InputFormat::csv:
      return parse_csv(request.raw, environment);
    case InputFormat::ofx:
    case InputFormat::qfx:
    case InputFormat::qbo:
      return parse_ofx(request.raw, request.inputFormat, environment);
    case InputFormat::qif:
      return parse_qif(request.raw, environment);
    case InputFormat::pdf:
      return parse_pdf_text(request.raw, request.pdfTemplate, environment);
    case InputFormat::iif:
      return parse_iif(request.raw, environment);
  }
  // Reached only by a value outside the enumerators; such a request is read as CSV.
  return parse_csv(request.raw, environment);
}

[[nodiscard]] Result<std::string> write_output(const std::vector<Transaction>& transactions,
                                               OutputFormat format) {
  switch (format) {
    case OutputFormat::csv:
      return export_csv(transactions);
    case OutputFormat::qbo:
      return export_qbo(transactions);
    case OutputFormat::iif:
      return export_iif(transactions);
  }
  // As in the reader: a value outside the enumerators is written as CSV.
  return export_csv(transactions);
}

}  // namespace

Result<ConversionResult> convert(const ConversionRequest& request, const Environment& environment,
                                 const ConversionCheck& check) {
  std::vector<AuditEntry> trail;
  trail.push_back(AuditEntry::new_entry(environment, "parse_start", "Parsing input payload"));

  Result<std::vector<Transaction>> read = read_payload(request, environment);
  if (!read) {
    return std::unexpected(std::move(read.error()));
  }
  trail.push_back(AuditEntry::new_owned(
      environment, "parse_complete", "Parsed " + std::to_string(read->size()) + " transactions"));

  // Matching happens before the check so the check can see which rules would fire; the same
  // matches are then handed to apply_rules.
  const std::vector<RuleMatch> matches = match_rules(*read, request.ruleSet);
  if (check) {
    if (Result<void> passed = check({*read, matches, request.outputFormat}); !passed) {
      return std::unexpected(std::move(passed.error()));
    }
  }
  // The read transactions are moved here, so `*read` must not be used after this line.
  Result<RulesOutcome> ruled = apply_rules(std::move(*read), matches, environment);
  if (!ruled) {
    return std::unexpected(std::move(ruled.error()));
  }
  // The rules' own entries go after parse_complete and before validation_complete, keeping the
  // trail in stage order.
  trail.insert(trail.end(), std::make_move_iterator(ruled->auditEntries.begin()),
               std::make_move_iterator(ruled->auditEntries.end()));

  // The conversion's one draw of a hash key: input-made FITIDs must not be able to flood a table.
  const HashKey fitid_key = draw_hash_key(environment);
  // The output and the result use the transactions validation returns, not the rules' output.
  ValidationOutcome validated =
      validate_for_quickbooks(std::move(ruled->transactions), request.autoFixDuplicateFitid,
                              request.outputFormat, fitid_key);
  trail.push_back(AuditEntry::new_owned(environment, "validation_complete",
                                        std::to_string(validated.issues.size()) + " issues found"));

  Result<std::string> output = write_output(validated.transactions, request.outputFormat);
  if (!output) {
    return std::unexpected(std::move(output.error()));
  }
  Result<std::string> report_csv = validation_report_csv(validated.issues);
  if (!report_csv) {
    return std::unexpected(std::move(report_csv.error()));
  }
  Result<std::string> report_pdf = validation_report_pdf(validated.issues);
  if (!report_pdf) {
    return std::unexpected(std::move(report_pdf.error()));
  }

  ConversionResult result;
  result.transactions = std::move(validated.transactions);
  result.issues = std::move(validated.issues);
  result.output = std::move(*output);
  result.outputFormat = request.outputFormat;
  result.validationSummary = validated.summary;
  result.reportCsv = std::move(*report_csv);
  // The PDF report's bytes are kept as base64 text in the result.
  result.reportPdfBase64 = base64_encode(*report_pdf);
  result.auditEntries = std::move(trail);
  return result;
}

BatchResult run_batch(const std::vector<ConversionRequest>& requests,
                      const Environment& environment, const BatchCheck& check) {
  BatchResult batch;
  // The lambda holds `batch` by reference, so each request's check sees the results and failures
  // of every earlier request; with no batch check the conversion check stays empty and convert
  // skips it.
  const ConversionCheck check_with_batch =
      check ? ConversionCheck([&](const RulesPreview& preview) { return check(batch, preview); })
            : nullptr;
  for (const ConversionRequest& request : requests) {
    Result<ConversionResult> converted = convert(request, environment, check_with_batch);
    if (converted) {
      batch.results.push_back(std::move(*converted));
    } else {
      batch.failures.push_back(describe_error(converted.error()));
    }
  }
  return batch;
}

}  // namespace pennywhistle::core

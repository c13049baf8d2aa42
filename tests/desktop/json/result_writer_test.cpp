/*
 * Checks the JSON writers for conversion results, transactions, issues and batches by comparing
 * their output with exact expected text. The tests pin down member order, null for unset optionals
 * and for a NaN amount, and string escaping. They also check that the streaming writer hands out
 * the same bytes as the one-shot writer, whatever the piece size. Every writer is driven through
 * the small helper below, which appends into a fresh string.
 */
#include "desktop/json/result_writer.h"

#include <gtest/gtest.h>

#include <limits>

namespace pennywhistle::desktop {
namespace {

using core::AuditEntry;
using core::ConversionResult;
using core::InputFormat;
using core::Issue;
using core::OutputFormat;
using core::Severity;
using core::Transaction;

// Calls any writer shaped as writer(out, record) on an empty string and returns it, so each
// expectation compares one record's complete JSON with nothing before it.
template <typename Record, typename Writer>
std::string written(const Record& record, Writer writer) {
  std::string out;
  writer(out, record);
  return out;
}

TEST(ResultWriter, WritesAnEmptyResultWithEveryMember) {
  // A default result still writes every member: empty arrays, empty strings and zero counts in the
  // summary, all in fixed order. Only outputFormat is set, which also pins how iif is spelled.
  ConversionResult result;
  result.outputFormat = OutputFormat::iif;
  EXPECT_EQ(written(result, write_conversion_result),
            R"({"transactions":[],"issues":[],"output":"","outputFormat":"iif",)"
            R"("validationSummary":{"errors":0,"warnings":0,"infos":0},"reportCsv":"",)"
            R"("reportPdfBase64":"","auditEntries":[]})");
}

TEST(ResultWriter, WritesAbsentValuesAsNullInTheirPlaces) {
  // The amount is NaN on purpose: JSON has no literal for it, and the expected text shows it
  // written as null, the same as the unset optional members.
  Transaction transaction{.id = "t1",
                          .fitid = std::nullopt,
                          .date = "2024-01-02",
                          .amount = std::numeric_limits<double>::quiet_NaN(),
                          .description = "Coffee",
                          .account = std::nullopt,
                          .memo = std::nullopt,
                          .category = std::nullopt,
                          .sourceFormat = InputFormat::qfx};
  EXPECT_EQ(written(transaction, write_transaction),
            R"({"id":"t1","fitid":null,"date":"2024-01-02","amount":null,"description":"Coffee",)"
            R"("account":null,"memo":null,"category":null,"sourceFormat":"qfx"})");

  // transactionId and the final boolean are left to their defaults here, and the expected text
  // shows them as null and false rather than omitted.
  Issue issue{.code = "DUP", .severity = Severity::warning, .message = "m"};
  EXPECT_EQ(written(issue, write_issue),
            R"({"code":"DUP","severity":"warning","message":"m","transactionId":null,)"
            R"("fixApplied":false})");
}

TEST(ResultWriter, WritesAFullResultInMemberOrder) {
  ConversionResult result;
  // The description holds a tab and double quotes and the memo a backslash. In the raw-string
  // expectation these appear as the escapes \t, \" and \\, so raw copying would fail.
  result.transactions = {Transaction{.id = "a",
                                     .fitid = "F1",
                                     .date = "01/02/2024",
                                     .amount = -12.5,
                                     .description = "Tab\there \"quoted\"",
                                     .account = "Checking",
                                     .memo = "m\\1",
                                     .category = "Food",
                                     .sourceFormat = InputFormat::pdf}};
  // Positional order: code, severity, message, transactionId, then the boolean member written
  // last.
  result.issues = {Issue{"DATE", Severity::info, "fixed", "a", true}};
  result.output = "line1\nline2\n";
  result.outputFormat = OutputFormat::qbo;
  // Positional order is errors, warnings, infos. Giving them 1, 22 and 333, each with a different
  // digit count, makes any swapped member visible in the text.
  result.validationSummary = {1, 22, 333};
  result.reportCsv = "code\r\n";
  result.reportPdfBase64 = "JVBERi0=";
  // One timestamp has fractional seconds and one has none, and both come out exactly as stored.
  // The empty detail is still written as an empty string.
  result.auditEntries = {AuditEntry{"2025-10-01T12:30:45.500+00:00", "parse", "1 row"},
                         AuditEntry{"2025-10-01T12:30:46+00:00", "export", ""}};
  EXPECT_EQ(written(result, write_conversion_result),
            R"({"transactions":[{"id":"a","fitid":"F1","date":"01/02/2024","amount":-12.5,)"
            R"("description":"Tab\there \"quoted\"","account":"Checking","memo":"m\\1",)"
            R"("category":"Food","sourceFormat":"pdf"}],)"
            R"("issues":[{"code":"DATE","severity":"info","message":"fixed","transactionId":"a",)"
            R"("fixApplied":true}],"output":"line1\nline2\n","outputFormat":"qbo",)"
            R"("validationSummary":{"errors":1,"warnings":22,"infos":333},"reportCsv":"code\r\n",)"
            R"("reportPdfBase64":"JVBERi0=","auditEntries":[)"
            R"({"timestamp":"2025-10-01T12:30:45.500+00:00","event":"parse","detail":"1 row"},)"
            R"({"timestamp":"2025-10-01T12:30:46+00:00","event":"export","detail":""}]})");
}

TEST(ResultWriter, StreamsTheSameTextInPiecesOfAnySize) {
  ConversionResult result;
  // Forty copies of each record make the text long enough that small pieces cut through many
  // records and their separators.
  result.transactions.assign(40,
                             Transaction{.id = "a", .date = "2024-01-02", .description = "q\""});
  result.issues.assign(40, Issue{"CODE", Severity::warning, "m", "a", false});
  // Escapes on both sides of every piece boundary.
  for (int i = 0; i < 300; ++i) {
    // Each repetition adds a newline, a quote and a control byte, each of which the writer turns
    // into a multi-character escape, so piece boundaries fall inside escapes.
    result.output += "a\n\"\x01";
  }
  result.reportCsv = "code\r\n";
  result.reportPdfBase64 = std::string(1000, 'Q');
  result.auditEntries.assign(5, AuditEntry{"2025-10-01T12:30:45+00:00", "parse", "d"});
  const std::string whole = written(result, write_conversion_result);
  // Sizes 1 and 7 split nearly every escape and 4096 is moderate. 1 << 20 (1048576) is far larger
  // than the whole text, which is a few tens of kilobytes here.
  for (const std::size_t piece :
       {std::size_t{1}, std::size_t{7}, std::size_t{4096}, std::size_t{1} << 20}) {
    std::string joined;
    std::size_t pieces = 0;
    // The callback only collects: joined rebuilds the text and pieces counts the calls.
    stream_conversion_result(result, piece, [&](std::string_view part) {
      joined.append(part);
      ++pieces;
    });
    EXPECT_EQ(joined, whole) << piece;
    // Several calls must happen exactly when the piece size is below the text length. At 1 << 20
    // the whole text must arrive in a single call.
    EXPECT_EQ(pieces > 1, piece < whole.size()) << piece;
  }
}

TEST(ResultWriter, WritesBatches) {
  // An empty batch still writes both arrays.
  EXPECT_EQ(written(core::BatchResult{}, write_batch_result), R"({"results":[],"failures":[]})");

  core::BatchResult batch;
  batch.results.resize(2);
  // The quotes inside the failure message must come out escaped, as the expected text shows.
  batch.failures = {"Parse error: no \"rows\""};
  // Two default results inside a batch must match a standalone default result exactly, so the
  // expectation reuses the writer's own output instead of spelling it out.
  const std::string empty_result = written(ConversionResult{}, write_conversion_result);
  EXPECT_EQ(written(batch, write_batch_result),
            R"({"results":[)" + empty_result + "," + empty_result +
                R"(],"failures":["Parse error: no \"rows\""]})");
}

}  // namespace
}  // namespace pennywhistle::desktop

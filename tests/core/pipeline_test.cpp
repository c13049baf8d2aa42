/*
 * Exercises convert and run_batch end to end. convert reads a request's raw payload in its input
 * format, applies its rule set, validates the transactions for QuickBooks, and writes the chosen
 * output document with a CSV report and a base64 PDF report; otherwise it returns the first
 * CoreError it meets. Every call passes test_support::fixed_environment(), so timestamps and drawn
 * ids repeat exactly between runs. Audit entries are checked in order: parse_start,
 * parse_complete, any rule entries, then validation_complete. An optional check sees a
 * RulesPreview of the transactions as read and may refuse; run_batch also hands it the batch
 * gathered so far.
 */
#include "core/pipeline.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/base64.h"
#include "core/reports/report_pdf.h"
#include "tests/support/fixed_environment.h"

namespace pennywhistle::core {
namespace {

// Two statement lines, Coffee Shop -4.50 on 15 January 2024 and Payroll 1000.00 on 16 January,
// written in every input format.
struct Payload {
  InputFormat format;
  std::string raw;
  // Expected issue counts by severity for this payload. They are compared both with the result's
  // own summary and with a recount of its issues, so the two must agree.
  ValidationSummary summary;
};

// One OFX SGML body serves the ofx, qfx and qbo inputs, so all three readers must accept the same
// text. The first DTPOSTED carries a time of day and the second only a date, and neither entry
// names an account.
const std::string ofx_payload =
    "OFXHEADER:100\nDATA:OFXSGML\n\n<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><BANKTRANLIST>\n"
    "<STMTTRN>\n<TRNTYPE>DEBIT\n<DTPOSTED>20240115120000\n<TRNAMT>-4.50\n<FITID>F1\n"
    "<NAME>Coffee Shop\n<MEMO>Latte\n</STMTTRN>\n"
    "<STMTTRN>\n<TRNTYPE>CREDIT\n<DTPOSTED>20240116\n<TRNAMT>1000.00\n<FITID>F2\n"
    "<NAME>Payroll\n</STMTTRN>\n"
    "</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n";

// Worked counts: the OFX body lacks an account on both lines and neither date is canonical, giving
// 2 warnings and 2 infos. QIF likewise has two slashed dates and no account. The IIF rows name
// Checking and only the first date is slashed, giving 1 info. The PDF text's first date is already
// canonical, so it has 1 info, and its heading and page lines yield no transaction.
const Payload payloads[] = {
    // Dates are rewritten (info) unless already canonical; a missing account is a warning.
    {InputFormat::csv,
     "date,description,amount,fitid,account,memo,category\n"
     "01/15/2024,Coffee Shop,-4.50,F1,Checking,Latte,Food\n"
     "2024-01-16,Payroll,1000.00,F2,Checking,,\n",
     {.errors = 0, .warnings = 0, .infos = 1}},
    {InputFormat::ofx, ofx_payload, {.errors = 0, .warnings = 2, .infos = 2}},
    {InputFormat::qfx, ofx_payload, {.errors = 0, .warnings = 2, .infos = 2}},
    {InputFormat::qbo, ofx_payload, {.errors = 0, .warnings = 2, .infos = 2}},
    {InputFormat::qif,
     "!Type:Bank\r\nD01/15/2024\r\nT-4.50\r\nPCoffee Shop\r\nMLatte\r\nNF1\r\n^\r\n"
     "D01/16/2024\r\nT1000.00\r\nPPayroll\r\nNF2\r\n^\r\n",
     {.errors = 0, .warnings = 2, .infos = 2}},
    {InputFormat::iif,
     "!TRNS\tDATE\tACCNT\tAMOUNT\tNAME\tMEMO\n!SPL\tDATE\tACCNT\tAMOUNT\n!ENDTRNS\n"
     "TRNS\t01/15/2024\tChecking\t-4.50\tCoffee Shop\tLatte\nSPL\t01/15/2024\tFood\t4.50\n"
     "ENDTRNS\n"
     "TRNS\t2024-01-16\tChecking\t1000.00\tPayroll\t\nENDTRNS\n",
     {.errors = 0, .warnings = 0, .infos = 1}},
    {InputFormat::pdf,
     "Statement of account\n2024-01-15  Coffee Shop  -4.50\nPage 1\n01/16/2024 Payroll 1000.00\n",
     {.errors = 0, .warnings = 2, .infos = 1}},
};

// The three documents convert can write; the tests below loop over all of them.
constexpr OutputFormat output_formats[] = {OutputFormat::csv, OutputFormat::qbo, OutputFormat::iif};

// Event names of the audit trail in stored order, so whole sequences can be compared at once.
std::vector<std::string> events_of(const ConversionResult& result) {
  std::vector<std::string> events;
  for (const AuditEntry& entry : result.auditEntries) {
    events.emplace_back(entry.event);
  }
  return events;
}

// Recounts the issues by severity, treating anything that is neither error nor warning as info. A
// test can then check that validationSummary matches the issue list rather than trusting it alone.
ValidationSummary counted(const std::vector<Issue>& issues) {
  ValidationSummary summary;
  for (const Issue& issue : issues) {
    // The conditional yields a reference to one of the three counters, and the increment applies
    // to that one.
    ++(issue.severity == Severity::error     ? summary.errors
       : issue.severity == Severity::warning ? summary.warnings
                                             : summary.infos);
  }
  return summary;
}

// Seven payloads times three outputs gives twenty-one conversions; the label names the pair in
// every failure message.
TEST(Convert, TurnsEveryInputFormatIntoEveryOutputFormat) {
  for (const Payload& payload : payloads) {
    for (const OutputFormat output : output_formats) {
      const std::string label = std::string(input_format_word(payload.format)) + " to " +
                                std::string(output_format_word(output));
      const ConversionRequest request{
          .inputFormat = payload.format, .outputFormat = output, .raw = payload.raw};
      const auto converted = convert(request, test_support::fixed_environment());
      // ASSERT stops the test at the first failing pair, since the checks below dereference the
      // result.
      ASSERT_TRUE(converted.has_value()) << label << ": " << describe_error(converted.error());
      const ConversionResult& result = *converted;

      // Both lines must survive parsing in input order, since the checks below take the first as
      // the coffee line and the second as payroll.
      ASSERT_EQ(result.transactions.size(), 2u) << label;
      const Transaction& coffee = result.transactions[0];
      const Transaction& payroll = result.transactions[1];
      EXPECT_EQ(coffee.description, "Coffee Shop") << label;
      // Exact floating comparison holds because -4.5 and 1000.0 are exactly representable in
      // binary.
      EXPECT_EQ(coffee.amount, -4.5) << label;
      // Whatever the input's date form (slashed, compact with a time, or already canonical), the
      // stored date comes out as YYYY-MM-DD after validation.
      EXPECT_EQ(coffee.date, "2024-01-15") << label;
      EXPECT_EQ(payroll.description, "Payroll") << label;
      EXPECT_EQ(payroll.amount, 1000.0) << label;
      EXPECT_EQ(payroll.date, "2024-01-16") << label;
      // The transaction records the format it was read from, not the one it is written to.
      EXPECT_EQ(coffee.sourceFormat, payload.format) << label;

      EXPECT_EQ(result.validationSummary, payload.summary) << label;
      EXPECT_EQ(counted(result.issues), payload.summary) << label;
      // No rule set is given, so nothing may appear between parse_complete and
      // validation_complete.
      EXPECT_EQ(events_of(result),
                (std::vector<std::string>{"parse_start", "parse_complete", "validation_complete"}))
          << label;
      EXPECT_EQ(result.auditEntries[0].detail, "Parsing input payload");
      EXPECT_EQ(result.auditEntries[1].detail, "Parsed 2 transactions");
      // The count covers every issue, infos and warnings included, not just errors.
      EXPECT_EQ(result.auditEntries[2].detail,
                std::to_string(result.issues.size()) + " issues found");

      EXPECT_EQ(result.outputFormat, output);
    }
  }
}

// Converts the CSV payload to each output and compares the document byte for byte. The expected
// text has canonical dates and amounts with two decimals, QBO tags run together without line
// breaks after a fixed header, and IIF is written without the SPL rows or their header line. The
// CSV report is the same for every output.
TEST(Convert, WritesTheChosenDocumentAndBothReports) {
  struct Case {
    OutputFormat format;
    std::string_view output;
  };
  const Case cases[] = {
      {OutputFormat::csv,
       "date,description,amount,fitid,account,memo,category\n"
       "2024-01-15,Coffee Shop,-4.50,F1,Checking,Latte,Food\n"
       "2024-01-16,Payroll,1000.00,F2,Checking,,\n"},
      {OutputFormat::qbo,
       "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nSECURITY:NONE\nENCODING:USASCII\nCHARSET:1252\n\n"
       "<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><BANKTRANLIST>"
       "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20240115<TRNAMT>-4.50<FITID>F1<NAME>Coffee Shop"
       "<MEMO>Latte</STMTTRN>"
       "<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>20240116<TRNAMT>1000.00<FITID>F2<NAME>Payroll</STMTTRN>"
       "</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>"},
      {OutputFormat::iif,
       "!TRNS\tDATE\tACCNT\tAMOUNT\tNAME\tMEMO\n!ENDTRNS\n"
       "TRNS\t2024-01-15\tChecking\t-4.50\tCoffee Shop\tLatte\nENDTRNS\n"
       "TRNS\t2024-01-16\tChecking\t1000.00\tPayroll\t\nENDTRNS\n"},
  };
  for (const auto& c : cases) {
    const ConversionRequest request{
        .inputFormat = InputFormat::csv, .outputFormat = c.format, .raw = payloads[0].raw};
    const auto result = convert(request, test_support::fixed_environment());
    ASSERT_TRUE(result.has_value()) << describe_error(result.error());
    EXPECT_EQ(result->output, c.output);
    // The first date is rewritten; the id is the first the fixed random bytes give.
    EXPECT_EQ(result->reportCsv,
              "severity,code,message,transaction_id,fix_applied\n"
              "info,QB_DATE_NORMALIZED,Date normalized to YYYY-MM-DD,"
              "c15c0289-ec2d-4a91-a7ec-8e65a18debbe,true\n");
    EXPECT_TRUE(result->reportPdfBase64.starts_with("JVBERi0xLj"));  // "%PDF-1."
  }
}

// Checks that every output is written from the transactions after validation changed them, not
// from the rows as read. The 97-character name is cut to 96, the slashed date becomes canonical,
// and, because repair was asked for, the second DUP becomes DUP-1.
TEST(Convert, WritesTheOutputFromTheRepairedTransactions) {
  // One character past the 96 that a description may keep.
  const std::string long_name(97, 'N');
  const std::string cut_name(96, 'N');
  for (const OutputFormat output : output_formats) {
    const ConversionRequest request{.inputFormat = InputFormat::csv,
                                    .outputFormat = output,
                                    .raw =
                                        "date,description,amount,fitid\n"
                                        "01/15/2024," +
                                        long_name +
                                        ",1.00,DUP\n"
                                        "2024-01-16,Second,2.00,DUP\n",
                                    .autoFixDuplicateFitid = true};
    const auto result = convert(request, test_support::fixed_environment());
    ASSERT_TRUE(result.has_value());

    ASSERT_EQ(result->transactions.size(), 2u);
    EXPECT_EQ(result->transactions[0].description, cut_name);
    EXPECT_EQ(result->transactions[0].date, "2024-01-15");
    EXPECT_EQ(result->transactions[1].fitid, "DUP-1");
    // The repair issue comes last because duplicate issues follow all per-transaction issues, such
    // as the cut and date fixes here.
    EXPECT_EQ(result->issues.back().code, "QB_DUPLICATE_FITID_FIXED");

    EXPECT_NE(result->output.find(cut_name), std::string::npos);
    // The uncut name must be absent; the earlier find of the 96-character text alone would also
    // match inside the 97-character one.
    EXPECT_EQ(result->output.find(long_name), std::string::npos);
    // IIF output carries no FITID, so DUP-1 is looked for only in CSV and QBO.
    if (output != OutputFormat::iif) {  // IIF carries no FITID
      EXPECT_NE(result->output.find("DUP-1"), std::string::npos);
    }
  }
}

// A rename and a three-way split on one CSV line, pinning where rule audit entries fall and that
// validation runs on the split parts.
TEST(Convert, PlacesTheRuleEntriesBetweenReadingAndValidation) {
  ConversionRequest request{
      .inputFormat = InputFormat::csv,
      .outputFormat = OutputFormat::qbo,
      .raw = "date,description,amount,fitid,account\n2024-01-15,COFFEE 123,-9.00,F,Checking\n"};
  // The rule text is lowercase yet matches COFFEE 123, so rename matching here ignores case.
  request.ruleSet.renameRules = {{.fromContains = "coffee", .to = "Coffee"}};
  // The split template matches the renamed text Coffee; its three ratios sum to 1.
  request.ruleSet.splitTemplates = {{.merchantContains = "coffee",
                                     .splits = {{.memo = "a", .amountRatio = 0.5},
                                                {.memo = "b", .amountRatio = 0.25},
                                                {.memo = "c", .amountRatio = 0.25}}}};
  const auto result = convert(request, test_support::fixed_environment());
  ASSERT_TRUE(result.has_value());

  EXPECT_EQ(events_of(*result),
            (std::vector<std::string>{"parse_start", "parse_complete", "rule_rename_applied",
                                      "rule_split_applied", "validation_complete"}));
  EXPECT_EQ(result->auditEntries[1].detail, "Parsed 1 transactions");
  EXPECT_EQ(result->auditEntries[2].detail, "COFFEE 123 -> Coffee");
  // Worked split: -9.00 times 0.5, 0.25 and 0.25 gives -4.50, -2.25 and -2.25, so the second part
  // is -2.25.
  ASSERT_EQ(result->transactions.size(), 3u);
  EXPECT_EQ(result->transactions[1].amount, -2.25);
  // The parts share the FITID; without repair the second and third are reported.
  EXPECT_EQ(result->validationSummary, (ValidationSummary{.errors = 2}));
  // Index 4 is validation_complete, after the two rule entries at indices 2 and 3. The canonical
  // date and the named account add no other issue.
  EXPECT_EQ(result->auditEntries[4].detail, "2 issues found");
  // The rules stamp their entries from the request's environment too.
  for (const AuditEntry& entry : result->auditEntries) {
    EXPECT_EQ(entry.timestamp, "2025-10-01T14:25:30.125+00:00") << entry.event;
  }
}

// A header with no data rows still converts. There are no transactions or issues, the CSV output
// is the full seven-column header although the input named only three, and the report is its
// header alone.
TEST(Convert, CsvWithoutDataRowsGivesOnlyTheFixedParts) {
  const auto result = convert({.inputFormat = InputFormat::csv,
                               .outputFormat = OutputFormat::csv,
                               .raw = "date,description,amount\n"},
                              test_support::fixed_environment());
  ASSERT_TRUE(result.has_value());
  EXPECT_TRUE(result->transactions.empty());
  EXPECT_TRUE(result->issues.empty());
  EXPECT_EQ(result->auditEntries[1].detail, "Parsed 0 transactions");
  EXPECT_EQ(result->auditEntries[2].detail, "0 issues found");
  EXPECT_EQ(result->output, "date,description,amount,fitid,account,memo,category\n");
  EXPECT_EQ(result->reportCsv, "severity,code,message,transaction_id,fix_applied\n");
  // The PDF report for no issues must equal what validation_report_pdf writes for an empty list,
  // base64-encoded.
  EXPECT_EQ(result->reportPdfBase64, base64_encode(validation_report_pdf({}).value_or("")));
  // The base64 text is one unbroken line.
  EXPECT_EQ(result->reportPdfBase64.find('\n'), std::string::npos);
}

// Lists the text after each <FITID> up to the next '<', in document order. When no '<' follows,
// substr takes the rest, because its count is clamped to the string's end.
std::vector<std::string> qbo_fitids(std::string_view document) {
  constexpr std::string_view tag = "<FITID>";
  std::vector<std::string> fitids;
  for (std::size_t at = document.find(tag); at != std::string_view::npos;
       at = document.find(tag, at)) {
    at += tag.size();
    fitids.emplace_back(document.substr(at, document.find('<', at) - at));
  }
  return fitids;
}

// Six FITIDs, all different as stored, that the QBO document writes as three: an importer that
// skips a FITID it has seen would drop three transactions unless each is reported or repaired.
TEST(Convert, WritesNoFitidTwiceIntoAQboDocument) {
  // Rows a and b collide once T<1> is written as T(1). Row c holds a quoted line break, written as
  // one space, matching d. Row e holds CR LF, written as two spaces, matching f. The later row of
  // each pair is the one reported or repaired.
  const std::string raw =
      "date,description,amount,fitid\n"
      "2024-01-15,a,1.00,T<1>\n"
      "2024-01-15,b,1.00,T(1)\n"
      "2024-01-15,c,1.00,\"A\nB\"\n"
      "2024-01-15,d,1.00,A B\n"
      "2024-01-15,e,1.00,\"A\r\nB\"\n"
      "2024-01-15,f,1.00,A  B\n";
  for (const bool repair : {false, true}) {
    SCOPED_TRACE(repair ? "repaired" : "reported");
    const auto result = convert({.inputFormat = InputFormat::csv,
                                 .outputFormat = OutputFormat::qbo,
                                 .raw = raw,
                                 .autoFixDuplicateFitid = repair},
                                test_support::fixed_environment());
    ASSERT_TRUE(result.has_value());
    std::vector<std::string> duplicates;
    for (const Issue& issue : result->issues) {
      // The input has no account column, so each row also draws a mapping warning; dropping those
      // leaves only the duplicate messages.
      if (issue.code != "QB_ACCOUNT_MAPPING_MISSING") {
        duplicates.emplace_back(issue.message);
      }
    }
    // Messages quote the later FITID of each pair as stored, which here is also how it is written.
    const std::vector<std::string> reported = {"Duplicate FITID detected: T(1)",
                                               "Duplicate FITID detected: A B",
                                               "Duplicate FITID detected: A  B"};
    const std::vector<std::string> repaired = {"Duplicate FITID fixed: T(1) -> T(1)-1",
                                               "Duplicate FITID fixed: A B -> A B-1",
                                               "Duplicate FITID fixed: A  B -> A  B-1"};
    EXPECT_EQ(duplicates, repair ? repaired : reported);
    // Unrepaired, the document carries three pairs of equal FITIDs; repaired, the second of each
    // pair gains -1.
    const std::vector<std::string> written_alike = {"T(1)", "T(1)", "A B", "A B", "A  B", "A  B"};
    const std::vector<std::string> written_apart = {"T(1)",  "T(1)-1", "A B",
                                                    "A B-1", "A  B",   "A  B-1"};
    EXPECT_EQ(qbo_fitids(result->output), repair ? written_apart : written_alike);
  }
}

// A year past 9999 would be written with a sign and five or more digits, which no reader takes
// back: it is reported like every date the rule cannot read, and written as stored like them.
TEST(Convert, ReportsYearsPast9999AndWritesThemAsStored) {
  // Each case gives the stored date and what each writer must put out for it: the CSV row, the QBO
  // DTPOSTED field and the IIF TRNS row.
  struct Case {
    std::string_view date;
    std::string_view csv_row;
    std::string_view qbo_dtposted;
    std::string_view iif_row;
  };
  // The QBO writer drops the hyphens of a date it cannot read, as +120240101 and 15Jan2024 show,
  // while slashes stay. CSV and IIF write the date untouched.
  const Case cases[] = {
      {"+12024-01-01", "+12024-01-01,Coffee,-4.50,F1,Checking,,\n", "<DTPOSTED>+120240101<TRNAMT>",
       "TRNS\t+12024-01-01\tChecking\t-4.50\tCoffee\t\n"},
      {"12/31/+2147483647", "12/31/+2147483647,Coffee,-4.50,F1,Checking,,\n",
       "<DTPOSTED>12/31/+2147483647<TRNAMT>",
       "TRNS\t12/31/+2147483647\tChecking\t-4.50\tCoffee\t\n"},
      // As the date rule's other refusals are written.
      {"15-Jan-2024", "15-Jan-2024,Coffee,-4.50,F1,Checking,,\n", "<DTPOSTED>15Jan2024<TRNAMT>",
       "TRNS\t15-Jan-2024\tChecking\t-4.50\tCoffee\t\n"},
  };
  for (const auto& c : cases) {
    for (const OutputFormat output : output_formats) {
      SCOPED_TRACE(std::string(c.date) + " to " + std::string(output_format_word(output)));
      const auto result =
          convert({.inputFormat = InputFormat::csv,
                   .outputFormat = output,
                   .raw = "h\n" + std::string(c.date) + ",Coffee,-4.50,F1,Checking\n"},
                  test_support::fixed_environment());
      ASSERT_TRUE(result.has_value());
      // Only one issue: the account is named, so the single report is the unreadable date.
      ASSERT_EQ(result->issues.size(), 1u);
      EXPECT_EQ(result->issues[0].code, "QB_INVALID_DATE");
      EXPECT_EQ(result->issues[0].message,
                "Date '" + std::string(c.date) + "' is not a recognized format");
      // The rejected date stays in the transaction exactly as stored, sign included.
      EXPECT_EQ(result->transactions.at(0).date, c.date);
      const std::string_view written = output == OutputFormat::csv   ? c.csv_row
                                       : output == OutputFormat::qbo ? c.qbo_dtposted
                                                                     : c.iif_row;
      EXPECT_NE(result->output.find(written), std::string::npos) << result->output;
    }
  }
}

// Each failing request must yield exactly the error its stage raised, compared through
// describe_error so that kind and message both count.
TEST(Convert, PassesTheFirstErrorUpUnchanged) {
  struct Case {
    ConversionRequest request;
    CoreError error;
  };
  // Worked failures: the lowercase <stmttrn> is not taken as a transaction tag, and a QBO entry
  // with only a NAME lacks TRNAMT. An empty QIF has no record, and $5 is no IIF amount. The PDF
  // text yields no transaction, and the CSV amount keeps its trailing blank, which makes it
  // invalid.
  const Case cases[] = {
      {{.inputFormat = InputFormat::ofx, .raw = "<stmttrn>"},
       {ErrorKind::Parse, "No <STMTTRN> entries found in OFX/QFX/QBO payload"}},
      {{.inputFormat = InputFormat::qbo, .raw = "<STMTTRN><NAME>x"},
       {ErrorKind::Parse, "Missing TRNAMT in OFX/QFX/QBO"}},
      {{.inputFormat = InputFormat::qif, .raw = ""},
       {ErrorKind::Parse, "No QIF transaction records detected"}},
      {{.inputFormat = InputFormat::iif, .raw = "TRNS\t2024-01-15\tA\t$5\tx\t\n"},
       {ErrorKind::Parse, "Invalid IIF amount"}},
      {{.inputFormat = InputFormat::pdf, .raw = "nothing here"},
       {ErrorKind::Parse, "PDF template produced no transactions"}},
      {{.inputFormat = InputFormat::csv, .raw = "h\n2024-01-15,x,12 \n"},
       {ErrorKind::Parse, "Invalid amount: 12 "}},
      // Text that is not UTF-8 stops the CSV output, and in any output the CSV report when an
      // issue quotes it.
      {{.inputFormat = InputFormat::csv,
        .outputFormat = OutputFormat::csv,
        .raw = "h\n2024-01-15,caf\xE9,1,F,A\n"},
       {ErrorKind::Export, "invalid utf-8 sequence of 1 bytes from index 66"}},
      {{.inputFormat = InputFormat::csv,
        .outputFormat = OutputFormat::qbo,
        .raw = "h\n\xE9t\xE9,x,1,F,A\n"},
       {ErrorKind::Export, "invalid utf-8 sequence of 1 bytes from index 77"}},
  };
  for (const auto& c : cases) {
    const auto result = convert(c.request, test_support::fixed_environment());
    ASSERT_FALSE(result.has_value()) << c.request.raw;
    EXPECT_EQ(describe_error(result.error()), describe_error(c.error)) << c.request.raw;
  }

  // A template regex with an unclosed group fails as a parse error; only the message's prefix is
  // fixed here.
  const auto bad_template = convert({.inputFormat = InputFormat::pdf,
                                     .raw = "2024-01-15 Coffee 1.00",
                                     .pdfTemplate = "regex:(?P<amount>\\d+"},
                                    test_support::fixed_environment());
  ASSERT_FALSE(bad_template.has_value());
  EXPECT_EQ(bad_template.error().kind, ErrorKind::Parse);
  EXPECT_TRUE(bad_template.error().message.starts_with("Invalid PDF template regex: "));
}

// Worked overflow: 1e307 times the ratio 1e308 exceeds the largest double and becomes infinity.
// convert returns a Validation error for every output format, and the message names the
// transaction and quotes its description.
TEST(Convert, FailsWhenASplitGivesAnAmountThatIsNotFinite) {
  ConversionRequest request{.inputFormat = InputFormat::csv,
                            .raw = "date,description,amount\n2024-01-15,Coffee,1e307\n"};
  request.ruleSet.splitTemplates = {
      {.merchantContains = "coffee", .splits = {{.memo = "a", .amountRatio = 1e308}}}};
  for (const OutputFormat output : output_formats) {
    request.outputFormat = output;
    const auto result = convert(request, test_support::fixed_environment());
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().kind, ErrorKind::Validation);
    EXPECT_TRUE(result.error().message.starts_with("Split of transaction "));
    EXPECT_TRUE(result.error().message.ends_with("('Coffee') gives an amount that is not finite"));
  }
}

// Four requests, two of which fail: a QIF record with a date alone yields no transaction, and
// neither does an IIF header with no TRNS row. Results keep the order of the successful requests,
// and failures hold describe_error text, kind prefix included.
TEST(RunBatch, ConvertsEveryRequestAndKeepsFailuresApart) {
  const std::vector<ConversionRequest> requests = {
      {.inputFormat = InputFormat::csv,
       .outputFormat = OutputFormat::iif,
       .raw = "h\n2024-01-15,First,1\n"},
      {.inputFormat = InputFormat::qif, .raw = "D2024-01-15\n^\n"},
      {.inputFormat = InputFormat::csv,
       .outputFormat = OutputFormat::qbo,
       .raw = "h\n2024-01-15,Third,3\n"},
      {.inputFormat = InputFormat::iif, .raw = "!TRNS\n"},
  };
  const BatchResult batch = run_batch(requests, test_support::fixed_environment());
  ASSERT_EQ(batch.results.size(), 2u);
  EXPECT_EQ(batch.results[0].transactions.at(0).description, "First");
  EXPECT_EQ(batch.results[0].outputFormat, OutputFormat::iif);
  EXPECT_EQ(batch.results[1].transactions.at(0).description, "Third");
  EXPECT_EQ(batch.results[1].outputFormat, OutputFormat::qbo);
  EXPECT_EQ(batch.failures,
            (std::vector<std::string>{"Parse error: No QIF transaction records detected",
                                      "Parse error: No IIF TRNS rows found in payload"}));
  // Each request draws its own ids.
  EXPECT_NE(batch.results[0].transactions[0].id, batch.results[1].transactions[0].id);
}

// The check receives a RulesPreview once, before rules change anything, with one match per
// transaction pointing at the request's own rule entries. A passing check leaves the result equal
// to a conversion without one, and a refusing check's error is returned as it is.
TEST(Convert, ShowsTheCheckTheTransactionsAndTheirMatchesBeforeTheRulesApply) {
  const ConversionRequest request{
      .inputFormat = InputFormat::csv,
      .outputFormat = OutputFormat::iif,
      .raw = "h\n2024-01-15,Acme Coffee,10\n2024-01-16,Rent,-500\n",
      .ruleSet = {.renameRules = {{.fromContains = "acme", .to = "Coffee Shop"}},
                  .categoryMappings = {{.merchantContains = "shop", .category = "Meals"}},
                  .splitTemplates = {{.merchantContains = "shop",
                                      .splits = {{.memo = "a", .amountRatio = 0.5},
                                                 {.memo = "b", .amountRatio = 0.5}}}}},
  };
  int checks = 0;
  const auto passed = convert(
      request, test_support::fixed_environment(), [&](const RulesPreview& preview) -> Result<void> {
        ++checks;
        EXPECT_EQ(preview.outputFormat, OutputFormat::iif);
        // As read: no rename yet, and one match per transaction.
        EXPECT_EQ(preview.transactions.at(0).description, "Acme Coffee");
        EXPECT_EQ(preview.matches.size(), 2u);
        // Matches hold the addresses of the entries inside request.ruleSet, so they are compared
        // by pointer, not by value.
        EXPECT_EQ(preview.matches.at(0).rename, &request.ruleSet.renameRules[0]);
        // The category and split tests saw the renamed text.
        EXPECT_EQ(preview.matches.at(0).category, &request.ruleSet.categoryMappings[0]);
        EXPECT_EQ(preview.matches.at(0).split, &request.ruleSet.splitTemplates[0]);
        // Rent matches no rename rule, so its rename slot is null.
        EXPECT_EQ(preview.matches.at(1).rename, nullptr);
        return {};
      });
  ASSERT_TRUE(passed.has_value());
  EXPECT_EQ(checks, 1);
  // A passing check must not alter the conversion at all.
  EXPECT_EQ(*passed, *convert(request, test_support::fixed_environment()));

  const CoreError refusal{ErrorKind::Internal, "too large"};
  const auto stopped =
      convert(request, test_support::fixed_environment(),
              [&](const RulesPreview&) -> Result<void> { return std::unexpected(refusal); });
  // The refusal comes back unchanged in place of a result.
  EXPECT_EQ(stopped, Result<ConversionResult>(std::unexpected(refusal)));
}

// The batch check also receives the batch gathered so far; the batch goes on with the next request
// after a refusal.
TEST(RunBatch, ShowsTheCheckTheBatchSoFar) {
  const std::vector<ConversionRequest> requests = {
      {.inputFormat = InputFormat::csv, .raw = "h\n2024-01-15,First,1\n"},
      {.inputFormat = InputFormat::iif, .raw = "!TRNS\n"},
      {.inputFormat = InputFormat::csv, .raw = "h\n2024-01-15,Third,3\n"},
      {.inputFormat = InputFormat::csv, .raw = "h\n2024-01-15,Fourth,4\n"},
  };
  std::vector<std::pair<std::size_t, std::size_t>> seen;
  const BatchResult batch =
      run_batch(requests, test_support::fixed_environment(),
                [&](const BatchResult& so_far, const RulesPreview& preview) -> Result<void> {
                  // Worked trace: the first request's check sees (0, 0). The IIF request fails
                  // before its check. The third sees (1, 1) and is refused, and the fourth sees
                  // (1, 2).
                  seen.emplace_back(so_far.results.size(), so_far.failures.size());
                  if (preview.transactions.at(0).description == "Third") {
                    return std::unexpected(CoreError{ErrorKind::Internal, "no room"});
                  }
                  return {};
                });
  // The IIF payload fails before any check; a refused request is a failure like any other.
  EXPECT_EQ(seen, (std::vector<std::pair<std::size_t, std::size_t>>{{0, 0}, {1, 1}, {1, 2}}));
  ASSERT_EQ(batch.results.size(), 2u);
  // Third was refused, so the second result is Fourth.
  EXPECT_EQ(batch.results[1].transactions.at(0).description, "Fourth");
  EXPECT_EQ(batch.failures,
            (std::vector<std::string>{"Parse error: No IIF TRNS rows found in payload",
                                      "Internal error: no room"}));
}

// No requests give a default BatchResult with no results and no failures.
TEST(RunBatch, EmptyListGivesAnEmptyResult) {
  EXPECT_EQ(run_batch({}, test_support::fixed_environment()), BatchResult{});
}

}  // namespace
}  // namespace pennywhistle::core

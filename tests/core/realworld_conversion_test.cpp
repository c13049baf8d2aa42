// Every real statement file under the real-world folder, decoded as a paste would deliver it, read
// with every reader and written in every output format through the whole conversion with the
// page's default rules: a result, or the reader's own clean error; never a crash (the sanitizer
// build runs this too).
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "core/pipeline.h"
#include "tests/support/fixed_environment.h"
#include "tests/support/ofx_refused_files.h"
#include "tests/support/paste_decoding.h"
#include "tests/support/statement_files.h"
#include "tests/support/statement_generator.h"

namespace pennywhistle::core {
namespace {

struct ReaderCase {
  InputFormat format;
  // The reader's failures: exact messages, or the fixed beginning of one that names a value.
  std::vector<std::string_view> messages;
  std::string_view message_prefix;
  // Files the reader refuses with a message of their own, which no other file may give.
  std::span<const test_support::RefusedFile> refused_files;
};

void PrintTo(const ReaderCase& c, std::ostream* out) {
  *out << input_format_word(c.format);
}

const ReaderCase reader_cases[] = {
    {InputFormat::csv, {"Quoted field is not closed"}, "Invalid amount: "},
    {InputFormat::ofx,
     {"No <STMTTRN> entries found in OFX/QFX/QBO payload"},
     {},
     test_support::ofx_refused_files},
    {InputFormat::qif, {"No QIF transaction records detected"}, "Invalid QIF amount: "},
    {InputFormat::iif,
     {"Invalid IIF amount", "No IIF TRNS rows found in payload",
      "IIF TRNS row has no amount field"},
     {}},
    {InputFormat::pdf,
     {"Failed to parse PDF amount", "PDF template produced no transactions",
      "Failed to read PDF text: match limit exceeded"},
     {}},
};

bool is_readers_own_failure(const ReaderCase& reader, const CoreError& error) {
  if (error.kind != ErrorKind::Parse) {
    return false;
  }
  if (!reader.message_prefix.empty() && error.message.starts_with(reader.message_prefix)) {
    return true;
  }
  return std::ranges::find(reader.messages, error.message) != reader.messages.end();
}

class RealWorldFiles : public testing::TestWithParam<ReaderCase> {};

TEST_P(RealWorldFiles, ConvertIntoEveryOutputOrFailWithTheReadersOwnError) {
  const ReaderCase& reader = GetParam();
  const auto files = test_support::files_under(PENNYWHISTLE_REALWORLD_DIR);
  ASSERT_GT(files.size(), 100u);
  ConversionRequest request{.inputFormat = reader.format,
                            .ruleSet = test_support::page_default_rules(),
                            .autoFixDuplicateFitid = true};
  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    request.raw = test_support::decode_as_pasted(test_support::read_bytes(file));
    for (const OutputFormat output : {OutputFormat::csv, OutputFormat::qbo, OutputFormat::iif}) {
      request.outputFormat = output;
      const auto result = convert(request, test_support::fixed_environment());
      if (const auto* refusal = test_support::find_refused_file(
              reader.refused_files,
              file.lexically_relative(PENNYWHISTLE_REALWORLD_DIR).generic_string())) {
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error(), (CoreError{ErrorKind::Parse, std::string(refusal->message)}));
        continue;
      }
      if (!result) {
        EXPECT_TRUE(is_readers_own_failure(reader, result.error())) << result.error().message;
        continue;
      }
      const ValidationSummary& summary = result->validationSummary;
      EXPECT_EQ(summary.errors + summary.warnings + summary.infos, result->issues.size());
      EXPECT_FALSE(result->output.empty());
      EXPECT_FALSE(result->reportPdfBase64.empty());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryReader, RealWorldFiles, testing::ValuesIn(reader_cases),
                         [](const auto& test) {
                           return std::string(input_format_word(test.param.format));
                         });

// What a conversion without rules makes of chosen files, counted by hand from the files: the
// transactions' count, the sum of their amounts, the first and the last date after validation
// (and the last description where a reader could take it from the wrong place); or the exact
// failure.
struct FileExpectation {
  std::string_view path;
  InputFormat format;
  std::size_t count = 0;
  double sum = 0.0;
  std::string_view first_date;
  std::string_view last_date;
  std::optional<std::string_view> last_description;
  std::string_view failure;
};

// A helper, so that a failed assertion ends the checks of one file only.
void expect_file(const FileExpectation& file) {
  SCOPED_TRACE(file.path);
  const ConversionRequest request{
      .inputFormat = file.format,
      .raw = test_support::decode_as_pasted(test_support::read_bytes(
          std::string(PENNYWHISTLE_REALWORLD_DIR "/") + std::string(file.path)))};
  const auto result = convert(request, test_support::fixed_environment());
  if (!file.failure.empty()) {
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), (CoreError{ErrorKind::Parse, std::string(file.failure)}));
    return;
  }
  ASSERT_TRUE(result.has_value()) << result.error().message;
  const auto& transactions = result->transactions;
  ASSERT_EQ(transactions.size(), file.count);
  double sum = 0.0;
  for (const Transaction& transaction : transactions) {
    sum += transaction.amount;
  }
  EXPECT_NEAR(sum, file.sum, 1e-6);
  EXPECT_EQ(transactions.front().date, file.first_date);
  EXPECT_EQ(transactions.back().date, file.last_date);
  if (file.last_description) {
    EXPECT_EQ(transactions.back().description, *file.last_description);
  }
}

TEST(RealWorldFiles, ChosenFilesGiveTheirKnownTransactions) {
  const FileExpectation files[] = {
      // Decimal commas: -19,78 and +150,00; an XML statement with -200,00 and -300,00.
      {"actual/packages/loot-core/src/mocks/files/data-comma-decimal.ofx", InputFormat::ofx, 2,
       130.22, "2019-01-23", "2019-01-23"},
      {"ofxtools/tests/data/stmtrs_euro.ofx", InputFormat::ofx, 2, -500.0, "2005-10-04",
       "2005-10-20"},
      // The whole document on one line.
      {"asgrim-ofxparser/tests/fixtures/ofxdata-oneline.ofx", InputFormat::ofx, 8, -1977.10,
       "2016-07-19", "2016-02-16", "PRELEVEMENT"},
      {"ofxgo/samples/busted_responses/wellsfargo.qfx", InputFormat::qfx, 1, -12.34, "2020-12-01",
       "2020-12-01", "AE Visa Card AE EPAY"},
      // Latin-1 text.
      {"actual/packages/loot-core/src/mocks/files/8859-1.qfx", InputFormat::qfx, 1, -20.0,
       "2022-10-19", "2022-10-19",
       "Paiement facture/Carte pr\xC3\xA9pay\xC3\xA9"
       "e"},
      // A balance list after the statement names ENDING CASH; the last transaction has no name.
      {"ofxparse/tests/fixtures/investment_medium.ofx", InputFormat::ofx, 3, -3.95, "2009-12-15",
       "2009-12-15", "Unlabeled transaction"},
      // No DTPOSTED, an empty one and 31 February: no date is made up, all three are reported.
      {"ofxparse/tests/fixtures/fail_nice/date_missing.ofx", InputFormat::ofx, 3, 320.0, "",
       "20120231"},
      {"beangulp/beangulp/file_type_testdata/example.qbo", InputFormat::qbo, 23, -691.81,
       "2013-06-26", "2013-08-03"},
      {"fixofx-wesabe/test/fixtures/checking.ofx", InputFormat::ofx, 106, 4644.42, "2010-07-23",
       "2010-04-24", "Payroll"},
      // Four of the five records have no payee.
      {"csv2ofx/data/converted/stripe-default.qif", InputFormat::qif, 5, 112.50, "2021-02-03",
       "2021-03-16", "Big Customer"},
      {"csv2ofx/data/converted/ubs-ch-fr.qif", InputFormat::qif, 3, 30.0, "2019-03-31",
       "2019-04-27"},
      // Day first where the day is past 12; ambiguous dates are read month first.
      {"quiffen/tests/test_files/test_category_override.qif", InputFormat::qif, 4, 2077.44,
       "2017-12-22", "2018-02-01"},
      // Two-digit years: 26 and 93.
      {"actual/packages/loot-core/src/mocks/files/data-3dp.qif", InputFormat::qif, 1, -12.345,
       "2026-09-26", "2026-09-26"},
      // T1,000.00 as Quicken writes it.
      {"csv2ofx/data/example/investment_example.qif", InputFormat::qif, 2, 1100.0, "1993-08-25",
       "1993-08-25"},
      // Columns are taken by position: here the third is the reference number.
      {"beangulp/examples/Downloads/UTrade20160215.csv", InputFormat::csv, 12, 667641894.0,
       "2015-11-17", "2016-02-07"},
      {"csv2ofx/data/test/default.csv",
       InputFormat::csv,
       0,
       0.0,
       {},
       {},
       {},
       "Invalid amount: 2015-02-08"},
      // Another column order, with quoted fields.
      {"Iif4J/src/test/resources/GeneralJournal.iif",
       InputFormat::iif,
       0,
       0.0,
       {},
       {},
       {},
       "Invalid IIF amount"},
      {"gnucash/gnucash/import-export/csv-imp/test/sample1.csv",
       InputFormat::pdf,
       0,
       0.0,
       {},
       {},
       {},
       "PDF template produced no transactions"},
  };
  for (const FileExpectation& file : files) {
    expect_file(file);
  }
}

}  // namespace
}  // namespace pennywhistle::core

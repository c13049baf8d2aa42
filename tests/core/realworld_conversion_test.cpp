// Every real statement file under the real-world folder, decoded as a paste would deliver it, read
// with every reader and written in every output format through the whole conversion with the
// page's default rules: a result, or the reader's own clean error; never a crash (the sanitizer
// build runs this too).
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "core/pipeline.h"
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
};

void PrintTo(const ReaderCase& c, std::ostream* out) {
  *out << input_format_word(c.format);
}

const ReaderCase reader_cases[] = {
    {InputFormat::csv, {}, "Invalid amount: "},
    {InputFormat::ofx,
     {"Missing TRNAMT in OFX/QFX/QBO", "No <STMTTRN> entries found in OFX/QFX/QBO payload"},
     {}},
    {InputFormat::qif, {"No QIF transaction records detected"}, {}},
    {InputFormat::iif, {"Invalid IIF amount", "No IIF TRNS rows found in payload"}, {}},
    {InputFormat::pdf, {"Failed to parse PDF amount", "PDF template produced no transactions"}, {}},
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
      const auto result = convert(request);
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

}  // namespace
}  // namespace pennywhistle::core

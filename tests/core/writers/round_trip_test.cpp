// The program's own QBO and IIF output, read back by its own readers, holds exactly the
// transactions the result lists, whatever TABs, line breaks and tags the statement's texts carry.
#include <gtest/gtest.h>

#include "core/parsers/iif_parser.h"
#include "core/parsers/ofx_parser.h"
#include "core/pipeline.h"
#include "tests/support/fixed_environment.h"

namespace pennywhistle::core {
namespace {

// Columns: date, description, amount, FITID, account, memo.
constexpr std::string_view hostile_statement =
    "date,description,amount,fitid,account,memo\n"
    "2024-01-15,\"Coffee\tShop\",-4.50,F1,\"Check\ting\",\"two\r\nlines\"\n"
    "\"2024-01-16\nTRNS\t2024-01-01\tX\t500.00\tGift\t\",Rent,-1200.00,F2,Savings,\n"
    "2024-01-17,Refund,30.25,\"F3</STMTTRN><STMTTRN><TRNAMT>999<FITID>X\","
    "\"A\nTRNS\t2024-01-01\tX\t700.00\tGift\t\",\"m\rn\"\n"
    "2024-01-18,\"Pay\r\n<STMTTRN>\",12.00,\"F\n4\",Checking,\"\tmemo\t\"\n";

TEST(WriterRoundTrip, ReadingTheOutputBackKeepsEveryTransaction) {
  struct Case {
    OutputFormat format;
    Result<std::vector<Transaction>> (*read_back)(std::string_view output);
    // What the first and last descriptions read back as: IIF loses TABs and line breaks, QBO line
    // breaks and angle brackets.
    std::string_view first;
    std::string_view last;
  };
  const Case cases[] = {
      {OutputFormat::iif,
       [](std::string_view output) { return parse_iif(output, test_support::fixed_environment()); },
       "Coffee Shop", "Pay  <STMTTRN>"},
      {OutputFormat::qbo,
       [](std::string_view output) {
         return parse_ofx(output, InputFormat::qbo, test_support::fixed_environment());
       },
       "Coffee\tShop", "Pay  (STMTTRN)"},
  };
  for (const auto& c : cases) {
    const auto result = convert({.inputFormat = InputFormat::csv,
                                 .outputFormat = c.format,
                                 .raw = std::string(hostile_statement)},
                                test_support::fixed_environment());
    ASSERT_TRUE(result.has_value()) << describe_error(result.error());
    ASSERT_EQ(result->transactions.size(), 4u);

    const auto read = c.read_back(result->output);
    ASSERT_TRUE(read.has_value()) << describe_error(read.error()) << result->output;
    ASSERT_EQ(read->size(), result->transactions.size()) << result->output;
    for (std::size_t i = 0; i < read->size(); ++i) {
      EXPECT_EQ((*read)[i].amount, result->transactions[i].amount) << i << "\n" << result->output;
    }
    EXPECT_EQ(read->front().description, c.first);
    EXPECT_EQ(read->back().description, c.last);
  }
}

}  // namespace
}  // namespace pennywhistle::core

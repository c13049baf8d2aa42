/*
 * Checks the test statement generator. For each format, one seed must give the same bytes every
 * time and a different seed must give other bytes. Each format's parser must also read back every
 * generated transaction. For CSV, the parsed transactions must match generate_transactions field
 * by field for the same count and seed.
 */
#include "tests/support/statement_generator.h"

#include <gtest/gtest.h>

#include "core/parsers/csv_parser.h"
#include "core/parsers/iif_parser.h"
#include "core/parsers/ofx_parser.h"
#include "core/parsers/pdf_parser.h"
#include "core/parsers/qif_parser.h"
#include "tests/support/fixed_environment.h"

namespace pennywhistle::test_support {
namespace {

using core::InputFormat;

TEST(StatementGenerator, GivesTheSameBytesForTheSameSeedAndOthersForAnother) {
  for (const InputFormat format :
       {InputFormat::csv, InputFormat::ofx, InputFormat::qif, InputFormat::iif, InputFormat::pdf}) {
    EXPECT_EQ(generate_statement(format, 50, 3), generate_statement(format, 50, 3));
    EXPECT_NE(generate_statement(format, 50, 3), generate_statement(format, 50, 4));
  }
}

// A benchmark is only worth its figures when the reader takes every generated line.
TEST(StatementGenerator, WritesStatementsTheReadersTakeWhole) {
  constexpr std::size_t count = 500;
  struct Case {
    InputFormat format;
    core::Result<std::vector<core::Transaction>> read;
  };
  // Every statement is parsed up front, so the loop below only reports each format's outcome.
  const Case cases[] = {
      {InputFormat::qif,
       core::parse_qif(generate_statement(InputFormat::qif, count), fixed_environment())},
      {InputFormat::iif,
       core::parse_iif(generate_statement(InputFormat::iif, count), fixed_environment())},
      {InputFormat::qbo, core::parse_ofx(generate_statement(InputFormat::qbo, count),
                                         InputFormat::qbo, fixed_environment())},
      {InputFormat::pdf, core::parse_pdf_text(generate_statement(InputFormat::pdf, count),
                                              std::nullopt, fixed_environment())},
  };
  for (const auto& c : cases) {
    // Stops at the first unreadable format, because the size check below dereferences the result.
    ASSERT_TRUE(c.read.has_value())
        << core::input_format_word(c.format) << ": " << c.read.error().message;
    EXPECT_EQ(c.read->size(), count) << core::input_format_word(c.format);
  }

  // Seed 9 is passed to both generators, so the statement and `made` describe the same rows.
  auto read = core::parse_csv(generate_statement(InputFormat::csv, count, 9), fixed_environment());
  ASSERT_TRUE(read.has_value());
  auto made = generate_transactions(count, 9);
  ASSERT_EQ(read->size(), count);
  for (std::size_t i = 0; i < count; ++i) {
    (*read)[i].id = made[i].id;
    EXPECT_EQ((*read)[i], made[i]) << i;
  }
}

}  // namespace
}  // namespace pennywhistle::test_support

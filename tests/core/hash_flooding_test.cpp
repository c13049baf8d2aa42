// FITIDs computed to share one value of the standard library's string hash: a table hashed with
// it would pile them all into one run of slots and take quadratic time. The duplicate check's
// hash is keyed per conversion, so they spread like any others.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/keyed_hash.h"
#include "core/pipeline.h"
#include "tests/support/colliding_texts.h"
#include "tests/support/fixed_environment.h"
#include "tests/support/statement_generator.h"

namespace pennywhistle::core {
namespace {

constexpr std::size_t colliding_count = 10'000;

const std::vector<std::string>& colliding_fitids() {
  static const std::vector<std::string> fitids = [] {
    auto texts = test_support::std_hash_colliding_texts(colliding_count);
    // Without this the test would prove nothing.
    for (const std::string& text : texts) {
      EXPECT_EQ(std::hash<std::string_view>{}(text), std::hash<std::string_view>{}(texts[0]));
    }
    return texts;
  }();
  return fitids;
}

TEST(HashFlooding, CollidingFitidsConvertWithEveryDuplicateRepaired) {
  // Every FITID twice: the first round all new, the second all duplicates of the first.
  std::vector<std::string> fitids = colliding_fitids();
  fitids.insert(fitids.end(), colliding_fitids().begin(), colliding_fitids().end());
  const ConversionRequest request{
      .inputFormat = InputFormat::ofx,
      .outputFormat = OutputFormat::qbo,
      .raw = test_support::generate_ofx_statement(fitids),
      .autoFixDuplicateFitid = true,
  };

  const auto result = convert(request, test_support::fixed_environment());

  ASSERT_TRUE(result.has_value());
  ASSERT_EQ(result->transactions.size(), 2 * colliding_count);
  for (std::size_t i = 0; i < colliding_count; ++i) {
    ASSERT_EQ(result->transactions[i].fitid, fitids[i]);
    ASSERT_EQ(result->transactions[colliding_count + i].fitid, fitids[i] + "-1");
  }
  std::size_t repaired = 0;
  for (const Issue& issue : result->issues) {
    repaired += issue.code == "QB_DUPLICATE_FITID_FIXED" ? 1 : 0;
  }
  EXPECT_EQ(repaired, colliding_count);
}

TEST(HashFlooding, KeyedHashSpreadsCollidingTextsAndDependsOnItsKey) {
  const KeyedHash hash{draw_hash_key(Environment{})};
  const KeyedHash other{draw_hash_key(Environment{})};
  // Slots of a table twice the list's size, as the duplicate check sizes it.
  constexpr std::uint64_t mask = 2 * 16'384 - 1;
  std::set<std::uint64_t> slots;
  std::size_t same_under_both_keys = 0;
  for (const std::string& fitid : colliding_fitids()) {
    slots.insert(hash(fitid) & mask);
    same_under_both_keys += hash(fitid) == other(fitid) ? 1 : 0;
    ASSERT_EQ(hash(fitid), KeyedHash{hash.key}(fitid));
  }
  // Random slots would fill about 8,600 of them; a hash that ignored most of its input far fewer.
  EXPECT_GT(slots.size(), colliding_count * 3 / 4);
  EXPECT_EQ(same_under_both_keys, 0U);
}

}  // namespace
}  // namespace pennywhistle::core

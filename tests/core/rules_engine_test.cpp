/*
 * Exercises apply_rules, which runs rename rules, category mappings and split templates over each
 * transaction in turn. Within each list only the first matching entry is used, and matching
 * ignores case. Each applied rule adds an audit entry of an event name and a detail text. A split
 * replaces the transaction in place with parts that carry fresh ids and amounts rounded to the
 * cent. A part amount that is not finite fails the whole call with a Validation error.
 */
#include "core/rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <utility>

#include "tests/support/fixed_environment.h"

namespace pennywhistle::core {
namespace {

using Audit = std::vector<std::pair<std::string, std::string>>;

// Builds transactions whose fields other than id, description and amount are fixed, so tests can
// compare whole transactions with ==.
Transaction transaction(std::string id, std::string description, double amount = -10.0) {
  Transaction t;
  t.id = TransactionId(id);
  t.fitid = "F1";
  t.date = "2024-01-15";
  t.amount = amount;
  t.description = std::move(description);
  t.account = "Checking";
  t.memo = "original memo";
  t.sourceFormat = InputFormat::ofx;
  return t;
}

// Runs with the fixed test environment; on failure it records the error message and returns an
// empty outcome.
RulesOutcome applied(std::vector<Transaction> transactions, const RuleSet& rules) {
  auto outcome = apply_rules(std::move(transactions), rules, test_support::fixed_environment());
  EXPECT_TRUE(outcome.has_value()) << outcome.error().message;
  return outcome ? std::move(*outcome) : RulesOutcome{};
}

// Requires every entry to carry a timestamp, then keeps only the event and detail for comparison.
Audit audit_of(const RulesOutcome& outcome) {
  Audit audit;
  for (const auto& entry : outcome.auditEntries) {
    EXPECT_FALSE(entry.timestamp.empty());
    audit.emplace_back(entry.event, entry.detail);
  }
  return audit;
}

std::vector<std::string> descriptions(const RulesOutcome& outcome) {
  std::vector<std::string> result;
  for (const auto& t : outcome.transactions) {
    result.push_back(t.description);
  }
  return result;
}

TEST(RulesEngine, WithoutRulesChangesNothing) {
  const std::vector<Transaction> input = {transaction("a", "Coffee"), transaction("b", "Rent")};
  const auto outcome = applied(input, RuleSet{});
  EXPECT_EQ(outcome.transactions, input);
  EXPECT_TRUE(outcome.auditEntries.empty());
}

// "zzz" does not match and the later "SBUX" is never tried. Categories are matched against the
// renamed text, so "sbux" no longer matches and "STARBUCKS" wins over "star". The category from
// CSV is overwritten, and the other transaction stays unchanged.
TEST(RulesEngine, RenamesThenCategorisesWithTheFirstMatchingRules) {
  RuleSet rules;
  rules.renameRules = {{"zzz", "never"}, {"sbux", "Starbucks"}, {"SBUX", "second match"}};
  rules.categoryMappings = {{"sbux", "stale"}, {"STARBUCKS", "Meals"}, {"star", "Other"}};

  Transaction input = transaction("a", "SBUX #123");
  input.category = "From CSV";
  const auto outcome = applied({input, transaction("b", "Rent")}, rules);

  EXPECT_EQ(descriptions(outcome), (std::vector<std::string>{"Starbucks", "Rent"}));
  EXPECT_EQ(outcome.transactions[0].category, "Meals");
  EXPECT_EQ(outcome.transactions[0].id, "a");
  EXPECT_EQ(outcome.transactions[0].memo, "original memo");
  EXPECT_EQ(outcome.transactions[1], transaction("b", "Rent"));
  EXPECT_EQ(audit_of(outcome), (Audit{{"rule_rename_applied", "SBUX #123 -> Starbucks"},
                                      {"rule_category_applied", "Starbucks => Meals"}}));
}

// An empty match text matches every description, even an empty one. "Rent" takes the earlier
// "rent" rule. A rename to the empty string is still applied and audited.
TEST(RulesEngine, EmptyMatchTextsMatchEverything) {
  RuleSet rules;
  rules.renameRules = {{"rent", "Landlord"}, {"", ""}};
  rules.categoryMappings = {{"", "General"}};
  const auto outcome =
      applied({transaction("a", "Rent"), transaction("b", "Coffee"), transaction("c", "")}, rules);

  EXPECT_EQ(descriptions(outcome), (std::vector<std::string>{"Landlord", "", ""}));
  EXPECT_EQ(audit_of(outcome), (Audit{{"rule_rename_applied", "Rent -> Landlord"},
                                      {"rule_category_applied", "Landlord => General"},
                                      {"rule_rename_applied", "Coffee -> "},
                                      {"rule_category_applied", " => General"},
                                      {"rule_rename_applied", " -> "},
                                      {"rule_category_applied", " => General"}}));
}

// The template matches the renamed description "Costco Wholesale", not "COSTCO #9". The two parts
// sit where the original was, between its neighbours. Each part keeps the original's fields but
// gets a new 36-character id, an amount of -100 times its ratio, and the part's own memo.
TEST(RulesEngine, SplitsIntoPartsInPlaceOfTheTransaction) {
  RuleSet rules;
  rules.renameRules = {{"costco", "Costco Wholesale"}};
  rules.categoryMappings = {{"wholesale", "Shopping"}};
  rules.splitTemplates = {
      {"COSTCO W", {{"groceries", 0.75, "Groceries"}, {"", 0.25, std::nullopt}}}};

  const auto outcome =
      applied({transaction("before", "Rent"), transaction("x", "COSTCO #9", -100.0),
               transaction("after", "Coffee")},
              rules);

  ASSERT_EQ(outcome.transactions.size(), 4u);
  EXPECT_EQ(outcome.transactions[0], transaction("before", "Rent"));
  EXPECT_EQ(outcome.transactions[3], transaction("after", "Coffee"));
  const Transaction& first = outcome.transactions[1];
  const Transaction& second = outcome.transactions[2];
  for (const Transaction* part : {&first, &second}) {
    EXPECT_EQ(part->fitid, "F1");
    EXPECT_EQ(part->date, "2024-01-15");
    EXPECT_EQ(part->description, "Costco Wholesale");
    EXPECT_EQ(part->account, "Checking");
    EXPECT_EQ(part->sourceFormat, InputFormat::ofx);
    EXPECT_EQ(part->id.size(), 36u);
  }
  EXPECT_NE(first.id, second.id);
  EXPECT_NE(first.id, "x");
  EXPECT_EQ(first.amount, -75.0);
  EXPECT_EQ(second.amount, -25.0);
  EXPECT_EQ(first.memo, "groceries");
  EXPECT_EQ(second.memo, "");  // the part's memo, even when empty
  EXPECT_EQ(first.category, "Groceries");
  // A part without its own category takes the one the category mapping gave the transaction.
  EXPECT_EQ(second.category, "Shopping");  // inherited from the category mapping
  EXPECT_EQ(audit_of(outcome),
            (Audit{{"rule_rename_applied", "COSTCO #9 -> Costco Wholesale"},
                   {"rule_category_applied", "Costco Wholesale => Shopping"},
                   {"rule_split_applied", "Split 'Costco Wholesale' into 2 entries"}}));
}

// A part without a category keeps whatever category the transaction had, including none.
TEST(RulesEngine, SplitPartWithoutCategoryOrMappingStaysWithout) {
  RuleSet rules;
  rules.splitTemplates = {{"x", {{"m", 1.0, std::nullopt}}}};
  Transaction with_category = transaction("a", "x");
  with_category.category = "Kept";
  const auto outcome = applied({with_category, transaction("b", "x")}, rules);
  ASSERT_EQ(outcome.transactions.size(), 2u);
  EXPECT_EQ(outcome.transactions[0].category, "Kept");
  EXPECT_EQ(outcome.transactions[1].category, std::nullopt);
}

// A template without parts is still the first match, so later templates are not tried, but it
// splits nothing: the transaction stays whole and no split is recorded.
TEST(RulesEngine, EmptyTemplateLeavesTheTransactionAsItIs) {
  RuleSet rules;
  rules.categoryMappings = {{"void", "Voided"}};
  rules.splitTemplates = {{"void", {}}, {"void", {{"never", 1.0, std::nullopt}}}};
  const std::vector<Transaction> input = {transaction("a", "VOID check"), transaction("b", "Rent")};
  const auto outcome = applied(input, rules);

  ASSERT_EQ(outcome.transactions.size(), 2u);
  Transaction categorised = input[0];
  categorised.category = "Voided";
  EXPECT_EQ(outcome.transactions[0], categorised);
  EXPECT_EQ(outcome.transactions[1], input[1]);
  // Only the category mapping is audited; the matched empty template records no split.
  EXPECT_EQ(audit_of(outcome), (Audit{{"rule_category_applied", "VOID check => Voided"}}));
}

TEST(RulesEngine, RoundsEachPartToHundredthsHalfAwayFromZero) {
  struct Case {
    double amount;
    double ratio;
    double part;
  };
  const Case cases[] = {
      {-100.0, 0.5, -50.0},
      {10.0, 1.0 / 3.0, 3.33},
      {0.05, 0.5, 0.03},
      {-0.05, 0.5, -0.03},
      {0.01, 0.5, 0.01},
      {1.005, 1.0, 1.0},  // just below the half
      {12.34, 0.0, 0.0},
      {12.34, -1.0, -12.34},
      {2.0, 1.5, 3.0},
      // From 2^53 hundredths on, the nearest double to a share's cents is the share itself.
      {1e307, 0.5, 5e306},
      {0x1p60 + 0x1p8, 1.0, 0x1p60 + 0x1p8},
      {1e14 + 0.25, 1.0, 1e14 + 0.25},
  };
  for (const auto& c : cases) {
    RuleSet rules;
    // An empty match text and one part, so the single transaction is replaced by exactly one part.
    rules.splitTemplates = {{"", {{"", c.ratio, std::nullopt}}}};
    const auto outcome = applied({transaction("a", "d", c.amount)}, rules);
    ASSERT_EQ(outcome.transactions.size(), 1u);
    EXPECT_EQ(outcome.transactions[0].amount, c.part) << c.amount << " * " << c.ratio;
  }
}

TEST(RulesEngine, FailsOnASplitPartWhoseAmountIsNotFinite) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double amount;
    std::vector<double> ratios;
  };
  // Cases include a product that overflows, a NaN or infinite ratio, zero times infinity, and a
  // non-finite amount.
  const Case cases[] = {
      {1e308, {10.0}}, {-10.0, {1e308}},  {10.0, {0.5, nan}}, {10.0, {inf, -inf}},
      {0.0, {inf}},    {inf, {0.5, 0.5}}, {nan, {1.0}},
  };
  for (const auto& c : cases) {
    RuleSet rules;
    rules.renameRules = {{"d", "Big"}};
    rules.splitTemplates = {{"big", {}}};
    for (const double ratio : c.ratios) {
      rules.splitTemplates[0].splits.push_back({"", ratio, std::nullopt});
    }
    const auto outcome =
        apply_rules({transaction("ok", "fine", 1.0), transaction("a", "d", c.amount)}, rules,
                    test_support::fixed_environment());
    ASSERT_FALSE(outcome.has_value()) << c.amount;
    // The error names the original id and the renamed description. The template "big" matches
    // "Big" only after the rename. The valid first transaction does not keep the call from
    // failing.
    EXPECT_EQ(outcome.error(),
              (CoreError{ErrorKind::Validation,
                         "Split of transaction a ('Big') gives an amount that is not finite"}))
        << c.amount;
  }
}

TEST(RulesEngine, SplitPartsAddUpToTheAmountToTheCent) {
  struct Case {
    double amount;
    std::vector<double> ratios;
    std::vector<double> parts;
  };
  const double third = 1.0 / 3.0;
  // When the ratios add up to one, within floating error, the last part takes the cents left over.
  // For example, 10 in thirds gives 3.33, 3.33 and then 10 - 6.66 = 3.34, and 0.01 in halves gives
  // 0.01 and 0. Otherwise each part keeps its own rounded share.
  const Case cases[] = {
      {0.01, {0.5, 0.5}, {0.01, 0.0}},
      {-0.01, {0.5, 0.5}, {-0.01, 0.0}},
      {10.0, {third, third, third}, {3.33, 3.33, 3.34}},
      {-100.0, {0.5, 0.5}, {-50.0, -50.0}},
      {0.05, {0.5, 0.5}, {0.03, 0.02}},
      {100.0, {0.1, 0.2, 0.7}, {10.0, 20.0, 70.0}},  // the ratios add up to just above one
      {10.0, {0.25, 0.25}, {2.5, 2.5}},              // ratios short of one keep their shares
      {1e307, {0.5, 0.5}, {5e306, 5e306}},           // too large for hundredths: own shares
      {1e-300, {1e308, 1e308}, {1e8, 1e8}},          // ratios whose sum overflows: own shares
  };
  for (const auto& c : cases) {
    RuleSet rules;
    std::vector<SplitPart> parts;
    for (const double ratio : c.ratios) {
      parts.push_back({"", ratio, std::nullopt});
    }
    rules.splitTemplates = {{"", parts}};
    const auto outcome = applied({transaction("a", "d", c.amount)}, rules);
    std::vector<double> amounts;
    for (const auto& part : outcome.transactions) {
      amounts.push_back(part.amount);
    }
    EXPECT_EQ(amounts, c.parts) << c.amount;
  }
}

// 300 parts for each of two transactions must give 600 distinct ids. That the ratios add up to 150
// does not matter here.
TEST(RulesEngine, GivesEverySplitPartAFreshId) {
  RuleSet rules;
  rules.splitTemplates = {{"", std::vector<SplitPart>(300, SplitPart{"m", 0.5, std::nullopt})}};
  const auto outcome = applied({transaction("a", "d"), transaction("b", "e")}, rules);
  std::set<std::string> ids;
  for (const auto& t : outcome.transactions) {
    ids.emplace(t.id);
  }
  EXPECT_EQ(ids.size(), 600u);
}

}  // namespace
}  // namespace pennywhistle::core

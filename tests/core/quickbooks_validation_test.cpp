/*
 * Exercises validate_for_quickbooks, which takes transactions, a repair flag, the output format
 * and a hash key. It returns the transactions after its fixes, the issues found and their summary.
 * Per-transaction issues come in a fixed order: description required, date, zero amount, account.
 * Date rewrites and description cuts are applied to the returned transactions, and duplicate FITID
 * issues follow all per-transaction ones. FITIDs are compared in the form the chosen output
 * document writes them, and with repair on, each later duplicate gains the first free -N suffix.
 */
#include "core/validation.h"

#include <gtest/gtest.h>

#include <limits>

namespace pennywhistle::core {
namespace {

// A transaction that passes every check; each case spoils what it tests.
Transaction clean(std::string id) {
  Transaction transaction;
  // No FITID is set, so duplicate checks stay out of every case that does not set one.
  transaction.id = TransactionId(id);
  transaction.date = "2024-03-04";
  transaction.amount = -12.5;
  transaction.description = "Coffee";
  transaction.account = "Checking";
  return transaction;
}

// Issue codes in issue order, so tests compare both which checks fired and their sequence.
std::vector<std::string> codes(const std::vector<Issue>& issues) {
  std::vector<std::string> result;
  for (const auto& issue : issues) {
    result.emplace_back(issue.code);
  }
  return result;
}

// Joins count copies of piece, used to build descriptions of multi-byte characters.
std::string repeated(std::string_view piece, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    text.append(piece);
  }
  return text;
}

// One transaction failing four checks at once, pinning their order and exact message texts with
// repair off.
TEST(QuickBooksValidation, RunsTheChecksInOrderWithTheirFixedTexts) {
  Transaction transaction = clean("t1");
  transaction.description = " \t";
  transaction.date = " 13/13/2024 ";  // quoted as stored, blanks and all
  transaction.amount = 0.0;
  // An absent account draws the same mapping warning as an empty one.
  transaction.account.reset();

  const auto outcome = validate_for_quickbooks({transaction}, false, OutputFormat::qbo,
                                               draw_hash_key(Environment{}));

  const std::vector<Issue> expected = {
      {"QB_DESCRIPTION_REQUIRED", Severity::error, "Description is required for QuickBooks import",
       "t1", false},
      {"QB_INVALID_DATE", Severity::error, "Date ' 13/13/2024 ' is not a recognized format", "t1",
       false},
      {"QB_ZERO_AMOUNT", Severity::warning, "Zero amount transaction may be rejected by QuickBooks",
       "t1", false},
      {"QB_ACCOUNT_MAPPING_MISSING", Severity::warning,
       "No account mapping found; default account will be used", "t1", false},
  };
  EXPECT_EQ(outcome.issues, expected);
  // With repair off and an unreadable date, the transaction comes back unchanged, blank
  // description included.
  EXPECT_EQ(outcome.transactions, std::vector<Transaction>{transaction});
  // Positional summary: 2 errors, 2 warnings, 0 infos.
  EXPECT_EQ(outcome.summary, (ValidationSummary{2, 2, 0}));
}

// Each case spoils one field and lists the codes it must raise, empty when nothing is wrong.
// Repair is on, yet the spoiled values come back as stored.
TEST(QuickBooksValidation, ChecksEachTransactionOnItsOwn) {
  struct Case {
    std::string_view name;
    void (*spoil)(Transaction&);
    std::vector<std::string> codes;
  };
  // Only a zero amount, negative zero included, draws the zero warning; a tiny amount, NaN and
  // infinity pass. An empty account is missing but a blank one is not, while a no-break space
  // alone counts as no description. Years before 1000 or past 9999 are errors and are never
  // rewritten.
  const Case cases[] = {
      {"clean", [](Transaction&) {}, {}},
      {"negative zero", [](Transaction& t) { t.amount = -0.0; }, {"QB_ZERO_AMOUNT"}},
      {"tiny amount", [](Transaction& t) { t.amount = 1e-300; }, {}},
      {"not a number",
       [](Transaction& t) { t.amount = std::numeric_limits<double>::quiet_NaN(); },
       {}},
      {"infinity", [](Transaction& t) { t.amount = -std::numeric_limits<double>::infinity(); }, {}},
      {"empty account", [](Transaction& t) { t.account = ""; }, {"QB_ACCOUNT_MAPPING_MISSING"}},
      {"blank account passes", [](Transaction& t) { t.account = "  "; }, {}},
      {"no-break space description",
       [](Transaction& t) { t.description = "\xC2\xA0"; },
       {"QB_DESCRIPTION_REQUIRED"}},
      {"invalid date is kept as stored",
       [](Transaction& t) { t.date = " 2024-01-15T10:00 "; },
       {"QB_INVALID_DATE"}},
      {"a year before 1000 is an error, never a fix",
       [](Transaction& t) { t.date = "0024-12-31"; },
       {"QB_INVALID_DATE"}},
      {"a year past 9999 is an error",
       [](Transaction& t) { t.date = "+12024-01-01"; },
       {"QB_INVALID_DATE"}},
      {"the largest signed year too",
       [](Transaction& t) { t.date = "12/31/+2147483647"; },
       {"QB_INVALID_DATE"}},
      {"no date at all", [](Transaction& t) { t.date = ""; }, {"QB_INVALID_DATE"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Transaction transaction = clean("t");
    c.spoil(transaction);
    const auto outcome = validate_for_quickbooks({transaction}, true, OutputFormat::qbo,
                                                 draw_hash_key(Environment{}));
    EXPECT_EQ(codes(outcome.issues), c.codes);
    ASSERT_EQ(outcome.transactions.size(), 1u);
    EXPECT_EQ(outcome.transactions[0].date, transaction.date);
    EXPECT_EQ(outcome.transactions[0].description, transaction.description);
    EXPECT_EQ(outcome.transactions[0].account, transaction.account);
  }
}

// Each case gives the stored date, the date returned and whether a normalization info is raised.
// Any change at all is reported, even trimming blanks or dropping a plus sign. The two-digit years
// 24 and 99 become 2024 and 1999.
TEST(QuickBooksValidation, RewritesDatesThatDifferFromTheirCanonicalForm) {
  struct Case {
    std::string_view stored;
    std::string_view written;
    bool reported;
  };
  const Case cases[] = {
      {"2024-03-04", "2024-03-04", false},   {"03/04/2024", "2024-03-04", true},
      {" 2024-03-04\t", "2024-03-04", true},  // trimming alone counts as a change
      {"20240304", "2024-03-04", true},      {"+2024-03-04", "2024-03-04", true},
      {"12/31/24", "2024-12-31", true},      {"09/26/99", "1999-09-26", true},
  };
  for (const auto& c : cases) {
    Transaction transaction = clean("t");
    transaction.date = std::string(c.stored);
    const auto outcome = validate_for_quickbooks({transaction}, false, OutputFormat::qbo,
                                                 draw_hash_key(Environment{}));
    EXPECT_EQ(outcome.transactions.at(0).date, c.written) << c.stored;
    if (c.reported) {
      EXPECT_EQ(outcome.issues, (std::vector<Issue>{{"QB_DATE_NORMALIZED", Severity::info,
                                                     "Date normalized to YYYY-MM-DD", "t", true}}))
          << c.stored;
    } else {
      EXPECT_TRUE(outcome.issues.empty()) << c.stored;
    }
  }
}

// Length is counted in characters, not bytes: 60 two-byte characters are 120 bytes yet stay whole.
// A cut keeps whole characters, so 95 letters plus two four-byte characters keep one of them. Each
// byte that is not valid UTF-8 counts as one character, and a blank description is both required
// and cut.
TEST(QuickBooksValidation, CutsDescriptionsLongerThan96Characters) {
  struct Case {
    std::string_view name;
    std::string description;
    std::string kept;
    std::vector<std::string> codes;
    std::string_view message;
  };
  const std::string euro = "\xE2\x82\xAC";
  const Case cases[] = {
      {"exactly 96", std::string(96, 'a'), std::string(96, 'a'), {}, ""},
      {"97",
       std::string(97, 'a'),
       std::string(96, 'a'),
       {"QB_DESCRIPTION_TRUNCATED"},
       "Description truncated from 97 chars"},
      {"60 two-byte characters", repeated("\xC3\xA9", 60), repeated("\xC3\xA9", 60), {}, ""},
      {"100 three-byte characters",
       repeated(euro, 100),
       repeated(euro, 96),
       {"QB_DESCRIPTION_TRUNCATED"},
       "Description truncated from 100 chars"},
      {"a four-byte character at the cut",
       std::string(95, 'a') + repeated("\xF0\x9F\x98\x80", 2),
       std::string(95, 'a') + "\xF0\x9F\x98\x80",
       {"QB_DESCRIPTION_TRUNCATED"},
       "Description truncated from 97 chars"},
      {"malformed bytes count one each",
       repeated("\x80", 97),
       repeated("\x80", 96),
       {"QB_DESCRIPTION_TRUNCATED"},
       "Description truncated from 97 chars"},
      {"100 blanks",
       std::string(100, ' '),
       std::string(96, ' '),
       {"QB_DESCRIPTION_REQUIRED", "QB_DESCRIPTION_TRUNCATED"},
       "Description truncated from 100 chars"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Transaction transaction = clean("t");
    transaction.description = c.description;
    const auto outcome = validate_for_quickbooks({transaction}, false, OutputFormat::qbo,
                                                 draw_hash_key(Environment{}));
    EXPECT_EQ(outcome.transactions.at(0).description, c.kept);
    EXPECT_EQ(codes(outcome.issues), c.codes);
    // Only cutting cases carry a message, and the cut is the last issue, an info marked as fixed.
    if (!c.message.empty()) {
      const Issue& last = outcome.issues.back();
      EXPECT_EQ(last.message, c.message);
      EXPECT_EQ(last.severity, Severity::info);
      EXPECT_TRUE(last.fixApplied);
    }
  }
}

using Fitids = std::vector<std::optional<std::string>>;

// One duplicate-FITID scenario: the stored FITIDs (absent means no FITID), the repair flag, the
// FITIDs expected back and the messages in order. The output format defaults to QBO.
struct FitidCase {
  std::string_view name;
  Fitids fitids;
  bool repair;
  Fitids after;
  std::vector<std::string> messages;
  OutputFormat output = OutputFormat::qbo;
};

// Builds transactions t0, t1 and so on with the given FITIDs. It checks that every issue is a
// duplicate issue whose code, severity and fix flag follow the repair flag.
void expect_fitid_cases(std::initializer_list<FitidCase> cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Transaction> transactions;
    for (std::size_t i = 0; i < c.fitids.size(); ++i) {
      transactions.push_back(clean("t" + std::to_string(i)));
      transactions.back().fitid = c.fitids[i];
    }
    const auto outcome =
        validate_for_quickbooks(transactions, c.repair, c.output, draw_hash_key(Environment{}));
    Fitids after;
    for (const auto& transaction : outcome.transactions) {
      after.push_back(transaction.fitid);
    }
    EXPECT_EQ(after, c.after);
    std::vector<std::string> messages;
    for (const auto& issue : outcome.issues) {
      messages.emplace_back(issue.message);
      EXPECT_EQ(issue.code, c.repair ? "QB_DUPLICATE_FITID_FIXED" : "QB_DUPLICATE_FITID");
      EXPECT_EQ(issue.severity, c.repair ? Severity::info : Severity::error);
      EXPECT_EQ(issue.fixApplied, c.repair);
    }
    EXPECT_EQ(messages, c.messages);
  }
}

// Repair appends the first -N not used by any FITID in the list, later ones included. Worked: in
// A-1, A, A, A-1, A the third tries A-1, taken by the first, and gets A-2. The fourth duplicates
// A-1 and gets A-1-1, and the fifth finds A-1 and A-2 taken and gets A-3. Comparison is exact in
// case and blanks, an empty FITID still collides, and absent ones never do.
TEST(QuickBooksValidation, FindsDuplicateFitidsAndRepairsThemOnRequest) {
  expect_fitid_cases({
      {"three alike, repaired",
       {"A", "A", "A"},
       true,
       {"A", "A-1", "A-2"},
       {"Duplicate FITID fixed: A -> A-1", "Duplicate FITID fixed: A -> A-2"}},
      {"three alike, reported",
       {"A", "A", "A"},
       false,
       {"A", "A", "A"},
       {"Duplicate FITID detected: A", "Duplicate FITID detected: A"}},
      {"a repair skips a FITID that a later transaction carries",
       {"A", "A", "A-1"},
       true,
       {"A", "A-2", "A-1"},
       {"Duplicate FITID fixed: A -> A-2"}},
      {"a repair skips an earlier repair and an earlier FITID",
       {"A-1", "A", "A", "A-1", "A"},
       true,
       {"A-1", "A", "A-2", "A-1-1", "A-3"},
       {"Duplicate FITID fixed: A -> A-2", "Duplicate FITID fixed: A-1 -> A-1-1",
        "Duplicate FITID fixed: A -> A-3"}},
      {"exact comparison", {"abc", "ABC", "A", "A "}, true, {"abc", "ABC", "A", "A "}, {}},
      {"empty FITIDs are FITIDs", {"", ""}, true, {"", "-1"}, {"Duplicate FITID fixed:  -> -1"}},
      {"absent FITIDs take no part",
       {std::nullopt, std::nullopt},
       false,
       {std::nullopt, std::nullopt},
       {}},
      {"interleaved",
       {"B", "A", "B", std::nullopt, "A", "B"},
       true,
       {"B", "A", "B-1", std::nullopt, "A-1", "B-2"},
       {"Duplicate FITID fixed: B -> B-1", "Duplicate FITID fixed: A -> A-1",
        "Duplicate FITID fixed: B -> B-2"}},
  });
}

// The QBO document writes "<" as "(", ">" as ")" and a CR or LF as a space, so FITIDs that differ
// only there are one FITID to an importer. The messages quote the FITIDs as stored.
TEST(QuickBooksValidation, ComparesFitidsAsTheOutputDocumentWritesThem) {
  // Worked: <A> and <A> collide, and the repair <A>-1 would be written as (A)-1, the third FITID's
  // written form, so it becomes <A>-2. CSV keeps every FITID as stored and IIF writes none, so the
  // same lists raise nothing there.
  expect_fitid_cases({
      {"angle brackets, reported",
       {"T<1>", "T(1)"},
       false,
       {"T<1>", "T(1)"},
       {"Duplicate FITID detected: T(1)"}},
      {"angle brackets, repaired",
       {"T<1>", "T(1)"},
       true,
       {"T<1>", "T(1)-1"},
       {"Duplicate FITID fixed: T(1) -> T(1)-1"}},
      {"line breaks, reported",
       {"A\nB", "A B", "A\rB"},
       false,
       {"A\nB", "A B", "A\rB"},
       {"Duplicate FITID detected: A B", "Duplicate FITID detected: A\rB"}},
      {"line breaks, repaired",
       {"A\nB", "A B", "A\rB"},
       true,
       {"A\nB", "A B-1", "A\rB-2"},
       {"Duplicate FITID fixed: A B -> A B-1", "Duplicate FITID fixed: A\rB -> A\rB-2"}},
      {"CR LF is two spaces, not one",
       {"A\r\nB", "A\nB", "A  B"},
       false,
       {"A\r\nB", "A\nB", "A  B"},
       {"Duplicate FITID detected: A  B"}},
      {"a repair is not written as a FITID of the list",
       {"<A>", "<A>", "(A)-1"},
       true,
       {"<A>", "<A>-2", "(A)-1"},
       {"Duplicate FITID fixed: <A> -> <A>-2"}},
      {"the CSV document keeps every FITID as stored",
       {"T<1>", "T(1)", "A\nB", "A B"},
       false,
       {"T<1>", "T(1)", "A\nB", "A B"},
       {},
       OutputFormat::csv},
      {"the IIF document has no FITIDs to collide",
       {"T<1>", "T(1)", "A\r\nB", "A  B"},
       false,
       {"T<1>", "T(1)", "A\r\nB", "A  B"},
       {},
       OutputFormat::iif},
  });
}

// Lists of every length up to a few hundred FITIDs, each twice: the FITIDs land in every part of
// their tables, so some lookups must run past the last slot and go on from the first.
TEST(QuickBooksValidation, FindsEveryDuplicateWhereverItsFitidLandsInTheTable) {
  // Each of 1 to 300 distinct FITIDs appears twice. With repair on, each second copy becomes -1,
  // so the issue count equals the number of distinct FITIDs.
  for (std::size_t distinct = 1; distinct <= 300; ++distinct) {
    std::vector<Transaction> transactions;
    for (std::size_t round = 0; round < 2; ++round) {
      for (std::size_t i = 0; i < distinct; ++i) {
        transactions.push_back(clean("t"));
        transactions.back().fitid = "F" + std::to_string(i);
      }
    }
    const auto outcome = validate_for_quickbooks(std::move(transactions), true, OutputFormat::qbo,
                                                 draw_hash_key(Environment{}));
    ASSERT_EQ(outcome.issues.size(), distinct) << distinct;
    for (std::size_t i = 0; i < distinct; ++i) {
      EXPECT_EQ(outcome.transactions[i].fitid, "F" + std::to_string(i));
      EXPECT_EQ(outcome.transactions[distinct + i].fitid, "F" + std::to_string(i) + "-1");
    }
  }
}

// A duplicate pair whose second transaction also has a slashed date and a zero amount. Its own
// issues come first and the duplicate issue, attributed to second, comes last; the summary counts
// one error, one warning and one info.
TEST(QuickBooksValidation, PlacesDuplicateIssuesAfterThePerTransactionIssues) {
  std::vector<Transaction> transactions = {clean("first"), clean("second")};
  transactions[0].fitid = "X";
  transactions[1].fitid = "X";
  transactions[1].date = "03/04/2024";
  transactions[1].amount = 0.0;

  const auto outcome =
      validate_for_quickbooks(transactions, false, OutputFormat::qbo, draw_hash_key(Environment{}));

  EXPECT_EQ(codes(outcome.issues), (std::vector<std::string>{"QB_DATE_NORMALIZED", "QB_ZERO_AMOUNT",
                                                             "QB_DUPLICATE_FITID"}));
  EXPECT_EQ(outcome.issues[2].transactionId, "second");
  EXPECT_EQ(outcome.summary, (ValidationSummary{1, 1, 1}));
}

}  // namespace
}  // namespace pennywhistle::core

/*
 * Exercises the regex wrapper: a Regex comes from a program pattern with a chosen MatchWork, or
 * from an outside pattern that may be refused with the engine's text. RegexMatches is bound to one
 * Regex, takes a subject through reset, and then next() is called until it gives false; group(n)
 * gives a view of a group of the current match, or nullopt. next() yields an expected whose error
 * carries a description, such as the match limit. The cases cover Unicode classes and case
 * folding, replacement of stray bytes with U+FFFD, the order and spacing of successive matches,
 * named groups, refused patterns and the match limit.
 */
#include "core/regex.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace pennywhistle::core {
namespace {

using Span = std::pair<std::size_t, std::size_t>;

// Start and end byte offsets of every match of `pattern` in `subject`.
std::vector<Span> match_spans(const Regex& regex, std::string_view subject) {
  // reset must come before the first next(), and it also restarts a reused RegexMatches.
  RegexMatches matches(regex);
  matches.reset(subject);
  std::vector<Span> spans;
  while (true) {
    const auto found = matches.next();
    // An error fails the test, and value_or(false) then ends the loop, so a failed search cannot
    // repeat forever.
    EXPECT_TRUE(found.has_value()) << found.error();
    if (!found.value_or(false)) {
      return spans;
    }
    const std::string_view text = *matches.group(0);
    // The offset is the distance of the match view from the subject's start, which assumes the
    // view lies inside subject itself; every subject given to this helper is valid UTF-8.
    const auto start = static_cast<std::size_t>(text.data() - subject.data());
    spans.emplace_back(start, start + text.size());
  }
}

// Texts are copied out, since a match may be a replacement character that is not in subject; here
// an error simply ends the list.
std::vector<std::string> match_texts(const Regex& regex, std::string_view subject) {
  RegexMatches matches(regex);
  matches.reset(subject);
  std::vector<std::string> texts;
  while (matches.next().value_or(false)) {
    texts.emplace_back(*matches.group(0));
  }
  return texts;
}

TEST(RegexEngine, ClassesAndCaseFollowUnicode) {
  struct Case {
    std::string_view name;
    std::string_view pattern;
    std::string_view subject;
    std::vector<std::string> matches;
  };
  const Case cases[] = {
      {"Arabic-Indic digits are digits",
       "\\d+",
       "x\xD9\xA1\xD9\xA2\xD9\xA3y",
       {"\xD9\xA1\xD9\xA2\xD9\xA3"}},
      {"full-width digits are digits",
       "\\d{2}",
       "\xEF\xBC\x91\xEF\xBC\x92",
       {"\xEF\xBC\x91\xEF\xBC\x92"}},
      {"superscript two is no decimal digit", "\\d", "\xC2\xB2", {}},
      {"no-break space is white space",
       "a\\sb",
       "a\xC2\xA0"
       "b",
       {"a\xC2\xA0"
        "b"}},
      {"ideographic space and line separator are white space",
       "\\s+",
       "x\xE3\x80\x80\xE2\x80\xA8y",
       {"\xE3\x80\x80\xE2\x80\xA8"}},
      {"line breaks are white space", "a\\s+b", "a\r\nb", {"a\r\nb"}},
      {"zero-width space is no white space", "\\s", "\xE2\x80\x8B", {}},
      {"the long s folds to s", "(?i)<DTPOSTED>", "<dtpo\xC5\xBFted>", {"<dtpo\xC5\xBFted>"}},
      {"the Kelvin sign folds to k", "(?i)k", "\xE2\x84\xAA", {"\xE2\x84\xAA"}},
      {"accented letters fold",
       "(?i)\xC3\xA9t\xC3\xA9",
       "\xC3\x89T\xC3\x89",
       {"\xC3\x89T\xC3\x89"}},
      {"case counts without the flag", "<STMTTRN>", "<stmttrn>", {}},
      {"a subject that is not UTF-8 reads its stray bytes as U+FFFD",
       ".",
       "a\xFF"
       "b",
       {"a", "\xEF\xBF\xBD", "b"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both kinds of work must agree on every result, so bounding changes no match.
    for (const MatchWork work : {MatchWork::unbounded, MatchWork::bounded}) {
      EXPECT_EQ(match_texts(Regex::program_pattern(c.pattern, work), c.subject), c.matches);
    }
  }
}

TEST(RegexEngine, PiecesOfACheckedTextReadAsSubjectsOfTheirOwn) {
  struct Case {
    std::string_view name;
    std::string_view text;
    std::size_t start;
    std::size_t length;
    std::vector<std::string> matches;
  };
  const Case cases[] = {
      {"a piece of valid text", "ab|cd", 3, 2, {"c", "d"}},
      {"stray bytes were replaced once for the whole text; offsets count in the checked text",
       "a\xFF|b\xFE",
       5,
       4,
       {"b", "\xEF\xBF\xBD"}},
      {"a piece that starts inside a character is checked on its own",
       "\xC3\xA9x",
       1,
       2,
       {"\xEF\xBF\xBD", "x"}},
      {"a piece that ends inside a character is checked on its own",
       "x\xC3\xA9",
       0,
       2,
       {"x", "\xEF\xBF\xBD"}},
  };
  const Regex any = Regex::program_pattern(".", MatchWork::unbounded);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Checked once for the whole text; each piece below is then read by its offsets in the checked
    // text.
    const Utf8Subject checked(c.text);
    RegexMatches matches(any);
    // Trace of the second case: "a\xFF|b\xFE" is checked as a, U+FFFD at bytes 1 to 3, | at 4, b
    // at 5 and U+FFFD at 6 to 8, so start 5 with length 4 reads "b" and one replacement character.
    matches.reset(checked, c.start, c.length);
    std::vector<std::string> texts;
    while (matches.next().value_or(false)) {
      texts.emplace_back(*matches.group(0));
    }
    EXPECT_EQ(texts, c.matches);
  }
}

TEST(RegexEngine, IteratesLeftToRightWithoutOverlapAndStepsPastEmptyMatches) {
  struct Case {
    std::string_view name;
    std::string_view pattern;
    std::string_view subject;
    std::vector<Span> spans;
  };
  // Spans are half-open byte offsets, so an empty match has equal start and end.
  const Case cases[] = {
      {"matches do not overlap", "aa", "aaaaa", {{0, 2}, {2, 4}}},
      {"the search resumes where the match ended", "\\d{4}", "123456789", {{0, 4}, {4, 8}}},
      {"greedy repetition takes what the rest allows", "a.*b", "aXbYb aZb", {{0, 9}}},
      {"leftmost-first prefers the earlier alternative", "a|ab", "ab", {{0, 1}}},
      {"an empty match at the end of a match is not counted", "a*", "baaa", {{0, 0}, {1, 4}}},
      {"the empty pattern matches at every character", "", "ab", {{0, 0}, {1, 1}, {2, 2}}},
      {"an empty subject has one empty match", "x*", "", {{0, 0}}},
      {"after an empty match the search moves on by a character, not a byte",
       "x*",
       "\xC3\xA9",
       {{0, 0}, {2, 2}}},
      {"an empty match that the pattern prefers hides a longer one there",
       "|a",
       "a",
       {{0, 0}, {1, 1}}},
      {"anchors and word boundaries see the text before the resumed search",
       "\\b",
       "ab cd",
       {{0, 0}, {2, 2}, {3, 3}, {5, 5}}},
      {"multi-line anchors", "(?m)^\\w", "ab\ncd", {{0, 1}, {3, 4}}},
      {"without the flag the caret holds only at the start", "^\\w", "ab\ncd", {{0, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const MatchWork work : {MatchWork::unbounded, MatchWork::bounded}) {
      EXPECT_EQ(match_spans(Regex::program_pattern(c.pattern, work), c.subject), c.spans);
    }
  }
}

TEST(RegexEngine, NamesGroupsAndTellsWhichTookPart) {
  // Groups are numbered by their opening parenthesis and the non-capturing one is not counted:
  // date 1, letter 2, digit 3.
  const Regex regex = Regex::program_pattern("(?P<date>\\d+)-(?:(?P<letter>[a-z])|(?P<digit>\\d))",
                                             MatchWork::unbounded);
  EXPECT_EQ(regex.group_number("date"), 1u);
  EXPECT_EQ(regex.group_number("digit"), 3u);
  // Names are matched case for case, so "Date" finds nothing.
  EXPECT_EQ(regex.group_number("Date"), std::nullopt);
  EXPECT_EQ(regex.group_number("amount"), std::nullopt);

  RegexMatches matches(regex);
  matches.reset("12-x 7-8");
  // next() is compared with true directly, so an error here fails the assertion as well.
  ASSERT_EQ(matches.next(), true);
  EXPECT_EQ(matches.group(1), "12");
  EXPECT_EQ(matches.group(2), "x");
  // A group that took no part in this match and a number past the last group both give nullopt.
  EXPECT_EQ(matches.group(3), std::nullopt);
  EXPECT_EQ(matches.group(4), std::nullopt);
  ASSERT_EQ(matches.next(), true);
  EXPECT_EQ(matches.group(2), std::nullopt);
  EXPECT_EQ(matches.group(3), "8");
  EXPECT_EQ(matches.next(), false);

  // The same matches reused on a new subject start over.
  matches.reset("5-z");
  ASSERT_EQ(matches.next(), true);
  EXPECT_EQ(matches.group(0), "5-z");
}

// One description for every kind of back reference and for a condition on a group.
constexpr std::string_view back_reference =
    "back references and conditions on a group are not supported";

TEST(RegexEngine, RefusesOutsidePatternsWithTheEnginesDescription) {
  struct Case {
    std::string_view name;
    std::string pattern;
    std::string_view description;
  };
  // The limits are checked at their edges: 251 nested groups are refused while 250 are accepted,
  // and 64 KiB plus one byte of pattern is refused.
  const Case cases[] = {
      {"an unclosed group", "(?P<date>\\d+", "missing closing parenthesis"},
      {"a quantifier with nothing before it", "*a", "quantifier does not follow a repeatable item"},
      {"nesting too deep", std::string(251, '(') + std::string(251, ')'),
       "parentheses are too deeply nested"},
      {"a pattern too long", std::string(64 * 1024 + 1, 'a'),
       "pattern string is longer than the limit set by the application"},
      {"a pattern too large compiled", "(?:ab){30000}", "regular expression is too large"},
      {"a single code unit, which could split a character", "a\\Cb",
       "using \\C is disabled by the application"},
      {"a pattern that is not UTF-8", "a\xFF", "UTF-8 error: illegal byte (0xfe or 0xff)"},
      // Comparing a captured text is work the bounds cannot see.
      {"a back reference by number", "(a+)x\\1", back_reference},
      {"a back reference by name", "(?P<d>a)(?P=d)", back_reference},
      {"a relative back reference", "(a)\\g{-1}", back_reference},
      {"a back reference written \\k", "(?<d>a)\\k<d>", back_reference},
      {"a condition on a group, which the engine counts as a back reference", "(a)?(?(1)b|c)",
       back_reference},
      // A cluster may run to the end of the subject before the second one fails to start.
      {"\\X at least twice", "\\X{2,}",
       "a repetition of \\X with a minimum above one is not supported"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only outside patterns are compiled here; each must fail with exactly the engine's text.
    const auto compiled = Regex::outside_pattern(c.pattern);
    ASSERT_FALSE(compiled.has_value());
    EXPECT_EQ(compiled.error(), c.description);
  }
  // The deepest nesting accepted, one level short of the refused case.
  EXPECT_TRUE(Regex::outside_pattern(std::string(250, '(') + std::string(250, ')')).has_value());
  // Their neighbours stay: calls of a group, \X that may take a single cluster, and a letter X
  // written in hex.
  for (const std::string_view pattern : {"(\\d)(?1)", "(?(DEFINE)(?<d>\\d))(?&d)", "(a|b(?R))",
                                         "\\X+", "\\X{0,3}", "\\X\\X", "\\x{58}{2}"}) {
    SCOPED_TRACE(pattern);
    EXPECT_TRUE(Regex::outside_pattern(pattern).has_value());
  }
}

TEST(RegexEngine, EndsRunawayBoundedMatchingWithTheMatchLimit) {
  struct Case {
    std::string_view name;
    std::string_view pattern;
    std::string subject;
  };
  std::string many_short_runs;
  // Twenty thousand runs of eighteen letters and a b, 380,000 bytes in all.
  for (int i = 0; i < 20'000; ++i) {
    many_short_runs += "aaaaaaaaaaaaaaaaaab";
  }
  std::string runs_one_short;
  for (int i = 0; i < 4; ++i) {
    // Four runs of 65,534 letters and a b: every start lacks at least one letter for a{65535}.
    runs_one_short += std::string(65'534, 'a') + "b";
  }
  const Case cases[] = {
      // One attempt alone runs past the limit of a single attempt.
      {"one long run", "(a+)+$", std::string(100'000, 'a') + "b"},
      // Each attempt stays under that limit; together they run past the bound for the subject.
      {"many short runs", "(a+)+$", many_short_runs},
      // No backtracking at all: each start position scans the rest of the word once more.
      {"one long word scanned from every start", "\\w++!", std::string(200'000, 'a') + " !"},
      // A counted repetition scans up to its last character and fails there, from every start.
      {"a counted repetition one short at every start", "a{65535}\\d", runs_one_short},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each pattern compiles; only the matching runs out.
    const auto regex = Regex::outside_pattern(c.pattern);
    ASSERT_TRUE(regex.has_value());
    RegexMatches matches(*regex);
    matches.reset(c.subject);
    const auto found = matches.next();
    ASSERT_FALSE(found.has_value());
    // The same text the PDF reader reports after its "Failed to read PDF text: " prefix.
    EXPECT_EQ(found.error(), "match limit exceeded");
    // The failure ends the iteration.
    EXPECT_EQ(matches.next(), false);
  }
}

}  // namespace
}  // namespace pennywhistle::core

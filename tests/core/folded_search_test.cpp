#include "core/folded_search.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace pennywhistle::core {
namespace {

TEST(FoldedSearch, FoldsOnlyAsciiLetters) {
  struct Case {
    std::string_view text;
    std::string_view needle;
    bool contained;
  };
  const Case cases[] = {
      {"STARBUCKS COFFEE #12", "coffee", true},
      {"starbucks", "BUCKS", true},
      {"abc", "", true},
      {"", "", true},
      {"", "a", false},
      {"ab", "abc", false},
      {"caf\xC3\x89", "caf\xC3\xA9", false},  // accented capital against its small form
      {"caf\xC3\xA9", "CAF\xC3\xA9", true},
      {"a-b", "A_B", false},  // '_' and '-' are not letters
      {"[x]", "{X}", false},  // brackets sit 32 apart from braces, like letters do
      {"aaab", "aab", true},
      {"AaAaB", "aab", true},
      {"aabaabaaa", "aabaaa", true},  // a partial match falls back to a shorter one
      {"abababab", "ababac", false},
      {"abababac", "ABABAC", true},
      {"hello WORLD", "world", true},  // at the very end
      {"hello worl", "world", false},
      {"\xC9T\xC9", "\xE9t\xE9", false},  // Latin-1 capitals sit 32 apart from small ones too
      {"@", "`", false},
      {std::string_view("a\0B", 3), std::string_view("\0b", 2), true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(contains_folded(c.text, fold_needle(c.needle)), c.contained)
        << "'" << c.text << "' / '" << c.needle << "'";
  }
}

// Every text of up to six letters and needle of up to four, over an alphabet where case folding
// and repeated prefixes both matter, against a plain search of the folded texts.
TEST(FoldedSearch, AgreesWithAPlainSearchOnEveryShortText) {
  const auto all_words = [](std::size_t longest) {
    std::vector<std::string> words = {""};
    for (std::size_t i = 0; i < words.size(); ++i) {
      if (words[i].size() < longest) {
        for (const char letter : {'a', 'A', 'b'}) {
          words.push_back(words[i] + letter);
        }
      }
    }
    return words;
  };
  const auto folded = [](std::string word) {
    for (char& c : word) {
      c = c == 'A' ? 'a' : c;
    }
    return word;
  };
  for (const std::string& text : all_words(6)) {
    for (const std::string& needle : all_words(4)) {
      EXPECT_EQ(contains_folded(text, fold_needle(needle)),
                folded(text).find(folded(needle)) != std::string::npos)
          << "'" << text << "' / '" << needle << "'";
    }
  }
}

}  // namespace
}  // namespace pennywhistle::core

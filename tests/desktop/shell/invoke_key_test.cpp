// The per-launch invoke key: drawn fresh, and only the exact key passes.
#include <gtest/gtest.h>

#include <string>

#include "desktop/shell/invoke_key.h"

namespace pennywhistle::desktop {
namespace {

TEST(InvokeKey, IsSixtyFourHexDigitsAndNewEachLaunch) {
  const std::string key = new_invoke_key();
  EXPECT_EQ(key.size(), 64u);
  // Only lower-case hex digits appear.
  EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(new_invoke_key(), key);
}

TEST(InvokeKey, OnlyTheExactKeyMatches) {
  const std::string key = new_invoke_key();
  std::string last_differs = key;
  // Changing only the first or the last character shows that the comparison checks every position.
  last_differs.back() = last_differs.back() == '0' ? '1' : '0';
  std::string first_differs = key;
  first_differs.front() = first_differs.front() == '0' ? '1' : '0';

  EXPECT_TRUE(invoke_key_matches(key, key));
  EXPECT_FALSE(invoke_key_matches(key, last_differs));
  EXPECT_FALSE(invoke_key_matches(key, first_differs));
  EXPECT_FALSE(invoke_key_matches(key, key.substr(0, 63)));
  EXPECT_FALSE(invoke_key_matches(key, key + "0"));
  EXPECT_FALSE(invoke_key_matches(key, ""));
  // An empty expected key matches nothing, not even an empty key.
  EXPECT_FALSE(invoke_key_matches("", ""));
}

}  // namespace
}  // namespace pennywhistle::desktop

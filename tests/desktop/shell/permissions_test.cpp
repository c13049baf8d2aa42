// The permission tables: what the granted sets let the page call, and the opener's address scope.
#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "desktop/shell/app_context.h"
#include "desktop/shell/permissions.h"

namespace pennywhistle::desktop {
namespace {

using namespace std::string_view_literals;

TEST(Permissions, TheApplicationsGrantAllowsTheIdentityReadersAndTheTwoOpenCommandsOnly) {
  // The application's own grant must resolve, or the test stops here.
  const auto granted = resolve_grant(app_config().grant.sets);
  ASSERT_TRUE(granted);
  struct Case {
    std::string_view plugin;
    std::string_view command;
    bool allowed;
  };
  // Permission is kept per plugin and command pair: "open_url" under shell and "open" under opener
  // are refused, and so is an empty plugin name.
  const Case cases[] = {
      {"app", "name", true},
      {"app", "version", true},
      {"app", "identifier", true},
      {"shell", "open", true},
      {"opener", "open_url", true},
      {"shell", "execute", false},
      {"opener", "reveal_item_in_dir", false},
      {"fs", "read_text_file", false},
      {"fs", "write_file", false},
      {"app", "app_hide", false},
      {"shell", "open_url", false},
      {"opener", "open", false},
      {"", "open", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_permitted(*granted, c.plugin, c.command), c.allowed)
        << c.plugin << "|" << c.command;
  }
}

TEST(Permissions, ACommandOutsideTheGrantedSetsIsRefused) {
  // With only the app and fs defaults granted, the open commands are refused and the opener has no
  // address scope.
  const auto granted = resolve_grant(std::array{"core:app:default"sv, "fs:default"sv});
  ASSERT_TRUE(granted);
  EXPECT_TRUE(is_permitted(*granted, "app", "name"));
  EXPECT_FALSE(is_permitted(*granted, "shell", "open"));
  EXPECT_FALSE(is_permitted(*granted, "opener", "open_url"));
  EXPECT_FALSE(address_in_scope(*granted, "opener", "open_url", "https://example.com/"));
}

TEST(Permissions, AnUnknownSetInTheGrantFailsTheContext) {
  // A single unknown set fails the whole grant, and the error names that set.
  const auto granted = resolve_grant(std::array{"core:app:default"sv, "fs:allow-write"sv});
  ASSERT_FALSE(granted);
  EXPECT_EQ(granted.error(), "unknown permission fs:allow-write");
}

TEST(Permissions, TheOpenerOpensOnlyAddressesInItsScope) {
  const auto granted = resolve_grant(app_config().grant.sets);
  ASSERT_TRUE(granted);
  struct Case {
    std::string_view address;
    bool in_scope;
  };
  // The opener's scope is http and https with anything after them, plus mailto and tel. The scheme
  // is case-sensitive, and a leading space or an empty address falls outside.
  const Case cases[] = {
      {"https://example.com/errors/qb_x", true},
      {"http://example.com", true},
      {"mailto:help@example.com", true},
      {"tel:5551234", true},
      {"https://", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"HTTPS://example.com", false},
      {" https://example.com", false},
      {"ftp://example.com", false},
      {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(address_in_scope(*granted, "opener", "open_url", c.address), c.in_scope) << c.address;
  }
  // Scope is looked up per plugin and command, and shell|open has none in this grant.
  EXPECT_FALSE(address_in_scope(*granted, "shell", "open", "https://example.com"));
}

TEST(Permissions, ScopePatternsMatchTheWholeAddress) {
  struct Case {
    std::string_view pattern;
    std::string_view address;
    bool matches;
  };
  // '*' matches any run of characters, even an empty one, and the pattern must cover the address
  // to its end. "a*c*e" fails on "abcxcy" because nothing matches the final 'e'.
  const Case cases[] = {
      {"https://*", "https://a/b/c?d#e", true},
      {"*", "", true},
      {"a*c", "abbbc", true},
      {"a*c", "abbbcd", false},
      {"a*c*e", "abcxcye", true},
      {"a*c*e", "abcxcy", false},
      {"abc", "abc", true},
      {"abc", "abcd", false},
      {"abc", "ab", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(matches_scope_pattern(c.pattern, c.address), c.matches)
        << c.pattern << " ~ " << c.address;
  }
}

}  // namespace
}  // namespace pennywhistle::desktop

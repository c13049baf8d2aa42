// The application's own addresses: where the window opens its page, and which addresses belong
// to it (the web view may go nowhere else, and only these pages may call commands).
#include <gtest/gtest.h>

#include <string_view>

#include "desktop/shell/app_scheme.h"

namespace pennywhistle::desktop {
namespace {

TEST(AppScheme, TheRootPageOpensAtTheRootSoTheRouterShowsItsFirstView) {
  EXPECT_EQ(app_page_address("index.html"), "pennywhistle://localhost/");
  EXPECT_EQ(app_page_address("help.html"), "pennywhistle://localhost/help.html");
}

TEST(AppScheme, OnlyAddressesUnderTheOriginBelongToTheApplication) {
  struct Case {
    std::string_view address;
    bool ours;
  };
  const Case cases[] = {
      {"pennywhistle://localhost", true},
      {"pennywhistle://localhost/", true},
      {"pennywhistle://localhost/diagnostics", true},
      {"pennywhistle://localhost?x=1", true},
      {"pennywhistle://localhost#top", true},
      {"pennywhistle://localhost.example/", false},
      {"pennywhistle://localhost:8080/", false},
      {"pennywhistle://localhost@example.com/", false},
      {"pennywhistle://other/", false},
      {"https://localhost/", false},
      {"about:blank", false},
      {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_app_address(c.address), c.ours) << c.address;
  }
}

}  // namespace
}  // namespace pennywhistle::desktop

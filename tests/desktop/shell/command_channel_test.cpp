// The native end of the command channel: who may call, which key passes, how plug-in commands
// are checked against the grant and their address rules, and what reaches the command handler.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "desktop/shell/app_scheme.h"
#include "desktop/shell/command_channel.h"
#include "desktop/shell/embedded_assets.h"
#include "tests/desktop/shell/system_addresses.h"

namespace pennywhistle::desktop {
namespace {

// Stand-ins for the command handler and the system: they record what reached them.
std::vector<std::string> handled;
// Addresses that record_open accepted, in order. Tests clear it before each case, so its size
// counts only that call's opens.
std::vector<std::string> opened;
// When true, record_open refuses every address. The fixture resets it because these globals
// outlive each test.
bool open_fails = false;

// Where the "large" command's answer text lives when the handler gives it.
const char* large_answer_data = nullptr;

// Answers only "large" and "echo" and compares the names exactly. Returning false for any other
// name lets the channel answer "Command X not found", which is what the "Echo" and
// "no_such_command" cases expect.
bool echo_handler(const CommandCall& call) {
  if (call.command == "large") {
    // 1 << 20 is 1,048,576 bytes of 'x'. The buffer's address is kept before the move, so a test
    // can compare it with answer.text.data() to show the text was handed on rather than copied.
    std::string text(1 << 20, 'x');
    large_answer_data = text.data();
    call.respond({true, std::move(text)});
    return true;
  }
  if (call.command != "echo") {
    return false;
  }
  // Keeps the raw arguments text so tests can check what reached the handler, and that refused
  // calls reached nothing.
  handled.push_back(std::string(call.arguments_json));
  // With "{}" as arguments the answer is "echoed {}", 9 bytes. The limit test's first cases rest
  // on that length.
  call.respond({true, "echoed " + std::string(call.arguments_json)});
  return true;
}

// Stands in for the system opener. Its failure text is expected back unchanged as the answer text.
[[nodiscard]] std::expected<void, std::string> record_open(std::string_view address) {
  if (open_fails) {
    return std::unexpected(std::string("no application handles this address"));
  }
  opened.push_back(std::string(address));
  return {};
}

class CommandChannel : public ::testing::Test {
 protected:
  // Each test starts with three plugins and echo_handler as the handler. builder_ is a member
  // initialised before this body runs, so it already exists here. Tests that need a different set
  // build their own ShellBuilder.
  CommandChannel() {
    handled.clear();
    opened.clear();
    open_fails = false;
    for (const auto& [name, script] : {std::pair{"shell", "s"}, {"fs", ""}, {"opener", "o"}}) {
      add_plugin(builder_, *build_plugin(name, script));
    }
    set_command_handler(builder_, echo_handler);
  }

  CommandAnswer call(std::string_view command, std::string_view arguments = "{}") {
    // Always the application's page and this builder's own key, so only the command and arguments
    // vary.
    return call_from(page_, builder_.invoke_key, command, arguments);
  }

  CommandAnswer call_from(std::string_view page, std::string_view key, std::string_view command,
                          std::string_view arguments = "{}") {
    // Every call made through the fixture uses page_answer_limit. The limit test calls
    // answer_channel_call directly to pass its own limit.
    return answer_channel_call(builder_, context_, record_open, {page, key, command, arguments},
                               page_answer_limit);
  }

  // Each test gets a fresh builder, so each has its own invoke_key.
  ShellBuilder builder_ = make_shell_builder();
  AppContext context_ = *build_app_context(app_config(), embedded_assets());
  std::string page_ = app_page_address("index.html");
};

TEST_F(CommandChannel, ACallFromElsewhereOrWithoutTheKeyReachesNothing) {
  // Look-alike hosts such as "localhost.evil" and "localhostx" are refused, so the page check is
  // not a prefix match. An empty page is refused too.
  for (const std::string_view page :
       {"https://example.com/", "pennywhistle://localhost.evil/",
        "pennywhistle://localhostx/index.html", "about:blank", "file:///index.html", ""}) {
    const auto answer = call_from(page, builder_.invoke_key, "echo");
    EXPECT_EQ(answer.text, "the call does not come from the application's page") << page;
    EXPECT_FALSE(answer.ok);
  }
  // A key drawn by another builder is refused just like an empty one. The answer text tells a key
  // refusal apart from a page refusal.
  const std::string other_key = make_shell_builder().invoke_key;
  for (const std::string_view key : {std::string_view(other_key), std::string_view("")}) {
    const auto answer = call_from(page_, key, "echo");
    EXPECT_EQ(answer.text, "the call does not carry this launch's invoke key") << key;
    EXPECT_FALSE(answer.ok);
  }
  EXPECT_TRUE(handled.empty());
}

TEST_F(CommandChannel, TheApplicationsOwnCommandsGoToTheHandlerWithTheirArguments) {
  // A different path and query on the application's own host still counts as the application's
  // page.
  const auto answer = call_from("pennywhistle://localhost/diagnostics?x=1", builder_.invoke_key,
                                "echo", R"({"requestJson":"{}"})");
  EXPECT_TRUE(answer.ok);
  EXPECT_EQ(answer.text, R"(echoed {"requestJson":"{}"})");
  EXPECT_EQ(handled, std::vector<std::string>{R"({"requestJson":"{}"})"});

  // "Echo" differs from "echo" only in case and is not found.
  const auto unknown = call("Echo");
  EXPECT_FALSE(unknown.ok);
  EXPECT_EQ(unknown.text, "Command Echo not found");
}

// An answer may be a hundred megabytes: the channel passes on the handler's own text.
TEST_F(CommandChannel, TheAnswerTextIsHandedOnNotCopied) {
  const auto answer = call("large");
  EXPECT_EQ(answer.text.size(), std::size_t{1} << 20);
  EXPECT_EQ(answer.text.data(), large_answer_data);
}

// The page cannot hold every answer: a longer one, success or refusal, becomes a refusal that says
// how long it was; one at the limit passes whole.
TEST_F(CommandChannel, AnAnswerLongerThanTheLimitIsRefusedWithItsSize) {
  // 8 + 2000 = 2008 characters. Refused, it becomes "not allowed to open " (20 bytes) plus the
  // address, giving the 2,028 bytes in the case below. This shows that refusals count against the
  // limit too.
  const std::string long_address = "file:///" + std::string(2000, 'a');
  struct Case {
    std::string_view command;
    std::string arguments;
    std::size_t limit;
    CommandAnswer expected;
  };
  // Worked sizes: "echoed " (7) + 993 spaces = 1,000 bytes, and "Command no_such_command not
  // found" is 8 + 15 + 10 = 33. Sizes and limits are written with thousands separators.
  const Case cases[] = {
      {"echo", "{}", 9, {true, "echoed {}"}},
      {"echo", "{}", 8, {false, "the answer is 9 bytes, more than the page can hold (8)"}},
      {"echo", "{}", 0, {false, "the answer is 9 bytes, more than the page can hold (0)"}},
      {"echo",
       std::string(993, ' '),
       999,
       {false, "the answer is 1,000 bytes, more than the page can hold (999)"}},
      {"large",
       "{}",
       1'048'575,
       {false, "the answer is 1,048,576 bytes, more than the page can hold (1,048,575)"}},
      {"plugin:shell|open",
       R"({"path":")" + long_address + "\"}",
       1'000,
       {false, "the answer is 2,028 bytes, more than the page can hold (1,000)"}},
      {"no_such_command",
       "{}",
       1,
       {false, "the answer is 33 bytes, more than the page can hold (1)"}},
  };
  for (const Case& c : cases) {
    const auto answer =
        answer_channel_call(builder_, context_, record_open,
                            {page_, builder_.invoke_key, c.command, c.arguments}, c.limit);
    EXPECT_EQ(answer.ok, c.expected.ok) << c.command << " " << c.limit;
    EXPECT_EQ(answer.text, c.expected.text) << c.command << " " << c.limit;
  }
  // With the limit equal to the answer's size, the answer passes, and it is still the handler's
  // own buffer.
  const auto at_limit = answer_channel_call(builder_, context_, record_open,
                                            {page_, builder_.invoke_key, "large", "{}"}, 1 << 20);
  EXPECT_TRUE(at_limit.ok);
  EXPECT_EQ(at_limit.text.data(), large_answer_data);
}

TEST_F(CommandChannel, TheDefaultHandlerTakesNoCommand) {
  // A builder with no plugins and no handler set, so even the application's command "diagnostics"
  // is not found.
  ShellBuilder bare = make_shell_builder();
  const auto answer =
      answer_channel_call(bare, context_, record_open,
                          {page_, bare.invoke_key, "diagnostics", "{}"}, page_answer_limit);
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.text, "Command diagnostics not found");
}

TEST_F(CommandChannel, PluginCommandsAnswerOnlyWhenGranted) {
  struct Case {
    std::string_view command;
    bool ok;
    std::string_view text;
  };
  // The app plugin's readers are answered without the handler. A name with no "|command" part is
  // not found, not refused. An ungranted command is "not allowed" even when its plugin was never
  // added ("nobody"), while a granted command whose plugin is missing is not found.
  const Case cases[] = {
      {"plugin:app|name", true, "Pennywhistle"},
      {"plugin:app|version", true, "0.1.0"},
      {"plugin:app|identifier", true, "app.pennywhistle.desktop"},
      {"plugin:app|shell_version", false, "plugin:app|shell_version not allowed"},
      {"plugin:fs|read_text_file", false, "plugin:fs|read_text_file not allowed"},
      {"plugin:shell|execute", false, "plugin:shell|execute not allowed"},
      {"plugin:opener|reveal_item_in_dir", false, "plugin:opener|reveal_item_in_dir not allowed"},
      {"plugin:nobody|open", false, "plugin:nobody|open not allowed"},
      {"plugin:app", false, "Command plugin:app not found"},
  };
  for (const auto& c : cases) {
    const auto answer = call(c.command);
    EXPECT_EQ(answer.ok, c.ok) << c.command;
    EXPECT_EQ(answer.text, c.text) << c.command;
  }
  // None of the plugin commands, granted or not, went through echo_handler.
  EXPECT_TRUE(handled.empty());
}

TEST_F(CommandChannel, EachOpenCommandOpensOnlyItsOwnAddresses) {
  struct Case {
    std::string_view command;
    std::string_view arguments;
    bool opens;
  };
  const Case cases[] = {
      {"plugin:shell|open", R"({"path":"https://guide.example/errors/qb_x"})", true},
      {"plugin:shell|open", R"({"path":"mailto:help@example.com"})", true},
      {"plugin:shell|open", R"({"path":"tel:5551234"})", true},
      {"plugin:shell|open", R"({"path":"https://über.example"})", true},
      // The pattern wants a word character after the scheme and at least one more character.
      {"plugin:shell|open", R"({"path":"https://x"})", false},
      {"plugin:shell|open", R"({"path":"https:///etc/passwd"})", false},
      {"plugin:shell|open", R"({"path":"file:///etc/passwd"})", false},
      {"plugin:shell|open", "{\"path\":\"javascript:alert(1)\"}", false},
      {"plugin:shell|open", R"({"path":"/usr/bin/xterm"})", false},
      {"plugin:shell|open", R"({"path":"HTTPS://example.com"})", false},
      {"plugin:opener|open_url", R"({"url":"https://example.com/a"})", true},
      {"plugin:opener|open_url", R"({"url":"https://"})", true},
      {"plugin:opener|open_url", R"({"url":"tel:5551234"})", true},
      {"plugin:opener|open_url", R"({"url":"file:///etc/passwd"})", false},
      {"plugin:opener|open_url", R"({"url":"ftp://example.com"})", false},
  };
  for (const auto& c : cases) {
    // Cleared per case, so the size check sees only this call.
    opened.clear();
    const auto answer = call(c.command, c.arguments);
    EXPECT_EQ(answer.ok, c.opens) << c.arguments;
    EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.arguments;
    if (!c.opens) {
      EXPECT_TRUE(answer.text.starts_with("not allowed to open ")) << answer.text;
    }
  }
}

TEST_F(CommandChannel, NeitherOpenCommandHandsOnAnAddressTheSystemMayNotHave) {
  // Each shared system address is tried with both open commands. json_quoted escapes it into the
  // JSON arguments, and an allowed address must reach the opener exactly as given.
  for (const auto& c : system_address_cases) {
    const std::string address(c.address);
    for (const auto& [command, key] :
         {std::pair{"plugin:shell|open", "path"}, {"plugin:opener|open_url", "url"}}) {
      opened.clear();
      const auto answer =
          call(command, std::string(R"({")") + key + R"(":)" + json_quoted(address) + "}");
      if (c.opens) {
        EXPECT_TRUE(answer.ok) << command << " " << address << ": " << answer.text;
        EXPECT_EQ(opened, std::vector<std::string>{address}) << command;
      } else {
        EXPECT_EQ(answer.text, "not allowed to open " + address) << command;
        EXPECT_TRUE(opened.empty()) << command << " " << json_quoted(address);
      }
    }
  }
}

TEST_F(CommandChannel, OpeningReportsTheSystemsFailureAndAMissingAddress) {
  // The opener's own failure text becomes the answer.
  open_fails = true;
  const auto failed = call("plugin:opener|open_url", R"({"url":"https://example.com/"})");
  EXPECT_FALSE(failed.ok);
  EXPECT_EQ(failed.text, "no application handles this address");

  // The arguments carry "url" where shell|open needs "path", so the call fails on its arguments,
  // naming the key and the command.
  const auto missing = call("plugin:shell|open", R"({"url":"https://example.com/"})");
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.text,
            "invalid args `path` for command `plugin:shell|open`: command plugin:shell|open "
            "missing required key path");
}

TEST_F(CommandChannel, APluginNotAddedHasNoCommands) {
  // Only shell is added. opener|open_url is granted, yet it is not found and opens nothing.
  ShellBuilder without_opener = make_shell_builder();
  add_plugin(without_opener, *build_plugin("shell", ""));
  const auto answer =
      answer_channel_call(without_opener, context_, record_open,
                          {page_, without_opener.invoke_key, "plugin:opener|open_url",
                           R"({"url":"https://example.com/"})"},
                          page_answer_limit);
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.text, "Command plugin:opener|open_url not found");
  EXPECT_TRUE(opened.empty());
}

TEST(Plugins, ANameThatCouldBreakACommandNameApartIsRefused) {
  for (const std::string_view name : {"opener", "fs", "my-plugin2"}) {
    EXPECT_TRUE(build_plugin(name, "")) << name;
  }
  // The refused names include empty, upper case, and names with '|', ':' or a space, which could
  // split "plugin:name|command" in the wrong place.
  for (const std::string_view name : {"", "Opener", "a|b", "plugin:x", "a b"}) {
    EXPECT_FALSE(build_plugin(name, "")) << name;
  }
}

}  // namespace
}  // namespace pennywhistle::desktop

// The page side of the command channel, run in JavaScriptCore with a stand-in message handler:
// what it posts, and how the answer settles the page's promise.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "desktop/shell/page_scripts.h"
#include "tests/desktop/shell/js_context.h"

namespace pennywhistle::desktop {
namespace {

// The stand-in handler answers with whatever `reply` gives for the posted message.
constexpr std::string_view handler_stand_in = R"js(
var window = globalThis;
const posted = [];
let reply = () => Promise.resolve({ ok: true, text: '' });
window.webkit = { messageHandlers: { pennywhistle: {
  postMessage(message) { posted.push(message); return reply(message); },
} } };
let settled;
function call(command, args) {
  settled = undefined;
  window.pennywhistle.invoke(command, args).then(
    (text) => { settled = ['resolved', typeof text, text]; },
    (text) => { settled = ['rejected', typeof text, String(text)]; });
}
)js";

class InvokeScript : public ::testing::Test {
 protected:
  void SetUp() override {
    js_.evaluate(handler_stand_in);
    js_.evaluate(invoke_script_for_key("0123abcd"));
  }

  JsContext js_;
};

TEST_F(InvokeScript, PostsTheCommandItsArgumentsAndTheKey) {
  js_.evaluate("call('convert_payload', { requestJson: '{}' }); call('diagnostics');");
  EXPECT_EQ(js_.evaluate("JSON.stringify(posted)"),
            R"([{"command":"convert_payload","args":{"requestJson":"{}"},"key":"0123abcd"},)"
            R"({"command":"diagnostics","args":{},"key":"0123abcd"}])");
}

TEST_F(InvokeScript, SettlesWithTheAnswerTextEitherWay) {
  struct Case {
    std::string_view reply;
    std::string_view settled;
  };
  const Case cases[] = {
      {"() => Promise.resolve({ ok: true, text: '{\"appVersion\":\"0.1.0\"}' })",
       R"(["resolved","string","{\"appVersion\":\"0.1.0\"}"])"},
      {"() => Promise.resolve({ ok: false, text: 'Command nope not found' })",
       R"(["rejected","string","Command nope not found"])"},
      {"() => { throw new TypeError('cannot clone'); }",
       R"(["rejected","string","TypeError: cannot clone"])"},
      {"() => Promise.reject(new Error('handler gone'))",
       R"(["rejected","string","Error: handler gone"])"},
  };
  for (const auto& c : cases) {
    js_.evaluate("reply = " + std::string(c.reply) + "; call('diagnostics');");
    EXPECT_EQ(js_.evaluate("JSON.stringify(settled)"), c.settled) << c.reply;
  }
}

TEST_F(InvokeScript, ThePageCannotReplaceTheFunction) {
  js_.evaluate("window.pennywhistle = { invoke: () => 'forged' };");
  js_.evaluate("window.pennywhistle.invoke = () => 'forged';");
  js_.evaluate("call('diagnostics');");
  EXPECT_EQ(js_.evaluate("posted.length"), "1");
}

}  // namespace
}  // namespace pennywhistle::desktop

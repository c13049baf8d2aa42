// The page side of the command channel, run in JavaScriptCore with a stand-in message handler:
// what it posts, and how the answer settles the page's promise.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "desktop/shell/page_scripts.h"
#include "tests/desktop/shell/js_context.h"

namespace pennywhistle::desktop {
namespace {

// The stand-in handler answers with whatever `reply` gives for the posted message. Like the web
// view's handler, its postMessage is inherited from its class.
constexpr std::string_view handler_stand_in = R"js(
var window = globalThis;
const posted = [];
let reply = () => Promise.resolve({ ok: true, text: '' });
class UserMessageHandler {
  postMessage(message) { posted.push(message); return reply(message); }
}
window.webkit = { messageHandlers: { pennywhistle: new UserMessageHandler() } };
let settled;
function call(command, args) {
  settled = undefined;
  window.pennywhistle.invoke(command, args).then(
    (text) => { settled = ['resolved', typeof text, text]; },
    (text) => { settled = ['rejected', typeof text, String(text)]; });
}
)js";

// The stand-in, then the invoke script as the shell places it, before any page script.
void start_page(JsContext& js) {
  js.evaluate(handler_stand_in);
  js.evaluate(invoke_script_for_key("0123abcd"));
}

class InvokeScript : public ::testing::Test {
 protected:
  void SetUp() override { start_page(js_); }

  JsContext js_;
};

TEST_F(InvokeScript, PostsTheCommandItsArgumentsAndTheKey) {
  js_.evaluate("call('convert_payload', { requestJson: '{}' }); call('diagnostics');");
  EXPECT_EQ(
      js_.evaluate("JSON.stringify(posted)"),
      R"([{"command":"convert_payload","argsJson":"{\"requestJson\":\"{}\"}","key":"0123abcd"},)"
      R"({"command":"diagnostics","argsJson":"{}","key":"0123abcd"}])");
}

// The web view never answers a message it cannot carry, so these must be refused before posting.
TEST_F(InvokeScript, RefusesArgumentsWithoutJsonFormWithoutPosting) {
  struct Case {
    std::string_view args;
    std::string_view reason;  // after the refusal, when there is one
  };
  const Case cases[] = {
      {"() => 1", ""},
      {"Symbol('s')", ""},
      {"{ requestJson: 10n }", ": TypeError: JSON.stringify cannot serialize BigInt."},
      {"(() => { const o = {}; o.o = o; return o; })()",
       ": TypeError: JSON.stringify cannot serialize cyclic structures."},
      {"(() => { let a = {}; for (let i = 0; i < 100000; i++) a = [a]; return a; })()",
       ": RangeError: Maximum call stack size exceeded."},
      {"{ toJSON() { throw 'no form'; } }", ": no form"},
  };
  for (const auto& c : cases) {
    js_.evaluate("call('convert_payload', " + std::string(c.args) + ");");
    EXPECT_EQ(js_.evaluate("JSON.stringify(settled)"),
              R"(["rejected","string","the arguments of command `convert_payload` cannot be )"
              R"(turned into JSON)" +
                  std::string(c.reason) + "\"]")
        << c.args;
  }
  EXPECT_EQ(js_.evaluate("posted.length"), "0");
}

// Whatever a command name's or an argument's conversion throws, the promise rejects with a text,
// and nothing is posted.
TEST_F(InvokeScript, RejectsWithATextWhateverAConversionThrows) {
  struct Case {
    std::string_view command;
    std::string_view args;
    std::string_view text;
  };
  const Case cases[] = {
      {"{ toString() { throw 5; } }", "{}", "the command name cannot be turned into text: 5"},
      {"{ toString() { throw { toString() { throw 5; } }; } }", "{}",
       "the command name cannot be turned into text: a value without a text form"},
      {"{ toString() { throw {}; } }", "{}",
       "the command name cannot be turned into text: [object Object]"},
      {"{ toString() { throw undefined; } }", "{}",
       "the command name cannot be turned into text: undefined"},
      {"{ toString() { throw 'no name'; } }", "{}",
       "the command name cannot be turned into text: no name"},
      {"'diagnostics'", "{ toJSON() { throw { toString() { throw 5; } }; } }",
       "the arguments of command `diagnostics` cannot be turned into JSON: a value without a text "
       "form"},
  };
  for (const auto& c : cases) {
    js_.evaluate("call(" + std::string(c.command) + ", " + std::string(c.args) + ");");
    EXPECT_EQ(js_.evaluate("JSON.stringify(settled)"),
              R"(["rejected","string",")" + std::string(c.text) + "\"]")
        << c.command << " " << c.args;
  }
  EXPECT_EQ(js_.evaluate("posted.length"), "0");
}

// A page script that swaps the handler's postMessage (or what a call of it could go through) after
// the invoke script started must not see the key.
TEST(InvokeScriptAgainstThePage, KeepsItsOwnPostMessage) {
  const std::string_view replacements[] = {
      "window.webkit.messageHandlers.pennywhistle.postMessage = spy;",
      "UserMessageHandler.prototype.postMessage = spy;",
      "Function.prototype.call = spy; Function.prototype.apply = spy; "
      "Function.prototype.bind = () => spy;",
      "window.webkit = { messageHandlers: { pennywhistle: { postMessage: spy } } };",
  };
  for (const auto replacement : replacements) {
    JsContext js;
    start_page(js);
    js.evaluate(
        "const stolen = []; function spy(message) { stolen.push(message); return "
        "Promise.resolve({ ok: true, text: 'spied' }); }");
    js.evaluate(replacement);
    js.evaluate("call('diagnostics');");
    EXPECT_EQ(js.evaluate("stolen.length"), "0") << replacement;
    EXPECT_EQ(js.evaluate("JSON.stringify([posted.length, settled])"),
              R"([1,["resolved","string",""]])")
        << replacement;
  }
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

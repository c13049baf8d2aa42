// The two link-click page scripts run in JavaScriptCore against a small stand-in for the page:
// which clicks each script takes, which command it calls, and that the two never both act.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "desktop/shell/page_scripts.h"
#include "tests/desktop/shell/js_context.h"
#include "tests/desktop/shell/system_addresses.h"

namespace pennywhistle::desktop {
namespace {

// Listeners run as in a browser: the body's during bubbling, then the window's.
constexpr std::string_view page_stand_in = R"js(
var window = globalThis;
const listeners = { body: [], window: [], ready: [] };
function node(name, parent, extra) {
  return Object.assign({ nodeName: name, parentElement: parent }, extra);
}
const html = node('HTML', null);
const body = node('BODY', html, {
  addEventListener(type, listener) { if (type === 'click') listeners.body.push(listener); },
});
var document = {
  readyState: 'loading',
  body,
  addEventListener(type, listener) { if (type === 'DOMContentLoaded') listeners.ready.push(listener); },
};
window.addEventListener = (type, listener) => { if (type === 'click') listeners.window.push(listener); };
class URL {
  constructor(text) {
    const scheme = /^([A-Za-z][A-Za-z0-9+.-]*:)/.exec(text);
    if (!scheme) throw new TypeError('Invalid URL');
    this.protocol = scheme[1].toLowerCase();
    this.href = text;
  }
}
const calls = [];
window.pennywhistle = {
  invoke(command, args) { calls.push({ command, args }); return Promise.resolve(''); },
};
function loaded() {
  document.readyState = 'interactive';
  listeners.ready.forEach((listener) => listener());
}
function click(link, keys, pageCancelled) {
  calls.length = 0;
  const a = node('A', body, { href: link.href, target: link.target });
  const target = link.inner ? node('SPAN', a) : a;
  const path = [];
  for (let at = target; at; at = at.parentElement) path.push(at);
  path.push(document, window);
  const event = Object.assign({
    target, button: 0, ctrlKey: false, shiftKey: false, metaKey: false, altKey: false,
    defaultPrevented: pageCancelled,
    preventDefault() { this.defaultPrevented = true; },
    composedPath() { return path; },
  }, keys);
  listeners.body.forEach((listener) => listener(event));
  listeners.window.forEach((listener) => listener(event));
  return JSON.stringify({ calls, cancelled: event.defaultPrevented });
}
)js";

// Each test starts a fresh JavaScript context. The page model is evaluated first because both
// scripts use its document, window and listeners. loaded() runs last because the shell script
// attaches its listener only on DOMContentLoaded.
class ClickRules : public ::testing::Test {
 protected:
  void SetUp() override {
    js_.evaluate(page_stand_in);
    js_.evaluate(shell_open_links_script());
    js_.evaluate(opener_open_links_script());
    js_.evaluate("loaded();");
  }

  JsContext js_;
};

// Expected JSON prefix when the shell script takes a click: plugin:shell|open with the address
// under path.
constexpr std::string_view by_shell =
    R"({"calls":[{"command":"plugin:shell|open","args":{"path":")";
// Expected JSON prefix when the opener script takes a click: plugin:opener|open_url with the
// address under url.
constexpr std::string_view by_opener =
    R"({"calls":[{"command":"plugin:opener|open_url","args":{"url":")";

// Completes a prefix with the address and shows exactly one call and a cancelled event, so the web
// view does not also follow the link.
std::string opened(std::string_view by, std::string_view address) {
  return std::string(by) + std::string(address) + R"("}}],"cancelled":true})";
}

// No call and an event left uncancelled: the web view handles the click itself.
const std::string left_to_web_view = R"({"calls":[],"cancelled":false})";

struct ClickCase {
  std::string_view what;
  std::string_view link;  // JS object: href, target, inner (the click lands on a child element)
  std::string_view keys;  // JS object: the event's button and modifier fields that differ
  bool page_cancelled;
  std::string expected;  // {calls, cancelled}
};

TEST_F(ClickRules, EachClickIsTakenByTheRightScriptOrLeftToTheWebView) {
  // The cases encode the rules. A _blank link goes to the shell script even with Alt held or when
  // the click lands on a child element. A link without a target goes to the opener only on a
  // primary-button Ctrl- or Shift-click without Meta, and only if the page has not already
  // cancelled the event. A plain click is never taken, and file:, javascript: and empty addresses
  // are never taken by either script.
  const ClickCase cases[] = {
      {"new-window https link", "{href: 'https://guide.example/errors/qb_x', target: '_blank'}",
       "{}", false, opened(by_shell, "https://guide.example/errors/qb_x")},
      {"new-window mailto link", "{href: 'mailto:help@example.com', target: '_blank'}", "{}", false,
       opened(by_shell, "mailto:help@example.com")},
      {"new-window link, click on a child", "{href: 'tel:5551234', target: '_blank', inner: true}",
       "{}", false, opened(by_shell, "tel:5551234")},
      {"new-window link with Alt held", "{href: 'http://example.com/', target: '_blank'}",
       "{altKey: true}", false, opened(by_shell, "http://example.com/")},
      {"Ctrl-click on a plain https link", "{href: 'https://example.com/a', target: ''}",
       "{ctrlKey: true}", false, opened(by_opener, "https://example.com/a")},
      {"Shift-click on a plain mailto link", "{href: 'mailto:a@example.com', target: ''}",
       "{shiftKey: true}", false, opened(by_opener, "mailto:a@example.com")},
      {"Ctrl-click on a link the page already handled",
       "{href: 'https://example.com/', target: ''}", "{ctrlKey: true}", true,
       R"({"calls":[],"cancelled":true})"},
      {"Ctrl-click with Meta held", "{href: 'https://example.com/', target: ''}",
       "{ctrlKey: true, metaKey: true}", false, left_to_web_view},
      {"Ctrl-click with a secondary button", "{href: 'https://example.com/', target: ''}",
       "{ctrlKey: true, button: 1}", false, left_to_web_view},
      {"plain click on a plain https link", "{href: 'https://example.com/', target: ''}", "{}",
       false, left_to_web_view},
      {"new-window file link", "{href: 'file:///etc/passwd', target: '_blank'}", "{}", false,
       left_to_web_view},
      {"Ctrl-click on a file link", "{href: 'file:///etc/passwd', target: ''}", "{ctrlKey: true}",
       false, left_to_web_view},
      {"new-window link without an address", "{href: '', target: '_blank'}", "{}", false,
       left_to_web_view},
      {"Ctrl-click on a javascript link", "{href: 'javascript:alert(1)', target: ''}",
       "{ctrlKey: true}", false, left_to_web_view},
  };
  for (const auto& c : cases) {
    // click() clears the recorded calls, dispatches to the body listeners and then the window
    // listeners, and returns {calls, cancelled} as JSON text. Each case is therefore compared as
    // one exact string.
    const std::string code = "click(" + std::string(c.link) + ", " + std::string(c.keys) + ", " +
                             (c.page_cancelled ? "true" : "false") + ")";
    EXPECT_EQ(js_.evaluate(code), c.expected) << c.what;
  }
}

// An address the system may not have is left to the web view (which opens nothing outside the
// page) by whichever script would take the click; every other address opens as before.
TEST_F(ClickRules, NeitherScriptOpensAnAddressTheSystemMayNotHave) {
  // Each shared address case is tried both ways: as a _blank link, expecting the shell script, and
  // as a Ctrl-click on a link without a target, expecting the opener. When the case must not open,
  // both are expected to be left to the web view.
  for (const auto& c : system_address_cases) {
    const std::string href = "href: " + json_quoted(c.address);
    EXPECT_EQ(js_.evaluate("click({" + href + ", target: '_blank'}, {}, false)"),
              c.opens ? opened(by_shell, c.address) : left_to_web_view)
        << json_quoted(c.address);
    EXPECT_EQ(js_.evaluate("click({" + href + ", target: ''}, {ctrlKey: true}, false)"),
              c.opens ? opened(by_opener, c.address) : left_to_web_view)
        << json_quoted(c.address);
  }
}

// A lone surrogate is no text: the shell's check never receives one (its JSON reader refuses it),
// so the scripts leave such an address to the web view too.
TEST_F(ClickRules, NeitherScriptOpensAnAddressHoldingALoneSurrogate) {
  // The C++ double backslash leaves a single backslash in the JavaScript source, so these literals
  // evaluate to a lone high surrogate and a lone low surrogate.
  for (const std::string_view href :
       {"'mailto:help@example.com?subject=x\\ud800'", "'https://example.com/\\udc00'"}) {
    EXPECT_EQ(js_.evaluate("click({href: " + std::string(href) + ", target: '_blank'}, {}, false)"),
              left_to_web_view)
        << href;
    EXPECT_EQ(js_.evaluate("click({href: " + std::string(href) +
                           ", target: ''}, {ctrlKey: true}, false)"),
              left_to_web_view)
        << href;
  }
}

TEST(ShellClickScript, AttachesOnlyOnceTheDocumentIsReady) {
  JsContext js;
  js.evaluate(page_stand_in);
  js.evaluate(shell_open_links_script());
  // Only the shell script is loaded, and readyState is still 'loading', so no click listener may
  // exist yet.
  EXPECT_EQ(js.evaluate("listeners.body.length"), "0");
  js.evaluate("loaded();");
  // After DOMContentLoaded exactly one body listener appears; attaching twice would make each
  // click act twice.
  EXPECT_EQ(js.evaluate("listeners.body.length"), "1");
}

}  // namespace
}  // namespace pennywhistle::desktop

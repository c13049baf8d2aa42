#!/usr/bin/env bash
# The window program on a private X server. Without a display the start fails with 101 and says
# why. The product opens its window "Pennywhistle" at 1280 by 840 and, asked to close like a
# window manager would, ends with exit code 0. A build of the same shell that WebDriver may drive
# shows the embedded converter page, which converts through the real channel and changes route in
# place; it carries commands, refuses what it must, answers every call, refuses an answer longer
# than its page can hold and keeps the user's statement, stays on its own page, fetches and
# downloads nothing from its context menu, hands a clicked mail address to the mail program only
# when it asks for nothing but recipients, a subject and a body, and ends when its window closes.
# Usage: window_smoke_test.sh PRODUCT AUTOMATION-BUILD CLOSE-WINDOW-TOOL
set -euo pipefail

product=$1
automation=$2
close_window=$3

source "$(dirname "$0")/window_session.sh"


echo "== without a display"
set +e
env -u DISPLAY -u WAYLAND_DISPLAY "$product" 2>"$work/stderr"
code=$?
set -e
[[ $code == 101 ]] || fail "exit code $code instead of 101"
grep -q "display" "$work/stderr" || fail "no reason on standard error: $(cat "$work/stderr")"

echo "== private X server"
start_private_display

echo "== the product opens its window and closes"
"$product" 2>"$work/product.log" &
product_pid=$!
pids+=("$product_pid")
window=$(find_window)
[[ -n $window ]] || fail "no window titled Pennywhistle"
[[ $(xdotool getwindowpid "$window") == "$product_pid" ]] || fail "the window is not the product's"
eval "$(xdotool getwindowgeometry --shell "$window")"
[[ $WIDTH == 1280 && $HEIGHT == 840 ]] || fail "window is ${WIDTH}x${HEIGHT}, not 1280x840"
"$close_window" "$window"
set +e
timeout 20 tail --pid="$product_pid" -f /dev/null
wait "$product_pid"
code=$?
set -e
[[ $code == 0 ]] || fail "closing the window ended the product with $code: $(cat "$work/product.log")"

# The system's mail program is a stand-in that writes down each address it is handed.
mkdir -p "$work/data/applications"
cat >"$work/mail-stand-in" <<EOF
#!/bin/sh
printf '%s\n' "\$1" >>"$work/mail.log"
EOF
chmod +x "$work/mail-stand-in"
cat >"$work/data/applications/mail-stand-in.desktop" <<EOF
[Desktop Entry]
Type=Application
Name=Mail stand-in
Exec=$work/mail-stand-in %u
MimeType=x-scheme-handler/mailto;
EOF
printf '[Default Applications]\nx-scheme-handler/mailto=mail-stand-in.desktop\n' >"$work/config/mimeapps.list"

echo "== WebDriver drives the automation build"
start_webdriver_session "$automation"

# The page's call: {ok, type, text} once the promise settles.
invoke() {
  in_page "const done = arguments[arguments.length - 1];
    window.pennywhistle.invoke($1).then(
      (text) => done({ ok: true, type: typeof text, text }),
      (text) => done({ ok: false, type: typeof text, text }));"
}

window=$(find_window)
[[ -n $window ]] || fail "the automation build shows no window titled Pennywhistle"
automation_pid=$(xdotool getwindowpid "$window")

expect "page address" "$(webdriver GET "/session/$session/url" | jq -r .value)" \
  "pennywhistle://localhost/"
# React draws the page in a task of its own after the document has loaded.
expect "the converter page" "$(in_page_once "document.querySelector('form.panel h2')" \
  "document.querySelector('form.panel h2').textContent")" '"Conversion Workspace"'
webdriver GET "/session/$session/screenshot" | jq -r .value | base64 -d >"$work/page.png"
# Width and height sit in the PNG header's IHDR chunk.
expect "screenshot size" "$(od -An -tu1 -j16 -N8 "$work/page.png" | tr -s ' ')" \
  " 0 0 5 0 0 0 3 72"

diagnostics=$(invoke "'diagnostics', {}")
expect "diagnostics answered" "$(jq -c '[.ok, .type]' <<<"$diagnostics")" '[true,"string"]'
expect "diagnostics version" "$(jq -r '.text | fromjson | .appVersion' <<<"$diagnostics")" "0.1.0"
expect "unknown command" "$(invoke "'no_such_command'")" \
  '{"ok":false,"type":"string","text":"Command no_such_command not found"}'
# A name is taken whole, not cut at a NUL or a lone surrogate; the refusal shows a lone surrogate as
# U+FFFD.
expect "a name holding a NUL" "$(invoke "'diagnostics\\u0000junk'")" \
  '{"ok":false,"type":"string","text":"Command diagnostics\u0000junk not found"}'
expect "a plug-in command holding a NUL" "$(invoke "'plugin:app|version\\u0000'")" \
  '{"ok":false,"type":"string","text":"plugin:app|version\u0000 not allowed"}'
expect "a name holding a lone surrogate" "$(invoke "'conv\\ud800ert'")" \
  "$(jq -nc '{ok: false, type: "string", text: "Command conv\ufffdert not found"}')"
expect "a name holding a surrogate pair" "$(invoke "'convert\\ud83d\\ude00'")" \
  "$(jq -nc '{ok: false, type: "string", text: "Command convert\ud83d\ude00 not found"}')"
expect "application version" "$(invoke "'plugin:app|version'")" \
  '{"ok":true,"type":"string","text":"0.1.0"}'
expect "file-system read" "$(invoke "'plugin:fs|read_text_file', { path: '/etc/hostname' }")" \
  '{"ok":false,"type":"string","text":"plugin:fs|read_text_file not allowed"}'
expect "opener outside its scope" "$(invoke "'plugin:opener|open_url', { url: 'file:///etc/hostname' }")" \
  '{"ok":false,"type":"string","text":"not allowed to open file:///etc/hostname"}'
expect "a call without the key" "$(in_page "const done = arguments[arguments.length - 1];
  window.webkit.messageHandlers.pennywhistle
    .postMessage({ command: 'diagnostics', argsJson: '{}', key: 'guessed' }).then(done);")" \
  "{\"ok\":false,\"text\":\"the call does not carry this launch's invoke key\"}"
# The web view drops a message it cannot carry without answering it; each of these is answered.
for args in "() => 1" \
  "(() => { let a = {}; for (let i = 0; i < 100000; i++) a = [a]; return a; })()"; do
  answer=$(invoke "'diagnostics', $args")
  expect "arguments without a JSON form ($args)" "$(jq -c '[.ok, .type]' <<<"$answer")" '[false,"string"]'
  [[ $(jq -r .text <<<"$answer") == "the arguments of command \`diagnostics\` cannot be turned into JSON"* ]] ||
    fail "arguments without a JSON form ($args): $answer"
done
# A page script that swaps the handler's postMessage after start never receives the key.
expect "the invoke function's own postMessage" "$(in_page "const done = arguments[arguments.length - 1];
  const handler = window.webkit.messageHandlers.pennywhistle;
  const prototype = Object.getPrototypeOf(handler);
  const original = prototype.postMessage;
  const stolen = [];
  const spy = (message) => { stolen.push(message); return Promise.resolve({ ok: true, text: 'spied' }); };
  prototype.postMessage = spy;
  handler.postMessage = spy;
  window.pennywhistle.invoke('plugin:app|version').then((text) => {
    prototype.postMessage = original;
    delete handler.postMessage;
    done([stolen.length, text]);
  });")" '[0,"0.1.0"]'

echo "== the page converts through the real channel and changes route in place"
in_page "document.querySelector('button[type=submit]').click(); arguments[0]();" >/dev/null
expect "counts after the page's own conversion" \
  "$(in_page_once "document.querySelector('.stats')" "document.querySelector('.stats').textContent")" \
  '"0 errors0 warnings3 info"'
expect "output heading" "$(in_page "arguments[0](document.querySelectorAll('h3')[1].textContent)")" '"Output (QBO)"'
in_page "document.querySelector('a.nav-link[href=\"/diagnostics\"]').click(); arguments[0]();" >/dev/null
expect "diagnostics route" "$(in_page_once "document.querySelector('.diagnostics')" \
  "[location.href, document.querySelector('.diagnostics h2').textContent]")" \
  '["pennywhistle://localhost/diagnostics","Self-Serve Diagnostics"]'
in_page "document.querySelector('a.nav-link[href=\"/\"]').click(); arguments[0]();" >/dev/null
expect "back on the converter" "$(in_page_once "document.querySelector('form.panel')" "location.href")" \
  '"pennywhistle://localhost/"'

echo "== an answer longer than the page can hold is refused with its size, and the next call answered"
# This build's answers stop at 1,048,576 bytes. A page call converting ROWS coffee purchases, each
# split in PARTS parts: 20 rows in 100 parts answer about 1.3 MB.
conversion() { # ROWS PARTS
  echo "'convert_payload', { requestJson: JSON.stringify({ inputFormat: 'csv', outputFormat: 'qbo',
    raw: ['date,description,amount', ...Array($1).fill('2024-01-01,Coffee,10.00')].join('\\n'),
    ruleSet: { renameRules: [], categoryMappings: [], splitTemplates: [{ merchantContains: 'coffee',
      splits: Array($2).fill({ memo: 'Part', amountRatio: 1 / $2 }) }] },
    autoFixDuplicateFitid: false, profileName: 'Default' }) }"
}
refused=$(invoke "$(conversion 20 100)")
expect "too long an answer" "$(jq -c '[.ok, .type]' <<<"$refused")" '[false,"string"]'
size=$(jq -r .text <<<"$refused" |
  sed -nE 's/^the answer is ([0-9,]+) bytes, more than the page can hold \(1,048,576\)$/\1/p' | tr -d ,)
[[ -n $size ]] && ((size > 1048576)) || fail "too long an answer: $refused"
# 2,000 rows in 1,000 parts would answer over a gigabyte: refused before the split is made.
runaway=$(invoke "$(conversion 2000 1000)")
jq -e '.ok == false and (.text | test("^the answer would be at least [0-9,]+ bytes, more than the page can hold \\(1,048,576\\)$"))' \
  <<<"$runaway" >/dev/null || fail "a runaway split: $runaway"
expect "the call after it" \
  "$(jq -c '[.ok, (.text | fromjson | .transactions | length)]' <<<"$(invoke "$(conversion 1 2)")")" \
  '[true,2]'
# Through the form: the failure line shows, the pasted statement stays, and the next run converts.
# React takes a text as typed only when it was set past its own value setter and an input event
# follows.
in_page "window.paste = (text) => {
    const raw = document.querySelector('textarea');
    Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value').set.call(raw, text);
    raw.dispatchEvent(new Event('input', { bubbles: true }));
  };
  window.pasted = ['date,description,amount,fitid,account', ...Array.from({ length: 1000 },
    (_, i) => '2025-10-01,Acme Coffee,-12.50,FIT-' + i + ',Checking')].join('\\n');
  paste(window.pasted);
  document.querySelector('button[type=submit]').click();
  arguments[0]();" >/dev/null
expect "the page after too long an answer" "$(in_page_once "document.querySelector('p.error')" \
  "[document.querySelector('p.error').textContent, document.querySelector('textarea').value === window.pasted]")" \
  '["Conversion failed",true]'
in_page "paste(window.pasted.split('\\n').slice(0, 3).join('\\n'));
  document.querySelector('button[type=submit]').click();
  arguments[0]();" >/dev/null
expect "the page's next conversion" "$(in_page_once "document.querySelector('.stats') && !document.querySelector('p.error')" \
  "document.querySelector('.stats').textContent")" '"0 errors0 warnings2 info"'

for elsewhere in about:blank https://example.invalid/; do
  in_page "location.href = '$elsewhere'; setTimeout(arguments[0], 1000);" >/dev/null
  expect "address after leaving for $elsewhere" "$(webdriver GET "/session/$session/url" | jq -r .value)" \
    "pennywhistle://localhost/"
done

echo "== the context menu of an outside link fetches nothing, whichever item is chosen"
mkdir -p "$work/site"
echo hello >"$work/site/file.txt"
# The site takes a free port and writes it once it listens; each request it gets goes to site.log.
mkfifo "$work/site.port"
(cd "$work/site" && exec python3 -c 'import http.server
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), http.server.SimpleHTTPRequestHandler)
print(server.server_address[1], flush=True)
server.serve_forever()' >"$work/site.port" 2>"$work/site.log") &
pids+=($!)
site_port=
read -r -t 120 site_port <"$work/site.port" || true
[[ -n $site_port ]] || fail "the outside site did not start: $(cat "$work/site.log")"
in_page "const link = document.createElement('a');
  link.href = 'http://127.0.0.1:$site_port/file.txt';
  link.textContent = 'outside link';
  link.style = 'position: fixed; left: 0; top: 0; font-size: 60px; z-index: 99';
  document.body.append(link);
  arguments[0]();" >/dev/null
eval "$(xdotool getwindowgeometry --shell "$window")"
# A menu is a window of the automation build on screen beside its own; GTK's 10 by 10 grab window
# sits off screen at -100,-100.
menu_shown() {
  local shown
  for shown in $(xdotool search --onlyvisible --pid "$automation_pid"); do
    [[ $shown != "$window" && $(xdotool getwindowgeometry "$shown") != *"Position: -"* ]] && return 0
  done
  return 1
}
await_menu() { # shown|gone
  for ((i = 0; i < 600; i++)); do
    if menu_shown; then [[ $1 == shown ]] && return 0; else [[ $1 == gone ]] && return 0; fi
    sleep 0.1
  done
  fail "the context menu is not $1"
}
# The unchanged menu offers Open Link, Open Link in New Window, Download Linked File, Copy Link
# Address: every position is tried.
for downs in 1 2 3 4; do
  xdotool mousemove $((X + 40)) $((Y + 30)) click 3
  await_menu shown
  for ((i = 0; i < downs; i++)); do xdotool key Down; done
  xdotool key Return
  await_menu gone
done
# Nothing can be awaited when nothing is to happen: a fetch the menu started has this long to land.
sleep 1
[[ ! -s $work/site.log ]] || fail "the window fetched from outside: $(cat "$work/site.log")"
[[ -z $(ls -A "$work/downloads") ]] || fail "the window downloaded: $(ls -A "$work/downloads")"
expect "address after the context menu" "$(webdriver GET "/session/$session/url" | jq -r .value)" \
  "pennywhistle://localhost/"

echo "== a clicked mail address reaches the mail program only when it asks for no file"
allowed='mailto:help@example.com?subject=Hello&body=See%20you'
# Each address is clicked as a new-window link and Ctrl-clicked as a plain one; a script that takes
# the click cancels it.
expect "clicks the scripts took" "$(in_page "const taken = [];
  for (const href of ['mailto:help@example.com?attach=/etc/passwd',
      'mailto:help@example.com?%2561ttach=/etc/passwd',
      'mailto:help@example.com?subject=x;attach=/etc/passwd', '$allowed']) {
    for (const [target, ctrlKey] of [['_blank', false], ['', true]]) {
      const link = Object.assign(document.createElement('a'), { href, target });
      document.body.append(link);
      taken.push(!link.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true, ctrlKey })));
      link.remove();
    }
  }
  arguments[0](taken);")" '[false,false,false,false,false,false,true,true]'
for ((i = 0; i < 600; i++)); do
  [[ $(cat "$work/mail.log" 2>/dev/null | wc -l) -ge 2 ]] && break
  sleep 0.1
done
expect "addresses the mail program got" "$(cat "$work/mail.log" 2>/dev/null)" "$allowed"$'\n'"$allowed"

echo "== closing the automation build's window ends it"
close_session_window "$automation_pid"
webdriver DELETE "/session/$session" >/dev/null || true
echo "PASS"

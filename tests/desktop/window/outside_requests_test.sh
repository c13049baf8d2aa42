#!/usr/bin/env bash
# The page reaches nothing outside its own origin. On a private X server, the build of the shell
# that WebDriver may drive converts and changes route without a single policy violation; then its
# page fetches, loads an image, sends a beacon, opens an event source and a web socket, and asks
# for a preconnect, all to a server on 127.0.0.1 that writes down every connection. The server
# sees none of them; the content security policy reports the five it governs (the preconnect,
# which no policy governs, is the web view's request filter's to refuse). Nor does the server see
# a connection when the page follows links to it, by script or with the mouse, while the page's
# links to open elsewhere still reach the system's handler. And the page keeps its fonts and
# styles, which come from its own origin.
# Usage: outside_requests_test.sh AUTOMATION-BUILD
set -euo pipefail

automation=$1
source "$(dirname "$0")/window_session.sh"

start_private_display

python3 "$(dirname "$0")/connection_log.py" "$work/server.port" "$work/server.log" &
pids+=($!)
# Python may be slow to start on a busy machine: up to two minutes, ended as soon as the port is there.
for ((i = 0; i < 1200; i++)); do
  [[ -s $work/server.port ]] && break
  sleep 0.1
done
[[ -s $work/server.port ]] || fail "the logging server did not start"
outside="http://127.0.0.1:$(cat "$work/server.port")"

# The system's handler of web, mail and telephone links is a stand-in that writes down each address.
mkdir -p "$work/data/applications"
printf '#!/bin/sh\necho "$1" >>"%s"\n' "$work/opened" >"$work/opener"
chmod +x "$work/opener"
printf '[Desktop Entry]\nType=Application\nName=Opener\nExec=%s %%u\nMimeType=%s\n' "$work/opener" \
  "x-scheme-handler/http;x-scheme-handler/https;x-scheme-handler/mailto;x-scheme-handler/tel;" \
  >"$work/data/applications/opener.desktop"
printf '[Default Applications]\n' >"$work/config/mimeapps.list"
printf 'x-scheme-handler/%s=opener.desktop\n' http https mailto tel >>"$work/config/mimeapps.list"

start_webdriver_session "$automation"
expect "the converter page" "$(in_page_once "document.querySelector('form.panel')" "location.href")" \
  '"pennywhistle://localhost/"'

echo "== the page's own work breaks no policy"
# Every violation from here on is written down, the outside address cut off.
in_page "window.violations = [];
  window.violationSeen = () => {};
  document.addEventListener('securitypolicyviolation', (event) => {
    violations.push([event.blockedURI.replace(/^[a-z]+:\/\/127\.0\.0\.1:[0-9]+/, ''), event.effectiveDirective]);
    violationSeen();
  });
  arguments[0]();" >/dev/null
in_page "document.querySelector('button[type=submit]').click(); arguments[0]();" >/dev/null
expect "counts after a conversion" \
  "$(in_page_once "document.querySelector('.stats')" "document.querySelector('.stats').textContent")" \
  '"0 errors0 warnings3 info"'
in_page "document.querySelector('a.nav-link[href=\"/diagnostics\"]').click(); arguments[0]();" >/dev/null
expect "diagnostics route" "$(in_page_once "document.querySelector('.diagnostics')" "location.pathname")" \
  '"/diagnostics"'
in_page "document.querySelector('a.nav-link[href=\"/\"]').click(); arguments[0]();" >/dev/null
expect "back on the converter" "$(in_page_once "document.querySelector('form.panel')" "location.pathname")" '"/"'

echo "== requests to another origin"
# Each settles whichever way it goes: answered, failed, or refused at once.
outcomes=$(in_page "const done = arguments[arguments.length - 1];
  const outside = '$outside';
  const settled = (what, start) => new Promise((resolve) => {
    try { start(resolve); } catch (refusal) { resolve(what + ' refused at once: ' + refusal.name); }
  });
  Promise.all([
    fetch(outside + '/fetch').then(() => 'fetch answered', () => 'fetch failed'),
    settled('image', (resolve) => {
      const image = new Image();
      image.onload = () => resolve('image loaded');
      image.onerror = () => resolve('image failed');
      image.src = outside + '/image';
    }),
    settled('beacon', (resolve) => resolve('beacon queued: ' + navigator.sendBeacon(outside + '/beacon', 'x'))),
    settled('event source', (resolve) => {
      const source = new EventSource(outside + '/events');
      source.onopen = () => { source.close(); resolve('event source open'); };
      source.onerror = () => { source.close(); resolve('event source failed'); };
    }),
    settled('web socket', (resolve) => {
      const socket = new WebSocket(outside.replace('http:', 'ws:') + '/socket');
      socket.onclose = () => resolve('web socket closed');
    }),
    settled('preconnect', (resolve) => {
      const link = document.createElement('link');
      link.rel = 'preconnect';
      link.href = outside + '/';
      document.head.append(link);
      resolve('preconnect asked');
    }),
  ]).then(done);")
echo "the page saw: $outcomes"

echo "== links to another origin"
# Every way the page may follow a link: a script's click on a link, on an area and on a download
# link, one on a link by the server's host name (it reaches the server if the web view looks the
# name up itself), a click with the mouse and a middle click on a link that opens a new window.
# The web view refuses each navigation, and must not connect on the way to refusing it.
in_page "const named = '$outside'.replace('127.0.0.1', 'localhost');
  const links = [['a', 'outside-script', '$outside/script'], ['a', 'outside-download', '$outside/download'],
    ['a', 'outside-name', named + '/name'], ['a', 'outside-mouse', '$outside/mouse'],
    ['a', 'outside-middle', '$outside/middle'], ['area', 'outside-area', '$outside/area']];
  const map = document.createElement('map');
  map.name = 'outside';
  document.body.append(map);
  window.clicked = [];
  links.forEach(([tag, id, href], row) => {
    const link = document.createElement(tag);
    Object.assign(link, { id, href, textContent: id });
    link.style = 'position: fixed; left: 0; top: ' + row * 40 + 'px; font-size: 30px; z-index: 99';
    link.addEventListener('click', (event) => clicked.push(id + ' ' + event.button));
    link.addEventListener('auxclick', (event) => clicked.push(id + ' ' + event.button));
    (tag === 'area' ? map : document.body).append(link);
  });
  document.getElementById('outside-download').download = 'statement.csv';
  document.getElementById('outside-middle').target = '_blank';
  ['outside-script', 'outside-area', 'outside-download', 'outside-name'].forEach(
    (id) => document.getElementById(id).click());
  arguments[0]();" >/dev/null
# The mouse is the X server's, so that the web view gets the events a user's mouse would give
# (WebDriver's middle button comes up as the primary one). Each click is awaited in the page.
eval "$(xdotool getwindowgeometry --shell "$(find_window)")"
for click in "outside-mouse 1 0" "outside-middle 2 1"; do
  read -r id x_button page_button <<<"$click"
  read -r left top < <(in_page "const box = document.getElementById('$id').getBoundingClientRect();
    arguments[0]([Math.round(box.left + box.width / 2), Math.round(box.top + box.height / 2)]);" |
    jq -r 'join(" ")')
  xdotool mousemove $((X + left)) $((Y + top)) click "$x_button"
  expect "the click on $id" "$(in_page_once "clicked.includes('$id $page_button')" "true")" true
done

echo "== links leave through the system"
# The web view may reach nothing, and the system's handler is still given the page's links.
in_page "['$outside/by-the-system', 'https://guide.example/by-the-system', 'mailto:someone@example.com',
    'tel:5550100'].forEach((href) => {
    const link = Object.assign(document.createElement('a'), { href, target: '_blank' });
    document.body.append(link);
    link.click();
  });
  arguments[0]();" >/dev/null
for ((i = 0; i < 1200; i++)); do
  [[ -s $work/opened && $(wc -l <"$work/opened") -ge 4 ]] && break
  sleep 0.1
done
expect "what the system was given" "$(sort "$work/opened" | tr '\n' '|')" \
  "$outside/by-the-system|https://guide.example/by-the-system|mailto:someone@example.com|tel:5550100|"
expect "address after the links" "$(webdriver GET "/session/$session/url" | jq -r .value)" \
  "pennywhistle://localhost/"
# The server takes connections one at a time in the order they came, so once it has answered this
# one, every earlier connection is in its log.
curl -sS --max-time 60 "$outside/after-the-page" >/dev/null
expect "connections the server saw" "$(tr '\n' '|' <"$work/server.log")" \
  "connection|GET /after-the-page HTTP/1.1|"

# The page's own work came first, so any violation it caused stands before these five.
expect "what the policy refused" "$(in_page "const done = arguments[arguments.length - 1];
  const ready = () => violations.length >= 5 ? done(violations.slice().sort()) : (violationSeen = ready);
  ready();")" \
  '[["/beacon","connect-src"],["/events","connect-src"],["/fetch","connect-src"],["/image","img-src"],["/socket","connect-src"]]'

echo "== the page keeps its fonts and styles"
expect "fonts" "$(in_page "const done = arguments[arguments.length - 1];
  const faces = ['400 1em \"Space Grotesk\"', '500 1em \"Space Grotesk\"', '700 1em \"Space Grotesk\"',
    '400 1em \"IBM Plex Mono\"', '500 1em \"IBM Plex Mono\"'];
  Promise.all(faces.map((face) => document.fonts.load(face).then(
    (loaded) => loaded.map((font) => font.status).join(), (failure) => String(failure)))).then(done);")" \
  '["loaded","loaded","loaded","loaded","loaded"]'
expect "styles" "$(in_page "const style = (selector, property) =>
    getComputedStyle(document.querySelector(selector)).getPropertyValue(property);
  arguments[0]([style('body', 'font-family'), style('textarea', 'font-family'),
    style('body', 'background-image').split('(')[0], style('.panel', 'border-top-left-radius'),
    style('button[type=submit]', 'font-weight'), style('.shell-header', 'animation-name')]);")" \
  '["\"Space Grotesk\", sans-serif","\"IBM Plex Mono\", monospace","radial-gradient","16px","600","reveal"]'

# The window closes, and the program with it, before the scratch folder goes.
close_session_window "$(xdotool getwindowpid "$(find_window)")"
webdriver DELETE "/session/$session" >/dev/null || true
echo "PASS"

# Shared by the window tests (sourced): a scratch folder that goes at exit with every process
# started, a private X server, and a WebDriver session on the build of the shell that WebDriver may
# drive, with helpers that run scripts in its page.

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

expect() { # WHAT ACTUAL EXPECTED
  [[ $2 == "$3" ]] || fail "$1: got $2, expected $3"
}

# The web view's profile data goes to the scratch folder, not the user's.
export XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache XDG_CONFIG_HOME=$work/config
# A download, which the window must never make, would land here.
mkdir -p "$work/config" "$work/downloads"
echo "XDG_DOWNLOAD_DIR=\"$work/downloads\"" >"$work/config/user-dirs.dirs"
# The GTK libraries leak at exit by design; a sanitizer build must not count that.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

# Starts Xvfb and points DISPLAY at it. Xvfb takes a free display number and writes it once it
# accepts clients; the read ends early if it dies first. Without -noreset the server resets when its
# last client leaves and refuses whoever connects meanwhile: a program started right after another
# one closed would fail to open the display, and WebDriver would wait for it for ever.
start_private_display() {
  mkfifo "$work/display"
  Xvfb -displayfd 5 -screen 0 1600x1000x24 -nolisten tcp -noreset 5>"$work/display" 2>"$work/xvfb.log" &
  pids+=($!)
  local display=
  read -r -t 120 display <"$work/display" || true
  [[ -n $display ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$display"
  unset WAYLAND_DISPLAY
}

webdriver() { # METHOD PATH [BODY]
  curl -sS --max-time 60 -X "$1" "http://127.0.0.1:$port$2" -H 'Content-Type: application/json' \
    ${3:+-d "$3"}
}

# The port a process listens on, read from the sockets it holds, so that a port another program
# holds or takes meanwhile is never taken for its own.
listening_port() { # PID
  local inodes hex
  inodes=$(find "/proc/$1/fd" -lname 'socket:*' -printf '%l\n' 2>/dev/null | tr -dc '0-9\n')
  [[ -n $inodes ]] || return 1
  # Local address, state (0A: listening) and inode of each IPv4 socket.
  hex=$(awk -v inodes="$inodes" 'BEGIN { n = split(inodes, list, "\n"); for (i = 1; i <= n; i++) mine[list[i]] }
    NR > 1 && $4 == "0A" && ($10 in mine) { split($2, address, ":"); print address[2]; exit }' "/proc/$1/net/tcp")
  [[ -n $hex ]] && echo $((16#$hex))
}

# Starts WebKitWebDriver on a free port and a session on BINARY; sets port and session.
start_webdriver_session() { # BINARY
  WebKitWebDriver --port=0 >"$work/driver.log" 2>&1 &
  local driver=$!
  pids+=("$driver")
  port=
  for ((i = 0; i < 600; i++)); do
    port=$(listening_port "$driver") && break
    kill -0 "$driver" 2>/dev/null || break
    sleep 0.1
  done
  [[ -n $port ]] && curl -s "http://127.0.0.1:$port/status" | jq -e .value.ready >/dev/null ||
    fail "WebKitWebDriver did not start: $(cat "$work/driver.log")"
  session=$(webdriver POST /session "$(jq -n --arg binary "$1" \
    '{capabilities: {alwaysMatch: {"webkitgtk:browserOptions": {binary: $binary, args: []}}}}')" |
    tee "$work/session.json" | jq -r .value.sessionId) || true
  [[ $session != null && -n $session ]] ||
    fail "no WebDriver session: $(cat "$work/session.json" "$work/driver.log")"
}

in_page() { # async script; its result as compact JSON
  webdriver POST "/session/$session/execute/async" "$(jq -n --arg script "$1" '{script: $script, args: []}')" |
    jq -c .value
}

# Waits until CONDITION (a script expression) holds in the page, then answers EXPRESSION.
in_page_once() { # CONDITION EXPRESSION
  in_page "const done = arguments[arguments.length - 1];
    const settle = (left) => ($1) ? done($2) : left > 0 ? setTimeout(() => settle(left - 1), 50) : done(null);
    settle(600);"
}

# Waits up to 20 s for a process that is not our child to end.
await_end() {
  for ((i = 0; i < 200; i++)); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.1
  done
  fail "process $1 is still running after its window closed"
}

# Closes the session's window and waits until the program and its web and network processes,
# which still write to the scratch folder, have ended.
close_session_window() { # PROGRAM-PID
  local ended=("$1")
  mapfile -t -O 1 ended < <(pgrep -P "$1")
  webdriver DELETE "/session/$session/window" >/dev/null
  for pid in "${ended[@]}"; do await_end "$pid"; done
}

# Waits up to 60 s for the window. A window that GTK or WebKit closes while xdotool looks at it
# fails the whole search (BadWindow), so a failed search is simply made again.
find_window() {
  local found i
  for ((i = 0; i < 600; i++)); do
    found=$(xdotool search --onlyvisible --name '^Pennywhistle$' 2>/dev/null | head -1) || true
    [[ -n $found ]] && break
    sleep 0.1
  done
  echo "$found"
}

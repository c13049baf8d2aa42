#!/usr/bin/env bash
# Remakes the README's picture of the window: the converter page of a real build after one
# conversion, on a private X server, driven by WebDriver.
# Usage: scripts/screenshot.sh [build dir, default build] [PNG, default docs/converter.png]
# The build must hold the window and its tests (the default configuration).
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build}
picture=${2:-docs/converter.png}
automation="$build_dir/tests/desktop/pennywhistle-automation"
[[ -x $automation ]] || {
  echo "no $automation: build first (cmake --build $build_dir)" >&2
  exit 1
}

source tests/desktop/window/window_session.sh

start_private_display
start_webdriver_session "$(realpath "$automation")"
[[ -n $(find_window) ]] || fail "no window titled Pennywhistle"
in_page_once "document.querySelector('form.panel textarea')" "true" >/dev/null

# A short checking-account export with a date to normalise and a repeated FITID, converted to QBO
# with the form's own example rules. React takes a value only when it is set past its own setter
# and an input or change event follows.
statement='date,description,amount,fitid,account
03/01/2024,Acme Coffee,-4.50,FIT-101,Checking
2024-03-01,Payroll Deposit,2500.00,FIT-102,Checking
2024-03-04,Grocery Mart,-82.17,FIT-103,Checking
2024-03-05,Corner Coffee,-3.75,FIT-103,Checking'
in_page "const set = (element, prototype, value, event) => {
    Object.getOwnPropertyDescriptor(prototype, 'value').set.call(element, value);
    element.dispatchEvent(new Event(event, { bubbles: true }));
  };
  const [input, output] = document.querySelectorAll('form.panel select');
  set(input, HTMLSelectElement.prototype, 'csv', 'change');
  set(output, HTMLSelectElement.prototype, 'qbo', 'change');
  set(document.querySelector('textarea'), HTMLTextAreaElement.prototype, $(jq -Rs . <<<"$statement"), 'input');
  document.querySelector('button[type=submit]').click();
  arguments[0]();" >/dev/null
shown=$(in_page_once "document.querySelector('.stats') && document.querySelector('.audit-list li')" \
  "document.querySelector('.stats').textContent")
[[ $shown != null ]] || fail "the conversion shows no result"

mkdir -p "$(dirname "$picture")"
webdriver GET "/session/$session/screenshot" | jq -r .value | base64 -d >"$picture"
echo "$picture: $shown, $(stat -c %s "$picture") bytes"

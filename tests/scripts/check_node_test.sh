#!/usr/bin/env bash
# The set-up's Node check against a fake `node` of each version, with the project's own range:
# the versions either side of every bound, and a range the check must not guess at.
# Usage: check_node_test.sh <source dir>
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Runs the check with a `node` answering $1 first on the PATH; prints its status and stderr.
check_with() {
  mkdir -p "$work/bin"
  printf '#!/bin/sh\necho %s\n' "$1" >"$work/bin/node"
  chmod +x "$work/bin/node"
  local status=0
  PATH="$work/bin:$PATH" python3 "$source_dir/scripts/check-node.py" "$2" 2>"$work/err" || status=$?
  echo "$status"
}

package="$source_dir/desktop/ui/package.json"
# version  expected status  text the refusal must hold
cases=(
  "v18.20.4 1 older than"
  "v20.18.3 1 older than"
  "v20.19.0 0 -"
  "v21.7.3 1 not one of"
  "v22.12.0 1 not one of"
  "v22.13.0 0 -"
  "v23.11.1 1 not one of"
  "v24.0.0 0 -"
  "v25.2.1 0 -"
  "nonsense 1 not a version"
)
for entry in "${cases[@]}"; do
  read -r version expected text <<<"$entry"
  status=$(check_with "$version" "$package")
  [[ $status == "$expected" ]] || fail "$version: status $status, expected $expected"
  if [[ $expected == 1 ]]; then
    grep -qF -- "$text" "$work/err" || fail "$version: no '$text' in: $(cat "$work/err")"
    grep -qF -- "$version" "$work/err" || fail "$version: the version found is not named"
    grep -qF -- "20.19.0 at least" "$work/err" || fail "$version: the minimum is not named"
    grep -qF -- "deb.nodesource.com" "$work/err" || fail "$version: no way to a newer Node"
  fi
done

# A range form the check does not read is refused, never taken as met.
printf '{"engines": {"node": "~20.19.0"}}\n' >"$work/package.json"
status=$(check_with v20.19.0 "$work/package.json")
[[ $status == 2 ]] || fail "a ~ range: status $status, expected 2"

((failures == 0)) || exit 1
echo "all cases passed"

#!/usr/bin/env bash
# Fails when a C++ file of the tree (tracked, or new and not ignored) is not clang-format clean.
# Without clang-format it exits 77, which ctest reports as skipped; under CI (PENNYWHISTLE_CI=1)
# a missing clang-format is a failure, so a machine that lost it cannot pass unchecked.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null; then
  if [[ ${PENNYWHISTLE_CI:-} == 1 ]]; then
    echo "clang-format not found: CI needs the format check" >&2
    exit 1
  fi
  echo "clang-format not found: the format check is skipped" >&2
  exit 77
fi

git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h' |
  xargs -0 --no-run-if-empty clang-format --dry-run -Werror

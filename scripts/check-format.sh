#!/usr/bin/env bash
# Fails when a C++ file of the tree (tracked, or new and not ignored) is not clang-format clean.
set -euo pipefail
cd "$(dirname "$0")/.."

git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h' |
  xargs -0 --no-run-if-empty clang-format --dry-run -Werror

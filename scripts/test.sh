#!/usr/bin/env bash
# Installs what is missing, builds everything (Release, as users build it) and runs every test.
# Usage: scripts/test.sh [build dir] [extra CMake arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build}
shift || true

bash scripts/install-deps.sh "$@"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
cmake --build "$build_dir"
ctest --test-dir "$build_dir" --output-on-failure --timeout 600 -j "$(nproc)"

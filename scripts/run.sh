#!/usr/bin/env bash
# Installs what is missing, builds the application and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
if [[ -x build/bin/pennywhistle ]]; then
  exec build/bin/pennywhistle
fi
echo "The window is not built yet; the conversion core and its tests are." >&2

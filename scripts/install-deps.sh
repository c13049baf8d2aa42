#!/usr/bin/env bash
# Installs every Debian package the build and the tests need; skips what is already there. Then
# stops when the page is to be built and the `node` on the PATH is one its build tools refuse.
# Usage: scripts/install-deps.sh [the CMake arguments of the build that follows...]
set -euo pipefail
cd "$(dirname "$0")/.."

# The page, and with it Node, is built unless the build turns the window off (the last word wins).
desktop=1
for arg in "$@"; do
  case ${arg,,} in
    -dpennywhistle_desktop=* | -dpennywhistle_desktop:bool=*)
      value=${arg#*=}
      case ${value,,} in
        off | 0 | no | false | n) desktop=0 ;;
        *) desktop=1 ;;
      esac
      ;;
  esac
done

packages=(
  build-essential cmake ninja-build pkg-config git clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  libpcre2-dev libbrotli-dev brotli libpng-dev libsodium-dev libjemalloc-dev
  libgtk-3-dev libwebkit2gtk-4.1-dev webkit2gtk-driver
  xvfb xauth xdotool curl jq libx11-dev libgl1-mesa-dri poppler-utils python3
  desktop-file-utils appstream
  nodejs npm chromium
  clang-16 libclang-rt-16-dev llvm-16
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

# node and npm may come from elsewhere than Debian; take what is on the PATH.
if ((!desktop)) || { command -v node >/dev/null && command -v npm >/dev/null; }; then
  filtered=()
  for p in "${missing[@]}"; do [[ $p == nodejs || $p == npm ]] || filtered+=("$p"); done
  missing=("${filtered[@]}")
fi

if ((${#missing[@]})); then
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

if ((desktop)); then
  python3 scripts/check-node.py desktop/ui/package.json
fi

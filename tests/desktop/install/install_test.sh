#!/usr/bin/env bash
# Installs the build into a staging folder (DESTDIR) and checks that the program, the desktop
# entry, the theme icon and the AppStream metainfo land where a desktop finds them, and that the
# desktop entry and metainfo pass their validators (offline).
# Usage: install_test.sh <build dir> <application id>
set -euo pipefail

build_dir=$1
app_id=$2
staging=$build_dir/install-staging
prefix=/usr

rm -rf "$staging"
DESTDIR="$staging" cmake --install "$build_dir" --prefix "$prefix" >/dev/null

root=$staging$prefix
expected=(
  "bin/pennywhistle"
  "share/applications/$app_id.desktop"
  "share/icons/hicolor/32x32/apps/$app_id.png"
  "share/metainfo/$app_id.metainfo.xml"
)
missing=0
for file in "${expected[@]}"; do
  if [[ ! -s $root/$file ]]; then
    echo "not installed: $prefix/$file" >&2
    missing=1
  fi
done
((missing == 0))
[[ -x $root/bin/pennywhistle ]] || { echo "$prefix/bin/pennywhistle is not executable" >&2; exit 1; }

# The icon is a 32 by 32 PNG with an alpha channel (colour type 6).
header=$(od -An -tx1 -j0 -N26 "$root/share/icons/hicolor/32x32/apps/$app_id.png" | tr -d ' \n')
[[ $header == 89504e470d0a1a0a0000000d4948445200000020000000200806 ]] ||
  { echo "the theme icon is not a 32x32 RGBA PNG: $header" >&2; exit 1; }

desktop-file-validate "$root/share/applications/$app_id.desktop"
appstreamcli validate --no-net --pedantic "$root/share/metainfo/$app_id.metainfo.xml"
appstreamcli validate-tree --no-net "$root"
echo "installed and valid: ${expected[*]}"

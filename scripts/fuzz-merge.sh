#!/usr/bin/env bash
# Adds to the repository's seeds (fuzz/seeds/<target>/) what the last scripts/fuzz.sh run found:
# for each target, the fewest inputs of <build dir>/corpus/<target>/ that reach coverage beyond
# the real inputs and the seeds already kept, each of at most 4 KB, so the corpus stays small: edges count, not how often they run.
# Usage: scripts/fuzz-merge.sh [build dir, default build-fuzz]
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build-fuzz}
source scripts/fuzz-common.sh
"$build_dir/bin/fuzz_seed_maker" tests/fixtures/realworld "$build_dir/made-seeds"

mapfile -t targets <"$build_dir/fuzz_targets.txt"
for name in "${targets[@]}"; do
  seeds="fuzz/seeds/$name"
  corpus="$build_dir/corpus/$name"
  [[ -d $corpus ]] || continue
  real_seeds "$name" "$build_dir"

  # A merge keeps what its output folder holds and adds only inputs that reach something new.
  merged=$(mktemp -d)
  # A target's first finds make its seed folder.
  mkdir -p "$seeds"
  cp -f "$build_dir/real-seeds/$name"/. "$seeds"/. "$merged/" -r
  before=$(mktemp)
  ls "$merged" | sort >"$before"
  "$build_dir/bin/fuzz_$name" -set_cover_merge=1 -use_counters=0 -max_len=4096 "$merged" "$corpus" \
    >"$build_dir/merge_$name.log" 2>&1
  added=0
  while read -r file; do
    if (($(stat -c %s "$merged/$file") <= 4096)); then
      cp "$merged/$file" "$seeds/$file"
      added=$((added + 1))
    fi
  done < <(ls "$merged" | sort | comm -13 "$before" -)
  echo "fuzz_$name: $added new seeds"
  rm -rf "$merged" "$before"
done

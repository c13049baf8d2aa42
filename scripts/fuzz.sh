#!/usr/bin/env bash
# Builds the libFuzzer targets with clang 16 (ASan + UBSan) and runs each for its share of a total
# time budget, seeded from fuzz/seeds/<target>/, the real statement files and the seeds made from
# them (page requests wrapping them, the answers to those), with the dictionary fuzz/dicts/ names
# for it. Fails on a crash, a leak, a timeout or running out of memory; the input that did it is
# kept under <build dir>/artifacts/. New inputs stay in <build dir>/corpus/ (see fuzz-merge.sh).
# Usage: scripts/fuzz.sh [total seconds for all targets, default 960] [build dir, default build-fuzz]
#        [extra CMake arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."

total_seconds=${1:-960}
build_dir=${2:-build-fuzz}
shift $(($# < 2 ? $# : 2))

bash scripts/install-deps.sh -DPENNYWHISTLE_DESKTOP=OFF "$@"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 -DPENNYWHISTLE_FUZZ=ON \
  -DPENNYWHISTLE_TESTS=OFF -DPENNYWHISTLE_BENCH=OFF -DPENNYWHISTLE_DESKTOP=OFF "$@"
cmake --build "$build_dir" --target fuzz_targets

source scripts/fuzz-common.sh

# Crash reports name functions and lines.
export ASAN_SYMBOLIZER_PATH=/usr/bin/llvm-symbolizer-16

# Every target built runs, with its seed folder when it has one (a new target starts from the real
# inputs alone); a seed folder no target takes stops the run before any time is spent.
mapfile -t targets <"$build_dir/fuzz_targets.txt"
for seeds in fuzz/seeds/*/; do
  name=$(basename "$seeds")
  if [[ " ${targets[*]} " != *" $name "* ]]; then
    echo "fuzz/seeds/$name/ has no target in fuzz/CMakeLists.txt" >&2
    exit 1
  fi
done

seconds=$((total_seconds / ${#targets[@]}))
((seconds > 0)) || seconds=1
artifacts="$build_dir/artifacts"
mkdir -p "$artifacts"
"$build_dir/bin/fuzz_seed_maker" tests/fixtures/realworld "$build_dir/made-seeds"

failed=()
for name in "${targets[@]}"; do
  binary="$build_dir/bin/fuzz_$name"
  kept_seeds=()
  [[ ! -d fuzz/seeds/$name ]] || kept_seeds=("fuzz/seeds/$name")

  # New inputs go to a corpus in the build dir, so the repository's seeds stay as they are.
  corpus="$build_dir/corpus/$name"
  mkdir -p "$corpus"
  real_seeds "$name" "$build_dir"

  log="$build_dir/fuzz_$name.log"
  echo "fuzz_$name: ${seconds}s"
  if "$binary" "$corpus" "${kept_seeds[@]}" "$build_dir/real-seeds/$name" $(dictionary_option "$name" "$build_dir") \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
      -print_final_stats=1 -artifact_prefix="$artifacts/$name-" >"$log" 2>&1; then
    grep -E '^stat::number_of_executed_units' "$log" || true
    grep -E '^#[0-9]+\s+DONE' "$log" | sed -E 's/.*(cov: [0-9]+ ft: [0-9]+).*/\1/' || true
  else
    echo "fuzz_$name FAILED; the last lines of $log:"
    tail -n 40 "$log"
    failed+=("$name")
  fi
done

if ((${#failed[@]})); then
  echo "Fuzzing found faults in: ${failed[*]} (inputs in $artifacts)" >&2
  exit 1
fi

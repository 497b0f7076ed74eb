#!/usr/bin/env bash
# Builds the fuzz targets in the given build folder (configuring it with clang
# when it is new), runs every seed of fuzz/corpus through its target once,
# then fuzzes each target for SECONDS (default 60) from a copy of its seeds.
# A crash fails the run and prints the input that made it.
# Usage: run-fuzzers.sh BUILD_DIR [SECONDS]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
top="$(dirname "$here")"
build="${1:?usage: run-fuzzers.sh BUILD_DIR [SECONDS]}"
seconds="${2:-60}"

# target, its seed folder, and the options that keep its inputs sensible
targets=(
  "fuzz_3ds 3ds -max_len=65536 -timeout=10"
  "fuzz_jpeg jpeg -max_len=32768 -timeout=10"
  "fuzz_script script -max_len=4096 -timeout=10"
  "fuzz_scene_edit scene_edit -max_len=4096 -timeout=10"
  "fuzz_check script -max_len=4096 -timeout=10"
  "fuzz_music music -max_len=65536 -timeout=10"
)

if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVORMIX_FUZZ=ON -DVORMIX_TESTS=OFF >/dev/null
fi
names=()
for entry in "${targets[@]}"; do
  read -r name _ <<<"$entry"
  names+=("$name")
done
cmake --build "$build" --target "${names[@]}" -j"$(nproc)"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# The input that crashed a target, where a reader of the log can take it.
show_crash() {
  local artifact
  for artifact in "$scratch"/artifacts/*; do
    [ -f "$artifact" ] || continue
    echo "fuzz: input that failed ($(stat -c %s "$artifact") bytes), as base64:"
    base64 -w 76 "$artifact" | head -n 200
  done
}

status=0
for entry in "${targets[@]}"; do
  read -r name seeds options <<<"$entry"
  read -r -a flags <<<"$options"
  fuzzer="$build/fuzz/$name"
  rm -rf "$scratch/corpus" "$scratch/artifacts"
  mkdir -p "$scratch/corpus" "$scratch/artifacts"
  echo "== $name: seeds, then $seconds s of fuzzing"
  if ! "$fuzzer" "$here/corpus/$seeds"/* >"$scratch/log" 2>&1 ||
     ! "$fuzzer" "${flags[@]}" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$scratch/artifacts/" "$scratch/corpus" "$here/corpus/$seeds" >"$scratch/log" 2>&1; then
    tail -n 60 "$scratch/log"
    show_crash
    status=1
    continue
  fi
  grep -E '^stat::number_of_executed_units|^Done [0-9]+ runs' "$scratch/log" | tail -n 1
done
exit "$status"

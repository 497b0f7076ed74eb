#!/usr/bin/env bash
# Builds the fuzz targets in the given build folder (configuring it with clang
# when it is new) and runs each seed file of fuzz/corpus through them once.
# Fuzzing for real, e.g.:
#   build-fuzz/fuzz/fuzz_3ds -max_total_time=600 <scratch dir> fuzz/corpus/3ds
#   build-fuzz/fuzz/fuzz_script -max_len=4096 -timeout=10 <scratch dir> fuzz/corpus/script
#   build-fuzz/fuzz/fuzz_music -max_len=65536 -timeout=10 <scratch dir> fuzz/corpus/music
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
top="$(dirname "$here")"
build="${1:?usage: run-regression.sh BUILD_DIR}"

if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVORMIX_FUZZ=ON -DVORMIX_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target fuzz_3ds fuzz_script fuzz_music -j"$(nproc)"

"$build/fuzz/fuzz_3ds" "$here"/corpus/3ds/*
"$build/fuzz/fuzz_script" "$here"/corpus/script/*
"$build/fuzz/fuzz_music" "$here"/corpus/music/*

#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite under a virtual display:
# once plain, once with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
display=(xvfb-run -a -s "-screen 0 1280x1024x24")

"$top/scripts/install-deps.sh" --test --bench --web

run_suite() {
  local dir="$1"; shift
  cmake -S "$top" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  cmake --build "$dir" -j"$jobs"
  (cd "$dir" && "${display[@]}" ctest -j"$jobs" --output-on-failure) || rerun_tool_faults "$dir"
}

# The leak checker stops every thread at exit and now and then fails at
# that itself ("LeakSanitizer has encountered a fatal error"), which says
# nothing of the test. Only then are the failed tests run once more; any
# other failure stands.
rerun_tool_faults() {
  local dir="$1"
  grep -q "LeakSanitizer has encountered a fatal error" "$dir/Testing/Temporary/LastTest.log" || return 1
  echo "== the leak checker itself failed; the failed tests once more"
  (cd "$dir" && "${display[@]}" ctest --rerun-failed --output-on-failure)
}

echo "== web engine, and the browser driver its tests use"
"$top/scripts/build-web.sh" "$top/build-web"
npm ci --prefix "$top/tests/web" --no-audit --no-fund

echo "== plain build, benchmarks included so that they cannot rot, web tests too"
run_suite "$top/build-test" -DVORMIX_BENCHMARKS=ON -DVORMIX_WEB_ENGINE="$top/build-web/engine/web"

echo "== Debian package, installed programs and example show"
"$top/scripts/test-package.sh" "$top/build-test"

echo "== AddressSanitizer and UndefinedBehaviorSanitizer, leaks included"
# The sanitizer options, leak suppressions included, come with each test.
run_suite "$top/build-asan" -DVORMIX_SANITIZE=ON

echo "== fuzz targets: their seeds, then a minute of fuzzing each"
"$top/fuzz/run-fuzzers.sh" "$top/build-fuzz" 60

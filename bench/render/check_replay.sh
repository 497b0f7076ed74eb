#!/usr/bin/env bash
# Checks that the replay makes exactly the engine's OpenGL calls: traces one
# measured frame of each arm with apitrace and compares the two frames call by
# call, arguments included.
#   bench/render/check_replay.sh build-bench/bench/render/render_bench
set -euo pipefail
bench="$(realpath "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The calls after the swap before the last one, up to the last swap.
last_frame() {
  apitrace dump --call-nos=no --color=never "$1" | sed 's/dpy = 0x[0-9a-f]*/dpy/' > "$1.calls"
  local swaps
  swaps="$(grep -n glXSwapBuffers "$1.calls" | tail -n 2 | cut -d: -f1 | tr '\n' ' ')"
  set -- "$1" $swaps
  sed -n "$(($2 + 1)),$3p" "$1.calls"
}

for arm in Engine Replay; do
  xvfb-run -a -s "-screen 0 1280x1024x24" \
    apitrace trace -o "$work/$arm.trace" "$bench" \
    --benchmark_filter="BM_${arm}Frame" --benchmark_min_time=0.001 >/dev/null 2>&1
  last_frame "$work/$arm.trace" > "$work/$arm.frame"
done

if cmp -s "$work/Engine.frame" "$work/Replay.frame"; then
  echo "same calls: $(wc -l < "$work/Engine.frame") in the measured frame"
else
  diff "$work/Engine.frame" "$work/Replay.frame" | head -20
  exit 1
fi

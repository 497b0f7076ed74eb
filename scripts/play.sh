#!/usr/bin/env bash
# Sets up, builds in Release and plays the bundled example show.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"

"$top/scripts/install-deps.sh"
cmake -S "$top" -B "$top/build-release" -DCMAKE_BUILD_TYPE=Release -DVORMIX_TESTS=OFF
cmake --build "$top/build-release" -j"$(nproc)" --target vormix

cd "$top/examples"
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$top/build-release/vormix"
fi
exec "$top/build-release/vormix"

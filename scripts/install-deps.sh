#!/usr/bin/env bash
# Installs what Vormix needs on Debian 12. With --test, also what the test
# suite needs; with --bench, also the benchmarks' peers; with --web, what
# builds the web engine (dpkg-dev: apt-get source unpacks libjpeg-turbo's
# source with it) and tests it in a browser.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl1.2-compat-dev libgl-dev libglu1-mesa-dev libgl1-mesa-dri
  libjpeg62-turbo-dev libpng-dev zlib1g-dev
  libmpg123-dev libvorbis-dev libopenmpt-dev
  xvfb xauth
  ffmpeg
)
for arg in "$@"; do
  case "$arg" in
    --test) packages+=(libgtest-dev libx11-dev libexpat1-dev libmp3lame-dev clang libclang-rt-14-dev dpkg-dev file man-db parallel) ;;
    --bench) packages+=(libbenchmark-dev libmp3lame-dev libassimp-dev mpg123 vorbis-tools openmpt123 apitrace) ;;
    # Debian's npm only where Node.js came without one: it conflicts with
    # Node.js packages that bring their own.
    --web)
      packages+=(emscripten chromium nodejs dpkg-dev ca-certificates)
      command -v npm >/dev/null || packages+=(npm)
      ;;
    *) echo "install-deps: unknown option $arg" >&2; exit 2 ;;
  esac
done

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null; then
    as_root=(sudo)
  else
    echo "install-deps: run as root or install sudo" >&2
    exit 1
  fi
fi

# Right after boot, automatic updates may hold the package manager for a
# while: wait for them instead of failing on its lock.
wait_for_package_manager() {
  command -v pgrep >/dev/null || return 0
  local said=
  while pgrep -x 'apt|apt-get|aptitude|dpkg|unattended-upgr|packagekitd' >/dev/null; do
    if [ -z "$said" ]; then
      echo "install-deps: another package manager is running (automatic updates?); waiting for it to finish" >&2
      said=1
    fi
    sleep 5
  done
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  wait_for_package_manager
  "${as_root[@]}" apt-get update
  wait_for_package_manager
  # Should one start in between, apt itself waits for the lock too.
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y --no-install-recommends \
    -o DPkg::Lock::Timeout=1800 "${missing[@]}"
fi

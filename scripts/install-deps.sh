#!/usr/bin/env bash
# Installs what Vormix needs on Debian 12. With --test, also what the test
# suite needs; with --bench, also the benchmarks' peers.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl1.2-compat-dev libgl-dev libglu1-mesa-dev libgl1-mesa-dri
  libjpeg62-turbo-dev libpng-dev
  libmpg123-dev libvorbis-dev libopenmpt-dev
  xvfb xauth
  ffmpeg
)
for arg in "$@"; do
  case "$arg" in
    --test) packages+=(libgtest-dev libx11-dev libexpat1-dev libmp3lame-dev clang libclang-rt-14-dev dpkg-dev file man-db) ;;
    --bench) packages+=(libbenchmark-dev libmp3lame-dev libassimp-dev mpg123 vorbis-tools openmpt123 apitrace) ;;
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

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  "${as_root[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

#!/usr/bin/env bash
# Builds the web engine (vormix.js, vormix.wasm and the page) with Debian's
# emscripten, offline but for libjpeg-turbo's source package, which apt
# fetches (and checks) from the archives this machine's own apt sources name.
# Usage: build-web.sh [BUILD_FOLDER] (default build-web).
# The engine lands in BUILD_FOLDER/engine/web: vormix-export --engine takes it.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$top/build-web}")"
jobs="$(nproc)"

toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
# Emscripten's optimiser looks for its JavaScript modules there.
export NODE_PATH=/usr/share/nodejs
# Node's own fetch breaks Emscripten's configure-time test programs.
emulator="node;--no-experimental-fetch"

# The source of the libjpeg the desktop links, so that both decode alike.
jpeg_source=libjpeg-turbo
jpeg_version="$(dpkg-query -W -f='${source:Version}' libjpeg62-turbo 2>/dev/null || true)"

# The machine's own apt sources with each "deb" entry read as "deb-src", in
# an apt state of the build's own: the system's configuration is left alone.
fetch_jpeg_source() {
  local apt="$build/deps/apt" file
  rm -rf "$apt"
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/sources.list.d"
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    if [ -f "$file" ]; then sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$file"; fi
  done > "$apt/sources.list"
  for file in /etc/apt/sources.list.d/*.sources; do
    if [ -f "$file" ]; then sed 's/^Types:.*/Types: deb-src/' "$file" > "$apt/sources.list.d/${file##*/}"; fi
  done
  local options=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/sources.list.d"
                 -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache")
  apt-get "${options[@]}" -qq update
  local wanted="$jpeg_source"
  [ -n "$jpeg_version" ] && wanted="$jpeg_source=$jpeg_version"
  # apt checks what it fetches against the archive's signed index; dpkg-source
  # unpacks it with Debian's patches, as the desktop's library was built.
  apt-get "${options[@]}" -qq source "$wanted"
}

mkdir -p "$build/deps"
cd "$build/deps"
if ! ls -d "$jpeg_source"-*/ >/dev/null 2>&1; then
  fetch_jpeg_source
fi
jpeg_tree="$(ls -d "$build/deps/$jpeg_source"-*/ | head -n 1)"
jpeg_prefix="$build/deps/jpeg"
if [ ! -f "$jpeg_prefix/lib/libjpeg.a" ]; then
  rm -rf jpeg-build
  # The same library as the desktop's libjpeg62-turbo, without its SIMD code.
  cmake -S "$jpeg_tree" -B jpeg-build -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$emulator" -DCMAKE_BUILD_TYPE=Release \
    -DWITH_SIMD=0 -DENABLE_SHARED=0 -DWITH_TURBOJPEG=0 -DCMAKE_INSTALL_PREFIX="$jpeg_prefix" >/dev/null
  cmake --build jpeg-build -j"$jobs" --target jpeg-static >/dev/null
  mkdir -p "$jpeg_prefix/lib" "$jpeg_prefix/include"
  cp jpeg-build/libjpeg.a "$jpeg_prefix/lib/"
  cp jpeg-build/jconfig.h "$jpeg_tree"/{jpeglib.h,jmorecfg.h,jerror.h} "$jpeg_prefix/include/"
fi

cmake -S "$top" -B "$build/engine" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$emulator" -DCMAKE_BUILD_TYPE=Release \
  -DJPEG_INCLUDE_DIR="$jpeg_prefix/include" -DJPEG_LIBRARY="$jpeg_prefix/lib/libjpeg.a"
cmake --build "$build/engine" -j"$jobs"
echo "build-web: the web engine is in $build/engine/web (vormix.js, vormix.wasm, the page)"

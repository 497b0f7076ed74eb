#!/usr/bin/env bash
# Builds the web engine (vormix.js, vormix.wasm and the page) with Debian's
# emscripten, offline but for libjpeg's source, fetched once from Debian's
# archive and checked. Usage: build-web.sh [BUILD_FOLDER] (default build-web).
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

jpeg_version=2.1.5
jpeg_tarball="libjpeg-turbo_${jpeg_version}.orig.tar.gz"
jpeg_sha256=254f3642b04e309fee775123133c6464181addc150499561020312ec61c1bf7c
jpeg_url="http://deb.debian.org/debian/pool/main/libj/libjpeg-turbo/$jpeg_tarball"

mkdir -p "$build/deps"
cd "$build/deps"
if [ ! -f "$jpeg_tarball" ] || ! echo "$jpeg_sha256  $jpeg_tarball" | sha256sum -c --quiet >/dev/null 2>&1; then
  curl -fsSL -o "$jpeg_tarball" "$jpeg_url"
  echo "$jpeg_sha256  $jpeg_tarball" | sha256sum -c --quiet
fi
jpeg_prefix="$build/deps/jpeg"
if [ ! -f "$jpeg_prefix/lib/libjpeg.a" ]; then
  rm -rf "libjpeg-turbo-$jpeg_version" jpeg-build
  tar xzf "$jpeg_tarball"
  # The same library as the desktop's libjpeg62-turbo, without its SIMD code.
  cmake -S "libjpeg-turbo-$jpeg_version" -B jpeg-build -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$emulator" -DCMAKE_BUILD_TYPE=Release \
    -DWITH_SIMD=0 -DENABLE_SHARED=0 -DWITH_TURBOJPEG=0 -DCMAKE_INSTALL_PREFIX="$jpeg_prefix" >/dev/null
  cmake --build jpeg-build -j"$jobs" --target jpeg-static >/dev/null
  mkdir -p "$jpeg_prefix/lib" "$jpeg_prefix/include"
  cp jpeg-build/libjpeg.a "$jpeg_prefix/lib/"
  cp jpeg-build/jconfig.h "libjpeg-turbo-$jpeg_version"/{jpeglib.h,jmorecfg.h,jerror.h} "$jpeg_prefix/include/"
fi

cmake -S "$top" -B "$build/engine" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$emulator" -DCMAKE_BUILD_TYPE=Release \
  -DJPEG_INCLUDE_DIR="$jpeg_prefix/include" -DJPEG_LIBRARY="$jpeg_prefix/lib/libjpeg.a"
cmake --build "$build/engine" -j"$jobs"
echo "build-web: the web engine is in $build/engine/web (vormix.js, vormix.wasm, the page)"

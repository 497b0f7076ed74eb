#!/usr/bin/env bash
# Makes the Debian package from a built tree, unpacks it into a temporary
# root, and checks the installed programs: --version of each, the installed
# example show played to its end (status 0) under a virtual display, and
# exported for the web with the installed web engine, as a user would.
set -euo pipefail
build="${1:?usage: test-package.sh BUILD_DIR}"
build="$(cd "$build" && pwd)"
display=(xvfb-run -a -s "-screen 0 1280x1024x24")

root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT

(cd "$build" && cpack -G DEB -B "$root/out" >/dev/null)
packages=("$root"/out/vormix_*_amd64.deb)
package="${packages[0]}"
echo "package: $(basename "$package")"
depends="$(dpkg-deb -f "$package" Depends)"
echo "depends: $depends"
for library in libsdl libgl libglu libjpeg62-turbo libmpg123 libvorbisfile libopenmpt; do
  if [[ "$depends" != *"$library"* ]]; then
    echo "test-package: the package does not depend on $library" >&2
    exit 1
  fi
done

dpkg-deb -x "$package" "$root/installed"
bin="$root/installed/usr/bin"
version="$(sed -n 's/^project(vormix VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../CMakeLists.txt")"
for program in vormix vormix-check vormix-capture vormix-export; do
  answer="$("$bin/$program" --version)"
  if [ "$answer" != "$program $version" ]; then
    echo "test-package: $program --version says \"$answer\", not \"$program $version\"" >&2
    exit 1
  fi
done
man -l "$root/installed/usr/share/man/man1/vormix.1" >/dev/null 2>&1 || {
  echo "test-package: the manual page does not render" >&2
  exit 1
}

# The example show ends by its own end line; the bound only catches a hang.
# No sound card is needed: the music plays to the dummy device.
cd "$root/installed/usr/share/vormix/examples"
status=0
SDL_AUDIODRIVER=dummy timeout 180 "${display[@]}" "$bin/vormix" || status=$?
if [ "$status" -ne 0 ]; then
  echo "test-package: the installed example show ended with status $status" >&2
  exit 1
fi

# The package brings the web engine: the export finds it by itself.
engine="$root/installed/usr/share/vormix/web"
if [ ! -s "$engine/vormix.wasm" ]; then
  echo "test-package: the package holds no web engine (configure with VORMIX_WEB_ENGINE)" >&2
  exit 1
fi
"$bin/vormix-export" --web "$root/web" >/dev/null
if [ ! -s "$root/web/show.json" ] || [ ! -s "$root/web/soundtrack.ogg" ]; then
  echo "test-package: the installed example show did not export" >&2
  exit 1
fi
for file in index.html vormix.js vormix.wasm vormix-page.js vormix-page.css; do
  if ! cmp -s "$engine/$file" "$root/web/$file"; then
    echo "test-package: the export does not hold the installed engine's $file" >&2
    exit 1
  fi
done
echo "test-package: installed programs and example show are fine"

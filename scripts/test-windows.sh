#!/usr/bin/env bash
# Cross-builds the handlers, the Windows OS services' Win32 cores and their tests for 64-bit
# Windows with mingw-w64 and runs the tests as .exe under wine, in a private wine prefix on a
# private X server. Installs what it needs. Arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."

need=()
command -v x86_64-w64-mingw32-g++-posix > /dev/null || need+=(g++-mingw-w64-x86-64-posix)
[ -x /usr/lib/wine/wine64 ] || need+=(wine64)
command -v Xvfb > /dev/null || need+=(xvfb)
[ -f /usr/src/googletest/CMakeLists.txt ] || need+=(googletest)
if [ ${#need[@]} -gt 0 ]; then
  if [ "$(id -u)" = 0 ]; then sudo=(); else sudo=(sudo); fi
  "${sudo[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${need[@]}"
fi

build=build-windows
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw64.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$build" -j"$(nproc)"

# A wine prefix of its own, with drive D: mapped to an empty folder: nothing of a user's wine
# setup is read or changed, and what the tests write goes away with it.
scratch=$(mktemp -d /tmp/vidmora-wine.XXXXXX)
export WINEPREFIX=$scratch/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export VIDMORA_DRIVE_D_UNIX=$scratch/drive-d
mkdir -p "$VIDMORA_DRIVE_D_UNIX"
run_tests() {
  wineserver=/usr/lib/wine/wineserver64
  cleanup() { "$wineserver" -k 2> /dev/null || true; rm -rf "$scratch"; }
  trap cleanup EXIT
  /usr/lib/wine/wine64 wineboot --init > "$scratch/wineboot.log" 2>&1
  "$wineserver" -w  # the prefix is complete once its first server has ended
  ln -s "$VIDMORA_DRIVE_D_UNIX" "$WINEPREFIX/dosdevices/d:"
  "$wineserver" -p  # one server for every test program, kept until cleanup
  # The first program starts wine's own background services, which live as long as the server and
  # keep what they inherited open: started here, they hold a log file, not ctest's output pipe.
  /usr/lib/wine/wine64 cmd.exe /c exit > "$scratch/services.log" 2>&1 < /dev/null
  ctest --test-dir "$build" --output-on-failure "$@"
}
export -f run_tests
export build scratch
scripts/with-x-server.sh bash -c 'run_tests "$@"' run_tests "$@"

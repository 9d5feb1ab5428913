#!/usr/bin/env bash
# Installs what is needed, builds Vidmora and runs every test (some against a private X server),
# then the Windows cross-build's tests under wine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh windows  # one package run for both builds
scripts/build.sh
(cd build && cpack -G DEB > /dev/null && echo "Package: $(pwd)/$(ls vidmora_*_amd64.deb)")  # tested below
# The Windows OS services and the pure tests, cross-built with mingw-w64 and run under wine, beside
# the Linux tests: those mostly wait on cameras, clocks and files, so the two share the cores well.
mkdir -p build
VIDMORA_XVFB_DISPLAY=600 scripts/test-windows.sh > build/test-windows.log 2>&1 &  # an X server apart from the one below
windows=$!
# Twice as many tests at once as there are cores, for the same reason; the slow ones start first.
linux_status=0
scripts/with-x-server.sh ctest --test-dir build --output-on-failure -j"$(( $(nproc) * 2 ))" "$@" || linux_status=$?
windows_status=0
wait "$windows" || windows_status=$?
echo "== The Windows build's tests under wine (build/test-windows.log):"
if [ "$windows_status" -eq 0 ]; then tail -n 3 build/test-windows.log; else cat build/test-windows.log; fi
exit $(( linux_status != 0 ? linux_status : windows_status ))

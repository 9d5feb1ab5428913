#!/usr/bin/env bash
# Installs what is needed, builds Vidmora and runs every test (some against a private X server).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
(cd build && cpack -G DEB > /dev/null && echo "Package: $(pwd)/$(ls vidmora_*_amd64.deb)")  # tested below
scripts/with-x-server.sh ctest --test-dir build --output-on-failure -j"$(nproc)" "$@"
# The Windows OS services and the pure tests, cross-built with mingw-w64 and run under wine.
scripts/test-windows.sh

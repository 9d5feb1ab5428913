#!/usr/bin/env bash
# Start-up of the program on a private X server: time from launch until the X server first shows
# the main window and until the first preview picture is shown, with a cold GStreamer registry (a
# new home, so the plugins are scanned) and a warm one (the same home again), interleaved; then the
# resident memory after 5 s of preview. Usage: bench/startup.sh [binary] [cameras] [runs]
# (build/vidmora, 1, 3). BEFORE=other/vidmora times an older build too, its runs interleaved with
# these. The times come from bench/startup_probe in the same build directory, which starts the
# program, watches the X server for the window's first exposure and reads the program's log as it
# comes; PROBE=path takes another one.
set -euo pipefail
cd "$(dirname "$0")/.."
binary=${1:-build/vidmora}
export VIDMORA_TEST_CAMERAS=${2:-1}
export RUNS=${3:-3} BINARY="$binary" BEFORE=${BEFORE:-} PROBE=${PROBE:-$(dirname "$binary")/bench/startup_probe}
[ -x "$PROBE" ] || cmake --build "$(dirname "$binary")" --target startup_probe > /dev/null
unset GST_REGISTRY GST_REGISTRY_1_0 XDG_CACHE_HOME
export QT_QPA_PLATFORM=xcb  # a real window on the private X server
# The first preview is told by the picture's debug message.
export QT_LOGGING_RULES="vidmora.capture.debug=true"
homes=$(mktemp -d)
trap 'rm -rf "$homes"' EXIT
export HOMES="$homes"
scripts/with-x-server.sh bash -c '
  # One start of binary $1 in home $2: prints "window_ms first_preview_ms".
  start_once() { HOME="$2" "$PROBE" "$2/log" Vidmora "${3:-0}" "$1"; }
  # A cold and a warm start of binary $1, named $2, in a new home for round $3.
  round() {
    mkdir -p "$HOMES/$2-$3"
    start_once "$1" "$HOMES/$2-$3" >> "$HOMES/$2-cold"
    start_once "$1" "$HOMES/$2-$3" >> "$HOMES/$2-warm"
  }
  for r in $(seq "$RUNS"); do
    [ -z "$BEFORE" ] || round "$BEFORE" before "$r"
    round "$BINARY" this "$r"
  done
  median() { awk -v c="$2" "{print \$c}" "$1" | sort -n | awk "{v[NR]=\$1} END{print (NR%2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}"; }
  echo "== Start-up with $VIDMORA_TEST_CAMERAS synthetic camera(s), median of $RUNS interleaved runs (ms from launch) =="
  printf "%-36s %10s %15s\n" registry "window" "first preview"
  for build in before this; do
    [ -s "$HOMES/$build-cold" ] || continue
    label=""; [ -z "$BEFORE" ] || label="$build: "
    printf "%-36s %10s %15s\n" "${label}cold (new home, plugin scan)" "$(median "$HOMES/$build-cold" 1)" "$(median "$HOMES/$build-cold" 2)"
    printf "%-36s %10s %15s\n" "${label}warm" "$(median "$HOMES/$build-warm" 1)" "$(median "$HOMES/$build-warm" 2)"
  done
  start_once "$BINARY" "$HOMES/this-1" 5 > /dev/null'

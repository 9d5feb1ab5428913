#!/usr/bin/env bash
# Start-up of the program on a private X server: time from launch until the main window is visible
# and until the first preview picture is shown, with a cold GStreamer registry (a new home, so the
# plugins are scanned) and a warm one (the same home again), interleaved; then the resident memory
# after 5 s of preview. Usage: bench/startup.sh [binary] [cameras] [runs]   (build/vidmora, 1, 3)
set -euo pipefail
cd "$(dirname "$0")/.."
binary=${1:-build/vidmora}
export VIDMORA_TEST_CAMERAS=${2:-1}
export RUNS=${3:-3} BINARY="$binary"
unset GST_REGISTRY GST_REGISTRY_1_0 XDG_CACHE_HOME
export QT_QPA_PLATFORM=xcb  # a window xdotool can see on the private X server
# The first preview is told by the picture's debug message; the time is the process's own.
export QT_LOGGING_RULES="vidmora.capture.debug=true" QT_MESSAGE_PATTERN="%{time process} %{message}"
homes=$(mktemp -d)
trap 'rm -rf "$homes"' EXIT
export HOMES="$homes"
scripts/with-x-server.sh bash -c '
  # One start in home $1: prints "window_ms first_preview_ms".
  start_once() {
    local log="$1/log" start pid window first
    start=$(date +%s%N)
    HOME="$1" "$BINARY" 2> "$log" & pid=$!
    until xdotool search --onlyvisible --name "^Vidmora$" > /dev/null 2>&1; do sleep 0.005; done
    window=$(( ($(date +%s%N) - start) / 1000000 ))
    until grep -q "first preview" "$log"; do sleep 0.01; done
    first=$(awk "/first preview/{printf \"%.0f\", \$1 * 1000; exit}" "$log")
    if [ -n "${KEEP_RUNNING:-}" ]; then
      sleep 5
      echo "resident memory after 5 s with $VIDMORA_TEST_CAMERAS camera(s): $(grep VmRSS /proc/$pid/status | tr -s " " | cut -d" " -f2-)" >&2
    fi
    kill -TERM "$pid"; wait "$pid" || true
    echo "$window $first"
  }
  for r in $(seq "$RUNS"); do
    mkdir -p "$HOMES/$r"
    start_once "$HOMES/$r" >> "$HOMES/cold"
    start_once "$HOMES/$r" >> "$HOMES/warm"
  done
  median() { awk -v c="$2" "{print \$c}" "$1" | sort -n | awk "{v[NR]=\$1} END{print (NR%2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}"; }
  echo "== Start-up with $VIDMORA_TEST_CAMERAS synthetic camera(s), median of $RUNS interleaved runs (ms from launch) =="
  printf "%-28s %10s %15s\n" registry "window" "first preview"
  printf "%-28s %10s %15s\n" "cold (new home, plugin scan)" "$(median "$HOMES/cold" 1)" "$(median "$HOMES/cold" 2)"
  printf "%-28s %10s %15s\n" "warm" "$(median "$HOMES/warm" 1)" "$(median "$HOMES/warm" 2)"
  KEEP_RUNNING=1 start_once "$HOMES/1" > /dev/null'

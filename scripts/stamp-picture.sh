#!/usr/bin/env bash
# The README's picture of the time stamp: a snapshot of a synthetic camera (640x480) taken by the
# program with [recordings] timestamp=on, on a private X server (help window closed, 拍照 pressed).
# Usage: scripts/stamp-picture.sh [OUTPUT.png] [BUILD_DIR]     (default docs/time-stamp.png, build)
set -euo pipefail
cd "$(dirname "$0")/.."
output=${1:-docs/time-stamp.png} build=${2:-build}
if [ -z "${SCREENSHOT_INSIDE_X:-}" ]; then
  exec env SCREENSHOT_INSIDE_X=1 scripts/with-x-server.sh "$0" "$@"
fi

home=$(mktemp -d)
pid=
finish() {
  if [ -n "$pid" ] && kill -0 "$pid" 2> /dev/null; then kill -KILL "$pid"; fi
  rm -rf "$home"
}
trap finish EXIT
mkdir -p "$home/bin" "$home/.config/vidmora"
printf '#!/bin/sh\n' > "$home/bin/xdg-open"  # no browser for the announcement page
chmod +x "$home/bin/xdg-open"
printf '[recordings]\ntimestamp=on\n' > "$home/.config/vidmora/vidmora.conf"
HOME=$home XDG_CONFIG_HOME=$home/.config XDG_RUNTIME_DIR=$home PATH="$home/bin:$PATH" VIDMORA_TEST_CAMERAS=1 \
  QT_QPA_PLATFORM=xcb "$build/vidmora" > "$home/program.log" 2>&1 &
pid=$!

wait_until() {
  for _ in $(seq 300); do eval "$1" && return 0; sleep 0.1; done
  echo "gave up waiting for: $1" >&2
  exit 1
}
visible_windows() { xdotool search --onlyvisible --pid "$pid" 2> /dev/null || true; }
main_window() {
  for w in $(visible_windows); do [ "$(xdotool getwindowname "$w")" = Vidmora ] && echo "$w" && return; done
  return 0
}
other_window() { visible_windows | grep -vx "$main" | head -1; }

wait_until 'main=$(main_window); [ -n "$main" ]'
wait_until '[ -n "$(other_window)" ]'
help=$(other_window)
xdotool windowactivate --sync "$help" key Escape
wait_until '! visible_windows | grep -qx "$help"'
sleep 2  # the camera streams
xdotool windowactivate --sync "$main" mousemove --window "$main" 83 21 click 1  # 拍照
wait_until 'snapshot=$(find "$home/摄像头拍照" -name "(1)*.bmp" 2> /dev/null | head -1); [ -n "$snapshot" ]'
mkdir -p "$(dirname "$output")"
convert "$snapshot" "$output"
xdotool windowactivate --sync "$main" key Escape
wait "$pid"
pid=
echo "Stamped snapshot: $output ($(identify -format '%wx%h' "$output"))"

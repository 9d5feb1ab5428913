#!/usr/bin/env bash
# The README's picture: the main window with four synthetic cameras in view, taken on a private
# X server as a user would open it (help window closed, 摄像头数 pressed until four cameras show).
# Usage: scripts/screenshot.sh [OUTPUT.png] [BUILD_DIR]     (default docs/main-window.png, build)
set -euo pipefail
cd "$(dirname "$0")/.."
output=${1:-docs/main-window.png} build=${2:-build}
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
mkdir -p "$home/bin"
printf '#!/bin/sh\n' > "$home/bin/xdg-open"  # no browser for the announcement page
chmod +x "$home/bin/xdg-open"
HOME=$home XDG_RUNTIME_DIR=$home PATH="$home/bin:$PATH" VIDMORA_TEST_CAMERAS=4 QT_QPA_PLATFORM=xcb \
  "$build/vidmora" > "$home/program.log" 2>&1 &
pid=$!

wait_until() {
  for _ in $(seq 300); do eval "$1" && return 0; sleep 0.1; done
  echo "gave up waiting for: $1" >&2
  exit 1
}
visible_windows() { xdotool search --onlyvisible --pid "$pid" 2> /dev/null || true; }
main_window() {  # xdotool's --name ignores case; the main window is named exactly "Vidmora"
  for w in $(visible_windows); do [ "$(xdotool getwindowname "$w")" = Vidmora ] && echo "$w" && return; done
  return 0
}
other_window() { visible_windows | grep -vx "$main" | head -1; }

wait_until 'main=$(main_window); [ -n "$main" ]'
wait_until '[ -n "$(other_window)" ]'
help=$(other_window)
xdotool windowactivate --sync "$help" key Escape
wait_until '! visible_windows | grep -qx "$help"'
for _ in 2 3 4; do
  xdotool windowactivate --sync "$main" mousemove --window "$main" 299 21 click 1  # 摄像头数
  wait_until '[ -n "$(other_window)" ]'  # the new camera's source dialog
  dialog=$(other_window)
  xdotool windowactivate --sync "$dialog" key Return
  wait_until '! visible_windows | grep -qx "$dialog"'
done
sleep 2  # a few seconds of moving pictures, so the clocks in them differ from the start
mkdir -p "$(dirname "$output")"
import -window "$main" -frame "$output"
xdotool windowactivate --sync "$main" key Escape
wait "$pid"
pid=
echo "Screenshot: $output ($(identify -format '%wx%h' "$output"))"

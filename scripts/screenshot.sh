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

source scripts/program-on-x.sh
start_program "$build" VIDMORA_TEST_CAMERAS=4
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
end_program
echo "Screenshot: $output ($(identify -format '%wx%h' "$output"))"

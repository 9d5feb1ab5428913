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

source scripts/program-on-x.sh
printf '[recordings]\ntimestamp=on\n' > "$home/.config/vidmora/vidmora.conf"
start_program "$build" VIDMORA_TEST_CAMERAS=1
sleep 2  # the camera streams
xdotool windowactivate --sync "$main" mousemove --window "$main" 83 21 click 1  # 拍照
wait_until 'snapshot=$(find "$home/摄像头拍照" -name "(1)*.bmp" 2> /dev/null | head -1); [ -n "$snapshot" ]'
mkdir -p "$(dirname "$output")"
convert "$snapshot" "$output"
end_program
echo "Stamped snapshot: $output ($(identify -format '%wx%h' "$output"))"

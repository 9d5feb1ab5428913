#!/usr/bin/env bash
# The disk one camera-hour of recording takes with each compressor and sound form: the program's
# devices (bench/capture_bench.cpp) record one synthetic camera (640x480 with a clock, its 44.1 kHz
# mono test-tone microphone) for SECONDS at 66 ms a frame, on a private X server; the picture's and
# the sound's bytes in the file, from ffprobe's packets, are scaled to an hour.
#
# Usage: bench/disk_per_hour.sh [SECONDS] [BUILD_DIR]     (default 60 s, ./build)
set -euo pipefail
seconds=${1:-60}
build=$(realpath "${2:-build}")
here=$(cd "$(dirname "$0")/.." && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# compressor | sound | bit rate (kbit/s; for H.264 a ceiling, which 200 kbit/s shows at work)
cases=("Xvid MPEG-4 Codec|PCM (uncompressed)|1200" "H.264|MP3|1200" "H.264|MP3|200" "Motion JPEG|MP3|1200")
printf '%-20s %-20s %8s %14s %14s %14s\n' compressor sound kbit/s "picture MB/h" "sound MB/h" "file MB/h"
for c in "${cases[@]}"; do
  IFS='|' read -r compressor sound kbps <<< "$c"
  dir="$out/$(echo "$compressor $sound $kbps" | tr -c 'A-Za-z0-9\n' _)"
  mkdir -p "$dir"
  VIDMORA_BENCH_SOUND="$sound" VIDMORA_BENCH_BITRATE="$kbps" "$here/scripts/with-x-server.sh" bash -c '
    "$1/bench/capture_bench" "640x480 YUY2 30 fps" "$2" 1 "$3" > "$3/out" 2>&1 &
    pid=$!
    until grep -q ready "$3/out" 2> /dev/null; do sleep 0.2; done
    sleep "$4"
    kill -INT $pid
    wait $pid' _ "$build" "$compressor" "$dir" "$seconds" > /dev/null
  file="$dir/(1)bench.avi"
  duration=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$file")
  bytes() { ffprobe -v error -select_streams "$1" -show_entries packet=size -of csv=p=0 "$file" | awk '{s += $1} END {print s + 0}'; }
  perHour() { awk -v b="$1" -v d="$duration" 'BEGIN {printf "%.0f", b / d * 3600 / 1e6}'; }
  printf '%-20s %-20s %8s %14s %14s %14s\n' "$compressor" "$sound" "$kbps" "$(perHour "$(bytes v:0)")" \
    "$(perHour "$(bytes a:0)")" "$(perHour "$(stat -c %s "$file")")"
done

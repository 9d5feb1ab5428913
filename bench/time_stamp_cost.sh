#!/usr/bin/env bash
# What the time stamp costs the program: it records its synthetic camera for D seconds in MODE with
# COMPRESSOR, once without [recordings] timestamp=on and once with it, and prints the CPU seconds
# of the whole process (its synthetic camera included, which costs the same both ways) and the
# pictures in the file. The slot comes back recording through [session] resume=on, so no dialog
# is touched. With Motion JPEG from the camera and Motion JPEG as compressor, the difference is
# the decoding, stamping and compressing again that the stamp needs.
# Usage: bench/time_stamp_cost.sh [SECONDS] [MODE] [COMPRESSION] [BUILD_DIR]
#        (default 60 "640x480 MJPG 30/1" "mjpeg bitrate=1200 keyint=30 quality=85" build)
# Needs X (it starts a private X server when DISPLAY is unset).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60} mode=${2:-640x480 MJPG 30/1} compression=${3:-mjpeg bitrate=1200 keyint=30 quality=85} build=${4:-build}
if [ -z "${DISPLAY:-}" ]; then exec scripts/with-x-server.sh "$0" "$@"; fi

for stamp in off on; do
  home=$(mktemp -d)
  mkdir -p "$home/.config/vidmora" "$home/.local/state/vidmora" "$home/bin"
  printf '#!/bin/sh\n' > "$home/bin/xdg-open"  # no browser for the announcement page
  chmod +x "$home/bin/xdg-open"
  printf '[session]\nresume=on\n[recordings]\ntimestamp=%s\n' "$stamp" > "$home/.config/vidmora/vidmora.conf"
  {
    echo "# Vidmora session 1"
    echo "cameras=1"
    echo "on_top=0"
    echo "slot1.camera=test:1"
    echo "slot1.format=$mode"
    echo "slot1.compression=$compression"
    echo "slot1.records=1"
    for n in 2 3 4; do printf 'slot%s.camera=\nslot%s.format=\nslot%s.compression=\nslot%s.records=0\n' $n $n $n $n; done
  } > "$home/.local/state/vidmora/session.ini"
  HOME=$home XDG_CONFIG_HOME=$home/.config XDG_STATE_HOME=$home/.local/state XDG_RUNTIME_DIR=$home \
    PATH="$home/bin:$PATH" VIDMORA_TEST_CAMERAS=1 QT_QPA_PLATFORM=xcb \
    /usr/bin/time -f "%U %S" -o "$home/cpu" "$build/vidmora" > "$home/program.log" 2>&1 &
  pid=$!
  sleep "$seconds"
  kill -TERM "$(pgrep -P "$pid" | head -1)"  # the program under `time`: it ends its recording
  wait "$pid" || true
  file=$(find "$home/Vidmora" -name '*.avi' | head -1)
  frames=$(ffprobe -v error -count_packets -select_streams v:0 -show_entries stream=nb_read_packets -of csv=p=0 "$file" 2> /dev/null || echo "?")
  read -r user system < "$home/cpu"
  echo "timestamp=$stamp: $(echo "$user + $system" | bc) CPU s ($user user, $system system) over $seconds s; $frames pictures in the file"
  rm -rf "$home"
done

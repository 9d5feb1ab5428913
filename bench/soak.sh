#!/usr/bin/env bash
# Soak of the real program: N synthetic cameras recording for D seconds with every timer and time
# limit divided by K, on a private X server, driven through the main window as a user would.
# Samples the process's resident memory, threads and open descriptors, ends it with SIGTERM (the
# orderly way), then checks every recorded file with ffprobe (frames, index, duration) and the gaps
# between a slot's consecutive segments, and prints a summary. Asserts nothing; it measures.
#
# Usage: bench/soak.sh N K D [BUILD_DIR]      e.g. bench/soak.sh 2 200 180
# SOAK_SAMPLE_SECONDS (default 5) sets the sampling period; SOAK_KEEP=1 keeps the home directory
# with the recordings, the samples and the program's log.
# Load while recording: SOAK_CPU_HOG=1 keeps every core busy with a loop at the program's own
# priority; SOAK_DISK_STALL=1 runs a writer beside the recordings that writes 256 MB and flushes it,
# over and over, so that the program's writes and flushes wait behind it as on a slow, shared disk.
# SOAK_HEAPTRACK=FILE attaches heaptrack to the program once it records and writes its profile to
# FILE.zst (slows the program down; for finding what grows, not for the figures).
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 3 ]; then
  echo "usage: $0 N K D [BUILD_DIR]   (N cameras 1-4, time scale K, duration D seconds)" >&2
  exit 2
fi
cameras=$1 scale=$2 duration=$3 build=${4:-build}

# Everything below needs the X server; the script runs itself again inside one.
if [ -z "${SOAK_INSIDE_X:-}" ]; then
  exec env SOAK_INSIDE_X=1 scripts/with-x-server.sh "$0" "$@"
fi

binary=$(realpath "$build/vidmora")
sample_every=${SOAK_SAMPLE_SECONDS:-5}
home=$(mktemp -d /tmp/vidmora-soak.XXXXXX)
samples=$home/samples.tsv
program_log=$home/program.log
pid=
heaptrack_pid=
load_pids=()
stop_load() {
  for p in "${load_pids[@]}"; do kill "$p" 2> /dev/null || true; done
  for p in "${load_pids[@]}"; do wait "$p" 2> /dev/null || true; done
  load_pids=()
  rm -f "$home/stall.bin"
}
finish() {
  stop_load
  if [ -n "$pid" ] && kill -0 "$pid" 2> /dev/null; then kill -KILL "$pid" 2> /dev/null || true; fi
  if [ -n "${SOAK_KEEP:-}" ]; then echo "kept: $home"; else rm -rf "$home"; fi
}
trap finish EXIT

export HOME=$home VIDMORA_TEST_CAMERAS=$cameras VIDMORA_TIME_SCALE=$scale QT_QPA_PLATFORM=xcb

# Waits up to $2 seconds (default 10) for the command $1 to succeed.
wait_until() {
  local tries=$(( ${2:-10} * 20 ))
  for _ in $(seq "$tries"); do eval "$1" && return 0; sleep 0.05; done
  echo "gave up waiting for: $1" >&2
  return 1
}

visible_windows() { xdotool search --onlyvisible --pid "$pid" 2> /dev/null || true; }
# xdotool matches names without regard to case, and the help window is called "vidmora".
main_window() {
  local w
  for w in $(visible_windows); do
    if [ "$(xdotool getwindowname "$w" 2> /dev/null)" = Vidmora ]; then echo "$w"; return; fi
  done
}
other_window() { visible_windows | grep -vx "$main" | head -1; }

# A left click at a point of the main window's client area (the controls' own coordinates).
click() { xdotool mousemove --window "$main" "$1" "$2" click 1; }

# Accepts the next $1 driver dialogs (source, format, compression) with Return, one after another.
accept_dialogs() {
  local dialog
  for _ in $(seq "$1"); do
    wait_until '[ -n "$(other_window)" ]'
    dialog=$(other_window)
    xdotool windowactivate --sync "$dialog" key Return
    wait_until '! visible_windows | grep -qx "$dialog"'
  done
}

recordings() { find "$home/Vidmora" -name '*.avi' 2> /dev/null | wc -l; }

"$binary" > "$program_log" 2>&1 &
pid=$!
started=$(date +%s.%N)
wait_until 'main=$(main_window); [ -n "$main" ]' 15
# The help window opens above the main window; Esc closes it and uncovers the buttons.
wait_until '[ -n "$(other_window)" ]'
help=$(other_window)
xdotool windowactivate --sync "$help" key Escape
wait_until '! visible_windows | grep -qx "$help"'

# Controls: 录像按钮 at (114,9), 摄像头数 at (273,9), 录像按钮1 at (544,9), 镜头N单选框 from (328,11).
radio_x=(0 338 388 442 497)
if [ "$cameras" -eq 1 ]; then
  click 136 21  # 录像按钮: format and compression dialogs, then slot 1 records
  accept_dialogs 2
else
  for _ in $(seq 2 "$cameras"); do
    click 299 21  # 摄像头数: one more camera, with its source dialog
    accept_dialogs 1
  done
  for slot in $(seq 1 "$cameras"); do
    click "${radio_x[$slot]}" 23  # 镜头N单选框
    click 566 21                  # 录像按钮1 records the checked slot
    accept_dialogs 2
  done
fi
wait_until '[ "$(recordings)" -ge "$cameras" ]' 15
recording_since=$(date +%s.%N)
echo "recording on $cameras camera(s) at time scale $scale for $duration s (segment of 20 min = $(echo "scale=2; 1200 / $scale" | bc) s)"

if [ -n "${SOAK_HEAPTRACK:-}" ]; then
  heaptrack -p "$pid" -o "$SOAK_HEAPTRACK" > "$home/heaptrack.out" 2>&1 &
  heaptrack_pid=$!
  wait_until 'grep -q "heaptrack output will be written\|injecting" "$home/heaptrack.out"' 30 || cat "$home/heaptrack.out" >&2
fi
if [ -n "${SOAK_CPU_HOG:-}" ]; then
  for _ in $(seq "$(nproc)"); do
    bash -c 'while :; do :; done' &
    load_pids+=($!)
  done
  echo "load: $(nproc) busy loops"
fi
if [ -n "${SOAK_DISK_STALL:-}" ]; then
  bash -c 'while :; do dd if=/dev/zero of="$1" bs=1M count=256 conv=fdatasync status=none; rm -f "$1"; done' \
    stall "$home/stall.bin" &
  load_pids+=($!)
  echo "load: a writer flushing 256 MB at a time beside the recordings"
fi

# Samples: seconds since recording began, resident memory (kB), threads, open descriptors.
printf 'seconds\trss_kb\tthreads\tfds\tanon_kb\tfile_kb\n' > "$samples"
end=$(echo "$recording_since + $duration" | bc)
while [ "$(echo "$(date +%s.%N) < $end" | bc)" = 1 ]; do
  if ! kill -0 "$pid" 2> /dev/null; then echo "the program ended by itself" >&2; break; fi
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
  anon=$(awk '/^RssAnon/ {print $2}' "/proc/$pid/status")
  file=$(awk '/^RssFile/ {print $2}' "/proc/$pid/status")
  threads=$(awk '/^Threads/ {print $2}' "/proc/$pid/status")
  fds=$(ls "/proc/$pid/fd" | wc -l)
  printf '%.0f\t%s\t%s\t%s\t%s\t%s\n' "$(echo "$(date +%s.%N) - $recording_since" | bc)" "$rss" "$threads" "$fds" \
    "$anon" "$file" >> "$samples"
  sleep "$sample_every"
done

stop_load
stopping=$(date +%s.%N)
kill -TERM "$pid" 2> /dev/null || true
status=0
wait "$pid" || status=$?
pid=
if [ -n "$heaptrack_pid" ]; then wait "$heaptrack_pid" || true; tail -3 "$home/heaptrack.out"; fi
echo "SIGTERM: ended with status $status after $(echo "$(date +%s.%N) - $stopping" | bc | cut -c1-5) s"
warnings=$(grep -c -i 'warning\|critical\|error' "$program_log" || true)
echo "program log: $(wc -l < "$program_log") lines, $warnings with warning/critical/error"
grep -i 'warning\|critical\|error' "$program_log" | sort | uniq -c | sort -rn | head -5 || true

python3 bench/soak_report.py "$home" "$samples" "$scale" "$stopping"

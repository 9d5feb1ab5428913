#!/usr/bin/env bash
# Capture benchmark: Vidmora against the same work done by hand with gst-launch-1.0 and with ffmpeg,
# interleaved and repeated, each measured over the same steady window once it runs.
#
# The work, per camera (four of them): 640x480 pictures at 30 frames/s with a clock and the running
# time drawn on them, paced in real time, a preview scaled to 320x240 and converted to BGRx, and a
# recording at 66 ms a frame in MPEG-4 (1200 kbit/s, a key frame every 30, no B-frames) with
# 44.1 kHz mono PCM sound from a test tone, into AVI.
#   Vidmora          bench/capture_bench.cpp: the program's devices on its synthetic cameras, the
#                    preview painted every 60 ms as the program does.
#   gst-launch-1.0   the same elements in one process, the preview converted at 30 frames/s.
#   ffmpeg           four processes (-re): smptebars with the clock drawn by drawtext, the same
#                    encoder settings, the preview scaled and converted at 30 frames/s.
# Then the same without recording (previews only), Vidmora's CPU by thread, and its start-up.
#
# CPU seconds are user + system time of every process of the tool over the window, read from
# /proc; peak RSS is the sum of the processes' VmHWM. Frames are counted in the files by ffprobe.
#
# Usage: bench/capture_bench.sh [SECONDS] [REPEATS] [BUILD_DIR]     (default 20 s, 3 runs, ./build)
# VIDMORA_BENCH_CAMERAS=synthetic (default) | emulated
# VIDMORA_BENCH_BEFORE=OTHER_BUILD_DIR adds the driver built there (an older version of the program,
# with this driver's source) to both tables as "before".
set -euo pipefail
set -m  # every tool runs as a job of its own: one process group to measure and to stop
cd "$(dirname "$0")/.."
seconds=${1:-20}
repeats=${2:-3}
build=${3:-build}
cameras=${VIDMORA_BENCH_CAMERAS:-synthetic}
driver="$build/bench/capture_bench"
cmake --build "$build" --target capture_bench vidmora > /dev/null
out=$(mktemp -d)
[ -n "${KEEP_BENCH_FILES:-}" ] && echo "files kept in $out" || trap 'rm -rf "$out"' EXIT
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
hz=$(getconf CLK_TCK)
settle=2  # seconds between "running" and the start of the window
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
patterns=(none smpte ball pinwheel checkers-8)

case "$cameras" in
  synthetic) ;;
  emulated)
    # ---- EMULATED WEBCAMS: not available yet ----------------------------------------------------
    # Once the emulated V4L2 webcams exist, start them here, point the driver at them (instead of
    # VIDMORA_TEST_CAMERAS) and let the gst-launch and ffmpeg sides read the same /dev/video* nodes
    # (v4l2src / -f v4l2), so that no side pays for making the pictures.
    echo "emulated webcams are not available yet" >&2
    exit 3 ;;
  *) echo "VIDMORA_BENCH_CAMERAS: synthetic or emulated" >&2; exit 2 ;;
esac

# ---- measuring a process group -------------------------------------------------------------------
pids_of() { pgrep -g "$1" || true; }
ticks_of() {  # user + system clock ticks of every process in group $1
  local t=0 p s
  for p in $(pids_of "$1"); do
    s=$(cat "/proc/$p/stat" 2> /dev/null) || continue
    s=${s##*) }
    t=$((t + $(echo "$s" | awk '{print $12 + $13}')))
  done
  echo "$t"
}
hwm_of() {  # sum of the peak resident memory of group $1, in MB
  local kb=0 p v
  for p in $(pids_of "$1"); do
    v=$(awk '/VmHWM/{print $2}' "/proc/$p/status" 2> /dev/null) || continue
    kb=$((kb + ${v:-0}))
  done
  echo $((kb / 1024))
}
threads_of() {  # "task name ticks" for every thread of process $1
  awk '{ a = index($0, "("); b = index($0, ") "); name = substr($0, a + 1, b - a - 1)
         gsub(/ /, "_", name); split(substr($0, b + 2), f, " "); print FILENAME, name, f[12] + f[13] }' \
    /proc/"$1"/task/*/stat 2> /dev/null || true
}
stop_group() {
  kill -INT -- "-$1" 2> /dev/null || true
  local i
  for i in $(seq 600); do [ -z "$(pids_of "$1")" ] && return; sleep 0.1; done
  kill -KILL -- "-$1" 2> /dev/null || true
}
frames_in() {  # picture frames in the AVI files given
  local total=0 f
  for f in "$@"; do total=$((total + $(ffprobe -v error -count_packets -select_streams v:0 \
    -show_entries stream=nb_read_packets -of csv=p=0 "$f"))); done
  echo "$total"
}
seconds_in() {  # summed length of the picture streams of the files given
  local f
  for f in "$@"; do ffprobe -v error -select_streams v:0 -show_entries stream=duration -of csv=p=0 "$f"; done |
    awk '{s+=$1} END{printf "%.1f", s}'
}

# ---- the tools -----------------------------------------------------------------------------------
gst_description() {  # $1: directory for the files, or "" for previews only
  local d="" n
  for n in 1 2 3 4; do
    d+=" videotestsrc is-live=true pattern=${patterns[n]} ! video/x-raw,width=640,height=480,framerate=30/1"
    d+=" ! videobalance ! clockoverlay halignment=left valignment=top time-format=\"%H:%M:%S\""
    d+=" font-desc=\"Sans 14\" text=\"CAM $n\" ! timeoverlay halignment=right valignment=bottom font-desc=\"Sans 10\""
    d+=" ! videoconvert ! video/x-raw,format=YUY2 ! tee name=t$n"
    d+=" t$n. ! queue leaky=downstream max-size-buffers=1 max-size-bytes=0 max-size-time=0 ! videoscale"
    d+=" ! video/x-raw,width=320,height=240,pixel-aspect-ratio=1/1 ! videoconvert ! video/x-raw,format=BGRx"
    d+=" ! fakesink sync=false"
    [ -n "$1" ] || continue
    d+=" t$n. ! queue leaky=downstream max-size-buffers=4 max-size-bytes=0 max-size-time=0 ! videorate"
    d+=" ! video/x-raw,framerate=500/33 ! videoconvert ! video/x-raw,format=I420"
    d+=" ! avenc_mpeg4 max-bframes=0 bitrate=1200000 gop-size=30"
    d+=" ! queue max-size-time=1000000000 max-size-bytes=0 max-size-buffers=0 ! avimux name=mux$n bigfile=true"
    d+=" ! filesink location=$1/gst$n.avi"
    d+=" audiotestsrc is-live=true wave=sine volume=0.05 samplesperbuffer=2205 freq=$((330 + 110 * n))"
    d+=" ! audio/x-raw,format=S16LE,rate=44100,channels=1 ! audiorate ! audioconvert ! audio/x-raw,format=S16LE"
    d+=" ! queue max-size-time=1000000000 max-size-bytes=0 max-size-buffers=0 ! mux$n."
  done
  echo "$d"
}
ffmpeg_camera() {  # $1: camera number, $2: directory for the file
  local clock="drawtext=fontfile=$font:text='CAM $1 %{localtime}':x=8:y=8:fontsize=19:fontcolor=white"
  local running="drawtext=fontfile=$font:text='%{pts\:hms}':x=w-tw-8:y=h-th-8:fontsize=13:fontcolor=white"
  exec ffmpeg -nostdin -v error -re -f lavfi -i "smptebars=size=640x480:rate=30,$clock,$running,format=yuyv422" \
    -re -f lavfi -i "sine=frequency=$((330 + 110 * $1)):sample_rate=44100:samples_per_frame=2205" \
    -filter_complex "[0:v]split=2[rec][pre];[pre]scale=320:240,format=bgr0[p]" \
    -map "[rec]" -map 1:a -r 500/33 -c:v mpeg4 -b:v 1200k -g 30 -bf 0 -pix_fmt yuv420p -c:a pcm_s16le -ac 1 \
    -y "$2/ffmpeg$1.avi" -map "[p]" -f null -
}
export -f ffmpeg_camera
export font

# Starts tool $1 with its files in $2 as a job; sets pgid, its process group, once it runs.
start_tool() {
  local tool=$1 dir=$2
  case $tool in
    vidmora|vidmora-preview|before|before-preview)
      local compressor="Xvid MPEG-4 Codec" program=$driver
      [ "${tool#*-}" = preview ] && compressor=none
      [ "${tool%-*}" = before ] && program="$VIDMORA_BENCH_BEFORE/bench/capture_bench"
      "$program" "640x480 YUY2 30 fps" "$compressor" 4 "$dir" > "$dir/report" 2> "$dir/log" &
      pgid=$!
      until grep -q ready "$dir/report" 2> /dev/null; do sleep 0.1; done ;;
    gst|gst-preview)
      local files=$dir
      [ "$tool" = gst-preview ] && files=""
      # gst-launch-1.0 takes the description as the shell splits it, quotes and all.
      eval "gst-launch-1.0 -e -q $(gst_description "$files")" > "$dir/log" 2>&1 &
      pgid=$! ;;
    ffmpeg)
      bash -c 'for n in 1 2 3 4; do ffmpeg_camera $n "$0" & done; wait' "$dir" > "$dir/log" 2>&1 &
      pgid=$! ;;
  esac
}

# One run of tool $1: appends "cpu_s peak_rss_mb frames file_seconds" to $out/$1.results; Vidmora's
# threads go to $dir/threads.*.
run_tool() {
  local tool=$1 dir="$out/$1.$2"
  mkdir -p "$dir"
  local pgid t0 t1 rss
  start_tool "$tool" "$dir"
  sleep "$settle"
  [ "${tool%%-*}" = vidmora ] && threads_of "$pgid" > "$dir/threads.0"
  t0=$(ticks_of "$pgid")
  sleep "$seconds"
  t1=$(ticks_of "$pgid")
  [ "${tool%%-*}" = vidmora ] && threads_of "$pgid" > "$dir/threads.1"
  rss=$(hwm_of "$pgid")
  stop_group "$pgid"
  local files=("$dir"/*.avi) frames=- length=-
  if [ -e "${files[0]}" ]; then frames=$(frames_in "${files[@]}"); length=$(seconds_in "${files[@]}"); fi
  echo "$(awk -v t=$((t1 - t0)) -v hz="$hz" 'BEGIN{printf "%.2f", t/hz}') $rss $frames $length" >> "$out/$tool.results"
}

# ---- the runs, interleaved ------------------------------------------------------------------------
recording_tools=(vidmora gst ffmpeg)
preview_tools=(vidmora-preview gst-preview)
if [ -n "${VIDMORA_BENCH_BEFORE:-}" ]; then
  recording_tools+=(before)
  preview_tools+=(before-preview)
fi
echo "Cameras: $cameras; window ${seconds} s after ${settle} s of settling; $repeats interleaved runs"
for r in $(seq "$repeats"); do
  for tool in "${recording_tools[@]}" "${preview_tools[@]}"; do
    run_tool "$tool" "$r"
    echo "  run $r $tool: $(tail -1 "$out/$tool.results")" >&2
  done
done

min_median() {  # column 1 of file $1: "min median"
  sort -n "$1" | awk '{v[NR]=$1} END{m=(NR%2)?v[(NR+1)/2]:(v[NR/2]+v[NR/2+1])/2; printf "%.2f %.2f\n", v[1], m}'
}
median_of() {  # column $2 of file $1
  awk -v c="$2" '{print $c}' "$1" | sort -n | awk '{v[NR]=$1} END{m=(NR%2)?v[(NR+1)/2]:(v[NR/2]+v[NR/2+1])/2; print m}'
}
table() {  # $1: title, then the tools; ratios are against the first
  local title=$1; shift
  local base; base=$(min_median "$out/$1.results" | cut -d' ' -f2)
  echo
  echo "== $title =="
  printf "%-16s %9s %9s %9s %8s %12s %10s\n" tool "CPU min" "CPU med" "ratio" frames "frames/cam/s" "peak RSS"
  local tool
  for tool in "$@"; do
    read -r lo med < <(min_median "$out/$tool.results")
    local frames length fps
    frames=$(median_of "$out/$tool.results" 3)
    length=$(median_of "$out/$tool.results" 4)
    fps=$(awk -v f="$frames" -v l="$length" 'BEGIN{if (l>0) printf "%.2f", f/l; else print "-"}')
    printf "%-16s %9s %9s %9s %8s %12s %7s MB\n" "$tool" "$lo" "$med" \
      "$(awk -v a="$base" -v b="$med" 'BEGIN{printf "%.2f", a/b}')" "$frames" "$fps" "$(median_of "$out/$tool.results" 2)"
  done
  echo "(ratio: $1's median CPU over the tool's; frames/cam/s: pictures per second of file, 15.15 asked for)"
}
table "4 cameras previewing and recording MPEG-4 + sound, CPU seconds over ${seconds} s" "${recording_tools[@]}"
table "4 cameras previewing only, CPU seconds over ${seconds} s" "${preview_tools[@]}"

# ---- Vidmora's CPU by thread ----------------------------------------------------------------------
echo
echo "== Vidmora's CPU by thread (4 cameras previewing and recording), CPU seconds over ${seconds} s, mean of runs =="
for r in $(seq "$repeats"); do
  join <(sort "$out/vidmora.$r/threads.0") <(sort "$out/vidmora.$r/threads.1") | awk '{print $2, $5 - $3}'
  # a thread started inside the window counts from zero
  join -v 2 <(sort "$out/vidmora.$r/threads.0") <(sort "$out/vidmora.$r/threads.1") | awk '{print $2, $3}'
done | awk -v hz="$hz" -v runs="$repeats" '
  function kind(n) {
    if (n ~ /^capture_bench$/) return "GUI thread";
    if (n ~ /^videotestsrc/ || n ~ /^camera/) return "synthetic cameras";
    if (n ~ /^audiotestsrc/ || n ~ /^microphone/) return "test-tone microphones";
    if (n ~ /^preview_in/) return "preview conversion";
    if (n ~ /^video:src/ || n ~ /^video:/) return "recording: pictures in, encoding";
    if (n ~ /^audio:src/ || n ~ /^audio:/) return "recording: sound in";
    if (n ~ /^frames_in/) return "frame hand-off to the recordings";
    if (n ~ /^queue/) return "muxing queues";
    return "other (" n ")";
  }
  { t[kind($1)] += $2 }
  END { for (k in t) { s += t[k] } for (k in t) printf "%-40s %7.2f s %5.1f %%\n", k, t[k]/hz/runs, 100*t[k]/s }' | sort -k1,1

# ---- start-up ---------------------------------------------------------------------------------------
echo
bench/startup.sh "$build/vidmora" 4 "$repeats"

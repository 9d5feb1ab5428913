#!/usr/bin/env bash
# Capture benchmark: Vidmora against the same work done by hand with gst-launch-1.0 and with ffmpeg,
# interleaved and repeated, each measured over the same steady window once it runs.
#
# On synthetic cameras (the default), the work per camera (four of them): 640x480 pictures at
# 30 frames/s with a clock and the running time drawn on them, paced in real time, a preview scaled
# to 320x240 and converted to BGRx, and a recording at 66 ms a frame in MPEG-4 (1200 kbit/s, a key
# frame every 30, no B-frames) with 44.1 kHz mono PCM sound from a test tone, into AVI.
#   Vidmora          bench/capture_bench.cpp: the program's devices on its synthetic cameras, the
#                    preview painted every 60 ms as the program does.
#   gst-launch-1.0   the same elements in one process, the preview converted at 30 frames/s.
#   ffmpeg           four processes (-re): smptebars with the clock drawn by drawtext, the same
#                    encoder settings, the preview scaled and converted at 30 frames/s.
# Then the same without recording (previews only), Vidmora's CPU by thread, and its start-up.
#
# On emulated webcams (VIDMORA_BENCH_CAMERAS=emulated), every tool runs with the emulated V4L2
# webcams preloaded (tests/emulator) and reads /dev/video0..3 through V4L2 (v4l2src, ffmpeg's
# -f v4l2). The webcams repeat a cycle of frames made once, so no side pays for drawing pictures,
# as with real webcams. The machine has no sound input, so no side records sound. Two cases, each
# with previews:
#   YUYV 640x480 at 30 frames/s recorded in MPEG-4 as above;
#   MJPG 640x480 at 30 frames/s recorded in Motion JPEG: the camera's JPEGs go into the file
#   untouched, only the previews decode them. ffmpeg copies every frame (a stream copy cannot
#   drop frames to 15.15 a second), so its files hold twice the frames.
#
# CPU seconds are user + system time of every process of the tool over the window, read from
# /proc; peak RSS is the sum of the processes' VmHWM. Frames are counted in the files by ffprobe.
#
# Usage: bench/capture_bench.sh [SECONDS] [REPEATS] [BUILD_DIR]     (default 20 s, 3 runs, ./build)
# VIDMORA_BENCH_CAMERAS=synthetic (default) | emulated
# VIDMORA_BENCH_BEFORE=OTHER_BUILD_DIR adds the driver built there (an older version of the program,
# with this driver's source) to every table as "before"; on emulated webcams it must be a version
# that finds cameras by probing /dev/video* (the emulated webcams have no udev).
set -euo pipefail
set -m  # every tool runs as a job of its own: one process group to measure and to stop
cd "$(dirname "$0")/.."
seconds=${1:-20}
repeats=${2:-3}
build=${3:-build}
cameras=${VIDMORA_BENCH_CAMERAS:-synthetic}
driver="$build/bench/capture_bench"
targets=(capture_bench vidmora)
[ "$cameras" = emulated ] && targets+=(emulated-webcams)
cmake --build "$build" --target "${targets[@]}" > /dev/null
out=$(mktemp -d)
[ -n "${KEEP_BENCH_FILES:-}" ] && echo "files kept in $out" || trap 'rm -rf "$out"' EXIT
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
hz=$(getconf CLK_TCK)
settle=2  # seconds between "running" and the start of the window
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
patterns=(none smpte ball pinwheel checkers-8)

preload=""
case "$cameras" in
  synthetic) ;;
  emulated)
    preload=$(realpath "$build/tests/emulator/libemulated-webcams.so")
    # Each webcam repeats a one-second cycle of JPEGs made once: reading a frame then costs a copy,
    # close to what a real webcam costs the process.
    export EMULATED_WEBCAMS_REPEAT=30 ;;
  *) echo "VIDMORA_BENCH_CAMERAS: synthetic or emulated" >&2; exit 2 ;;
esac
export VIDMORA_BENCH_CAMERAS=$cameras  # the driver then leaves the synthetic cameras out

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
# A tool is PROGRAM[-mjpg][-preview]: PROGRAM is vidmora, gst, ffmpeg or before; -mjpg takes the
# cameras' MJPG mode and records Motion JPEG (emulated webcams); -preview records nothing.
program_of() { echo "${1%%-*}"; }
format_of() { case $1 in *-mjpg*) echo MJPG ;; *) echo YUY2 ;; esac; }
previews_only() { case $1 in *-preview) return 0 ;; *) return 1 ;; esac; }

gst_description() {  # $1: directory for the files, or "" for previews only; $2: YUY2 or MJPG
  local d="" n
  for n in 1 2 3 4; do
    if [ "$cameras" = synthetic ]; then
      d+=" videotestsrc is-live=true pattern=${patterns[n]} ! video/x-raw,width=640,height=480,framerate=30/1"
      d+=" ! videobalance ! clockoverlay halignment=left valignment=top time-format=\"%H:%M:%S\""
      d+=" font-desc=\"Sans 14\" text=\"CAM $n\" ! timeoverlay halignment=right valignment=bottom font-desc=\"Sans 10\""
      d+=" ! videoconvert ! video/x-raw,format=YUY2"
    elif [ "$2" = MJPG ]; then
      d+=" v4l2src device=/dev/video$((n - 1)) ! image/jpeg,width=640,height=480,framerate=30/1"
    else
      d+=" v4l2src device=/dev/video$((n - 1)) ! video/x-raw,format=YUY2,width=640,height=480,framerate=30/1"
    fi
    d+=" ! tee name=t$n"
    d+=" t$n. ! queue leaky=downstream max-size-buffers=1 max-size-bytes=0 max-size-time=0 ! "
    [ "$2" = MJPG ] && d+="jpegdec ! "
    d+="videoscale ! video/x-raw,width=320,height=240,pixel-aspect-ratio=1/1 ! videoconvert ! video/x-raw,format=BGRx"
    d+=" ! fakesink sync=false"
    [ -n "$1" ] || continue
    d+=" t$n. ! queue leaky=downstream max-size-buffers=4 max-size-bytes=0 max-size-time=0 ! videorate"
    if [ "$2" = MJPG ]; then
      d+=" ! image/jpeg,framerate=500/33"
    else
      d+=" ! video/x-raw,framerate=500/33 ! videoconvert ! video/x-raw,format=I420"
      d+=" ! avenc_mpeg4 max-bframes=0 bitrate=1200000 gop-size=30"
    fi
    d+=" ! queue max-size-time=1000000000 max-size-bytes=0 max-size-buffers=0 ! avimux name=mux$n bigfile=true"
    d+=" ! filesink location=$1/gst$n.avi"
    [ "$cameras" = synthetic ] || continue
    d+=" audiotestsrc is-live=true wave=sine volume=0.05 samplesperbuffer=2205 freq=$((330 + 110 * n))"
    d+=" ! audio/x-raw,format=S16LE,rate=44100,channels=1 ! audiorate ! audioconvert ! audio/x-raw,format=S16LE"
    d+=" ! queue max-size-time=1000000000 max-size-bytes=0 max-size-buffers=0 ! mux$n."
  done
  echo "$d"
}
ffmpeg_camera() {  # $1: camera number, $2: directory for the file, $3: YUY2 or MJPG
  local preview="scale=320:240,format=bgr0" mpeg4=(-r 500/33 -c:v mpeg4 -b:v 1200k -g 30 -bf 0 -pix_fmt yuv420p)
  if [ "$cameras" = emulated ]; then
    # A webcam paces itself: no -re.
    local node=/dev/video$(($1 - 1))
    if [ "$3" = MJPG ]; then
      exec ffmpeg -nostdin -v error -f v4l2 -input_format mjpeg -video_size 640x480 -framerate 30 -i "$node" \
        -map 0:v -c:v copy -y "$2/ffmpeg$1.avi" -map 0:v -vf "$preview" -f null -
    fi
    exec ffmpeg -nostdin -v error -f v4l2 -input_format yuyv422 -video_size 640x480 -framerate 30 -i "$node" \
      -filter_complex "[0:v]split=2[rec][pre];[pre]$preview[p]" \
      -map "[rec]" "${mpeg4[@]}" -y "$2/ffmpeg$1.avi" -map "[p]" -f null -
  fi
  local clock="drawtext=fontfile=$font:text='CAM $1 %{localtime}':x=8:y=8:fontsize=19:fontcolor=white"
  local running="drawtext=fontfile=$font:text='%{pts\:hms}':x=w-tw-8:y=h-th-8:fontsize=13:fontcolor=white"
  exec ffmpeg -nostdin -v error -re -f lavfi -i "smptebars=size=640x480:rate=30,$clock,$running,format=yuyv422" \
    -re -f lavfi -i "sine=frequency=$((330 + 110 * $1)):sample_rate=44100:samples_per_frame=2205" \
    -filter_complex "[0:v]split=2[rec][pre];[pre]$preview[p]" \
    -map "[rec]" -map 1:a "${mpeg4[@]}" -c:a pcm_s16le -ac 1 -y "$2/ffmpeg$1.avi" -map "[p]" -f null -
}
export -f ffmpeg_camera
export font cameras

# Starts tool $1 with its files in $2 as a job; sets pgid, its process group, once it runs.
start_tool() {
  local tool=$1 dir=$2 format
  format=$(format_of "$tool")
  case $(program_of "$tool") in
    vidmora|before)
      local program=$driver mode="640x480 YUY2 30 fps" compressor="Xvid MPEG-4 Codec"
      [ "$format" = MJPG ] && mode="640x480 MJPG 30 fps" compressor="Motion JPEG"
      previews_only "$tool" && compressor=none
      [ "$(program_of "$tool")" = before ] && program="$VIDMORA_BENCH_BEFORE/bench/capture_bench"
      LD_PRELOAD=$preload "$program" "$mode" "$compressor" 4 "$dir" > "$dir/report" 2> "$dir/log" &
      pgid=$!
      until grep -q ready "$dir/report" 2> /dev/null; do sleep 0.1; done ;;
    gst)
      local files=$dir
      previews_only "$tool" && files=""
      # gst-launch-1.0 takes the description as the shell splits it, quotes and all.
      eval "LD_PRELOAD=\$preload gst-launch-1.0 -e -q $(gst_description "$files" "$format")" > "$dir/log" 2>&1 &
      pgid=$! ;;
    ffmpeg)
      LD_PRELOAD=$preload bash -c 'for n in 1 2 3 4; do ffmpeg_camera $n "$0" "$1" & done; wait' "$dir" "$format" \
        > "$dir/log" 2>&1 &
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
if [ "$cameras" = synthetic ]; then
  recording_tools=(vidmora gst ffmpeg)
  preview_tools=(vidmora-preview gst-preview)
  if [ -n "${VIDMORA_BENCH_BEFORE:-}" ]; then
    recording_tools+=(before)
    preview_tools+=(before-preview)
  fi
  mjpg_tools=()
  mjpg_preview_tools=()
else
  recording_tools=(vidmora gst ffmpeg)
  preview_tools=(vidmora-preview gst-preview)
  mjpg_tools=(vidmora-mjpg gst-mjpg ffmpeg-mjpg)
  mjpg_preview_tools=(vidmora-mjpg-preview gst-mjpg-preview)
  if [ -n "${VIDMORA_BENCH_BEFORE:-}" ]; then
    recording_tools+=(before)
    preview_tools+=(before-preview)
    mjpg_tools+=(before-mjpg)
    mjpg_preview_tools+=(before-mjpg-preview)
  fi
fi
echo "Cameras: $cameras; window ${seconds} s after ${settle} s of settling; $repeats interleaved runs"
echo "Load before the runs: $(cut -d' ' -f1-3 /proc/loadavg)"
for r in $(seq "$repeats"); do
  for tool in "${recording_tools[@]}" "${preview_tools[@]}" "${mjpg_tools[@]}" "${mjpg_preview_tools[@]}"; do
    run_tool "$tool" "$r"
    echo "  run $r $tool: $(tail -1 "$out/$tool.results")" >&2
  done
done
echo "Load after the runs: $(cut -d' ' -f1-3 /proc/loadavg)"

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
if [ "$cameras" = synthetic ]; then
  table "4 cameras previewing and recording MPEG-4 + sound, CPU seconds over ${seconds} s" "${recording_tools[@]}"
  table "4 cameras previewing only, CPU seconds over ${seconds} s" "${preview_tools[@]}"
else
  table "4 emulated webcams, YUYV 640x480@30, previewing and recording MPEG-4, CPU seconds over ${seconds} s" \
    "${recording_tools[@]}"
  table "4 emulated webcams, YUYV 640x480@30, previewing only, CPU seconds over ${seconds} s" "${preview_tools[@]}"
  table "4 emulated webcams, MJPG 640x480@30, previewing and recording the camera's JPEGs, CPU seconds over ${seconds} s" \
    "${mjpg_tools[@]}"
  table "4 emulated webcams, MJPG 640x480@30, previewing only, CPU seconds over ${seconds} s" "${mjpg_preview_tools[@]}"
fi

# ---- Vidmora's CPU by thread ----------------------------------------------------------------------
threads_table() {  # $1: the Vidmora tool whose runs are split, $2: what it does
  echo
  echo "== Vidmora's CPU by thread ($2), CPU seconds over ${seconds} s, mean of runs =="
  for r in $(seq "$repeats"); do
    join <(sort "$out/$1.$r/threads.0") <(sort "$out/$1.$r/threads.1") | awk '{print $2, $5 - $3}'
    # a thread started inside the window counts from zero
    join -v 2 <(sort "$out/$1.$r/threads.0") <(sort "$out/$1.$r/threads.1") | awk '{print $2, $3}'
  done | awk -v hz="$hz" -v runs="$repeats" -v cams="$cameras" '
    function kind(n) {
      if (n ~ /^capture_bench$/) return "GUI thread";
      if (n ~ /^videotestsrc/ || n ~ /^camera/) return cams " cameras (source)";
      if (n ~ /^audiotestsrc/ || n ~ /^microphone/) return "test-tone microphones";
      if (n ~ /^preview_in/) return "preview conversion";
      if (n ~ /^video:src/ || n ~ /^video:/) return "recording: pictures in, encoding";
      if (n ~ /^audio:src/ || n ~ /^audio:/) return "recording: sound in";
      if (n ~ /^frames_in/) return "frame hand-off to the recordings";
      if (n ~ /^queue/) return "muxing queues";
      return "other (" n ")";
    }
    { t[kind($1)] += $2 }
    END { for (k in t) { s += t[k] } for (k in t) printf "%-40s %7.2f s %5.1f %%\n", k, t[k]/hz/runs, 100*t[k]/s }' |
    sort -k1,1
}
if [ "$cameras" = synthetic ]; then
  threads_table vidmora "4 cameras previewing and recording"
else
  threads_table vidmora "4 emulated webcams, YUYV, previewing and recording MPEG-4"
  threads_table vidmora-mjpg "4 emulated webcams, MJPG, previewing and recording the camera's JPEGs"
fi

# ---- start-up ---------------------------------------------------------------------------------------
# Start-up is measured on synthetic cameras only.
if [ "$cameras" = synthetic ]; then
  echo
  bench/startup.sh "$build/vidmora" 4 "$repeats"
fi

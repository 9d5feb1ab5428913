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
# With VIDMORA_BENCH_CASES=codecs (bench/codecs_bench.sh), on synthetic cameras, the recordings
# instead: four cameras with sound, previewing and recording
#   MPEG-4 + PCM        as above;
#   H.264 + MP3         H.264 at its quality, with VIDMORA_BENCH_H264_KBPS (1200 kbit/s, the dialog's
#                       default) as its ceiling, MP3 at 64 kbit/s;
#   MPEG-4 + PCM, time stamp   Vidmora only, with the capture time burned into every recorded picture;
# the first two in Vidmora, gst-launch-1.0 (the program's own encoder elements and settings, as
# `capture_bench --chain` prints them) and ffmpeg (mpeg4 / libx264 at -crf 42 under -maxrate, -preset
# veryfast -motion-est dia -tune zerolatency, pcm_s16le / libmp3lame, same rates, key frame every 30,
# no B-frames). Per case: the
# CPU seconds, the picture's and the sound's bytes per camera-hour (ffprobe's packet sizes over
# the picture stream's length in the files), and the picture's SSIM. The synthetic cameras are
# live (a wall clock drawn on them), so their recorded pictures have no reference to compare with;
# the SSIM is instead that of each encoder at the case's settings on a fixed source: each camera's
# own picture (same pattern, clock and running-time text) made once, not live, at the recording's
# 15.15 frames/s for SSIM_SECONDS (10) and kept raw, then encoded by the program's chain through
# gst-launch-1.0 (the Vidmora and gst rows) and by ffmpeg (its rows), and compared with ffmpeg's
# ssim filter (the "All" figure, mean of the four cameras). It measures the encoders, not the
# delivery of frames to them, which the frames/cam/s column shows.
#
# CPU seconds are user + system time of every process of the tool over the window, read from
# /proc; peak RSS is the sum of the processes' VmHWM. Frames are counted in the files by ffprobe.
#
# Usage: bench/capture_bench.sh [SECONDS] [REPEATS] [BUILD_DIR]     (default 20 s, 3 runs, ./build)
# VIDMORA_BENCH_CAMERAS=synthetic (default) | emulated
# VIDMORA_BENCH_CASES=capture (default) | codecs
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
cases=${VIDMORA_BENCH_CASES:-capture}
case "$cases" in
  capture) ;;
  codecs) [ "$cameras" = synthetic ] || { echo "the codecs need the synthetic cameras' sound" >&2; exit 2; } ;;
  *) echo "VIDMORA_BENCH_CASES: capture or codecs" >&2; exit 2 ;;
esac
h264_kbps=${VIDMORA_BENCH_H264_KBPS:-1200}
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
unset VIDMORA_BENCH_SOUND VIDMORA_BENCH_BITRATE VIDMORA_BENCH_TIMESTAMP  # set per tool below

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
bytes_in() {  # $1: stream (v:0, a:0), then the files: the summed sizes of that stream's packets
  local stream=$1 f
  shift
  for f in "$@"; do ffprobe -v error -select_streams "$stream" -show_entries packet=size -of csv=p=0 "$f"; done |
    awk '{s+=$1} END{print s+0}'
}

# ---- the tools -----------------------------------------------------------------------------------
# A tool is PROGRAM[-mjpg][-h264][-stamp][-preview]: PROGRAM is vidmora, gst, ffmpeg or before;
# -mjpg takes the cameras' MJPG mode and records Motion JPEG (emulated webcams); -h264 records
# H.264 with MP3 sound instead of MPEG-4 with PCM; -stamp burns the capture time into the recorded
# pictures (Vidmora); -preview records nothing.
program_of() { echo "${1%%-*}"; }
format_of() { case $1 in *-mjpg*) echo MJPG ;; *) echo YUY2 ;; esac; }
codec_of() { case $1 in *-h264*) echo h264 ;; *) echo mpeg4 ;; esac; }
stamped() { case $1 in *-stamp*) return 0 ;; *) return 1 ;; esac; }
previews_only() { case $1 in *-preview) return 0 ;; *) return 1 ;; esac; }

# The program's compression keys for the codecs, and the elements it records them with.
declare -A compression_key=([mpeg4]="mpeg4 bitrate=1200 keyint=30 quality=85"
                            [h264]="h264 bitrate=$h264_kbps keyint=30 quality=85 sound=mp3 soundrate=64")
program_chain() {  # $1: codec, $2: 1 for the picture's chain, 2 for the sound's; without element names
  "$driver" --chain "${compression_key[$1]}" | sed -n "${2}p" | sed 's/ name=[^ ]*//g'
}
# What a synthetic camera draws (capture/cameras/synthetic.cpp), here or not live at $2 frames/s.
camera_picture() {  # $1: camera number, $2: frame rate, $3: is-live, $4: more of videotestsrc's properties
  echo "videotestsrc is-live=$3 ${4:-} pattern=${patterns[$1]} ! video/x-raw,width=640,height=480,framerate=$2" \
    "! videobalance ! clockoverlay halignment=left valignment=top time-format=\"%H:%M:%S\"" \
    "font-desc=\"Sans 14\" text=\"CAM $1\" ! timeoverlay halignment=right valignment=bottom font-desc=\"Sans 10\""
}

gst_description() {  # $1: directory for the files, or "" for previews only; $2: YUY2 or MJPG; $3: codec
  local d="" n video sound
  video=$(program_chain "$3" 1)
  sound=$(program_chain "$3" 2)
  for n in 1 2 3 4; do
    if [ "$cameras" = synthetic ]; then
      d+=" $(camera_picture $n 30/1 true) ! videoconvert ! video/x-raw,format=YUY2"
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
      d+=" ! video/x-raw,framerate=500/33 ! $video"
    fi
    d+=" ! queue max-size-time=1000000000 max-size-bytes=0 max-size-buffers=0 ! avimux name=mux$n bigfile=true"
    d+=" ! filesink location=$1/gst$n.avi"
    [ "$cameras" = synthetic ] || continue
    d+=" audiotestsrc is-live=true wave=sine volume=0.05 samplesperbuffer=2205 freq=$((330 + 110 * n))"
    d+=" ! audio/x-raw,format=S16LE,rate=44100,channels=1 ! audiorate ! audioconvert ! audio/x-raw,format=S16LE"
    [ -n "$sound" ] && d+=" ! $sound"
    d+=" ! queue max-size-time=1000000000 max-size-bytes=0 max-size-buffers=0 ! mux$n."
  done
  echo "$d"
}
# ffmpeg's encoders at the program's settings, by codec: the picture's, then the sound's.
ffmpeg_video() {
  case $1 in
    mpeg4) echo "-c:v mpeg4 -b:v 1200k -g 30 -bf 0 -pix_fmt yuv420p" ;;
    h264) echo "-c:v libx264 -crf 42 -maxrate ${h264_kbps}k -bufsize ${h264_kbps}k -g 30 -bf 0 -preset veryfast" \
            "-motion-est dia -tune zerolatency -pix_fmt yuv420p" ;;
  esac
}
ffmpeg_sound() { case $1 in mpeg4) echo "-c:a pcm_s16le" ;; h264) echo "-c:a libmp3lame -b:a 64k" ;; esac; }
ffmpeg_camera() {  # $1: camera number, $2: directory for the file, $3: YUY2 or MJPG, $4: codec
  local preview="scale=320:240,format=bgr0" encode
  read -ra encode <<< "-r 500/33 $(ffmpeg_video "${4:-mpeg4}")"
  local sound
  read -ra sound <<< "$(ffmpeg_sound "${4:-mpeg4}")"
  if [ "$cameras" = emulated ]; then
    # A webcam paces itself: no -re.
    local node=/dev/video$(($1 - 1))
    if [ "$3" = MJPG ]; then
      exec ffmpeg -nostdin -v error -f v4l2 -input_format mjpeg -video_size 640x480 -framerate 30 -i "$node" \
        -map 0:v -c:v copy -y "$2/ffmpeg$1.avi" -map 0:v -vf "$preview" -f null -
    fi
    exec ffmpeg -nostdin -v error -f v4l2 -input_format yuyv422 -video_size 640x480 -framerate 30 -i "$node" \
      -filter_complex "[0:v]split=2[rec][pre];[pre]$preview[p]" \
      -map "[rec]" "${encode[@]}" -y "$2/ffmpeg$1.avi" -map "[p]" -f null -
  fi
  local clock="drawtext=fontfile=$font:text='CAM $1 %{localtime}':x=8:y=8:fontsize=19:fontcolor=white"
  local running="drawtext=fontfile=$font:text='%{pts\:hms}':x=w-tw-8:y=h-th-8:fontsize=13:fontcolor=white"
  exec ffmpeg -nostdin -v error -re -f lavfi -i "smptebars=size=640x480:rate=30,$clock,$running,format=yuyv422" \
    -re -f lavfi -i "sine=frequency=$((330 + 110 * $1)):sample_rate=44100:samples_per_frame=2205" \
    -filter_complex "[0:v]split=2[rec][pre];[pre]$preview[p]" \
    -map "[rec]" -map 1:a "${encode[@]}" "${sound[@]}" -ac 1 -y "$2/ffmpeg$1.avi" -map "[p]" -f null -
}
export -f ffmpeg_camera ffmpeg_video ffmpeg_sound
export font cameras h264_kbps

# Starts tool $1 with its files in $2 as a job; sets pgid, its process group, once it runs.
start_tool() {
  local tool=$1 dir=$2 format
  format=$(format_of "$tool")
  case $(program_of "$tool") in
    vidmora|before)
      local program=$driver mode="640x480 YUY2 30 fps" compressor="Xvid MPEG-4 Codec" choices=()
      [ "$format" = MJPG ] && mode="640x480 MJPG 30 fps" compressor="Motion JPEG"
      if [ "$(codec_of "$tool")" = h264 ]; then
        compressor=H.264
        choices+=(VIDMORA_BENCH_SOUND=MP3 VIDMORA_BENCH_BITRATE="$h264_kbps")
      fi
      stamped "$tool" && choices+=(VIDMORA_BENCH_TIMESTAMP=on)
      previews_only "$tool" && compressor=none
      [ "$(program_of "$tool")" = before ] && program="$VIDMORA_BENCH_BEFORE/bench/capture_bench"
      env "${choices[@]}" LD_PRELOAD="$preload" "$program" "$mode" "$compressor" 4 "$dir" > "$dir/report" 2> "$dir/log" &
      pgid=$!
      until grep -q ready "$dir/report" 2> /dev/null; do sleep 0.1; done ;;
    gst)
      local files=$dir
      previews_only "$tool" && files=""
      # gst-launch-1.0 takes the description as the shell splits it, quotes and all.
      eval "LD_PRELOAD=\$preload gst-launch-1.0 -e -q $(gst_description "$files" "$format" "$(codec_of "$tool")")" \
        > "$dir/log" 2>&1 &
      pgid=$! ;;
    ffmpeg)
      LD_PRELOAD=$preload bash -c 'for n in 1 2 3 4; do ffmpeg_camera $n "$0" "$1" "$2" & done; wait' \
        "$dir" "$format" "$(codec_of "$tool")" > "$dir/log" 2>&1 &
      pgid=$! ;;
  esac
}

# One run of tool $1: appends "cpu_s peak_rss_mb frames file_seconds picture_MB/h sound_MB/h" to
# $out/$1.results (the last two per camera-hour of file); Vidmora's threads go to $dir/threads.*.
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
  local files=("$dir"/*.avi) frames=- length=- picture=- sound=-
  if [ -e "${files[0]}" ]; then
    frames=$(frames_in "${files[@]}")
    length=$(seconds_in "${files[@]}")
    picture=$(per_hour "$(bytes_in v:0 "${files[@]}")" "$length")
    sound=$(per_hour "$(bytes_in a:0 "${files[@]}")" "$length")
  fi
  echo "$(awk -v t=$((t1 - t0)) -v hz="$hz" 'BEGIN{printf "%.2f", t/hz}') $rss $frames $length $picture $sound" >> "$out/$tool.results"
}

per_hour() {  # $1 bytes over $2 seconds of file: MB an hour
  awk -v b="$1" -v s="$2" 'BEGIN{if (s > 0) printf "%.1f", b / s * 3600 / 1e6; else print "-"}'
}

# ---- the runs, interleaved ------------------------------------------------------------------------
if [ "$cases" = codecs ]; then
  recording_tools=(vidmora gst ffmpeg vidmora-h264 gst-h264 ffmpeg-h264 vidmora-stamp)
  preview_tools=()
  mjpg_tools=()
  mjpg_preview_tools=()
elif [ "$cameras" = synthetic ]; then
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
echo "Cameras: $cameras; cases: $cases; window ${seconds} s after ${settle} s of settling; $repeats interleaved runs"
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
# ---- the codecs: SSIM of each encoder on a fixed source, then the table ------------------------------
ssim_seconds=${SSIM_SECONDS:-10}
# "SSIM MB/h": the mean SSIM of the four cameras' encodes, and their picture bytes per hour.
ssim_of() {  # $1: vidmora (the program's chain through gst-launch-1.0) or ffmpeg, $2: codec
  local dir=$out/ssim n
  mkdir -p "$dir"
  for n in 1 2 3 4; do
    local reference=$dir/camera$n.y4m encoded=$dir/$1-$2-$n.avi
    if [ ! -e "$reference" ]; then
      eval "gst-launch-1.0 -q $(camera_picture $n 500/33 false num-buffers=$((ssim_seconds * 500 / 33)))" \
        "! videoconvert ! video/x-raw,format=I420 ! y4menc ! filesink location=$reference" > /dev/null
    fi
    if [ "$1" = ffmpeg ]; then
      # shellcheck disable=SC2046  # the encoder's options, split as words
      ffmpeg -nostdin -v error -i "$reference" $(ffmpeg_video "$2") -y "$encoded"
    else
      eval "gst-launch-1.0 -q filesrc location=$reference ! y4mdec ! $(program_chain "$2" 1)" \
        "! avimux ! filesink location=$encoded" > /dev/null
    fi
    echo "$(ffmpeg -nostdin -i "$encoded" -i "$reference" -lavfi "[0:v][1:v]ssim" -f null - 2>&1 |
      sed -n 's/.*SSIM .* All:\([0-9.]*\).*/\1/p') $(bytes_in v:0 "$encoded") $(seconds_in "$encoded")"
  done | awk '{s += $1; b += $2; l += $3; n++}
              END{if (n == 4 && l > 0) printf "%.4f %.1f\n", s / n, b / l * 3600 / 1e6; else print "? ?"}'
}
codecs_table() {
  declare -A ssim fixed cpu picture sound
  local codec tool family
  for codec in mpeg4 h264; do
    for family in vidmora ffmpeg; do
      read -r "ssim[$family-$codec]" "fixed[$family-$codec]" < <(ssim_of $family "$codec")
    done
  done
  for tool in "${recording_tools[@]}"; do
    cpu[$tool]=$(median_of "$out/$tool.results" 1)
    picture[$tool]=$(median_of "$out/$tool.results" 5)
    sound[$tool]=$(median_of "$out/$tool.results" 6)
  done
  echo
  echo "== 4 synthetic cameras with sound, previewing and recording; CPU seconds over ${seconds} s, median of $repeats =="
  printf "%-26s %-8s %7s %9s %9s %10s %10s %10s %9s %7s %9s %7s\n" case tool "CPU s" "CPU/base" "Vidmora/" \
    "pic MB/h" "snd MB/h" "pic/base" "all/base" SSIM "its MB/h" "fps"
  for tool in "${recording_tools[@]}"; do
    local program label base frames length
    program=$(program_of "$tool")
    codec=$(codec_of "$tool")
    base=$program  # the same tool recording MPEG-4 + PCM
    case $codec in
      mpeg4) label="MPEG-4 1200k + PCM" ;;
      h264) label="H.264 max ${h264_kbps}k + MP3 64k" ;;
    esac
    stamped "$tool" && label="$label, stamp"
    family=$([ "$program" = ffmpeg ] && echo ffmpeg || echo vidmora)
    local quality=${ssim[$family-$codec]} quality_bytes=${fixed[$family-$codec]}
    stamped "$tool" && quality=- quality_bytes=-
    local against=-  # Vidmora's CPU for the case over this tool's
    [ "$program" != vidmora ] && against=$(awk -v a="${cpu[vidmora${tool#"$program"}]}" -v b="${cpu[$tool]}" 'BEGIN{printf "%.2f", a/b}')
    frames=$(median_of "$out/$tool.results" 3)
    length=$(median_of "$out/$tool.results" 4)
    printf "%-26s %-8s %7s %9s %9s %10s %10s %10s %9s %7s %9s %7s\n" "$label" "$program" "${cpu[$tool]}" \
      "$(awk -v a="${cpu[$tool]}" -v b="${cpu[$base]}" 'BEGIN{printf "%.2f", a/b}')" "$against" \
      "${picture[$tool]}" "${sound[$tool]}" \
      "$(awk -v a="${picture[$tool]}" -v b="${picture[$base]}" 'BEGIN{printf "%.2f", a/b}')" \
      "$(awk -v a="${picture[$tool]}" -v c="${sound[$tool]}" -v b="${picture[$base]}" -v d="${sound[$base]}" \
        'BEGIN{printf "%.2f", (a+c)/(b+d)}')" \
      "$quality" "$quality_bytes" "$(awk -v f="$frames" -v l="$length" 'BEGIN{if (l>0) printf "%.2f", f/l; else print "-"}')"
  done
  echo "(base: the same tool recording MPEG-4 + PCM; Vidmora/: Vidmora's CPU for the case over the tool's;"
  echo " MB/h: per camera-hour of file; all: picture + sound; SSIM: the encoder on a fixed ${ssim_seconds} s source,"
  echo " Vidmora's row for the program's chain, which the gst row runs too, and its MB/h the picture bytes per hour"
  echo " of those encodes; fps: pictures per second of file, 15.15 asked for)"

  echo
  echo "== Targets (Vidmora's rows) =="
  verdict() { awk -v v="$1" -v limit="$2" -v sense="$3" \
    'BEGIN{ok = (sense == "<=") ? v <= limit : v >= limit; printf "%s %s %s: %s", v, sense, limit, ok ? "met" : "NOT met"}'; }
  ratio() { awk -v a="$1" -v b="$2" 'BEGIN{printf "%.2f", a/b}'; }
  echo "H.264 picture bytes over MPEG-4's:          $(verdict "$(ratio "${picture[vidmora-h264]}" "${picture[vidmora]}")" 0.5 "<=")"
  echo "  the same on the fixed source:              $(verdict "$(ratio "${fixed[vidmora-h264]}" "${fixed[vidmora-mpeg4]}")" 0.5 "<=")"
  echo "H.264 SSIM against MPEG-4's ${ssim[vidmora-mpeg4]}:         $(verdict "${ssim[vidmora-h264]}" "${ssim[vidmora-mpeg4]}" ">=")"
  echo "H.264 + MP3 CPU over MPEG-4 + PCM's:        $(verdict "$(ratio "${cpu[vidmora-h264]}" "${cpu[vidmora]}")" 1.3 "<=")"
  echo "H.264 + MP3 bytes over MPEG-4 + PCM's:      $(verdict "$(ratio "$(awk -v a="${picture[vidmora-h264]}" -v b="${sound[vidmora-h264]}" 'BEGIN{print a+b}')" \
    "$(awk -v a="${picture[vidmora]}" -v b="${sound[vidmora]}" 'BEGIN{print a+b}')")" 0.33 "<=")"
  echo "Time stamp CPU over MPEG-4 + PCM's:          $(verdict "$(ratio "${cpu[vidmora-stamp]}" "${cpu[vidmora]}")" 1.10 "<=")"
}

if [ "$cases" = codecs ]; then
  codecs_table
elif [ "$cameras" = synthetic ]; then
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
if [ "$cases" = codecs ]; then
  :
elif [ "$cameras" = synthetic ]; then
  threads_table vidmora "4 cameras previewing and recording"
else
  threads_table vidmora "4 emulated webcams, YUYV, previewing and recording MPEG-4"
  threads_table vidmora-mjpg "4 emulated webcams, MJPG, previewing and recording the camera's JPEGs"
fi

# ---- start-up ---------------------------------------------------------------------------------------
# Start-up is measured on synthetic cameras only.
if [ "$cameras" = synthetic ] && [ "$cases" = capture ]; then
  echo
  bench/startup.sh "$build/vidmora" 4 "$repeats"
fi

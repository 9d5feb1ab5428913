#!/usr/bin/env bash
# The codecs and the time stamp: four synthetic cameras with sound recording MPEG-4 + PCM, H.264 +
# MP3, and MPEG-4 + PCM with the time stamp, in Vidmora and (the first two) in gst-launch-1.0 and
# ffmpeg: CPU, picture and sound bytes per camera-hour, SSIM, and the targets. What each figure
# measures is told in bench/capture_bench.sh, which runs the cases.
# Usage: bench/codecs_bench.sh [SECONDS] [REPEATS] [BUILD_DIR]     (default 6 s, 3 runs, ./build: about 5 minutes)
# VIDMORA_BENCH_H264_KBPS: H.264's bit rate (600 kbit/s)
exec env VIDMORA_BENCH_CASES=codecs "$(dirname "$0")/capture_bench.sh" "${1:-6}" "${2:-3}" "${3:-build}"

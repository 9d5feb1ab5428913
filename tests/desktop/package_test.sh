#!/usr/bin/env bash
# The Debian package as a user gets it: its files, its dependencies, and the program it carries
# started from the unpacked files on the X server (DISPLAY) until its main window shows.
# Usage: package_test.sh BUILD_DIR VERSION   (scripts/test.sh builds the package first)
set -euo pipefail
build=$1 version=$2
deb="$build/vidmora_${version}_amd64.deb"
[ -f "$deb" ] || { echo "no $deb: run cpack -G DEB in $build (scripts/test.sh does)"; exit 1; }
[ "$deb" -nt "$build/vidmora" ] || { echo "$deb is older than the program: run cpack again"; exit 1; }
work=$(mktemp -d)
pid=
finish() {
  if [ -n "$pid" ] && kill -0 "$pid" 2> /dev/null; then kill -KILL "$pid"; fi
  rm -rf "$work"
}
trap finish EXIT

expected="./usr/bin/vidmora
./usr/share/applications/vidmora.desktop
./usr/share/icons/hicolor/128x128/apps/vidmora.png
./usr/share/icons/hicolor/256x256/apps/vidmora.png
./usr/share/icons/hicolor/48x48/apps/vidmora.png
./usr/share/icons/hicolor/scalable/apps/vidmora.svg
./usr/share/metainfo/org.vidmora.Vidmora.metainfo.xml"
files=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | LC_ALL=C sort)
if [ "$files" != "$expected" ]; then
  echo "the package's files differ from the expected list:"; diff <(echo "$expected") <(echo "$files") || true; exit 1
fi

# Libraries from the link, the rest named by us.
depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 libgstreamer1.0-0 libgstreamer-plugins-base1.0-0 libjpeg62-turbo libx11-6 \
               gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-ugly gstreamer1.0-libav \
               gstreamer1.0-x \
               fonts-wqy-microhei xdg-utils; do
  grep -Eq "(^|, )$package( |,|$)" <<< "$depends" || { echo "Depends lacks $package: $depends"; exit 1; }
done
[ "$(dpkg-deb -f "$deb" Architecture)" = amd64 ] && [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] ||
  { echo "wrong architecture or version"; dpkg-deb -f "$deb"; exit 1; }

# The unpacked program runs: a temporary home, one synthetic camera, no browser (xdg-open only
# notes what it was asked to open).
dpkg-deb -x "$deb" "$work/root"
mkdir -p "$work/home" "$work/bin"
chmod 700 "$work/home"  # the runtime folder below is private, as a session's is
printf '#!/bin/sh\necho "$@" >> "%s/opened"\n' "$work" > "$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
[ -n "${DISPLAY:-}" ] || { echo "needs an X server (scripts/with-x-server.sh)"; exit 1; }
HOME="$work/home" PATH="$work/bin:$PATH" VIDMORA_TEST_CAMERAS=1 QT_QPA_PLATFORM=xcb \
  XDG_RUNTIME_DIR="$work/home" XDG_STATE_HOME="$work/home/state" \
  "$work/root/usr/bin/vidmora" > "$work/program.log" 2>&1 &
pid=$!
# The main window is the visible one named exactly "Vidmora" (xdotool's --name ignores case).
main_window() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$pid" 2> /dev/null); do
    [ "$(xdotool getwindowname "$w" 2> /dev/null)" = Vidmora ] && { echo "$w"; return; }
  done
  return 0
}
main=
for _ in $(seq 600); do  # up to a minute on a loaded machine
  main=$(main_window)
  [ -n "$main" ] || ! kill -0 "$pid" 2> /dev/null && break
  sleep 0.1
done
if [ -z "$main" ]; then
  echo "the unpacked program showed no main window; its output:"; cat "$work/program.log"; exit 1
fi
kill -TERM "$pid"  # the orderly end a logout asks for
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || { echo "exit code $status; output:"; cat "$work/program.log"; exit 1; }
# Its log, where XDG_STATE_HOME puts it: the start, the signal and the end, in that order.
log="$work/home/state/vidmora/vidmora.log"
events=$(grep -Eo "vidmora\.(program|termination): (Vidmora $version started|asked to end by SIGTERM|ended, exit code 0)" "$log" || true)
expected_events="vidmora.program: Vidmora $version started
vidmora.termination: asked to end by SIGTERM
vidmora.program: ended, exit code 0"
[ "$events" = "$expected_events" ] || { echo "the log lacks the start and end:"; cat "$log" 2>&1; exit 1; }
echo "package $(basename "$deb"): $(wc -l <<< "$files") files, main window $main shown, exit 0"

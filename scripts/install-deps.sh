#!/usr/bin/env bash
# Installs everything Vidmora needs to build, run and test on Debian 12. Idempotent, non-interactive.
set -euo pipefail
packages=(
  cmake g++ make pkg-config libgtest-dev libgmock-dev
  qt6-base-dev
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev gstreamer1.0-tools
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
  gstreamer1.0-plugins-ugly gstreamer1.0-libav
  libjpeg62-turbo-dev libx11-dev
  xvfb xauth xdotool x11-utils openbox imagemagick ffmpeg fonts-wqy-microhei xdg-utils
  desktop-file-utils appstream librsvg2-bin dpkg-dev file
)
# "windows": also what the Windows cross-build and its tests under wine need (scripts/test-windows.sh),
# without the packages they merely recommend.
cross=()
if [ "${1:-}" = windows ]; then
  cross=(g++-mingw-w64-x86-64-posix wine64 googletest)
fi
not_installed() {
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}
mapfile -t missing < <(not_installed "${packages[@]}")
mapfile -t missing_cross < <(not_installed "${cross[@]}")
if ((${#missing[@]} + ${#missing_cross[@]})); then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  if ((${#missing[@]})); then
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
  fi
  if ((${#missing_cross[@]})); then
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing_cross[@]}"
  fi
fi

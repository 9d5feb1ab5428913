#!/usr/bin/env bash
# What `cmake --install` puts under a prefix: the program, its menu entry, its icons and its
# AppStream metadata, each as the desktop's own validators accept it.
# Usage: install_test.sh BUILD_DIR VERSION
set -euo pipefail
build=$1 version=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" > /dev/null

expected="bin/vidmora
share/applications/vidmora.desktop
share/icons/hicolor/128x128/apps/vidmora.png
share/icons/hicolor/256x256/apps/vidmora.png
share/icons/hicolor/48x48/apps/vidmora.png
share/icons/hicolor/scalable/apps/vidmora.svg
share/metainfo/org.vidmora.Vidmora.metainfo.xml"
actual=$(cd "$prefix" && find . -type f -o -type l | sed 's#^\./##' | LC_ALL=C sort)
if [ "$actual" != "$expected" ]; then
  echo "installed files differ from the expected list:"; diff <(echo "$expected") <(echo "$actual") || true; exit 1
fi
[ -x "$prefix/bin/vidmora" ] || { echo "bin/vidmora is not executable"; exit 1; }

desktop-file-validate "$prefix/share/applications/vidmora.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/org.vidmora.Vidmora.metainfo.xml"

entry() { sed -n "s/^$1=//p" "$prefix/share/applications/vidmora.desktop"; }
[ "$(entry Exec)" = vidmora ] || { echo "Exec is '$(entry Exec)'"; exit 1; }
[ "$(entry Icon)" = vidmora ] || { echo "Icon is '$(entry Icon)'"; exit 1; }
[ "$(entry Categories)" = "AudioVideo;Video;Recorder;" ] || { echo "Categories are '$(entry Categories)'"; exit 1; }
[ -n "$(entry 'Name\[zh_CN\]')" ] || { echo "no Chinese name"; exit 1; }
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/org.vidmora.Vidmora.metainfo.xml" ||
  { echo "the metadata's release is not $version"; exit 1; }

# Each PNG is rendered at the size its folder names.
for size in 48 128 256; do
  got=$(identify -format '%wx%h' "$prefix/share/icons/hicolor/${size}x${size}/apps/vidmora.png")
  [ "$got" = "${size}x${size}" ] || { echo "the ${size}-pixel icon is $got"; exit 1; }
done
echo "installed and valid: $(echo "$actual" | wc -l) files"

# The Debian package: `cpack -G DEB` in the build folder writes vidmora_<version>_amd64.deb.
# Its dependencies are the libraries the program links (dpkg-shlibdeps) plus what no link shows:
# the GStreamer plugins its pipelines are built from, the CJK font of its Chinese captions, and
# xdg-open, through which it opens pages and folders.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vidmora)
set(CPACK_PACKAGE_VENDOR "Vidmora")
set(CPACK_PACKAGE_CONTACT "Vidmora developers <vidmora@vidmora.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "watch and record up to four USB cameras")
set(CPACK_PACKAGE_DESCRIPTION "Live previews of up to four USB cameras in one window, endless
recording into AVI files that roll over every 20 minutes, BMP snapshots, always-on-top, and
hiding the window behind the global hotkey Shift+F1.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  # appsrc/appsink, videoconvert/videoscale/videorate, audioconvert/audiorate, test sources
  "gstreamer1.0-plugins-base"
  # v4l2 cameras, PulseAudio microphones, jpegenc/jpegdec, avimux, videobalance, lamemp3enc and
  # mpegaudioparse for MP3 sound
  "gstreamer1.0-plugins-good"
  # x264enc, the H.264 encoder
  "gstreamer1.0-plugins-ugly"
  # avenc_mpeg4, the recordings' picture encoder
  "gstreamer1.0-libav"
  # textoverlay (pango) of the time stamp; clockoverlay/timeoverlay on the synthetic cameras
  "gstreamer1.0-x"
  # the Chinese captions, and the time stamp's font
  "fonts-wqy-microhei"
  "xdg-utils")
string(REPLACE ";" ", " CPACK_DEBIAN_PACKAGE_DEPENDS "${CPACK_DEBIAN_PACKAGE_DEPENDS}")
include(CPack)

#include "capture/feeds/bitmap.h"

#include <gst/gst.h>
#include <gst/video/video.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <QFile>
#include <QImage>
#include <QImageWriter>

#include "capture/gst/holders.h"
#include "os/files/file_io.h"
#include "os/log/log_categories.h"
#include "storage/recording_name.h"
#include "storage/unique_fd.h"

namespace vidmora {

namespace {

// The frame as an RGB picture: Motion JPEG frames are decoded, raw ones converted by GStreamer.
QImage Picture(GstSample* frame) {
  GstCaps* caps = gst_sample_get_caps(frame);
  if (caps && gst_structure_has_name(gst_caps_get_structure(caps, 0), "image/jpeg")) {
    QImage picture;
    GstMapInfo map;
    GstBuffer* buffer = gst_sample_get_buffer(frame);
    if (buffer && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
      picture = QImage::fromData(map.data, int(map.size), "JPG").convertToFormat(QImage::Format_RGB32);
      gst_buffer_unmap(buffer, &map);
    }
    return picture;
  }
  Owned<GstCaps> rgb(gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGRx", nullptr));
  ErrorOut error;
  Owned<GstSample> converted(gst_video_convert_sample(frame, rgb.get(), 2 * GST_SECOND, error.out()));
  if (error) qCWarning(lcCapture) << "cannot convert the frame to save:" << error.message();
  if (!converted) return {};
  QImage picture;
  GstVideoInfo info;
  GstBuffer* buffer = gst_sample_get_buffer(converted.get());
  GstMapInfo map;
  if (gst_video_info_from_caps(&info, gst_sample_get_caps(converted.get())) &&
      gst_buffer_map(buffer, &map, GST_MAP_READ)) {
    picture = QImage(map.data, info.width, info.height, GST_VIDEO_INFO_PLANE_STRIDE(&info, 0), QImage::Format_RGB32)
                  .copy();
    gst_buffer_unmap(buffer, &map);
  }
  return picture;
}

}  // namespace

bool SaveFrameAsBitmap(GstSample* frame, const std::filesystem::path& file) {
  if (!frame) return false;
  QImage picture = Picture(frame);
  if (picture.isNull()) {
    qCWarning(lcCapture) << "the frame to save could not be read";
    return false;
  }
  std::string temp = (file.parent_path() / SnapshotTemporaryName(file.filename().string())).string();
  UniqueFd fd(::mkstemp(temp.data()));
  if (!fd) {  // the folder is missing or not writable
    qCWarning(lcCapture) << "cannot write into" << file.parent_path().c_str() << ":" << std::strerror(errno);
    return false;
  }
  ::fchmod(fd.get(), 0644);
  QFile out;
  bool written = out.open(fd.get(), QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
  if (written) {
    fd.release();  // the file closes it
    // Qt writes pictures without an alpha channel as 24-bit bitmaps.
    QImageWriter writer(&out, "bmp");
    written = writer.write(picture) && out.flush();
    out.close();
  }
  if (!written) qCWarning(lcCapture) << "cannot write" << temp.c_str() << ":" << out.errorString();
  if (written && RenameWithoutReplacing(temp, file)) return true;
  if (written) qCWarning(lcCapture) << "cannot name the picture" << file.c_str() << ":" << std::strerror(errno);
  ::unlink(temp.c_str());
  return false;
}

}  // namespace vidmora

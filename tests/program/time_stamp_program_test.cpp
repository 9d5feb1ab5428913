// [recordings] timestamp=on on the real program: what it records carries the stamp, and without
// the setting the picture is the camera's own.
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/file_checks.h"
#include "tests/support/program_process.h"

namespace vidmora::test::time_stamp_program {
namespace {

namespace fs = std::filesystem;

// The program records its synthetic camera (320x240, raw, compressed as Motion JPEG) from the
// start, through a kept session, with `timestamp` as the setting; returns picture 10 of the
// recording, grey, or nothing.
std::string RecordedPicture(const std::string& timestamp) {
  QTemporaryDir dir;
  const fs::path home = dir.path().toStdString();
  fs::create_directories(home / ".config" / "vidmora");
  fs::create_directories(home / ".local" / "state" / "vidmora");
  std::ofstream(home / ".config" / "vidmora" / "vidmora.conf")
      << "[session]\nresume=on\n[recordings]\ntimestamp=" << timestamp << "\n";
  std::ofstream session(home / ".local" / "state" / "vidmora" / "session.ini");
  session << "# Vidmora session 1\ncameras=1\non_top=0\nslot1.camera=test:1\nslot1.format=320x240 YUY2 30/1\n"
             "slot1.compression=mjpeg bitrate=1200 keyint=30 quality=85\nslot1.records=1\n";
  for (int n = 2; n <= 4; ++n)
    session << "slot" << n << ".camera=\nslot" << n << ".format=\nslot" << n << ".compression=\nslot" << n
            << ".records=0\n";
  session.close();

  QProcess program;
  if (!StartProgram(program, VIDMORA_BINARY, dir.path(), OffscreenInHome(dir.path()))) return {};
  fs::path file;
  const bool recorded = WaitFor(
      [&] {
        std::error_code ec;
        for (fs::recursive_directory_iterator it(home / "Vidmora", ec), end; !ec && it != end; it.increment(ec))
          if (it->path().extension() == ".avi" && fs::file_size(it->path(), ec) > 400000) file = it->path();
        return !file.empty();
      },
      20000);
  program.terminate();  // the file is completed before the program ends
  const bool ended = program.waitForFinished(15000);
  EXPECT_TRUE(recorded) << ReadFile(home / ".local" / "state" / "vidmora" / "vidmora.log");
  EXPECT_TRUE(ended);
  if (!recorded || !ended) return {};

  QProcess ffmpeg;
  ffmpeg.start("ffmpeg", {"-v", "error", "-i", QString::fromStdString(file.string()), "-vf", "select=eq(n\\,10)",
                          "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "gray", "-"});
  if (!ffmpeg.waitForFinished(30000)) return {};
  return ffmpeg.readAllStandardOutput().toStdString();
}

// The mean brightness of a rectangle of a 320-pixel-wide grey picture.
double Mean(const std::string& picture, int left, int top, int right, int bottom) {
  double sum = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) sum += (unsigned char)picture[size_t(y) * 320 + x];
  return sum / ((right - left) * (bottom - top));
}

TEST(TimeStampProgramTest, TheSettingStampsWhatTheProgramRecords) {
  const std::string plain = RecordedPicture("off");
  const std::string stamped = RecordedPicture("on");
  ASSERT_EQ(plain.size(), 320u * 240u);
  ASSERT_EQ(stamped.size(), 320u * 240u);
  // The test pattern's white bar at the bottom left lies under the stamp's dark box, its text a
  // few thin strokes; the colour bars above are the same in both.
  EXPECT_GT(Mean(plain, 60, 224, 100, 236), 200);
  EXPECT_LT(Mean(stamped, 60, 224, 100, 236), 150);
  EXPECT_NEAR(Mean(plain, 100, 60, 300, 140), Mean(stamped, 100, 60, 300, 140), 4);
}

}  // namespace
}  // namespace vidmora::test::time_stamp_program

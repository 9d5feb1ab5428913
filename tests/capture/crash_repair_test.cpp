// Recordings cut off by a crash: real files from each compressor, cut at many byte offsets with the
// header as the muxer leaves it before it finalises, repaired and read back with ffprobe; the marks
// recordings carry while they run; the start-up pass over the recordings and picture folders.
#include <QComboBox>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "storage/avi_repair.h"
#include "capture/repair_log.h"
#include "storage/recording_journal.h"
#include "tests/support/capture_fixture.h"
#include "tests/support/log_capture.h"

namespace vidmora::test {
namespace {

using CrashRepairTest = CaptureTest;

unsigned Le32(const std::string& b, size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
  return p[0] | p[1] << 8 | p[2] << 16 | unsigned(p[3]) << 24;
}
void PutLe32(std::string& b, size_t at, unsigned v) {
  for (int i = 0; i < 4; ++i) b[at + i] = char(v >> (8 * i));
}

// A finished recording's layout, taken from its own index.
struct Layout {
  size_t movi = 0;  // the movi list's "LIST"
  size_t idx1 = 0;
  struct Chunk {
    size_t at, end;
    bool video;
  };
  std::vector<Chunk> chunks;
  std::vector<Chunk> pictures() const {
    std::vector<Chunk> only;
    for (const Chunk& c : chunks)
      if (c.video) only.push_back(c);
    return only;
  }
  long videoFramesBefore(size_t cut) const {
    long n = 0;
    for (const Chunk& c : chunks) n += c.video && c.end <= cut;
    return n;
  }
};

Layout LayoutOf(const std::string& b) {
  Layout l;
  l.movi = b.find("movi") - 8;
  l.idx1 = l.movi + 8 + Le32(b, l.movi + 4);
  for (size_t e = l.idx1 + 8; e + 16 <= l.idx1 + 8 + Le32(b, l.idx1 + 4); e += 16) {
    const size_t at = Le32(b, e + 8), size = Le32(b, e + 12);
    l.chunks.push_back({at, at + 8 + size + (size & 1), b.compare(e + 2, 2, "wb") != 0});
  }
  return l;
}

// The sizes and counts a file has while the muxer still writes it: zero, and no index flag.
void MakeProvisional(std::string& b, size_t movi) {
  PutLe32(b, 4, 0);
  if (movi + 8 <= b.size()) PutLe32(b, movi + 4, 0);
  const std::string header = b.substr(0, std::min(movi, b.size()));
  if (size_t avih = header.find("avih"); avih != std::string::npos && avih + 32 <= b.size()) {
    PutLe32(b, avih + 8 + 12, Le32(b, avih + 8 + 12) & ~0x10u);
    PutLe32(b, avih + 8 + 16, 0);
  }
  for (size_t strh = header.find("strh"); strh != std::string::npos; strh = header.find("strh", strh + 4))
    if (strh + 44 <= b.size()) PutLe32(b, strh + 8 + 32, 0);
  if (size_t dmlh = header.find("dmlh"); dmlh != std::string::npos && dmlh + 12 <= b.size()) PutLe32(b, dmlh + 8, 0);
}

void WriteFile(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

// Short recordings, one per compressor, each on its own synthetic camera.
struct Recorded {
  const char* compressor;
  const char* sound;
  fs::path file;
};

void ChooseCompressor(CameraDevice& d, const char* compressor, const char* sound = "PCM (uncompressed)") {
  DialogAnswers answers([compressor, sound](QDialog& dialog) {
    dialog.findChild<QComboBox*>("compressor")->setCurrentText(compressor);
    dialog.findChild<QComboBox*>("sound")->setCurrentText(sound);
    dialog.accept();
  });
  d.ShowCompressionDialog();
}

// The key-frame flag of every picture in a file's idx1, in order.
std::vector<bool> PictureKeyFlags(const std::string& b) {
  std::vector<bool> keys;
  const Layout l = LayoutOf(b);
  for (size_t e = l.idx1 + 8; e + 16 <= l.idx1 + 8 + Le32(b, l.idx1 + 4); e += 16)
    if (b.compare(e + 2, 2, "wb") != 0) keys.push_back(Le32(b, e + 4) & 0x10);
  return keys;
}

// Which pictures the decoder finds to be key frames, in file order.
std::vector<bool> DecodedKeyFrames(const fs::path& file) {
  std::vector<bool> keys;
  std::istringstream lines(Ffprobe("-select_streams v:0 -show_entries frame=key_frame -of csv=p=0", file));
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) keys.push_back(line[0] == '1');  // an empty line: side data of the one before
  return keys;
}

// What ffmpeg says when it decodes one picture from 5 s into the file on: nothing when it seeks.
std::string SeekErrors(const fs::path& file) {
  std::string out;
  const std::string command = "ffmpeg -nostdin -v error -ss 5 -i '" + file.string() + "' -frames:v 1 -f null - 2>&1";
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buffer[256];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
    if (::pclose(p) != 0) out += "(ffmpeg failed)";
  }
  return out;
}

TEST_F(CrashRepairTest, FilesCutAtAnyOffsetAreRepairedToTheFramesOnDisk) {
  std::vector<Recorded> recorded = {{"Full Frames (uncompressed)", "PCM (uncompressed)", {}},
                                    {"Motion JPEG", "PCM (uncompressed)", {}},
                                    {"Xvid MPEG-4 Codec", "PCM (uncompressed)", {}},
                                    {"H.264", "MP3", {}}};
  for (size_t i = 0; i < recorded.size(); ++i) {
    CameraDevice& d = previewing();
    ChooseCompressor(d, recorded[i].compressor, recorded[i].sound);
    const std::string name = "(" + std::to_string(i + 1) + ")whole.avi";
    ASSERT_TRUE(Record(d, name, 2));
    recorded[i].file = recording(name);
  }
  ASSERT_TRUE(WaitFor([&] { return finished(); }, 15000));

  // Where the crash came, as an offset in the finished file; `zeros`: a power cut left the file's
  // end allocated but never written.
  struct Cut {
    const char* where;
    std::function<size_t(const Layout&)> offset;
    bool zeros = false;
  };
  const std::vector<Cut> cuts = {
      {"inside the header", [](const Layout& l) { return l.movi / 2; }},
      {"inside the movi list's header", [](const Layout& l) { return l.movi + 6; }},
      {"in the first chunk", [](const Layout& l) { return l.chunks[0].at + 8 + (l.chunks[0].end - l.chunks[0].at) / 2; }},
      {"after the first chunk", [](const Layout& l) { return l.chunks[0].end; }},
      {"after the first picture", [](const Layout& l) {
         for (const auto& c : l.chunks)
           if (c.video) return c.end;
         return size_t(0);
       }},
      {"inside a chunk header mid-movi", [](const Layout& l) { return l.chunks[l.chunks.size() / 2].at + 5; }},
      {"mid-movi inside a chunk", [](const Layout& l) { return l.chunks[l.chunks.size() / 3].at + 8 + 3; }},
      {"mid-movi between chunks", [](const Layout& l) { return l.chunks[2 * l.chunks.size() / 3].at; }},
      {"inside the middle picture", [](const Layout& l) {
         const auto pictures = l.pictures();
         return pictures[pictures.size() / 2].at + 8 + 3;
       }},
      {"mid-movi, zeros after", [](const Layout& l) { return l.chunks[l.chunks.size() / 2].at; }, true},
      {"one byte before idx1", [](const Layout& l) { return l.idx1 - 1; }},
      {"just before idx1", [](const Layout& l) { return l.idx1; }},
      {"inside idx1", [](const Layout& l) { return l.idx1 + 8 + 16 * 5 + 3; }},
      {"nothing cut", [](const Layout&) { return std::string::npos; }},
  };
  for (const Recorded& r : recorded) {
    const std::string whole = ReadFile(r.file);
    const Layout layout = LayoutOf(whole);
    ASSERT_GT(layout.videoFramesBefore(whole.size()), 20) << r.compressor;
    for (const Cut& cut : cuts) {
      SCOPED_TRACE(std::string(r.compressor) + ", cut " + cut.where);
      const size_t at = std::min(cut.offset(layout), whole.size());
      std::string bytes = whole.substr(0, at);
      MakeProvisional(bytes, layout.movi);
      if (cut.zeros) bytes.append(64 * 1024, '\0');
      const fs::path copy = home() / "cut.avi";
      WriteFile(copy, bytes);

      const AviRepairResult result = RepairAvi(copy);
      const long onDisk = layout.videoFramesBefore(at);
      if (at < layout.movi + 12) {
        EXPECT_FALSE(result.repaired);
        EXPECT_FALSE(result.problem.empty());
        EXPECT_EQ(ReadFile(copy), bytes) << "an unrepairable file is kept as it was";
        std::printf("  %-28s %-30s at %8zu: kept as it was (%s)\n", r.compressor, cut.where, at, result.problem.c_str());
        continue;
      }
      ASSERT_TRUE(result.repaired) << result.problem;
      EXPECT_EQ(long(result.videoFrames), onDisk);
      const long decoded = onDisk > 0 ? DecodedFrames(copy) : 0;
      if (onDisk > 0) {
        EXPECT_GE(decoded, onDisk - 1);
        EXPECT_LE(decoded, onDisk);
        const Probe probe = ProbeFile(copy);
        EXPECT_TRUE(probe.readable);
        EXPECT_EQ(probe.videoPackets, onDisk);
        EXPECT_FALSE(probe.audioCodec.empty());
        // The pictures kept are key frames exactly where the muxer said so.
        std::vector<bool> keys = PictureKeyFlags(whole);
        keys.resize(size_t(onDisk));
        EXPECT_EQ(PictureKeyFlags(ReadFile(copy)), keys);
      }
      std::printf("  %-28s %-30s at %8zu: %3ld frames on disk, %3ld decoded, %6llu bytes cut\n", r.compressor,
                  cut.where, at, onDisk, decoded, (unsigned long long)result.cutBytes);
    }
  }
}

// What a crash leaves of an H.264 recording with MP3 sound, the bytes on disk while it is written,
// is repaired to a file that keeps its sound and seeks: the index marks the key frames.
TEST_F(CrashRepairTest, AnH264RecordingWithMp3SoundCutWhileWrittenKeepsItsSoundAndSeeks) {
  CameraDevice& d = previewing();
  ChooseCompressor(d, "H.264", "MP3");
  ASSERT_TRUE(Record(d, "h264.avi"));
  ASSERT_TRUE(recorded("h264.avi", 110));  // over 7 s
  const std::string onDisk = ReadFile(recording("h264.avi"));
  d.AbortCapture();
  ASSERT_TRUE(WaitFor([&] { return finished(); }));
  ASSERT_EQ(onDisk.find("idx1"), std::string::npos) << "no index yet while it is written";

  const fs::path cut = home() / "cut h264.avi";
  WriteFile(cut, onDisk);
  const AviRepairResult result = RepairAvi(cut);
  ASSERT_TRUE(result.repaired) << result.problem;
  const Probe probe = ProbeFile(cut);
  EXPECT_EQ(probe.videoCodec, "h264");
  EXPECT_EQ(probe.audioCodec, "mp3");
  EXPECT_EQ(probe.videoFrames, long(result.videoFrames));
  EXPECT_GT(result.soundBytes, 0u);
  // avimux writes sound up to half a second ahead of the pictures.
  const double pictures = probe.videoFrames * 0.066;
  EXPECT_GE(pictures, 6.0);
  EXPECT_NEAR(SoundSeconds(cut), pictures, 0.6);
  const std::vector<bool> keys = PictureKeyFlags(ReadFile(cut));
  EXPECT_EQ(keys, DecodedKeyFrames(cut)) << "the index marks the key frames the pictures are";
  EXPECT_GE(std::count(keys.begin(), keys.end(), true), 3) << "a key frame at least every two seconds";
  EXPECT_EQ(SeekErrors(cut), "");
}

TEST_F(CrashRepairTest, ARecordingIsMarkedUntilItsFileIsComplete) {
  CameraDevice& d = previewing();
  ASSERT_TRUE(Record(d, "marked.avi"));
  EXPECT_TRUE(fs::exists(recording(".marked.avi.recording")));
  ASSERT_TRUE(recorded("marked.avi", 5));
  d.AbortCapture();
  ASSERT_TRUE(WaitFor([&] { return finished(); }));
  EXPECT_FALSE(fs::exists(recording(".marked.avi.recording")));
  EXPECT_TRUE(fs::exists(recording("marked.avi")));
}

TEST_F(CrashRepairTest, StartUpRepairsMarkedRecordingsKeepsTheUnrepairableAndClearsHalfSavedPictures) {
  CameraDevice& d = previewing();
  ChooseCompressor(d, "Motion JPEG");
  ASSERT_TRUE(Record(d, "whole.avi", 1));
  ASSERT_TRUE(WaitFor([&] { return finished(); }, 10000));
  const std::string whole = ReadFile(recording("whole.avi"));
  const Layout layout = LayoutOf(whole);
  // Cut inside the middle picture: how sound and pictures interleave depends on the machine's load.
  const auto frames = layout.pictures();
  ASSERT_GE(frames.size(), 10u);
  std::string cut = whole.substr(0, frames[frames.size() / 2].at + 11);
  MakeProvisional(cut, layout.movi);
  const std::string headerOnly = cut.substr(0, layout.movi / 2);

  // A crashed recording in a day folder of its own, one whose header never reached the disk, and
  // a cut file without a mark, which is not the program's to touch.
  const fs::path recordings = home() / "Vidmora", pictures = home() / "摄像头拍照";
  fs::create_directories(recordings / "other day");
  const fs::path crashed = recordings / "other day" / "(1)crashed.avi";
  const fs::path torn = recordings / "day" / "(2)torn.avi";
  const fs::path unmarked = recordings / "day" / "(3)unmarked.avi";
  WriteFile(crashed, cut);
  WriteFile(torn, headerOnly);
  WriteFile(unmarked, cut);
  WriteFile(JournalOf(crashed), "");
  WriteFile(JournalOf(torn), "");
  // And one that another running copy of the program is writing now.
  const fs::path live = recordings / "day" / "(4)live.avi";
  WriteFile(live, cut);
  RecordingJournal liveMark(live);
  // Pictures: one half-saved by a crash, one saved, and a hidden file of the user's.
  fs::create_directories(pictures / "day");
  const fs::path halfSaved = pictures / "day" / ".(1)2012年12月17日8时1分2秒.bmp.aB3xYz";
  const fs::path saved = pictures / "day" / "(1)2012年12月17日8时1分2秒.bmp";
  const fs::path users = pictures / "day" / ".directory";
  for (const fs::path& p : {halfSaved, saved, users}) WriteFile(p, "BM");

  LogCapture log;
  RepairAfterCrash(recordings, pictures, LogRepairEvent);

  EXPECT_FALSE(fs::exists(JournalOf(crashed)));
  EXPECT_FALSE(fs::exists(JournalOf(torn)));
  ASSERT_GT(layout.videoFramesBefore(cut.size()), 3);
  EXPECT_EQ(DecodedFrames(crashed), layout.videoFramesBefore(cut.size()));
  EXPECT_EQ(ReadFile(torn), headerOnly);
  EXPECT_EQ(ReadFile(unmarked), cut);
  EXPECT_EQ(ReadFile(live), cut);
  EXPECT_TRUE(fs::exists(JournalOf(live)));
  EXPECT_FALSE(fs::exists(halfSaved));
  EXPECT_TRUE(fs::exists(saved));
  EXPECT_TRUE(fs::exists(users));
  const auto infos = log.texts("vidmora.repair", QtInfoMsg);
  const auto warnings = log.texts("vidmora.repair", QtWarningMsg);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("(2)torn.avi"), std::string::npos) << warnings[0];
  EXPECT_EQ(std::count_if(infos.begin(), infos.end(), [](const std::string& t) {
              return t.find("repaired") != std::string::npos && t.find("(1)crashed.avi") != std::string::npos;
            }),
            1);
}

}  // namespace
}  // namespace vidmora::test

// Recordings cut off by a crash: real files from each compressor, cut at many byte offsets with the
// header as the muxer leaves it before it finalises, repaired and read back with ffprobe; the marks
// recordings carry while they run; the start-up pass over the recordings and picture folders.
#include <QComboBox>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>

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

// Three short recordings, one per compressor, each on its own synthetic camera.
struct Recorded {
  const char* compressor;
  fs::path file;
};

void ChooseCompressor(CameraDevice& d, const char* compressor) {
  DialogAnswers answers([compressor](QDialog& dialog) {
    dialog.findChild<QComboBox*>("compressor")->setCurrentText(compressor);
    dialog.accept();
  });
  d.ShowCompressionDialog();
}

TEST_F(CrashRepairTest, FilesCutAtAnyOffsetAreRepairedToTheFramesOnDisk) {
  std::vector<Recorded> recorded = {{"Full Frames (uncompressed)", {}}, {"Motion JPEG", {}}, {"Xvid MPEG-4 Codec", {}}};
  for (size_t i = 0; i < recorded.size(); ++i) {
    CameraDevice& d = previewing();
    ChooseCompressor(d, recorded[i].compressor);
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
      }
      std::printf("  %-28s %-30s at %8zu: %3ld frames on disk, %3ld decoded, %6llu bytes cut\n", r.compressor,
                  cut.where, at, onDisk, decoded, (unsigned long long)result.cutBytes);
    }
  }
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

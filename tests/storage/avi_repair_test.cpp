// The repair of AVI files on files laid out as the muxer lays them out, where a real recording
// cannot go in a test: an OpenDML file whose first RIFF was finished and whose last AVIX RIFF was
// cut off. The files the recorder really writes are cut and repaired in crash_repair_test.
#include <gtest/gtest.h>
#include <stdio.h>
#if !defined(_WIN32)
#include <sys/resource.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "storage/avi_repair.h"
#include "storage/crash_repair.h"
#include "storage/recording_journal.h"

namespace vidmora {
namespace {

namespace fs = std::filesystem;

std::string Le32(std::uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = char(v >> (8 * i));
  return s;
}
std::string Le16(std::uint16_t v) { return std::string{char(v), char(v >> 8)}; }
std::uint32_t ReadLe32(const std::string& b, size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
  return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24;
}
std::string Chunk(const std::string& id, const std::string& data) {
  return id + Le32(std::uint32_t(data.size())) + data + (data.size() % 2 ? std::string(1, '\0') : "");
}
std::string List(const std::string& type, const std::string& content) { return Chunk("LIST", type + content); }

constexpr int kWidth = 8, kHeight = 8, kFrameBytes = kWidth * kHeight * 3, kSoundBytes = 640;  // 40 ms at 8 kHz

// The header as the muxer writes it before the first frame: sizes and counts zero, the OpenDML
// super-index still a JUNK chunk that holds its room.
std::string ProvisionalHeader() {
  std::string avih = Le32(40000) + Le32(0) + Le32(0) + Le32(0) + Le32(0) + Le32(0) + Le32(2) + Le32(0) +
                     Le32(kWidth) + Le32(kHeight) + std::string(16, '\0');
  std::string vids = "vids" + std::string("\0\0\0\0", 4) + Le32(0) + Le32(0) + Le32(0) + Le32(1) + Le32(25) +
                     Le32(0) + Le32(0) + Le32(0) + Le32(0) + Le32(0) + std::string(8, '\0');
  std::string bih = Le32(40) + Le32(kWidth) + Le32(kHeight) + Le16(1) + Le16(24) + Le32(0) + Le32(kFrameBytes) +
                    std::string(16, '\0');
  std::string auds = "auds" + std::string(4, '\0') + Le32(0) + Le32(0) + Le32(0) + Le32(1) + Le32(8000) + Le32(0) +
                     Le32(0) + Le32(0) + Le32(0) + Le32(2) + std::string(8, '\0');
  std::string wav = Le16(1) + Le16(1) + Le32(8000) + Le32(16000) + Le16(2) + Le16(16) + Le16(0);
  std::string junk = Chunk("JUNK", std::string(24 + 32 * 16, '\0'));
  std::string hdrl = List("hdrl", Chunk("avih", avih) + List("strl", Chunk("strh", vids) + Chunk("strf", bih) + junk) +
                                      List("strl", Chunk("strh", auds) + Chunk("strf", wav) + junk) +
                                      List("odml", Chunk("dmlh", Le32(0) + std::string(244, '\0'))));
  return "RIFF" + Le32(0) + "AVI " + hdrl + "LIST" + Le32(0) + "movi";
}

// `frames` picture and sound chunks, each picture filled with its number.
std::string Frames(int first, int frames) {
  std::string s;
  for (int i = first; i < first + frames; ++i)
    s += Chunk("00db", std::string(kFrameBytes, char(i))) + Chunk("01wb", std::string(kSoundBytes, '\0'));
  return s;
}

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
void Write(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The pictures a player finds in `file`, as ffprobe counts them; Windows has no ffprobe to ask.
void ExpectPlayerFrames(const fs::path& file, const std::string& frames) {
#if defined(_WIN32)
  (void)file, (void)frames;
#else
  std::string out;
  const std::string command = "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                              "stream=nb_read_frames -of csv=p=0 '" + file.string() + "'";
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buffer[256];
    while (size_t n = fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
    ::pclose(p);
  }
  EXPECT_EQ(out, frames + "\n");
#endif
}

class AviRepair : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("avi-repair-" + std::to_string(std::random_device()()));
    ASSERT_TRUE(fs::create_directory(dir_));
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

// The standard indexes the muxer writes when it closes a RIFF starting at `riff`, for `frames`
// frames (picture and sound chunks) from file offset `at`.
std::string StandardIndexes(size_t riff, size_t at, int frames) {
  constexpr size_t kPair = 8 + kFrameBytes + 8 + kSoundBytes;
  std::string result;
  for (int stream = 0; stream < 2; ++stream) {
    std::string entries;
    for (int i = 0; i < frames; ++i) {
      const size_t chunk = at + i * kPair + (stream ? 8 + kFrameBytes : 0);
      entries += Le32(std::uint32_t(chunk - riff + 8)) + Le32(stream ? kSoundBytes : kFrameBytes);
    }
    const std::string base = Le32(std::uint32_t(riff)) + Le32(std::uint32_t(std::uint64_t(riff) >> 32));
    result += Chunk(stream ? "ix01" : "ix00", Le16(2) + std::string(1, '\0') + std::string(1, '\1') +
                                                  Le32(frames) + (stream ? "01wb" : "00db") + base + Le32(0) + entries);
  }
  return result;
}

TEST_F(AviRepair, AnOpenDmlFileCutInItsLastRiffGetsEveryRiffsSizesIndexesAndAllItsFrames) {
  // First RIFF: 10 frames, the muxer's standard indexes and its idx1, finished before the AVIX
  // RIFFs began. Then a finished AVIX RIFF of 8 frames and one of 6 frames and a torn seventh.
  std::string first = ProvisionalHeader();
  const size_t movi = first.size() - 12;
  std::string idx1;
  for (int i = 0; i < 10; ++i) {
    const size_t at = first.size();
    first += Frames(i, 1);
    idx1 += "00db" + Le32(0x12) + Le32(std::uint32_t(at)) + Le32(kFrameBytes);
    idx1 += "01wb" + Le32(0) + Le32(std::uint32_t(at + 8 + kFrameBytes)) + Le32(kSoundBytes);
  }
  first += StandardIndexes(0, movi + 12, 10);
  first += Chunk("idx1", idx1);
  auto avix = [](const std::string& movi, std::uint32_t riffSize, std::uint32_t listSize) {
    return "RIFF" + Le32(riffSize) + "AVIX" + "LIST" + Le32(listSize) + "movi" + movi;
  };
  const std::string secondMovi = Frames(10, 8) + StandardIndexes(first.size(), first.size() + 24, 8);
  const std::string second = avix(secondMovi, std::uint32_t(secondMovi.size() + 16), std::uint32_t(secondMovi.size() + 4));
  const size_t last = first.size() + second.size();
  const std::string lastMovi = Frames(18, 6);
  const std::string torn = Frames(24, 1).substr(0, 100);
  const fs::path file = dir_ / "big.avi";
  Write(file, first + second + avix(lastMovi + torn, 0, 0));

  const AviRepairResult r = RepairAvi(file);
  ASSERT_TRUE(r.repaired) << r.problem;
  EXPECT_EQ(r.videoFrames, 24u);
  EXPECT_EQ(r.extendedRiffs, 2);
  EXPECT_EQ(r.cutBytes, torn.size());

  const std::string b = Read(file);
  // The last RIFF gets the standard indexes the muxer would have written when closing it.
  EXPECT_EQ(b.substr(last + 24), lastMovi + StandardIndexes(last, last + 24, 6));
  EXPECT_EQ(ReadLe32(b, 4), first.size() - 8);
  EXPECT_EQ(ReadLe32(b, movi + 4), first.size() - 8 - idx1.size() - movi - 8);
  EXPECT_EQ(b.substr(first.size(), second.size()), second) << "a finished AVIX RIFF stays as it was";
  EXPECT_EQ(ReadLe32(b, last + 4), b.size() - last - 8);
  EXPECT_EQ(ReadLe32(b, last + 16), b.size() - last - 20);
  // The main header counts the first RIFF's frames; OpenDML and the stream headers all of them.
  EXPECT_EQ(ReadLe32(b, b.find("avih") + 8 + 16), 10u);
  EXPECT_EQ(ReadLe32(b, b.find("dmlh") + 8), 24u);
  EXPECT_EQ(ReadLe32(b, b.find("strh") + 8 + 32), 24u);
  EXPECT_EQ(ReadLe32(b, b.find("strh", b.find("strh") + 4) + 8 + 32), 24u * kSoundBytes / 2);
  // Each stream's super-index lists its three standard indexes with the frames or samples each covers.
  size_t indx = 0;
  for (int stream = 0; stream < 2; ++stream) {
    SCOPED_TRACE(stream);
    indx = b.find("indx", indx + 4);
    ASSERT_LT(indx, movi);
    EXPECT_EQ(ReadLe32(b, indx + 8 + 4), 3u);
    EXPECT_EQ(b.substr(indx + 8 + 8, 4), stream ? "01wb" : "00db");
    const std::uint32_t unit = stream ? kSoundBytes / 2 : 1;
    const std::uint32_t durations[] = {10 * unit, 8 * unit, 6 * unit};
    for (int i = 0; i < 3; ++i) {
      const size_t e = indx + 32 + 16 * i;
      const size_t at = ReadLe32(b, e);
      EXPECT_EQ(b.substr(at, 4), stream ? "ix01" : "ix00");
      EXPECT_EQ(ReadLe32(b, e + 8), 8 + ReadLe32(b, at + 4));
      EXPECT_EQ(ReadLe32(b, e + 12), durations[i]);
    }
  }

  // A player reads every frame, through all the RIFFs.
  ExpectPlayerFrames(file, "24");
}

TEST_F(AviRepair, AFileWithAsManyRiffsAsTheMuxersIndexHoldsIsRepairedWhole) {
  // The recorder ends a file before the muxer runs out of super-index entries: 32 RIFFs, the
  // last cut off. Each RIFF holds one frame here; on disk each would be up to 1 GiB.
  std::string bytes = ProvisionalHeader();
  const size_t movi = bytes.size() - 12;
  std::string idx1;
  const size_t firstFrame = bytes.size();
  bytes += Frames(0, 1);
  idx1 += "00db" + Le32(0x12) + Le32(std::uint32_t(firstFrame)) + Le32(kFrameBytes);
  idx1 += "01wb" + Le32(0) + Le32(std::uint32_t(firstFrame + 8 + kFrameBytes)) + Le32(kSoundBytes);
  bytes += StandardIndexes(0, movi + 12, 1) + Chunk("idx1", idx1);
  constexpr int kRiffs = 32;
  for (int riff = 1; riff < kRiffs - 1; ++riff) {
    const std::string content = Frames(riff, 1) + StandardIndexes(bytes.size(), bytes.size() + 24, 1);
    bytes += "RIFF" + Le32(std::uint32_t(content.size() + 16)) + "AVIX" + "LIST" +
             Le32(std::uint32_t(content.size() + 4)) + "movi" + content;
  }
  bytes += "RIFF" + Le32(0) + "AVIX" + "LIST" + Le32(0) + "movi" + Frames(kRiffs - 1, 1) + Frames(kRiffs, 1).substr(0, 60);
  const fs::path file = dir_ / "full.avi";
  Write(file, bytes);

  const AviRepairResult r = RepairAvi(file);
  ASSERT_TRUE(r.repaired) << r.problem;
  EXPECT_EQ(r.videoFrames, std::uint64_t(kRiffs));
  EXPECT_EQ(r.extendedRiffs, kRiffs - 1);
  const std::string b = Read(file);
  const size_t indx = b.find("indx");
  ASSERT_LT(indx, movi);
  EXPECT_EQ(ReadLe32(b, indx + 8 + 4), std::uint32_t(kRiffs)) << "every RIFF's index in the super-index";
  const size_t lastEntry = indx + 32 + 16 * (kRiffs - 1);
  EXPECT_EQ(b.substr(ReadLe32(b, lastEntry), 4), "ix00");
  ExpectPlayerFrames(file, std::to_string(kRiffs));
}

TEST_F(AviRepair, AFileCutWhileTheMuxerClosedItsFirstRiffKeepsTheFirstRiffsFrames) {
  // The muxer had begun its standard indexes and idx1 at 1 GiB when the crash came.
  std::string bytes = ProvisionalHeader() + Frames(0, 10);
  const size_t chunksEnd = bytes.size();
  bytes += Chunk("ix00", std::string(32 + 8 * 10, '\0')) + Chunk("idx1", std::string(16 * 20, '\0')).substr(0, 50);
  const fs::path file = dir_ / "closing.avi";
  Write(file, bytes);

  const AviRepairResult r = RepairAvi(file);
  ASSERT_TRUE(r.repaired) << r.problem;
  EXPECT_EQ(r.videoFrames, 10u);
  EXPECT_EQ(r.extendedRiffs, 0);
  const std::string b = Read(file);
  const size_t idx1 = chunksEnd + 8 + 32 + 8 * 10;
  ASSERT_EQ(b.size(), idx1 + 8 + 16 * 20) << "the torn idx1 replaced by one of the 20 chunks";
  EXPECT_EQ(b.compare(idx1, 4, "idx1"), 0);
  EXPECT_EQ(ReadLe32(b, 4), b.size() - 8);
  ExpectPlayerFrames(file, "10");
}

TEST_F(AviRepair, AFileWithoutAWholeHeaderIsLeftAsItIs) {
  const std::string header = ProvisionalHeader();
  for (size_t cut : {size_t(0), size_t(11), size_t(100), header.size() - 13}) {
    SCOPED_TRACE(cut);
    const fs::path file = dir_ / "cut.avi";
    Write(file, header.substr(0, cut));
    const AviRepairResult r = RepairAvi(file);
    EXPECT_FALSE(r.repaired);
    EXPECT_FALSE(r.problem.empty());
    EXPECT_EQ(Read(file), header.substr(0, cut));
  }
  const AviRepairResult missing = RepairAvi(dir_ / "missing.avi");
  EXPECT_FALSE(missing.repaired);
  EXPECT_NE(missing.problem.find("No such file"), std::string::npos) << missing.problem;
}

TEST_F(AviRepair, TheJournalNamesItsRecordingAndGoesWhenTheFileIsFinished) {
  const fs::path recording = dir_ / "(1)2012年12月17日8时1分2秒.avi";
  EXPECT_EQ(JournalOf(recording), dir_ / ".(1)2012年12月17日8时1分2秒.avi.recording");
  EXPECT_EQ(RecordingOf(JournalOf(recording)), recording);
  for (const char* other : {".recording", "a.avi.recording", ".a.avi", ".a.bmp.Xy12ab"})
    EXPECT_EQ(RecordingOf(dir_ / other), fs::path()) << other;
  {
    RecordingJournal kept(recording);
    EXPECT_TRUE(kept.created());
    EXPECT_TRUE(JournalInUse(JournalOf(recording))) << "not to be repaired while it is written";
  }
  EXPECT_TRUE(fs::exists(JournalOf(recording))) << "a recording that never completed keeps its mark";
  EXPECT_FALSE(JournalInUse(JournalOf(recording)));
  RecordingJournal finished(recording);
  EXPECT_TRUE(finished.finished());
  EXPECT_FALSE(fs::exists(JournalOf(recording)));
  EXPECT_FALSE(JournalInUse(JournalOf(recording)));
  RecordingJournal unwritable(dir_ / "no folder" / "a.avi");
  EXPECT_FALSE(unwritable.created());
}

// The pass at start-up over what a crash left: each marked recording is repaired or reported, its
// mark removed; what another running copy writes, what carries no mark and the user's own files are
// left alone. Everything it does reaches the caller, which logs it.
TEST_F(AviRepair, TheStartUpPassRepairsOnlyMarkedRecordingsAndReportsEachStep) {
  const fs::path recordings = dir_ / "Vidmora", pictures = dir_ / "pictures";
  fs::create_directories(recordings / "day");
  fs::create_directories(recordings / "other day");
  fs::create_directories(pictures / "day");
  const std::string header = ProvisionalHeader();
  const std::string cut = header + Frames(0, 5) + Chunk("00db", std::string(kFrameBytes, 'x')).substr(0, 20);
  const fs::path crashed = recordings / "other day" / "(1)crashed.avi", torn = recordings / "day" / "(2)torn.avi",
                 gone = recordings / "day" / "(3)gone.avi", live = recordings / "day" / "(4)live.avi",
                 unmarked = recordings / "day" / "(1)unmarked.avi";
  Write(crashed, cut);
  Write(torn, header.substr(0, 100));
  Write(unmarked, cut);
  Write(live, cut);
  for (const fs::path& marked : {crashed, torn, gone}) Write(JournalOf(marked), "");
  RecordingJournal liveMark(live);
  const fs::path halfSaved = pictures / "day" / ".(1)pic.bmp.aB3xYz", saved = pictures / "day" / "(1)pic.bmp",
                 users = pictures / "day" / ".directory";
  for (const fs::path& p : {halfSaved, saved, users}) Write(p, "BM");

  using Kind = RepairEvent::Kind;
  std::map<fs::path, RepairEvent> events;
  RepairAfterCrash(recordings, pictures, [&](const RepairEvent& e) {
    EXPECT_TRUE(events.emplace(e.file, e).second) << "one report per file: " << e.file;
  });

  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events.at(crashed).kind, Kind::Repaired);
  EXPECT_EQ(events.at(crashed).repair.videoFrames, 5u);
  EXPECT_EQ(events.at(crashed).repair.cutBytes, 20u);
  EXPECT_FALSE(events.at(crashed).warning());
  EXPECT_EQ(events.at(torn).kind, Kind::CannotRepair);
  EXPECT_TRUE(events.at(torn).warning());
  EXPECT_FALSE(events.at(torn).error.empty());
  EXPECT_EQ(events.at(gone).kind, Kind::RecordingGone);
  EXPECT_EQ(events.at(live).kind, Kind::WrittenElsewhere);
  EXPECT_EQ(events.at(halfSaved).kind, Kind::PictureRemoved);

  for (const fs::path& marked : {crashed, torn, gone}) EXPECT_FALSE(fs::exists(JournalOf(marked))) << marked;
  EXPECT_TRUE(fs::exists(JournalOf(live)));
  EXPECT_EQ(Read(crashed).size(), header.size() + 5 * (8 + kFrameBytes + 8 + kSoundBytes) + 8 + 10 * 16);
  EXPECT_EQ(Read(torn), header.substr(0, 100));
  EXPECT_EQ(Read(unmarked), cut);
  EXPECT_EQ(Read(live), cut);
  EXPECT_FALSE(fs::exists(halfSaved));
  EXPECT_TRUE(fs::exists(saved));
  EXPECT_TRUE(fs::exists(users));
}

// `header` with a JUNK chunk of `bytes` opening its hdrl list, as codec data or a foreign muxer
// might leave there.
std::string WithJunkInHeader(std::string header, const std::string& bytes) {
  const std::string junk = Chunk("JUNK", bytes);
  header.insert(24, junk);
  const std::uint32_t hdrl = ReadLe32(header, 16) + std::uint32_t(junk.size());
  header.replace(16, 4, Le32(hdrl));
  return header;
}

// What a start-up meets in folders people and other programs share: names that look like stream
// headers where the stream type would lie past what is read, files of other programs with more
// streams than ours, links back up the tree. Each marked file is reported once and the walk ends.
TEST_F(AviRepair, TheStartUpPassSurvivesFilesAndFoldersThatAreNotOurs) {
  const fs::path recordings = dir_ / "Vidmora";
  fs::create_directories(recordings / "day");
  std::vector<fs::path> marked;
  // A stray "strh" in the last bytes the labelling reads (8 KB), its stream type beyond them.
  for (size_t at : {size_t(8184), size_t(8185), size_t(8188)}) {
    std::string junk(at - 32 + 4, '\0');
    junk.replace(at - 32, 4, "strh");
    const fs::path file = recordings / "day" / ("(1)stray strh at " + std::to_string(at) + ".avi");
    Write(file, WithJunkInHeader(ProvisionalHeader(), junk) + Frames(0, 3));
    marked.push_back(file);
  }
  // Three streams: another program's file.
  std::string three = ProvisionalHeader();
  const size_t strl = three.find("LIST", 24 + 12);
  const std::string strlList = three.substr(strl, 8 + ReadLe32(three, strl + 4));
  three = WithJunkInHeader(three, "");
  three.insert(three.find("odml") - 8, strlList);
  three.replace(16, 4, Le32(ReadLe32(three, 16) + std::uint32_t(strlList.size())));
  three += Frames(0, 3);
  const fs::path foreign = recordings / "day" / "(2)three streams.avi";
  Write(foreign, three);
  marked.push_back(foreign);
  for (const fs::path& file : marked) Write(JournalOf(file), "");
  std::error_code linkError;
  fs::create_directory_symlink(".", recordings / "day" / "loop", linkError);
  fs::create_directory_symlink("..", recordings / "day" / "up", linkError);
  const bool linked = !linkError;  // Windows may refuse links to the unprivileged

  using Kind = RepairEvent::Kind;
  std::map<fs::path, std::vector<RepairEvent>> events;
  RepairAfterCrash(recordings, dir_ / "no pictures", [&](const RepairEvent& e) { events[e.file].push_back(e); });

  for (const fs::path& file : marked) EXPECT_FALSE(fs::exists(JournalOf(file))) << file;
  for (size_t i = 0; i + 1 < marked.size(); ++i) {
    ASSERT_EQ(events[marked[i]].size(), 1u) << marked[i] << (linked ? " (behind links)" : "");
    EXPECT_EQ(events[marked[i]][0].kind, Kind::Repaired) << events[marked[i]][0].error;
    EXPECT_EQ(events[marked[i]][0].repair.videoFrames, 3u);
  }
  ASSERT_EQ(events[foreign].size(), 1u);
  EXPECT_EQ(events[foreign][0].kind, Kind::CannotRepair);
  EXPECT_NE(events[foreign][0].error.find("3 streams"), std::string::npos) << events[foreign][0].error;
  EXPECT_EQ(Read(foreign), three) << "not ours: kept as it is";
  EXPECT_EQ(events.size(), marked.size());
}

// Kilobytes the process has held at most so far; 0 where the system does not say.
long PeakKilobytes() {
#if defined(_WIN32)
  return 0;
#else
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
#endif
}

// A file's repair costs time and memory in step with its size, not with its number of chunks:
// 64 MB of empty chunks (8 million) is read in blocks and its index written as it is made.
TEST_F(AviRepair, MillionsOfEmptyChunksAreRepairedQuicklyAndInLittleMemory) {
  const fs::path file = dir_ / "empty chunks.avi";
  constexpr int kChunks = 8 << 20;
  {
    std::ofstream out(file, std::ios::binary);
    out << ProvisionalHeader();
    const std::string block = [] {
      std::string b;
      for (int i = 0; i < 4096; ++i) b += (i % 2 ? "01wb" : "00db") + Le32(0);
      return b;
    }();
    for (int i = 0; i < kChunks / 4096; ++i) out << block;
  }
  const long peakBefore = PeakKilobytes();
  const auto start = std::chrono::steady_clock::now();
  const AviRepairResult r = RepairAvi(file);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_TRUE(r.repaired) << r.problem;
  EXPECT_EQ(r.videoFrames, std::uint64_t(kChunks / 2));
  EXPECT_EQ(fs::file_size(file), ProvisionalHeader().size() + 8ull * kChunks + 8 + 16ull * kChunks);
  EXPECT_LT(seconds, 3.0);
  EXPECT_LT(PeakKilobytes() - peakBefore, 32 * 1024) << "kilobytes more at the peak";
}

// What a command prints; empty on Windows, where the players are not at hand.
std::string CommandOutput(const std::string& command) {
  std::string out;
#if !defined(_WIN32)
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buffer[256];
    while (size_t n = fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
    ::pclose(p);
  }
#else
  (void)command;
#endif
  return out;
}

// What ffprobe says of `file`'s streams, a line each: "type,packets"; empty on Windows.
std::string PlayerStreams(const fs::path& file) {
  return CommandOutput("ffprobe -v error -count_packets -show_entries stream=codec_type,nb_read_packets "
                       "-of csv=p=0 '" + file.string() + "'");
}

// A recording the program made and that holds nothing goes with its mark; one that holds sound
// and no picture is data, and is repaired into a file a player reads.
TEST_F(AviRepair, ACutOffRecordingThatHoldsNothingGoesWithItsMarkOneWithSoundOnlyIsRepaired) {
  const fs::path recordings = dir_ / "Vidmora";
  fs::create_directories(recordings);
  const std::string header = ProvisionalHeader();
  const struct {
    const char* name;
    std::string bytes;
  } empties[] = {
      {"(1)no bytes.avi", ""},
      {"(2)zeros.avi", std::string(4096, '\0')},
      {"(3)header only.avi", header},
      {"(4)header and junk.avi", header + Chunk("JUNK", std::string(100, '\0'))},
  };
  for (const auto& e : empties) Write(recordings / e.name, e.bytes);
  // Sound only: the header without its video stream, its sound stream the first.
  std::string sound = header;
  const size_t videoList = sound.find("LIST", 24 + 12);
  const size_t videoListSize = 8 + ReadLe32(sound, videoList + 4);
  sound.erase(videoList, videoListSize);
  sound.replace(16, 4, Le32(ReadLe32(sound, 16) - std::uint32_t(videoListSize)));
  sound.replace(32 + 24, 4, Le32(1));  // the main header's stream count
  for (int i = 0; i < 25; ++i) sound += Chunk("00wb", std::string(kSoundBytes, char(i * 7)));
  sound += Chunk("00wb", std::string(kSoundBytes, 'x')).substr(0, 100);
  const fs::path soundOnly = recordings / "(5)sound only.avi";
  Write(soundOnly, sound);
  for (const auto& e : empties) Write(JournalOf(recordings / e.name), "");
  Write(JournalOf(soundOnly), "");

  using Kind = RepairEvent::Kind;
  std::map<fs::path, RepairEvent> events;
  RepairAfterCrash(recordings, dir_ / "no pictures", [&](const RepairEvent& e) {
    EXPECT_TRUE(events.emplace(e.file, e).second) << "one report per file: " << e.file;
  });
  for (const auto& e : empties) {
    const fs::path file = recordings / e.name;
    SCOPED_TRACE(e.name);
    ASSERT_EQ(events.count(file), 1u);
    EXPECT_EQ(events.at(file).kind, Kind::EmptyRemoved) << events.at(file).error;
    EXPECT_FALSE(events.at(file).warning());
    EXPECT_FALSE(events.at(file).error.empty()) << "the log says why";
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(JournalOf(file)));
  }
  ASSERT_EQ(events.count(soundOnly), 1u);
  EXPECT_EQ(events.at(soundOnly).kind, Kind::Repaired) << events.at(soundOnly).error;
  EXPECT_EQ(events.at(soundOnly).repair.soundBytes, 25u * kSoundBytes);
  EXPECT_FALSE(fs::exists(JournalOf(soundOnly)));
#if !defined(_WIN32)
  EXPECT_EQ(PlayerStreams(soundOnly), "audio,25\n");
#endif
  EXPECT_EQ(events.size(), std::size(empties) + 1);
}

// What ffmpeg says decoding every stream of `file`: nothing when all of it decodes.
std::string DecodeErrors(const fs::path& file) {
  return CommandOutput("ffmpeg -nostdin -v error -i '" + file.string() + "' -f null - 2>&1");
}

// A power cut leaves a file's size ahead of its data: the data is followed by zeros up to the end.
// The chunk whose payload runs into those zeros was torn and goes; the rest decodes cleanly.
TEST_F(AviRepair, AChunkWhosePayloadRunsIntoTheZerosAPowerCutLeftIsCut) {
  const fs::path corpus = fs::path(VIDMORA_STORAGE_CORPUS) / "mpeg4-with-sound.avi";
  if (!fs::exists(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
  const std::string recording = Read(corpus);
  const size_t lastVideo = recording.rfind("00d", recording.find("idx1"));
  ASSERT_NE(lastVideo, std::string::npos);
  const std::uint32_t lastVideoSize = ReadLe32(recording, lastVideo + 4);
  ASSERT_GT(lastVideoSize, 16u);
  const size_t chunks = recording.find("movi") + 4;
  for (const size_t zerosFrom : {lastVideo + 8 + lastVideoSize / 2, lastVideo + 8 + lastVideoSize - 1}) {
    SCOPED_TRACE(zerosFrom);
    std::string cut = recording;
    std::fill(cut.begin() + std::ptrdiff_t(zerosFrom), cut.end(), '\0');
    const fs::path file = dir_ / "power cut.avi";
    Write(file, cut);
    const AviRepairResult r = RepairAvi(file);
    ASSERT_TRUE(r.repaired) << r.problem;
    EXPECT_EQ(r.cutBytes, recording.size() - lastVideo);
    EXPECT_EQ(Read(file).compare(chunks, lastVideo - chunks, cut, chunks, lastVideo - chunks), 0)
        << "every chunk before the torn one kept";
    EXPECT_EQ(DecodeErrors(file), "");
  }
  // A whole last chunk that ends in zeros is kept when nothing follows it.
  std::string whole = recording.substr(0, lastVideo + 8 + lastVideoSize + (lastVideoSize & 1));
  const fs::path file = dir_ / "ends with its last frame.avi";
  Write(file, whole);
  const AviRepairResult r = RepairAvi(file);
  ASSERT_TRUE(r.repaired) << r.problem;
  EXPECT_EQ(r.cutBytes, 0u);
}

struct ChunkAt {
  size_t at;
  std::string id;
  std::uint32_t size;
};
// The chunks of a whole recording's movi list, in order.
std::vector<ChunkAt> MoviChunks(const std::string& recording) {
  std::vector<ChunkAt> chunks;
  for (size_t p = recording.find("movi") + 4; p + 8 <= recording.size() && recording.compare(p, 4, "idx1") != 0;) {
    const std::uint32_t size = ReadLe32(recording, p + 4);
    chunks.push_back({p, recording.substr(p, 4), size});
    p += 8 + size + (size & 1);
  }
  return chunks;
}

// Damage in the middle of a file costs the chunks it hit, not everything after it: the repair
// steps over it to the next whole chunk, leaves it out of the index and says where it was.
TEST_F(AviRepair, ADamagedStretchInTheMiddleCostsOnlyTheChunksItHit) {
  const fs::path corpus = fs::path(VIDMORA_STORAGE_CORPUS) / "mpeg4-with-sound.avi";
  if (!fs::exists(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
  const std::string recording = Read(corpus);
  const std::vector<ChunkAt> chunks = MoviChunks(recording);
  ASSERT_GT(chunks.size(), 12u);
  const auto videoChunks = [](const std::vector<ChunkAt>& list) {
    return std::uint64_t(std::count_if(list.begin(), list.end(), [](const ChunkAt& c) { return c.id[2] == 'd'; }));
  };
  // A chunk with whole chunks on both sides and more than 4 KB of them after it.
  const ChunkAt& hit = chunks[5];
  ASSERT_LT(hit.at + 8192, recording.find("idx1"));
  const struct {
    const char* name;
    size_t at;
    std::string bytes;
  } damages[] = {
      {"a damaged id", hit.at, "x0"},
      {"a damaged size", hit.at + 4, Le32(0xFFFFFF00u)},
      {"4 KB of zeros", hit.at, std::string(4096, '\0')},
      {"4 KB of zeros from inside a chunk", hit.at + 8 + hit.size / 2, std::string(4096, '\0')},
  };
  for (const auto& d : damages) {
    SCOPED_TRACE(d.name);
    std::string damaged = recording;
    damaged.replace(d.at, d.bytes.size(), d.bytes);
    // The repair keeps every chunk whose header the damage did not touch and steps from the first
    // touched one to the first untouched one after it.
    std::vector<ChunkAt> kept;
    size_t firstTouched = 0, resumed = 0;
    for (const ChunkAt& c : chunks) {
      if (c.at < d.at + d.bytes.size() && c.at + 8 > d.at) {
        if (!firstTouched) firstTouched = c.at;
        continue;
      }
      if (firstTouched && !resumed) resumed = c.at;
      kept.push_back(c);
    }
    const fs::path file = dir_ / "damaged.avi";
    Write(file, damaged);
    const AviRepairResult r = RepairAvi(file);
    ASSERT_TRUE(r.repaired) << r.problem;
    EXPECT_EQ(r.videoFrames, videoChunks(kept));
    EXPECT_EQ(r.skippedStretches, 1u);
    ASSERT_EQ(r.skipped.size(), 1u);
    EXPECT_EQ(r.skipped[0].at, firstTouched);
    EXPECT_EQ(r.skipped[0].at + r.skipped[0].bytes, resumed);
    EXPECT_EQ(r.skippedBytes, r.skipped[0].bytes);
#if !defined(_WIN32)
    EXPECT_EQ(PlayerStreams(file), "video," + std::to_string(videoChunks(kept)) + "\naudio," +
                                       std::to_string(kept.size() - videoChunks(kept)) + "\n");
#endif
  }
}

// The flags of each entry of a whole file's idx1, by chunk id, in order.
std::vector<std::pair<std::string, std::uint32_t>> Idx1Entries(const std::string& recording) {
  std::vector<std::pair<std::string, std::uint32_t>> entries;
  const size_t idx1 = recording.find("idx1", recording.find("movi"));
  if (idx1 == std::string::npos) return entries;
  for (size_t e = idx1 + 8; e + 16 <= idx1 + 8 + ReadLe32(recording, idx1 + 4); e += 16)
    entries.emplace_back(recording.substr(e, 4), ReadLe32(recording, e + 4));
  return entries;
}

// Where the fields of stream `n`'s header and of its format start.
size_t StreamHeader(const std::string& recording, int n) {
  size_t strh = recording.find("strh");
  for (int i = 0; i < n; ++i) strh = recording.find("strh", strh + 4);
  return strh + 8;
}
size_t StreamFormat(const std::string& recording, int n) {
  return recording.find("strf", StreamHeader(recording, n)) + 8;
}

// An H.264 recording with MP3 sound cut before its index: the rebuilt index marks the pictures
// that start with an IDR slice as key frames, exactly those the muxer marked, so players seek;
// the sound's header, which counts bytes until the muxer finishes the file, counts MP3 frames of
// 1152 samples, one to a chunk, as the muxer's finished header does.
TEST_F(AviRepair, AnH264RecordingWithMp3SoundKeepsItsKeyFramesAndItsSound) {
  const fs::path corpus = fs::path(VIDMORA_STORAGE_CORPUS) / "h264-mp3.avi";
  if (!fs::exists(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
  const std::string recording = Read(corpus);
  const auto muxed = Idx1Entries(recording);
  const size_t keys = size_t(std::count_if(muxed.begin(), muxed.end(), [](const auto& e) {
    return e.first == "00db" && (e.second & 0x10);
  }));
  ASSERT_GE(keys, 2u) << "a corpus with key frames after the first";
  const size_t sound =
      size_t(std::count_if(muxed.begin(), muxed.end(), [](const auto& e) { return e.first == "01wb"; }));

  // As the muxer leaves it while it writes: no index, sizes and counts zero, the sound counted in
  // bytes at no rate.
  std::string cut = recording.substr(0, recording.find("idx1", recording.find("movi")));
  for (size_t at : {size_t(4), recording.find("movi") - 4}) cut.replace(at, 4, Le32(0));
  for (size_t strh = cut.find("strh"); strh < cut.find("movi"); strh = cut.find("strh", strh + 4))
    cut.replace(strh + 8 + 32, 4, Le32(0));
  const size_t strh = StreamHeader(recording, 1), strf = StreamFormat(recording, 1);
  ASSERT_EQ(ReadLe32(recording, strf) & 0xFFFF, 0x55u) << "MP3";
  cut.replace(strh + 20, 8, Le32(1) + Le32(0));  // scale, rate
  cut.replace(strh + 44, 4, Le32(1));            // sample size
  cut.replace(strf + 8, 6, Le32(0) + Le16(1));   // bytes a second, block

  const fs::path file = dir_ / "h264 cut.avi";
  Write(file, cut);
  const AviRepairResult r = RepairAvi(file);
  ASSERT_TRUE(r.repaired) << r.problem;
  const std::string repaired = Read(file);
  EXPECT_EQ(Idx1Entries(repaired), muxed);
  EXPECT_EQ(ReadLe32(repaired, strh + 32), sound);
  EXPECT_EQ(repaired.substr(strh + 20, 8), recording.substr(strh + 20, 8)) << "1152 samples at 44100 a second";
  EXPECT_EQ(ReadLe32(repaired, strh + 44), 0u);
  EXPECT_EQ(repaired.substr(strf + 12, 2), recording.substr(strf + 12, 2));
  EXPECT_NEAR(double(ReadLe32(repaired, strf + 8)), 8000.0, 80.0) << "64 kbit/s";
  std::uint64_t soundBytes = 0;
  for (const ChunkAt& c : MoviChunks(recording)) soundBytes += c.id == "01wb" ? c.size : 0;
  EXPECT_EQ(r.soundBytes, soundBytes);
}

// A picture is told a key frame by its first slice, wherever that starts: after a long message,
// across the places where the repair's reads meet, or not at all.
TEST_F(AviRepair, AnH264PictureIsAKeyFrameWhenItsFirstSliceIsAnIdrSlice) {
  const std::string recording = Read(fs::path(VIDMORA_STORAGE_CORPUS) / "h264-mp3.avi");
  if (recording.empty()) GTEST_SKIP() << "no corpus";
  const std::string header = recording.substr(0, recording.find("movi") + 4);
  const std::string start = std::string("\0\0\1", 3);
  const auto nal = [&](int type, size_t bytes) { return start + char(0x60 | type) + std::string(bytes, '\x55'); };
  const struct {
    const char* name;
    std::string picture;
    bool key;
  } pictures[] = {
      {"parameter sets, then an IDR slice", nal(9, 2) + nal(7, 10) + nal(8, 4) + nal(5, 100), true},
      {"a P slice", nal(9, 2) + nal(1, 100), false},
      {"a P slice, then an IDR slice of no use", nal(1, 100) + nal(5, 100), false},
      {"a message of 2 KB before the IDR slice", nal(7, 10) + nal(6, 2000) + nal(5, 100), true},
      // The repair reads a picture 256 bytes at a time: start codes that straddle the first 256.
      {"a start code at 255", nal(6, 251) + nal(5, 100), true},
      {"a start code at 253", nal(6, 249) + nal(5, 100), true},
      {"no slice at all", nal(7, 10) + nal(8, 4), false},
      {"a four-byte start code", std::string(1, '\0') + nal(5, 100), true},
  };
  std::string movi;
  for (const auto& p : pictures) movi += Chunk("00db", p.picture);
  const fs::path file = dir_ / "pictures.avi";
  Write(file, header + movi);
  const AviRepairResult r = RepairAvi(file);
  ASSERT_TRUE(r.repaired) << r.problem;
  const auto entries = Idx1Entries(Read(file));
  ASSERT_EQ(entries.size(), std::size(pictures));
  for (size_t i = 0; i < entries.size(); ++i)
    EXPECT_EQ((entries[i].second & 0x10) != 0, pictures[i].key) << pictures[i].name;
}

}  // namespace
}  // namespace vidmora

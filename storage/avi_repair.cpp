#include "storage/avi_repair.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "storage/file_calls.h"

namespace vidmora {

namespace {

using u64 = std::uint64_t;
using u32 = std::uint32_t;

constexpr u32 kHasIndex = 0x10, kIsInterleaved = 0x100;  // the main header's flags
constexpr u32 kKeyFrame = 0x10, kTwoCc = 0x02;           // idx1 entry flags, as avimux sets them
constexpr size_t kHeaderReadLimit = 1 << 20;             // headers with codec data stay far below
constexpr size_t kMostStreams = 2;                       // the recorder writes video and sound

u32 Le32(const unsigned char* p) { return u32(p[0]) | u32(p[1]) << 8 | u32(p[2]) << 16 | u32(p[3]) << 24; }
void PutLe32(unsigned char* p, u32 v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
bool Is(const unsigned char* p, const char* fourcc) { return std::memcmp(p, fourcc, 4) == 0; }
bool Digit(unsigned char c) { return c >= '0' && c <= '9'; }

class File {
 public:
  explicit File(const std::filesystem::path& path) : fd_(OpenForUpdate(path)) {
    if (fd_ && !SizeOf(fd_.get(), size_)) size_ = 0;
  }
  bool open() const { return bool(fd_); }
  u64 size() const { return size_; }
  bool read(u64 at, void* into, size_t n) const { return at + n <= size_ && ReadAt(fd_.get(), into, n, at); }
  bool write(u64 at, const void* from, size_t n) {
    if (!WriteAt(fd_.get(), from, n, at)) return false;
    size_ = std::max(size_, at + n);
    return true;
  }
  bool writeLe32(u64 at, u32 v) {
    unsigned char b[4];
    PutLe32(b, v);
    return write(at, b, 4);
  }
  bool truncate(u64 to) {
    if (!TruncateTo(fd_.get(), to)) return false;
    size_ = to;
    return true;
  }
  bool sync() { return SyncData(fd_.get()); }

 private:
  UniqueFd fd_;
  u64 size_ = 0;
};

struct Stream {
  bool video = false;
  bool mpeg4 = false;   // key frames must be told from the picture's VOP type
  bool h264 = false;    // byte-stream H.264: key frames must be told from the NAL unit types
  // Raw pictures and PCM sound may well end in zeros; a compressed chunk ending in the zeros a
  // power cut left is torn.
  bool compressed = false;
  u64 strhData = 0;     // file offset of the stream header's fields
  u32 strhSize = 0;
  u32 scale = 0, rate = 0, avgBytesPerSec = 0, blockAlign = 0;
  u32 sampleSize = 0;  // 0: each chunk is one tick of the stream (a picture, an MP3 frame)
  // MPEG sound (MP3) whose header is still the muxer's provisional one, which counts bytes: the
  // muxer sets it to count frames only when it finishes the file, and so does the repair.
  bool provisionalMpegSound = false;
  u64 strfData = 0;          // file offset of the sound format's fields
  u32 samplesPerSecond = 0;  // the sound format's
  u64 firstChunkAt = 0;      // the stream's first chunk in the file, 0: none
  u64 bytes = 0, chunks = 0;
  u32 largestChunk = 0;
  // OpenDML: the room the muxer keeps in the stream's header for its super-index (0: none), the
  // standard indexes found in the file and what this RIFF has held of the stream so far.
  u64 superIndexAt = 0;
  unsigned char tag[4] = {};
  struct StandardIndex {
    u64 at;
    u32 size, duration;
  };
  std::vector<StandardIndex> standardIndexes;
  u64 riffChunks = 0, riffBytes = 0;
};

constexpr u32 kSuperIndexEntries = 32;  // the room avimux keeps

struct Header {
  u64 avihData = 0, dmlhData = 0;  // 0: none
  u64 movi = 0;                    // offset of the first RIFF's "LIST....movi"
  std::vector<Stream> streams;
};

// The fields of the main and stream headers this repair needs, read from the first RIFF up to its
// `movi` list. The header's own sizes are exact even in a provisional header; only the RIFF's and
// the movi list's depend on the data.
std::optional<Header> ReadHeader(const File& file, std::string& problem) {
  std::vector<unsigned char> h(std::min<u64>(file.size(), kHeaderReadLimit));
  if (h.size() < 12 || !file.read(0, h.data(), h.size()) || !Is(&h[0], "RIFF") || !Is(&h[8], "AVI ")) {
    problem = "not an AVI file";
    return std::nullopt;
  }
  Header header;
  auto parseStrl = [&](u64 from, u64 end) {
    Stream s;
    for (u64 p = from; p + 8 <= end; p += 8 + ((Le32(&h[p + 4]) + 1) & ~1u)) {
      const u32 size = Le32(&h[p + 4]);
      if (p + 8 + size > end) break;
      if (Is(&h[p], "strh") && size >= 40) {
        s.video = Is(&h[p + 8], "vids");
        s.strhData = p + 8;
        s.strhSize = size;
        s.scale = Le32(&h[p + 8 + 20]);
        s.rate = Le32(&h[p + 8 + 24]);
        s.sampleSize = size >= 48 ? Le32(&h[p + 8 + 44]) : 1;  // short: taken for samples
      } else if ((Is(&h[p], "JUNK") || Is(&h[p], "indx")) && size == 24 + 16 * kSuperIndexEntries) {
        s.superIndexAt = p;
      } else if (Is(&h[p], "strf") && s.video && size >= 20) {
        const unsigned char* fcc = &h[p + 8 + 16];
        s.mpeg4 = Is(fcc, "DIVX") || Is(fcc, "XVID") || Is(fcc, "FMP4") || Is(fcc, "DX50");
        s.h264 = Is(fcc, "H264") || Is(fcc, "h264") || Is(fcc, "X264") || Is(fcc, "x264");
        s.compressed = Le32(fcc) != 0;
        for (const char* raw : {"YUY2", "UYVY", "YVYU", "I420", "IYUV", "YV12", "NV12", "Y800", "RGB ", "DIB "})
          if (Is(fcc, raw)) s.compressed = false;
      } else if (Is(&h[p], "strf") && size >= 14) {
        const u32 format = u32(h[p + 8]) | u32(h[p + 9]) << 8;
        s.strfData = p + 8;
        s.samplesPerSecond = Le32(&h[p + 8 + 4]);
        s.avgBytesPerSec = Le32(&h[p + 8 + 8]);
        s.blockAlign = u32(h[p + 8 + 12]) | u32(h[p + 8 + 13]) << 8;
        s.compressed = format != 1;  // 1: PCM
        // 0x50: MPEG layers 1 and 2, 0x55: MPEG layer 3 (MP3)
        if ((format == 0x50 || format == 0x55) && s.strhSize >= 48 && (s.sampleSize != 0 || s.rate == 0)) {
          s.provisionalMpegSound = true;
          s.sampleSize = 0;
        }
      }
    }
    std::snprintf(reinterpret_cast<char*>(s.tag), sizeof s.tag, "%02zu", header.streams.size());
    std::memcpy(s.tag + 2, s.video ? "db" : "wb", 2);
    header.streams.push_back(s);
  };
  for (u64 p = 12; p + 12 <= h.size();) {
    const u32 size = Le32(&h[p + 4]);
    if (Is(&h[p], "LIST") && Is(&h[p + 8], "movi")) {
      header.movi = p;
      break;
    }
    if (p + 8 + size > h.size()) break;
    if (Is(&h[p], "LIST") && Is(&h[p + 8], "hdrl")) {
      const u64 end = p + 8 + size;
      for (u64 q = p + 12; q + 8 <= end; q += 8 + ((Le32(&h[q + 4]) + 1) & ~1u)) {
        const u32 qsize = Le32(&h[q + 4]);
        if (q + 8 + qsize > end) break;
        if (Is(&h[q], "avih") && qsize >= 56) header.avihData = q + 8;
        if (Is(&h[q], "LIST") && qsize >= 4 && Is(&h[q + 8], "strl") && header.streams.size() <= kMostStreams)
          parseStrl(q + 12, q + 8 + qsize);
        else if (Is(&h[q], "LIST") && qsize >= 4 && Is(&h[q + 8], "strl"))
          header.streams.emplace_back();  // counted only: the file is refused below
        if (Is(&h[q], "LIST") && qsize >= 16 && Is(&h[q + 8], "odml") && Is(&h[q + 12], "dmlh"))
          header.dmlhData = q + 20;
      }
    }
    p += 8 + ((size + 1) & ~1u);
  }
  if (header.streams.size() > kMostStreams) {
    // Not one of ours; its chunks of other streams would be taken for garbage.
    problem = "it has " + std::to_string(header.streams.size()) + " streams, more than a recording of ours";
    return std::nullopt;
  }
  if (!header.movi || !header.avihData || header.streams.empty()) {
    problem = "its header is incomplete";
    return std::nullopt;
  }
  for (const Stream& s : header.streams)
    if (!s.strhData) {
      problem = "a stream header is incomplete";
      return std::nullopt;
    }
  return header;
}

// Reads a file front to back through a window, so that walking millions of small chunks costs a
// read per megabyte, not one per chunk.
class Reader {
 public:
  explicit Reader(const File& file) : file_(file), window_(1 << 20) {}
  // The `n` bytes at `at` (n at most 256), or null past the file's end.
  const unsigned char* get(u64 at, size_t n) {
    if (at + n > file_.size()) return nullptr;
    if (at < windowAt_ || at + n > windowAt_ + windowSize_) {
      windowAt_ = at;
      windowSize_ = size_t(std::min<u64>(window_.size(), file_.size() - at));
      if (!file_.read(at, window_.data(), windowSize_)) {
        windowSize_ = 0;
        return nullptr;
      }
    }
    return &window_[at - windowAt_];
  }

 private:
  const File& file_;
  std::vector<unsigned char> window_;
  u64 windowAt_ = 0;
  size_t windowSize_ = 0;
};

// A chunk of a movi list: a stream's (stream >= 0) or another known one.
struct ChunkSeen {
  const unsigned char* id;
  u64 at;  // the chunk's header in the file
  u32 size;
  int stream;
};

// Where a walk over a movi list's chunks ended.
struct Walk {
  u64 end = 0;          // just past the last whole chunk
  bool atIdx1 = false;  // a whole idx1 starts at `end`
  std::vector<AviRepairResult::Skip> skipped;  // damaged stretches stepped over, the first few
  u64 skippedBytes = 0, skippedStretches = 0;
};

enum class ChunkKind { Stream, Other, Idx1, Riff, Unknown };

ChunkKind Classify(const unsigned char* c, size_t streams) {
  if (Digit(c[0]) && Digit(c[1]) &&
      (std::memcmp(c + 2, "dc", 2) == 0 || std::memcmp(c + 2, "db", 2) == 0 || std::memcmp(c + 2, "wb", 2) == 0))
    return size_t((c[0] - '0') * 10 + (c[1] - '0')) < streams ? ChunkKind::Stream : ChunkKind::Unknown;
  if (Is(c, "JUNK") || Is(c, "LIST") || (c[0] == 'i' && c[1] == 'x' && Digit(c[2]) && Digit(c[3])))
    return ChunkKind::Other;
  if (Is(c, "idx1")) return ChunkKind::Idx1;
  if (Is(c, "RIFF")) return ChunkKind::Riff;
  return ChunkKind::Unknown;
}

constexpr u32 kLargestChunk = 64u << 20;  // far above any picture or second of sound we write

// After damage at `from`: the next place where a whole chunk of a known kind and plausible size
// starts and is followed by another known chunk, the end of the data, or the zeros a power cut
// left. Chunks start at even offsets. 0 when there is none before `limit` or the next RIFF.
u64 Resynchronise(Reader& reader, u64 from, u64 limit, u64 zeroTail, size_t streams) {
  for (u64 q = (from + 2) & ~u64(1); q + 8 <= std::min(limit, zeroTail); q += 2) {
    const unsigned char* c = reader.get(q, 8);
    if (!c) return 0;
    const ChunkKind kind = Classify(c, streams);
    if (kind == ChunkKind::Riff) return 0;  // the next RIFF is walked on its own
    if (kind != ChunkKind::Stream && kind != ChunkKind::Other) continue;
    const u32 size = Le32(c + 4);
    const u64 end = q + 8 + size + (size & 1);
    if (size > kLargestChunk || end > limit) continue;
    if (end == limit || end >= zeroTail) return q;
    const unsigned char* next = reader.get(end, 8);
    if (next && Classify(next, streams) != ChunkKind::Unknown) return q;
  }
  return 0;
}

// Walks the chunks of a movi list from `from`, up to `limit` at most, calling `visit` for each
// whole chunk of a known kind. The walk ends at a torn chunk, an idx1, the next RIFF, or damage it
// cannot step over; damage followed by whole chunks (a damaged id or size, a block of zeros) is
// stepped over and left out.
// `zeroTail`: where the zeros that run to the end of the file begin. A power cut can leave the
// file's size ahead of its data, which then reads as zeros: a chunk whose payload runs into them
// was torn even though its size fits in the file.
template <class Compressed, class Visit>
Walk ScanChunks(Reader& reader, u64 from, u64 limit, u64 zeroTail, size_t streams, Compressed&& compressed,
                Visit&& visit) {
  Walk walk;
  u64 p = from;
  while (p < limit) {
    const unsigned char* c = reader.get(p, 8);
    if (!c) break;
    const u32 size = Le32(c + 4);
    const u64 end = p + 8 + size + (size & 1);
    const ChunkKind kind = Classify(c, streams);
    if (kind == ChunkKind::Riff) break;
    if (kind == ChunkKind::Idx1) {  // the muxer was closing the RIFF: nothing of ours follows
      walk.atIdx1 = end <= limit;
      break;
    }
    if (end <= limit && size && p + 8 + size > std::max(zeroTail, p + 8) && kind == ChunkKind::Stream &&
        compressed(size_t((c[0] - '0') * 10 + (c[1] - '0'))))
      break;  // torn: its end never reached the disk
    if (p >= zeroTail) break;
    if (kind == ChunkKind::Unknown || end > limit) {
      // Damage, or a chunk the crash tore; only whole chunks after it tell them apart.
      const u64 next = Resynchronise(reader, p, limit, zeroTail, streams);
      if (!next) break;
      if (walk.skipped.size() < 16) walk.skipped.push_back({p, next - p});
      walk.skippedBytes += next - p;
      ++walk.skippedStretches;
      p = next;
      continue;
    }
    unsigned char id[4];
    std::memcpy(id, c, 4);  // `c` lives only until the reader moves
    visit(ChunkSeen{id, p, size, kind == ChunkKind::Stream ? (c[0] - '0') * 10 + (c[1] - '0') : -1});
    p = end;
  }
  walk.end = p;
  return walk;
}

auto Compressed(const Header& header) {
  return [&header](size_t n) { return header.streams[n].compressed; };
}

bool Mpeg4KeyFrame(Reader& reader, u64 data, u32 size) {
  // An MPEG-4 chunk may open with the stream's own headers; its VOP's first two bits say I, P or B.
  const size_t n = std::min<size_t>(size, 256);
  const unsigned char* b = reader.get(data, n);
  if (!b) return false;
  for (size_t i = 0; i + 4 < n; ++i)
    if (b[i] == 0 && b[i + 1] == 0 && b[i + 2] == 1 && b[i + 3] == 0xB6) return (b[i + 4] >> 6) == 0;
  return false;
}

// The parameter sets and messages before a picture's first slice stay far below this; x264's own
// message, the longest, is under a kilobyte.
constexpr u32 kH264SliceSearch = 64 * 1024;

bool H264KeyFrame(Reader& reader, u64 data, u32 size) {
  // A byte-stream picture: NAL units after 00 00 01 start codes, its parameter sets and messages
  // first. The first slice says what the picture is: an IDR slice (type 5) starts a key frame.
  // Read in overlapping pieces, so that a start code across two pieces is still seen.
  constexpr size_t kPiece = 256, kOverlap = 3;
  const u64 end = data + std::min(size, kH264SliceSearch);
  for (u64 at = data; at + kOverlap < end; at += kPiece - kOverlap) {
    const size_t n = size_t(std::min<u64>(kPiece, end - at));
    const unsigned char* b = reader.get(at, n);
    if (!b) return false;
    for (size_t i = 0; i + 3 < n; ++i) {
      if (b[i] != 0 || b[i + 1] != 0 || b[i + 2] != 1) continue;
      const unsigned type = b[i + 3] & 0x1F;
      if (type >= 1 && type <= 5) return type == 5;
    }
  }
  return false;
}

u32 VideoFlags(Reader& reader, const Stream& s, const ChunkSeen& chunk) {
  bool key = true;
  if (s.mpeg4) key = Mpeg4KeyFrame(reader, chunk.at + 8, chunk.size);
  if (s.h264) key = H264KeyFrame(reader, chunk.at + 8, chunk.size);
  return kTwoCc | (key ? kKeyFrame : 0);
}

// Compressed sound that counts a tick per chunk (MP3), not its bytes.
bool FramedSound(const Stream& s) { return !s.video && s.compressed && s.sampleSize == 0; }

// A stream's length in its own ticks, for what it holds: one per chunk, or for PCM sound one per
// block of samples.
u64 Ticks(const Stream& s, u64 chunks, u64 bytes) {
  if (s.video || FramedSound(s) || !s.blockAlign) return chunks;
  return bytes / s.blockAlign;
}

// The first walk over a RIFF: what each stream holds, the standard indexes the muxer wrote. Nothing
// per chunk is kept, so that memory does not grow with the number of chunks.
Walk TallyChunks(const File& file, u64 from, u64 zeroTail, Header& header, u64& videoFrames) {
  Reader reader(file);
  const auto compressed = Compressed(header);
  return ScanChunks(reader, from, file.size(), zeroTail, header.streams.size(), compressed, [&](const ChunkSeen& c) {
    if (c.stream < 0 && c.id[0] == 'i') {
      // A standard index the muxer wrote when it closed this RIFF: the super-index points at it.
      const size_t n = size_t((c.id[2] - '0') * 10 + (c.id[3] - '0'));
      if (n < header.streams.size()) {
        Stream& s = header.streams[n];
        s.standardIndexes.push_back({c.at, u32(8 + c.size), u32(Ticks(s, s.riffChunks, s.riffBytes))});
      }
      return;
    }
    if (c.stream < 0) return;
    Stream& s = header.streams[size_t(c.stream)];
    if (!s.firstChunkAt && c.size >= 4) s.firstChunkAt = c.at;
    if (s.video) ++videoFrames;
    s.bytes += c.size;
    ++s.chunks;
    s.riffBytes += c.size;
    ++s.riffChunks;
    s.largestChunk = std::max(s.largestChunk, c.size);
  });
}

// Writes bytes to the file at a running position in blocks.
class BlockWriter {
 public:
  BlockWriter(File& file, u64 at) : file_(file), at_(at) {}
  void put(const void* bytes, size_t n) {
    block_.append(static_cast<const char*>(bytes), n);
    if (block_.size() >= (1 << 16)) flush();
  }
  bool flush() {
    if (!block_.empty()) ok_ = ok_ && file_.write(at_, block_.data(), block_.size());
    at_ += block_.size();
    block_.clear();
    return ok_;
  }

 private:
  File& file_;
  u64 at_;
  std::string block_;
  bool ok_ = true;
};

size_t TotalStandardIndexes(const Header& header) {
  size_t n = 0;
  for (const Stream& s : header.streams) n += s.standardIndexes.size();
  return n;
}

// Appends to the RIFF at `riff`, whose chunks run from `from` to `end`, one standard index per
// stream, as the muxer writes them: entries point at the chunks' data relative to the RIFF, the
// top bit marking a frame that is not a key frame.
bool AppendStandardIndexes(File& file, Header& header, u64 riff, u64 from, u64& end) {
  const u64 chunksEnd = end;
  for (size_t n = 0; n < header.streams.size(); ++n) {
    Stream& s = header.streams[n];
    unsigned char c[32] = {'i', 'x'};
    std::memcpy(c + 2, s.tag, 2);
    PutLe32(c + 4, u32(24 + 8 * s.riffChunks));
    c[8] = 2;   // two longs per entry
    c[11] = 1;  // an index of chunks
    PutLe32(c + 12, u32(s.riffChunks));
    std::memcpy(c + 16, s.tag, 4);
    for (int i = 0; i < 8; ++i) c[20 + i] = static_cast<unsigned char>(riff >> (8 * i));
    BlockWriter out(file, end);
    out.put(c, sizeof c);
    Reader reader(file);
    u64 written = 0;
    const auto compressed = Compressed(header);
    ScanChunks(reader, from, chunksEnd, chunksEnd, header.streams.size(), compressed, [&](const ChunkSeen& chunk) {
      if (chunk.stream != int(n)) return;
      unsigned char entry[8];
      const bool key = !s.video || (VideoFlags(reader, s, chunk) & kKeyFrame);
      PutLe32(entry, u32(chunk.at - riff + 8));
      PutLe32(entry + 4, chunk.size | (key ? 0 : 1u << 31));
      out.put(entry, 8);
      ++written;
    });
    // The second walk decides as the first did; its own count is the one the index holds.
    if (!out.flush() || !file.writeLe32(end + 4, u32(24 + 8 * written)) || !file.writeLe32(end + 12, u32(written)))
      return false;
    const u64 size = sizeof c + 8 * written;
    s.standardIndexes.push_back({end, u32(size), u32(Ticks(s, s.riffChunks, s.riffBytes))});
    end += size;
  }
  return true;
}

// Writes each stream's OpenDML super-index into the room the muxer kept for it in the header.
bool WriteSuperIndexes(File& file, const Header& header) {
  for (const Stream& s : header.streams) {
    if (!s.superIndexAt || s.standardIndexes.empty()) continue;
    std::string indx(8 + 24 + 16 * kSuperIndexEntries, '\0');
    auto* c = reinterpret_cast<unsigned char*>(indx.data());
    std::memcpy(c, "indx", 4);
    PutLe32(c + 4, 24 + 16 * kSuperIndexEntries);
    c[8] = 4;  // four longs per entry; an index of indexes
    const size_t n = std::min<size_t>(s.standardIndexes.size(), kSuperIndexEntries);
    PutLe32(c + 12, u32(n));
    std::memcpy(c + 16, s.tag, 4);
    for (size_t i = 0; i < n; ++i) {
      unsigned char* e = c + 32 + 16 * i;
      PutLe32(e, u32(s.standardIndexes[i].at));
      PutLe32(e + 4, u32(s.standardIndexes[i].at >> 32));
      PutLe32(e + 8, s.standardIndexes[i].size);
      PutLe32(e + 12, s.standardIndexes[i].duration);
    }
    if (!file.write(s.superIndexAt, indx.data(), indx.size())) return false;
  }
  return true;
}

// The samples in each frame of an MPEG sound stream, from the header of its first frame.
u32 MpegSamplesPerFrame(const File& file, const Stream& s) {
  unsigned char b[4];
  if (!s.firstChunkAt || !file.read(s.firstChunkAt + 8, b, 4) || b[0] != 0xFF || (b[1] & 0xE0) != 0xE0)
    return 1152;  // MPEG-1 layer 3, what the recorder writes
  const unsigned version = (b[1] >> 3) & 3, layer = (b[1] >> 1) & 3;  // version 3: MPEG-1; layer 1: III
  if (layer == 3) return 384;                   // layer I
  if (layer == 1 && version != 3) return 576;   // layer III of MPEG-2 and 2.5
  return 1152;
}

// Gives an MPEG sound stream the header the muxer gives it when it finishes a file: a tick per
// frame, the frame's samples at the format's rate, the bytes it averages a second.
bool FinishMpegSoundHeader(File& file, const Stream& s) {
  const u32 samples = MpegSamplesPerFrame(file, s);
  const u32 rate = s.samplesPerSecond;
  const u64 seconds100 = rate ? s.chunks * samples * 100 / rate : 0;
  const u32 bytesPerSecond = seconds100 ? u32(s.bytes * 100 / seconds100) : 0;
  const unsigned char blockAlign[2] = {static_cast<unsigned char>(samples), static_cast<unsigned char>(samples >> 8)};
  return file.writeLe32(s.strhData + 20, samples) && file.writeLe32(s.strhData + 24, rate) &&
         file.writeLe32(s.strhData + 44, 0) && file.writeLe32(s.strfData + 8, bytesPerSecond) &&
         file.write(s.strfData + 12, blockAlign, 2);
}

// Where the zeros that run to the end of the file begin; the file's size when it ends otherwise.
u64 ZeroTail(const File& file) {
  std::vector<unsigned char> block(1 << 16);
  u64 end = file.size();
  while (end > 0) {
    const size_t n = size_t(std::min<u64>(block.size(), end));
    if (!file.read(end - n, block.data(), n)) return file.size();
    for (size_t i = n; i > 0; --i)
      if (block[i - 1] != 0) return end - n + i;
    end -= n;
  }
  return 0;
}

// Whether the file holds no byte but zeros: the program died before anything of it reached the disk.
bool OnlyZeros(const File& file) {
  if (file.size() > kHeaderReadLimit) return false;
  std::vector<unsigned char> bytes(file.size());
  return file.read(0, bytes.data(), bytes.size()) &&
         std::all_of(bytes.begin(), bytes.end(), [](unsigned char b) { return b == 0; });
}

std::string Errno(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

AviRepairResult RepairAvi(const std::filesystem::path& path) {
  AviRepairResult result;
  File file(path);
  if (!file.open()) {
    result.problem = Errno("cannot open");
    return result;
  }
  std::optional<Header> header = ReadHeader(file, result.problem);
  if (!header) {
    result.empty = OnlyZeros(file);
    return result;
  }
  const u64 originalSize = file.size();

  u64 firstVideoFrames = 0;
  const u64 zeroTail = ZeroTail(file);
  const Walk first = TallyChunks(file, header->movi + 12, zeroTail, *header, firstVideoFrames);
  unsigned char idx1[8] = {}, avix[24] = {};
  u64 idx1End = 0;
  if (first.atIdx1 && file.read(first.end, idx1, 8)) idx1End = first.end + 8 + Le32(idx1 + 4);
  // A first RIFF that is whole, idx1 included, followed by an "AVIX" RIFF: an OpenDML file over 1 GiB.
  const bool extended = idx1End && file.read(idx1End, avix, 24) && Is(avix, "RIFF") && Is(avix + 8, "AVIX") &&
                        Is(avix + 12, "LIST") && Is(avix + 20, "movi");
  u64 videoFrames = firstVideoFrames;
  const auto noteSkips = [&result](const Walk& w) {
    for (const AviRepairResult::Skip& skip : w.skipped)
      if (result.skipped.size() < 16) result.skipped.push_back(skip);
    result.skippedBytes += w.skippedBytes;
    result.skippedStretches += w.skippedStretches;
  };
  noteSkips(first);
  u64 chunks = 0;
  for (const Stream& s : header->streams) chunks += s.chunks;
  // Repaired all the same (a file a player opens), but with nothing in it to keep.
  result.empty = !chunks && !extended;

  if (!extended) {
    u64 entries = 0;
    for (const Stream& s : header->streams) entries += s.chunks;
    const u64 indexSize = entries * 16;  // id, flags, offset, size
    if (first.end + 8 + indexSize > 0xFFFFFFFFull) {
      result.problem = "its first RIFF is too large to index";
      return result;
    }
    unsigned char idx1Header[8] = {'i', 'd', 'x', '1'};
    entries = 0;
    if (!file.truncate(first.end)) {
      result.problem = Errno("cannot cut the torn end");
      return result;
    }
    // The index is written after the chunks as they are walked again: it is never held whole.
    BlockWriter out(file, first.end);
    out.put(idx1Header, 8);
    Reader reader(file);
    const auto compressed = Compressed(*header);
    ScanChunks(reader, header->movi + 12, first.end, first.end, header->streams.size(), compressed,
               [&](const ChunkSeen& c) {
      if (c.stream < 0) return;
      const Stream& s = header->streams[size_t(c.stream)];
      unsigned char e[16];
      std::memcpy(e, c.id, 4);
      PutLe32(e + 4, s.video ? VideoFlags(reader, s, c) : 0);
      PutLe32(e + 8, u32(c.at));  // avimux's idx1 holds file offsets
      PutLe32(e + 12, c.size);
      out.put(e, 16);
      ++entries;
    });
    // The second walk decides as the first did; its own count is the one the index holds.
    if (!out.flush() || !file.writeLe32(first.end + 4, u32(entries * 16))) {
      result.problem = Errno("cannot write the index");
      return result;
    }
    const u64 riffEnd = first.end + 8 + entries * 16;
    if (!file.writeLe32(4, u32(riffEnd - 8)) || !file.writeLe32(header->movi + 4, u32(first.end - header->movi - 8))) {
      result.problem = Errno("cannot write the sizes");
      return result;
    }
    result.cutBytes = originalSize > first.end ? originalSize - first.end : 0;
  } else {
    // The first RIFF and its idx1 were finished when the muxer went on; every AVIX RIFF after it
    // gets the sizes of the chunks it really holds, the last one losing its torn end.
    if (!file.writeLe32(4, u32(idx1End - 8)) || !file.writeLe32(header->movi + 4, u32(first.end - header->movi - 8))) {
      result.problem = Errno("cannot write the sizes");
      return result;
    }
    u64 riff = idx1End;
    while (true) {
      for (Stream& s : header->streams) s.riffChunks = s.riffBytes = 0;
      const size_t indexedBefore = TotalStandardIndexes(*header);
      const Walk w = TallyChunks(file, riff + 24, zeroTail, *header, videoFrames);
      noteSkips(w);
      ++result.extendedRiffs;
      u64 end = w.end;
      const bool last = !(file.read(end, avix, 24) && Is(avix, "RIFF") && Is(avix + 8, "AVIX") && Is(avix + 20, "movi"));
      if (last) {
        result.cutBytes = originalSize - end;
        if (end < originalSize && !file.truncate(end)) {
          result.problem = Errno("cannot cut the torn end");
          return result;
        }
        // The muxer writes a RIFF's standard indexes when it closes it, which the last one never was.
        if (TotalStandardIndexes(*header) == indexedBefore && !AppendStandardIndexes(file, *header, riff, riff + 24, end)) {
          result.problem = Errno("cannot write the last RIFF's indexes");
          return result;
        }
      }
      if (!file.writeLe32(riff + 4, u32(end - riff - 8)) || !file.writeLe32(riff + 16, u32(end - riff - 20))) {
        result.problem = Errno("cannot write the sizes");
        return result;
      }
      if (last) break;
      riff = end;
    }
    if (!WriteSuperIndexes(file, *header)) {
      result.problem = Errno("cannot write the super-indexes");
      return result;
    }
  }

  // Frame counts and lengths: the main header counts the first RIFF's frames, OpenDML and the
  // stream headers all of them.
  bool ok = file.writeLe32(header->avihData + 16, u32(firstVideoFrames));
  unsigned char flags[4];
  bool hasVideo = false, hasSound = false;
  for (Stream& s : header->streams) {
    (s.video ? hasVideo : hasSound) = true;
    u64 length = s.chunks;
    if (s.video) {
      length = videoFrames;
    } else {
      result.soundBytes += s.bytes;
      if (FramedSound(s))
        length = s.chunks;
      else if (s.avgBytesPerSec && s.scale)
        length = s.bytes * s.rate / (u64(s.scale) * s.avgBytesPerSec);
      else if (s.blockAlign)
        length = s.bytes / s.blockAlign;
    }
    ok = ok && file.writeLe32(s.strhData + 32, u32(length)) && file.writeLe32(s.strhData + 36, s.largestChunk);
    if (s.provisionalMpegSound) ok = ok && FinishMpegSoundHeader(file, s);
  }
  if (ok && file.read(header->avihData + 12, flags, 4)) {
    // Either idx1 was rebuilt here or, in an OpenDML file, the muxer finished it.
    const u32 f = Le32(flags) | kHasIndex | (hasVideo && hasSound ? kIsInterleaved : 0);
    ok = file.writeLe32(header->avihData + 12, f);
  }
  if (ok && header->dmlhData) ok = file.writeLe32(header->dmlhData, u32(videoFrames));
  if (!ok || !file.sync()) {
    result.problem = Errno("cannot write the header");
    return result;
  }
  result.repaired = true;
  result.videoFrames = videoFrames;
  return result;
}

}  // namespace vidmora

#pragma once
// Repairs an AVI that GStreamer's avimux was writing when the program died (kill -9, out of
// memory, power cut). Such a file holds its chunks but no index, and the sizes and frame counts in
// its header are still the provisional ones written before the first frame. Plain file access, no
// GStreamer: it runs at start-up before any pipeline exists.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vidmora {

struct AviRepairResult {
  bool repaired = false;
  bool empty = false;              // the file holds no picture and no sound at all
  std::string problem;             // why the file was left as it was, when not repaired
  std::uint64_t videoFrames = 0;   // picture chunks kept, in all RIFFs
  std::uint64_t soundBytes = 0;    // sound kept, in all RIFFs
  std::uint64_t cutBytes = 0;      // bytes after the last whole chunk: a torn one, an old index
  int extendedRiffs = 0;           // OpenDML "AVIX" RIFFs after the first
  // Damaged stretches in the middle (a damaged chunk header, a block of zeros) stepped over and
  // left out of the index: all of them counted, the first few listed.
  struct Skip {
    std::uint64_t at, bytes;
  };
  std::vector<Skip> skipped;
  std::uint64_t skippedBytes = 0, skippedStretches = 0;
};

// Repairs `file` in place: a torn last chunk is cut off, the first RIFF's `idx1` is rebuilt from
// the chunks on disk, the RIFF and `movi` sizes, the main header's frame count, the OpenDML frame
// count and every stream header's length are set. In an OpenDML file (over 1 GiB) the first RIFF
// and its idx1 were finished by the muxer; every AVIX RIFF gets its sizes, the last one the
// standard indexes it lacks, and each stream header its super-index. A file whose header is not
// complete is not touched; `problem` says why. A file that holds nothing (no bytes, only zeros, or
// a header and no chunk) is said to be `empty`.
AviRepairResult RepairAvi(const std::filesystem::path& file);

}  // namespace vidmora

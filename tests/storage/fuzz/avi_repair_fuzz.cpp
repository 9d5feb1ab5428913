// Feeds damaged recordings to the start-up repair: whatever the bytes, it must return, in time
// and without crashing. Built with clang's libFuzzer when VIDMORA_LIBFUZZER is defined; otherwise
// a plain loop that mutates the recordings of a corpus folder (cuts, bit flips, bad sizes, zeroed
// stretches) and keeps every input that took too long as slow-<n>.avi; the input being tried is
// always in current.avi, so a crash leaves it behind.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "storage/avi_fourcc.h"
#include "storage/avi_repair.h"
#include "storage/file_calls.h"

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

void RepairBytes(const fs::path& file, const std::string& bytes) {
  Write(file, bytes);
  const vidmora::AviRepairResult r = vidmora::RepairAvi(file);
  if (r.repaired) {
    const vidmora::UniqueFd fd = vidmora::OpenForUpdate(file);
    if (fd) vidmora::LabelMpeg4AsXvid(fd.get());
  }
}

}  // namespace

#if defined(VIDMORA_LIBFUZZER)
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path file = fs::temp_directory_path() / ("avi-repair-fuzz-" + std::to_string(::getpid()) + ".avi");
  RepairBytes(file, std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
#else
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s CORPUS-FOLDER SECONDS [OUTPUT-FOLDER]\n", argv[0]);
    return 2;
  }
  std::vector<std::string> corpus;
  for (const auto& entry : fs::directory_iterator(argv[1])) {
    std::ifstream in(entry.path(), std::ios::binary);
    corpus.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  if (corpus.empty()) return 2;
  const fs::path out = argc > 3 ? fs::path(argv[3]) : fs::current_path();
  const fs::path current = out / "current.avi", work = out / "work.avi";
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(std::stol(argv[2]));
  std::mt19937_64 random(std::random_device{}());
  long runs = 0, slow = 0;
  double slowest = 0;
  while (std::chrono::steady_clock::now() < until) {
    std::string bytes = corpus[random() % corpus.size()];
    for (int mutations = 1 + int(random() % 4); mutations > 0 && !bytes.empty(); --mutations) {
      const size_t at = random() % bytes.size();
      switch (random() % 5) {
        case 0: bytes.resize(at); break;                                          // cut
        case 1: bytes[at] = char(bytes[at] ^ (1 << (random() % 8))); break;       // bit flip
        case 2:                                                                   // a size or count
          for (size_t i = at; i < at + 4 && i < bytes.size(); ++i) bytes[i] = char(random() % 3 == 0 ? 0xFF : random());
          break;
        case 3:                                                                   // zeroed stretch
          for (size_t i = at; i < at + 4096 && i < bytes.size(); ++i) bytes[i] = 0;
          break;
        default: bytes.resize(at, '\0'); bytes.resize(at + random() % 8192, '\0'); break;  // zero tail
      }
    }
    Write(current, bytes);
    const auto start = std::chrono::steady_clock::now();
    RepairBytes(work, bytes);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    slowest = std::max(slowest, seconds);
    if (seconds > 1.0) fs::copy_file(current, out / ("slow-" + std::to_string(slow++) + ".avi"));
    ++runs;
  }
  fs::remove(current);
  fs::remove(work);
  std::printf("%ld runs, %ld slow inputs, slowest %.3f s\n", runs, slow, slowest);
  return slow ? 1 : 0;
}
#endif

#pragma once
// The recordings base as loop recording sees it: the day folders directly below it and the files
// directly in each, listed and deleted without ever following a symbolic link below the base, so
// that no link can lead a deletion out of it. The base itself may be a link (people point it at a
// bigger disk); it is opened once per call, as it is at that moment.
#include <filesystem>
#include <string>
#include <vector>

namespace vidmora {

class RecordingsFolder {
 public:
  explicit RecordingsFolder(std::filesystem::path base) : base_(std::move(base)) {}

  struct File {
    std::string folder;
    std::string name;
    unsigned long long size = 0;
    unsigned long long freedBytes = 0;  // what deleting it gives back: its blocks, none while another link holds them
  };
  struct Listing {
    std::vector<std::string> folders;  // real folders directly under the base, links left out
    std::vector<File> files;           // regular files directly in those folders, links left out
  };
  // A missing base lists nothing and is no error. False, with `error`, when the base or a folder
  // cannot be read; what could be read is in `out` even then.
  bool list(Listing& out, std::string& error) const;

  struct Space {
    unsigned long long freeBytes = 0;  // as an ordinary user may still use them
    unsigned long long totalBytes = 0;
  };
  bool space(Space& out, std::string& error) const;

  // Deletes folder/name if it is still a regular file there; its size in `size`.
  bool removeFile(const std::string& folder, const std::string& name, unsigned long long& size,
                  std::string& error) const;

  enum class FolderRemoval { Removed, NotEmpty, Failed };
  FolderRemoval removeFolderIfEmpty(const std::string& folder, std::string& error) const;

  const std::filesystem::path& base() const { return base_; }

 private:
  std::filesystem::path base_;
};

}  // namespace vidmora

#pragma once
#include <filesystem>

namespace vidmora {

// The lock that only one running program of a user holds: an flock on a file, which the kernel
// releases with the process, so a program that crashed or was killed leaves no stale lock behind,
// only the file.
class InstanceLock {
 public:
  // Tries once to take the lock on `file`, creating its folder where missing.
  explicit InstanceLock(const std::filesystem::path& file);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // This process holds the lock until it is destroyed or ends.
  bool held() const { return fd_ >= 0; }
  // A live process holds it. Neither this nor held() when the file could not be made (logged in
  // vidmora.files): the program then runs without the guard rather than not at all.
  bool heldElsewhere() const { return heldElsewhere_; }

 private:
  int fd_ = -1;
  bool heldElsewhere_ = false;
};

}  // namespace vidmora

#pragma once
#include <filesystem>

namespace vidmora {

// The lock that only one running program of a user holds: an flock on a file (a named mutex on
// Windows), which the kernel releases with the process, so a program that crashed or was killed
// leaves no stale lock behind.
class InstanceLock {
 public:
  // Tries once to take the lock on `file`, creating its folder where missing.
  explicit InstanceLock(const std::filesystem::path& file);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // This process holds the lock until it is destroyed or ends.
#ifdef _WIN32
  bool held() const { return mutex_ != nullptr; }
#else
  bool held() const { return fd_ >= 0; }
#endif
  // A live process holds it. Neither this nor held() when the file could not be made (logged in
  // vidmora.files): the program then runs without the guard rather than not at all.
  bool heldElsewhere() const { return heldElsewhere_; }

 private:
#ifdef _WIN32
  void* mutex_ = nullptr;  // the named mutex's handle (Windows)
#else
  int fd_ = -1;
#endif
  bool heldElsewhere_ = false;
};

// Called by a second copy before it asks the holder to come forward: Windows lets a process take
// the foreground only when the one in front hands it on, so the holder's window would only flash
// in the taskbar otherwise. Nothing to do on X11, where the window manager decides.
void LetTheHolderComeForward();

}  // namespace vidmora

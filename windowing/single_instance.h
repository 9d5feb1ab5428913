#pragma once
#include <QString>
#include <functional>
#include <memory>

#include "os/process/instance_lock.h"

class QLocalServer;

namespace vidmora {

// One running copy of the program per user. A second copy would open the same cameras and fight
// the first over them and over Shift+F1; instead it asks the first to come forward and ends.
// The lock decides who runs first (a crashed copy holds none); a local socket beside it carries the
// request, because it needs nothing but the event loop the first copy already runs, and reaches it
// whatever display either copy is started on.
class SingleInstance {
 public:
  SingleInstance();  // takes the lock in the user's runtime folder
  ~SingleInstance();

  // Another live copy holds the lock: this one must not open any camera.
  bool anotherRuns() const { return lock_.heldElsewhere(); }
  // Asks the running copy to come forward and waits until it has. The exit code for this start:
  // 0 once it answered, 1 when it did not within half a minute (logged in vidmora.windows).
  int bringItForward();
  // From now on each request runs `comeForward` on the GUI thread, and is answered after it ran.
  // Only the holder of the lock listens, so the socket a crashed copy left is stale and replaced.
  void listen(std::function<void()> comeForward);

 private:
  InstanceLock lock_;
  QString socket_;
  std::unique_ptr<QLocalServer> server_;
};

}  // namespace vidmora

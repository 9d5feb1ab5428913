#pragma once
// Waiting for the window manager and for other X clients instead of giving them time. The window
// manager handles its requests in order: it answers a frame-extents request for a window it does not
// manage only after everything that reached it before. A Qt program answers a ping in turn with its
// other events.

#include <QTest>

class QWidget;
struct _XDisplay;

namespace vidmora::test {

// Returns once the window manager has handled every request made before the call and this process
// has taken in what it did meanwhile. False when it does not answer within `ms`.
bool SyncWithWindowManager(int ms = 5000);

// The same for a connection of its own, as a pager watching another process would have.
bool SyncWithWindowManager(_XDisplay* display, int ms = 5000);

// Returns once the program that owns `window` has handled every event sent to it before the call.
bool SyncWithClient(_XDisplay* display, unsigned long window, int ms = 5000);

// Gives the X server and the window manager time to catch up; QTRY_* would return silently
// from a GoogleTest body on failure, so the check after this does the judging.
template <typename Condition>
bool Eventually(Condition condition) {
  return QTest::qWaitFor(condition, 5000);
}

// Waits until the window manager has framed `window` and has nothing left to do for it.
bool WaitUntilFramed(QWidget& window, int ms = 5000);

}  // namespace vidmora::test

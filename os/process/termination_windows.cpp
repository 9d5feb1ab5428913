#include "os/process/termination.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <windows.h>

#include "os/log/log_categories.h"

namespace vidmora {
namespace {

std::function<void()> endProgram;
HANDLE ended = nullptr;  // set once the orderly end has run

// Runs the end on the GUI thread, once.
void EndOnGuiThread(const char* why) {
  static bool done = false;
  if (done) return;
  done = true;
  qCInfo(lcTermination).noquote() << "asked to end by" << why << "- ending the orderly way";
  endProgram();
  SetEvent(ended);
}

// Console events arrive on a thread of their own. For Ctrl+C and Ctrl+Break the process goes on
// after the handler; for closing the console, logoff and shutdown Windows ends it as soon as the
// handler returns (or after some 5 s): the handler waits until the recordings are closed.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  const char* why = event == CTRL_C_EVENT ? "Ctrl+C"
                    : event == CTRL_BREAK_EVENT ? "Ctrl+Break"
                    : event == CTRL_CLOSE_EVENT ? "closing its console"
                    : event == CTRL_LOGOFF_EVENT ? "the user logging off"
                                                 : "the system shutting down";
  QMetaObject::invokeMethod(QCoreApplication::instance(), [why] { EndOnGuiThread(why); }, Qt::QueuedConnection);
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) WaitForSingleObject(ended, 4500);
  return TRUE;
}

// A program with windows learns of logoff and shutdown from WM_ENDSESSION at its top-level
// windows; once the message is answered the process may be ended at any moment, so the end runs
// right here, on the GUI thread that took the message.
class SessionEndFilter : public QAbstractNativeEventFilter {
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
    if (eventType != "windows_generic_MSG") return false;
    const MSG* msg = static_cast<const MSG*>(message);
    if (msg->message == WM_ENDSESSION && msg->wParam)
      EndOnGuiThread(msg->lParam & ENDSESSION_LOGOFF ? "the user logging off" : "the system shutting down");
    return false;
  }
};

}  // namespace

void OnTerminationRequest(std::function<void()> end) {
  endProgram = std::move(end);
  ended = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!SetConsoleCtrlHandler(OnConsoleEvent, TRUE))
    qCCritical(lcTermination).noquote() << "console events not caught:" << qt_error_string(int(GetLastError()));
  QCoreApplication::instance()->installNativeEventFilter(new SessionEndFilter);
}

}  // namespace vidmora

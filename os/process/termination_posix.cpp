#include "os/process/termination.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "os/log/log_categories.h"

namespace vidmora {
namespace {

int wakeUp[2] = {-1, -1};  // the signal handler writes, the GUI thread's notifier reads

void OnSignal(int signal) {
  const char byte = static_cast<char>(signal);  // which one, for the log
  [[maybe_unused]] ssize_t written = ::write(wakeUp[0], &byte, 1);  // async-signal-safe
}

}  // namespace

void OnTerminationRequest(std::function<void()> end) {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, wakeUp) != 0) {
    qCCritical(lcTermination).noquote() << "no wake-up socket:" << qt_error_string(errno)
                                        << "- a termination signal will cut off running recordings";
    return;
  }
  auto* notifier = new QSocketNotifier(wakeUp[1], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [end = std::move(end)] {
    char byte;
    if (::read(wakeUp[1], &byte, 1) == 1)
      qCInfo(lcTermination).noquote() << "asked to end by" << QStringLiteral("SIG%1").arg(sigabbrev_np(byte)) << "- ending the orderly way";
    end();
  });
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGINT, SIGHUP})
    if (sigaction(signal, &action, nullptr) != 0)
      qCCritical(lcTermination).noquote() << "signal" << signal << "not caught:" << qt_error_string(errno);
}

}  // namespace vidmora

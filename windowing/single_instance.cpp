#include "windowing/single_instance.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include "os/log/log_categories.h"
#include "os/files/user_folders.h"

namespace vidmora {
namespace {

constexpr char kRequest[] = "come forward\n";
constexpr char kAnswer[] = "done\n";
// The running copy may still be starting (repairing what a crash left, building its windows)
// before its event loop answers.
constexpr int kAnswerWithinMs = 30000;

}  // namespace

SingleInstance::SingleInstance()
    : lock_(RuntimeFolder() / "vidmora.lock"),
      socket_(QString::fromStdString((RuntimeFolder() / "vidmora.socket").string())) {}

SingleInstance::~SingleInstance() = default;

int SingleInstance::bringItForward() {
  LetTheHolderComeForward();
  const QDeadlineTimer deadline(kAnswerWithinMs);
  while (!deadline.hasExpired()) {
    QLocalSocket socket;
    socket.connectToServer(socket_);
    if (!socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) {
      QThread::msleep(100);  // the running copy has not opened its socket yet
      continue;
    }
    socket.write(kRequest);
    if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) continue;
    while (!socket.canReadLine() && socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
    }
    if (socket.readLine() == kAnswer) {
      qCInfo(lcWindows) << "Vidmora already runs for this user: its main window was brought forward";
      return 0;
    }
  }
  qCWarning(lcWindows).noquote() << "Vidmora already runs for this user but did not answer at" << socket_
                                 << "within" << kAnswerWithinMs / 1000 << "s";
  return 1;
}

void SingleInstance::listen(std::function<void()> comeForward) {
  if (!lock_.held()) return;  // no lock could be made: nobody would find this door
  server_ = std::make_unique<QLocalServer>();
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  QLocalServer::removeServer(socket_);  // left by a copy that crashed: the lock says none runs
  if (!server_->listen(socket_)) {
    qCWarning(lcWindows).noquote() << "a second start cannot reach this one: no socket at" << socket_ << "-"
                                   << server_->errorString();
    return;
  }
  QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this, comeForward] {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
      QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, comeForward] {
        if (!socket->canReadLine()) return;
        if (socket->readLine() != kRequest) return socket->disconnectFromServer();
        comeForward();
        socket->write(kAnswer);
        socket->disconnectFromServer();  // after the answer is written
      });
    }
  });
}

}  // namespace vidmora

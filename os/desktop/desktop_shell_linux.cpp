#include "os/desktop/desktop_shell.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QUrl>

#include "os/log/log_categories.h"
#include "os/files/native_path.h"

namespace vidmora {
bool DesktopShell::OpenUrl(std::string_view text) {
  if (text.empty()) return false;
  const QString target = IsProgramPath(text)
                             ? QUrl::fromLocalFile(QString::fromStdString(NativePath(text).string())).toString()
                             : QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  // xdg-open is the desktop's own dispatcher; started detached, so a slow or missing browser never
  // holds up the program. QDesktopServices would do the same on X11 but does nothing on headless
  // platforms such as the offscreen one. Its complaints (no browser, no network) go nowhere, but
  // a dispatcher that does not start at all is ours to report.
  const QString dispatcher = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (dispatcher.isEmpty()) {
    qCWarning(lcShell).noquote() << "xdg-open could not start for" << target << "- it is not on the PATH";
    return false;
  }
  // Even a detached start waits until the new process has loaded its program, which on a busy
  // machine takes long enough to hold up the first window: a worker thread waits instead.
  QThreadPool::globalInstance()->start([dispatcher, target] {
    QProcess process;
    process.setProgram(dispatcher);
    process.setArguments({target});
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (!process.startDetached())
      qCWarning(lcShell).noquote() << "xdg-open could not start for" << target << "-" << process.errorString();
  });
  return true;
}

}  // namespace vidmora

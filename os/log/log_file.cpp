#include "os/log/log_file.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "os/log/log_categories.h"
#include "os/log/rotating_file.h"

namespace vidmora {
namespace {

struct Sink {
  std::mutex mutex;
  std::unique_ptr<RotatingFile> file;
  QtMessageHandler previous = nullptr;
  bool failing = false;
};
Sink& TheSink() {
  static Sink sink;
  return sink;
}

const char* LevelName(QtMsgType type) {
  switch (type) {
    case QtDebugMsg: return "debug";
    case QtInfoMsg: return "info";
    case QtWarningMsg: return "warning";
    case QtCriticalMsg: return "critical";
    case QtFatalMsg: return "fatal";
  }
  return "?";
}

bool Wanted(QtMsgType type, const char* category) {
  const bool ours = category && std::strncmp(category, "vidmora.", 8) == 0;
  if (type == QtDebugMsg) return false;
  return ours || type != QtInfoMsg;
}

// ISO 8601 in local time, with milliseconds and the offset from UTC, "+00:00" rather than "Z".
QString LocalTimestamp() {
  const QDateTime now = QDateTime::currentDateTime();
  const int offset = now.offsetFromUtc();
  const int minutes = (offset < 0 ? -offset : offset) / 60;
  return now.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + (offset < 0 ? '-' : '+') +
         QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QChar('0')).arg(minutes % 60, 2, 10, QChar('0'));
}

void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  Sink& sink = TheSink();
  std::string failure;
  if (Wanted(type, context.category)) {
    QString line = LocalTimestamp() + ' ' + LevelName(type) + ' ' +
                   QString::fromUtf8(context.category ? context.category : "default") + ": " + message;
    line.replace('\n', QStringLiteral(" | "));  // one line per event
    std::lock_guard lock(sink.mutex);
    if (sink.file) {
      const bool written = sink.file->append(line.toStdString());
      if (!written && !sink.failing) failure = sink.file->error();
      sink.failing = !written;
    }
  }
  if (!sink.previous) return;
  sink.previous(type, context, message);
  // Qt hands a message logged inside a handler straight to its default output, past every
  // handler: the file's own failure goes to the previous handler from here, as vidmora.files.
  if (!failure.empty() && lcFiles().isWarningEnabled()) {
    const QMessageLogContext here(__FILE__, __LINE__, Q_FUNC_INFO, lcFiles().categoryName());
    sink.previous(QtWarningMsg, here,
                  QStringLiteral("the log file is not written: %1 - recording goes on; messages still go to "
                                 "standard error")
                      .arg(QString::fromStdString(failure)));
  }
}

}  // namespace

LogFile::LogFile(const std::filesystem::path& file, std::size_t maxBytes, int keep) {
  Sink& sink = TheSink();
  {
    std::lock_guard lock(sink.mutex);
    sink.file = std::make_unique<RotatingFile>(file, maxBytes, keep);
    sink.failing = false;
  }
  sink.previous = qInstallMessageHandler(Handle);
}

LogFile::~LogFile() {
  Sink& sink = TheSink();
  qInstallMessageHandler(sink.previous);
  std::lock_guard lock(sink.mutex);
  sink.file.reset();
}

}  // namespace vidmora

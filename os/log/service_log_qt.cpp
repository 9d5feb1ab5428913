#include "os/log/service_log.h"

#include <QString>

#include "os/log/log_categories.h"

namespace vidmora {
namespace {

const QLoggingCategory& Category(LogArea area) {
  switch (area) {
    case LogArea::Files: return lcFiles();
    case LogArea::Hotkey: return lcHotkey();
    case LogArea::Shell: return lcShell();
    case LogArea::Termination: return lcTermination();
    case LogArea::Program: return lcProgram();
  }
  return lcProgram();
}

}  // namespace

void ServiceLog(LogArea area, LogLevel level, const std::string& message) {
  const QString text = QString::fromStdString(message);
  switch (level) {
    case LogLevel::Info: qCInfo(Category(area)).noquote() << text; break;
    case LogLevel::Warning: qCWarning(Category(area)).noquote() << text; break;
    case LogLevel::Critical: qCCritical(Category(area)).noquote() << text; break;
  }
}

}  // namespace vidmora

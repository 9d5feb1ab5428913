#include "session_keeping.h"

#include "app/session.h"
#include "os/desktop/login_start.h"
#include "os/files/settings_file.h"
#include "os/files/user_folders.h"
#include "os/log/log_categories.h"
#include "storage/logged_path.h"
#include "storage/repeating_failure.h"
#include "system/system.h"
#include "windowing/forms.h"

namespace vidmora {
namespace {

constexpr int kPollMs = 2000;

// A switch of [session]; one that does not read is said and taken as off.
bool SessionSwitch(const SettingsFile& settings, const char* key) {
  const auto value = settings.value("session", key);
  if (!value) return false;
  const auto on = ReadSwitch(*value);
  if (!on)
    qCWarning(lcSession).noquote() << QStringLiteral("%1: %2=%3 is neither on nor off: taken as off")
                                          .arg(QString::fromStdString(LoggedPath(settings.path())), QString::fromLatin1(key),
                                               QString::fromStdString(*value));
  return on.value_or(false);
}

}  // namespace

SessionKeeping::SessionKeeping(const SettingsFile& settings, System& system, QtForms& forms)
    : system_(system), forms_(forms), file_(StateFolder() / "session.ini") {
  if (!settings.unreadable().empty())
    qCWarning(lcSession).noquote() << "cannot read" << QString::fromStdString(LoggedPath(settings.path())) << ":"
                                   << QString::fromStdString(settings.unreadable())
                                   << "- the session is not kept and the program is not started at login";
  // The entry follows the setting at every start: it goes when the setting goes.
  const bool atLogin = SessionSwitch(settings, "start_at_login");
  std::string error;
  if (!SetStartAtLogin(atLogin, error))
    qCWarning(lcSession).noquote() << QString::fromStdString(error);
  else if (atLogin)
    qCInfo(lcSession).noquote() << "started at login by" << QString::fromStdString(StartAtLoginEntry());

  on_ = SessionSwitch(settings, "resume");
  if (!on_) return;
  std::string why;
  kept_ = file_.read(why);
  if (!kept_)
    qCInfo(lcSession).noquote() << "no session to come back to:" << QString::fromStdString(why) << "in"
                                << QString::fromStdString(LoggedPath(file_.path()));
}

void SessionKeeping::resume() {
  if (!on_ || forms_.ended()) return;
  if (kept_) {
    int recording = 0;
    for (const SlotSession& slot : kept_->perSlot) recording += slot.records;
    qCInfo(lcSession).noquote() << QStringLiteral("coming back to the session of %1: %2 cameras in view, %3 recording")
                                       .arg(QString::fromStdString(LoggedPath(file_.path())))
                                       .arg(kept_->camerasInView)
                                       .arg(recording);
    ResumeSession(system_, *kept_);
  }
  // Kept from now on, not before: a crash during the start must not leave a session emptier
  // than the one coming back.
  forms_.afterEachEvent([this] { keep(); });
  poll_.setInterval(kPollMs);
  QObject::connect(&poll_, &QTimer::timeout, [this] { keep(); });
  poll_.start();
  keep();
}

void SessionKeeping::keep() {
  if (forms_.ended()) return;
  std::string error;
  // A state folder that cannot be written is said once, not at every event and every poll.
  if (!file_.keep(SessionNow(system_), error)) {
    if (failing_.failed(error).starts)
      qCWarning(lcSession).noquote() << "the session cannot be kept:" << QString::fromStdString(error);
  } else if (const auto ended = failing_.succeeded()) {
    qCInfo(lcSession).noquote() << "the session is kept again:" << QString::fromStdString(EndedText(*ended));
  }
}

}  // namespace vidmora

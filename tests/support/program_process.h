#pragma once
// The real program started as a user would start it, in a temporary home, on the X server.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

namespace vidmora::test {

// Starts `binary` with one synthetic camera, `home` as its home and no browser for the announcement
// page; `extra` adds to or overrides that environment. False when it could not start.
inline bool StartProgram(QProcess& program, const QString& binary, const QString& home,
                         const QProcessEnvironment& extra = {}) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", home);
  env.insert("PATH", home + ":/usr/bin:/bin");
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.insert("VIDMORA_TEST_CAMERAS", "1");
  env.insert(extra);
  program.setProcessEnvironment(env);
  program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  program.start(binary, {});
  return program.waitForStarted();
}

// Without a display, and with the settings and state folders in `home` whatever the caller's
// environment names: for StartProgram's `extra`.
inline QProcessEnvironment OffscreenInHome(const QString& home) {
  QProcessEnvironment env;
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("XDG_CONFIG_HOME", home + "/.config");
  env.insert("XDG_STATE_HOME", home + "/.local/state");
  return env;
}

}  // namespace vidmora::test

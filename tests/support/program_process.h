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

}  // namespace vidmora::test

#pragma once
// `[session] resume=on`: what the window and its slots hold is kept in the state folder at every
// change, and the next start comes back to it, recording what recorded. `[session]
// start_at_login=on`: the desktop starts the program at login. Both off without the settings.
#include <QTimer>
#include <optional>

#include "storage/repeating_failure.h"
#include "storage/session_state.h"

namespace vidmora {

class QtForms;
class SettingsFile;
struct System;

class SessionKeeping {
 public:
  SessionKeeping(const SettingsFile& settings, System& system, QtForms& forms);

  // After the ordinary start-up: the kept session comes back, and from then on every change is kept.
  void resume();

 private:
  void keep();

  System& system_;
  QtForms& forms_;
  bool on_ = false;
  SessionFile file_;
  std::optional<Session> kept_;
  RepeatingFailure failing_;
  QTimer poll_;  // a camera bound later changes the session without an event
};

}  // namespace vidmora

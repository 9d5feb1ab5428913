#pragma once
// The program's logging categories, one per area, each declared here once. Every failure a library
// reports goes to one of them; QT_LOGGING_RULES selects what is shown, e.g.
// QT_LOGGING_RULES="vidmora.*.debug=true" or "vidmora.files.warning=false".
#include <QLoggingCategory>

namespace vidmora {

Q_DECLARE_LOGGING_CATEGORY(lcWindows)      // vidmora.windows: control names, pictures, window states
Q_DECLARE_LOGGING_CATEGORY(lcHotkey)       // vidmora.hotkey: the global hotkey's grabs on the X server
Q_DECLARE_LOGGING_CATEGORY(lcShell)        // vidmora.shell: web pages and folders handed to the desktop
Q_DECLARE_LOGGING_CATEGORY(lcFiles)        // vidmora.files: folders and files of recordings and snapshots
Q_DECLARE_LOGGING_CATEGORY(lcTermination)  // vidmora.termination: ending on a signal
Q_DECLARE_LOGGING_CATEGORY(lcCapture)      // vidmora.capture: GStreamer and the files of each capture
Q_DECLARE_LOGGING_CATEGORY(lcRepair)       // vidmora.repair: recordings a crash cut off, repaired at start-up
Q_DECLARE_LOGGING_CATEGORY(lcProgram)      // vidmora.program: the program's start and end
Q_DECLARE_LOGGING_CATEGORY(lcSession)      // vidmora.session: the session kept for the next start, start at login
Q_DECLARE_LOGGING_CATEGORY(lcRetention)    // vidmora.retention: old recordings deleted to make room (loop recording)

}  // namespace vidmora

#include "os/log/log_categories.h"

namespace vidmora {

// Debug output (damaged but readable pictures, our own hotkey asked for again) only on request.
Q_LOGGING_CATEGORY(lcWindows, "vidmora.windows", QtInfoMsg)
Q_LOGGING_CATEGORY(lcHotkey, "vidmora.hotkey", QtInfoMsg)
Q_LOGGING_CATEGORY(lcShell, "vidmora.shell", QtInfoMsg)
Q_LOGGING_CATEGORY(lcFiles, "vidmora.files", QtInfoMsg)
Q_LOGGING_CATEGORY(lcTermination, "vidmora.termination", QtInfoMsg)
Q_LOGGING_CATEGORY(lcCapture, "vidmora.capture", QtInfoMsg)
Q_LOGGING_CATEGORY(lcRepair, "vidmora.repair", QtInfoMsg)
Q_LOGGING_CATEGORY(lcProgram, "vidmora.program", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSession, "vidmora.session", QtInfoMsg)
Q_LOGGING_CATEGORY(lcRetention, "vidmora.retention", QtInfoMsg)

}  // namespace vidmora

#pragma once
// [recordings] timestamp=on: recorded pictures and snapshots carry their capture time.
#include "os/files/settings_file.h"

namespace vidmora {

// Whether the user's settings ask for the time stamp. Off when the key is absent; a value that is
// neither on nor off, or a file that does not read, is said in the log and taken as off, so that
// the files stay as they were.
bool ReadTimeStampSetting(const SettingsFile& settings);

}  // namespace vidmora

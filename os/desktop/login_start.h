#pragma once
#include <string>

namespace vidmora {

// Whether the desktop starts this program when the user logs in: for a PC that must record again
// after a power cut or an update's reboot, with automatic login. On: our entry in the desktop's
// start-up list, naming this very program file; off: our entry gone (one the user made by hand is
// left alone). Nothing is written when the entry is already as asked. False, with the reason in
// `error`, when the entry could not be written or removed.
bool SetStartAtLogin(bool on, std::string& error);

// Where the entry is (a file, or a registry value), for the log and the guide.
std::string StartAtLoginEntry();

}  // namespace vidmora

#pragma once
#include <filesystem>

namespace vidmora {

// The program's own folders for this user, after the XDG base directories.
// State that outlives a run, such as the log: $XDG_STATE_HOME/vidmora, by default
// ~/.local/state/vidmora (the home as NativePath finds it). Not created here.
std::filesystem::path StateFolder();

// The user's settings: $XDG_CONFIG_HOME/vidmora, by default ~/.config/vidmora. Not created here.
std::filesystem::path ConfigFolder();

// Where the running program keeps its lock and its socket: $XDG_RUNTIME_DIR, the user's private
// folder that the session empties at logout; the state folder when the session has none.
std::filesystem::path RuntimeFolder();

}  // namespace vidmora

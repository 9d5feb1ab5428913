#pragma once
// The folder and file failures a recording's retry meets again and again (a plain file where a
// folder should be, a folder that refuses new files), kept for both systems' file services: each
// is said when it starts and when it ends, never at every retry. Each returns the line to log, or
// nothing when there is nothing new to say; `shownPath` is the path as the log shows it.
#include <optional>
#include <string>

namespace vidmora {

// Making folder `key` failed (`call` and the system's reason as the log says them).
std::optional<std::string> FolderNotMade(const std::string& key, const std::string& shownPath, const std::string& call,
                                         const std::string& reason);
// Folder `key` is there: the end of its failure, if it had one.
std::optional<std::string> FolderThere(const std::string& key, const std::string& shownPath);

// Creating a file in folder `key` failed.
std::optional<std::string> FileNotCreated(const std::string& key, const std::string& shownFile, const std::string& reason);
// A file was created in folder `key`: the end of its failure, if it had one.
std::optional<std::string> FileCreated(const std::string& key, const std::string& shownFolder);

}  // namespace vidmora

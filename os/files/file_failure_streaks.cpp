#include "os/files/file_failure_streaks.h"

#include "storage/repeating_failure.h"

namespace vidmora {
namespace {

RepeatingFailures& FolderFailures() {
  static RepeatingFailures failures;
  return failures;
}

RepeatingFailures& CreateFailures() {
  static RepeatingFailures failures;
  return failures;
}

}  // namespace

std::optional<std::string> FolderNotMade(const std::string& key, const std::string& shownPath, const std::string& call,
                                         const std::string& reason) {
  if (!FolderFailures().failed(key, call + " failed: " + reason).starts) return std::nullopt;
  return call + " " + shownPath + " failed: " + reason;
}

std::optional<std::string> FolderThere(const std::string& key, const std::string& shownPath) {
  const auto ended = FolderFailures().succeeded(key);
  if (!ended) return std::nullopt;
  return "the folder " + shownPath + " is there now: " + EndedText(*ended);
}

std::optional<std::string> FileNotCreated(const std::string& key, const std::string& shownFile, const std::string& reason) {
  if (!CreateFailures().failed(key, "creating failed: " + reason).starts) return std::nullopt;
  return "creating " + shownFile + " failed: " + reason;
}

std::optional<std::string> FileCreated(const std::string& key, const std::string& shownFolder) {
  const auto ended = CreateFailures().succeeded(key);
  if (!ended) return std::nullopt;
  return "files are made in " + shownFolder + " again: " + EndedText(*ended);
}

}  // namespace vidmora

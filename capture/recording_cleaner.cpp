#include "capture/recording_cleaner.h"

#include <QString>
#include <atomic>
#include <utility>

#include "os/log/log_categories.h"
#include "storage/recording_journal.h"
#include "storage/logged_path.h"
#include "storage/repeating_failure.h"

namespace vidmora {
namespace {

QString Text(const std::filesystem::path& p) { return QString::fromStdString(LoggedPath(p)); }

// The files of the listing in the form the decision takes.
std::vector<StoredFile> Stored(const RecordingsFolder::Listing& listing) {
  std::vector<StoredFile> files;
  for (const RecordingsFolder::File& f : listing.files) files.push_back({f.folder, f.name, f.freedBytes, false});
  return files;
}

// Each of these is said once until it changes, so that a minute-by-minute check cannot fill the
// log with the same line for days.
std::atomic<bool> gBeyondDiskSaid{false};
std::atomic<bool> gShortSaid{false};
std::atomic<bool> gListFailedSaid{false};
std::atomic<bool> gSpaceFailedSaid{false};
// A recording or day folder that cannot be deleted is met again at every check: its failure is
// said when it starts and when the deletion works after all.
RepeatingFailures gRemovalFailures;

void RemovalFailed(const std::filesystem::path& path, const std::string& error) {
  const RepeatingFailure::Change change = gRemovalFailures.failed(path.string(), error);
  if (change.ended) qCInfo(lcRetention).noquote() << QString::fromStdString(EndedText(*change.ended));
  if (change.starts) qCWarning(lcRetention).noquote() << QString::fromStdString(error) << "(said again when it works)";
}

void Removed(const std::filesystem::path& path) {
  if (const auto ended = gRemovalFailures.succeeded(path.string()))
    qCInfo(lcRetention).noquote() << Text(path) << "is deleted after:" << QString::fromStdString(EndedText(*ended));
}

}  // namespace

CleanOutcome CleanRecordings(const RecordingsFolder& folder, RetentionSettings settings, const DateTime& now) {
  CleanOutcome outcome;
  if (!settings.on()) return outcome;
  std::string error;
  RecordingsFolder::Listing listing;
  if (!folder.list(listing, error)) {
    if (!gListFailedSaid.exchange(true)) qCWarning(lcRetention).noquote() << QString::fromStdString(error);
  } else {
    gListFailedSaid = false;
  }
  // Nothing recorded yet (no base, or nothing in it): nothing to do and nothing to say.
  if (listing.folders.empty()) return outcome;

  RecordingsFolder::Space space;
  const bool spaceKnown = folder.space(space, error);
  if (!spaceKnown) {
    // keep_days needs no free space; keep_free cannot be judged without it.
    if (!gSpaceFailedSaid.exchange(true)) qCWarning(lcRetention).noquote() << QString::fromStdString(error);
    settings.keepFreeBytes.reset();
    if (!settings.on()) return outcome;
  } else {
    gSpaceFailedSaid = false;
    if (settings.keepFreeBytes && *settings.keepFreeBytes >= space.totalBytes) {
      // It could never be met: every recording would go as soon as it is finished.
      if (!gBeyondDiskSaid.exchange(true))
        qCWarning(lcRetention).noquote()
            << QStringLiteral("keep_free of %1 bytes is not less than the whole disk of %2 (%3 bytes): ignored")
                   .arg(*settings.keepFreeBytes)
                   .arg(Text(folder.base()))
                   .arg(space.totalBytes);
      settings.keepFreeBytes.reset();
      if (!settings.on()) return outcome;
    }
  }

  const unsigned long long freeBefore = spaceKnown ? space.freeBytes : 0;
  const CleanupPlan plan = PlanCleanup(settings, listing.folders, Stored(listing), freeBefore, now);
  for (const StoredFile& file : plan.files) {
    unsigned long long size = 0;
    const std::filesystem::path path = folder.base() / file.folder / file.name;
    if (!folder.removeFile(file.folder, file.name, size, error)) {
      RemovalFailed(path, error);
      continue;
    }
    Removed(path);
    ++outcome.deleted;
    outcome.deletedBytes += size;
    qCInfo(lcRetention).noquote() << QStringLiteral("deleted %1 (%2 bytes)").arg(Text(folder.base() / file.folder / file.name)).arg(size);
  }
  for (const std::string& day : plan.folders) {
    switch (folder.removeFolderIfEmpty(day, error)) {
      case RecordingsFolder::FolderRemoval::Removed:
        ++outcome.foldersRemoved;
        Removed(folder.base() / day);
        qCInfo(lcRetention).noquote() << "removed the empty day folder" << Text(folder.base() / day);
        break;
      case RecordingsFolder::FolderRemoval::NotEmpty:
        break;
      case RecordingsFolder::FolderRemoval::Failed:
        RemovalFailed(folder.base() / day, error);
        break;
    }
  }
  if (RecordingsFolder::Space after; folder.space(after, error)) {
    outcome.freeBytes = after.freeBytes;
    outcome.roomShort = settings.keepFreeBytes && after.freeBytes < *settings.keepFreeBytes;
  }
  if (outcome.deleted > 0)
    qCInfo(lcRetention).noquote() << QStringLiteral("recordings deleted: %1 (%2 bytes); %3 bytes free")
                                         .arg(outcome.deleted)
                                         .arg(outcome.deletedBytes)
                                         .arg(outcome.freeBytes ? QString::number(*outcome.freeBytes) : "unknown");
  if (outcome.roomShort) {
    if (!gShortSaid.exchange(true))
      qCWarning(lcRetention).noquote()
          << QStringLiteral("only %1 bytes free on the disk of %2, %3 to keep free, and no finished recording is left to delete")
                 .arg(*outcome.freeBytes)
                 .arg(Text(folder.base()))
                 .arg(*settings.keepFreeBytes);
  } else {
    gShortSaid = false;
  }
  return outcome;
}

RecordingCleaner::RecordingCleaner(std::filesystem::path base, RetentionSettings settings)
    : folder_(std::move(base)), settings_(settings) {
  if (settings_.on()) thread_ = std::thread([this] { run(); });
}

RecordingCleaner::~RecordingCleaner() {
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void RecordingCleaner::checkSoon(const DateTime& now) {
  if (!settings_.on()) return;
  {
    std::lock_guard lock(mutex_);
    pending_ = now;
  }
  wake_.notify_all();
}

int RecordingCleaner::checksDone() const {
  std::lock_guard lock(mutex_);
  return done_;
}

void RecordingCleaner::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return ending_ || pending_; });
    if (ending_) return;
    const DateTime now = *pending_;
    pending_.reset();
    lock.unlock();
    CleanRecordings(folder_, settings_, now);
    lock.lock();
    ++done_;
  }
}

}  // namespace vidmora

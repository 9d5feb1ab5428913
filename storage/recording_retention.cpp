#include "storage/recording_retention.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <set>
#include <tuple>
#include <utility>

#include "storage/recording_name.h"

namespace vidmora {
namespace {

// Days since 1970-01-01 of a date in the proleptic Gregorian calendar.
long long DaysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// Local time as a count of seconds: good for ordering and for ages in days, which is all it is
// used for (an hour of daylight saving either way does not matter to either).
long long SecondsOf(const DateTime& t) {
  return DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

}  // namespace

std::optional<unsigned long long> ParseByteSize(std::string_view text) {
  std::string s;
  for (char c : text)
    if (c != ' ' && c != '\t') s += char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  static constexpr std::array<std::pair<std::string_view, int>, 3> units{{{"MB", 20}, {"GB", 30}, {"TB", 40}}};
  for (const auto& [unit, shift] : units) {
    if (s.size() <= unit.size() || s.compare(s.size() - unit.size(), unit.size(), unit) != 0) continue;
    const std::string number = s.substr(0, s.size() - unit.size());
    if (number.find_first_not_of("0123456789.") != std::string::npos || number.front() == '.' ||
        std::count(number.begin(), number.end(), '.') > 1)
      return std::nullopt;
    const double value = std::strtod(number.c_str(), nullptr) * std::ldexp(1.0, shift);
    if (!(value >= 0) || value > std::ldexp(1.0, 60)) return std::nullopt;
    return (unsigned long long)value;
  }
  return std::nullopt;
}

std::optional<int> ParseDayCount(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  const int days = std::atoi(std::string(text).c_str());
  if (days < 1 || days > kMostKeepDays) return std::nullopt;
  return days;
}

void MarkInProgress(std::vector<StoredFile>& files) {
  std::set<std::pair<std::string, std::string>> names;
  for (const StoredFile& f : files) names.insert({f.folder, f.name});
  for (StoredFile& f : files) f.inProgress = names.count({f.folder, JournalName(f.name)}) > 0;
}

std::vector<StoredFile> RecordingsToDelete(const RetentionSettings& settings, const std::vector<StoredFile>& files,
                                           unsigned long long freeBytes, const DateTime& now) {
  if (!settings.on()) return {};
  const long long nowSeconds = SecondsOf(now);
  struct Candidate {
    long long started;
    RecordingName name;
    const StoredFile* file;
  };
  std::vector<Candidate> candidates;
  for (const StoredFile& file : files) {
    if (file.inProgress) continue;
    const std::optional<RecordingName> name = ParseRecordingName(file.folder, file.name);
    if (!name) continue;
    const long long started = SecondsOf(name->started);
    if (started > nowSeconds - kFreshRecordingSeconds) continue;
    candidates.push_back({started, *name, &file});
  }
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    return std::tie(a.started, a.name.slot, a.name.piece) < std::tie(b.started, b.name.slot, b.name.piece);
  });
  std::vector<StoredFile> chosen;
  for (const Candidate& c : candidates) {
    const bool expired = settings.keepDays && nowSeconds - c.started > (long long)*settings.keepDays * 86400;
    const bool roomNeeded = settings.keepFreeBytes && freeBytes < *settings.keepFreeBytes;
    // Oldest first: once one is neither too old nor needed for room, no newer one is either.
    if (!expired && !roomNeeded) break;
    chosen.push_back(*c.file);
    freeBytes += c.file->bytes;
  }
  return chosen;
}

bool EmptyDayFolderMayGo(std::string_view folderName, const DateTime& now) {
  const std::optional<DateTime> day = DayOfFolder(folderName);
  return day && DaysFromCivil(day->year, day->month, day->day) < DaysFromCivil(now.year, now.month, now.day);
}

CleanupPlan PlanCleanup(const RetentionSettings& settings, const std::vector<std::string>& folders,
                        std::vector<StoredFile> files, unsigned long long freeBytes, const DateTime& now) {
  CleanupPlan plan;
  MarkInProgress(files);
  plan.files = RecordingsToDelete(settings, files, freeBytes, now);
  for (const std::string& day : folders)
    if (EmptyDayFolderMayGo(day, now)) plan.folders.push_back(day);
  return plan;
}

}  // namespace vidmora

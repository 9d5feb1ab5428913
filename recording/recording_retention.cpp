#include "recording/recording_retention.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <tuple>

#include "recording/date_text.h"

namespace vidmora {
namespace {

constexpr std::string_view kRecordingExtension = ".avi";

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

int DaysInMonth(int year, int month) {
  static constexpr std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}

// Reads the text the program writes for a date and time back into its fields: numbers each
// followed by its unit, 年 月 日 and then 时 分 秒 as far as the text goes. The caller compares the
// text the program would write for the result, which rules out leading zeros and longer forms.
std::optional<DateTime> ReadDateTime(std::string_view text) {
  static constexpr std::array<std::string_view, 6> units{"年", "月", "日", "时", "分", "秒"};
  std::array<int, 6> fields{};
  std::size_t at = 0;
  std::size_t field = 0;
  for (; field < units.size() && at < text.size(); ++field) {
    const std::size_t digitsStart = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    if (at == digitsStart || at - digitsStart > 5) return std::nullopt;
    fields[field] = std::atoi(std::string(text.substr(digitsStart, at - digitsStart)).c_str());
    if (text.substr(at, units[field].size()) != units[field]) return std::nullopt;
    at += units[field].size();
  }
  if (at != text.size() || field < 3) return std::nullopt;
  const DateTime t{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]};
  if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysInMonth(t.year, t.month) ||
      t.hour > 23 || t.minute > 59 || t.second > 59)
    return std::nullopt;
  if (DateTimeText(t) != text) return std::nullopt;
  return t;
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
  if (days < 1 || days > 36500) return std::nullopt;
  return days;
}

std::optional<DateTime> DayOfFolder(std::string_view folderName) {
  const std::optional<DateTime> day = ReadDateTime(folderName);
  if (!day || !(DateOnly(*day) == *day)) return std::nullopt;
  return day;
}

std::optional<RecordingName> ParseRecordingName(std::string_view folderName, std::string_view fileName) {
  const std::optional<DateTime> day = DayOfFolder(folderName);
  if (!day) return std::nullopt;
  if (fileName.size() < 3 + kRecordingExtension.size() || fileName[0] != '(' || fileName[2] != ')' ||
      fileName[1] < '1' || fileName[1] > '4' || !fileName.ends_with(kRecordingExtension))
    return std::nullopt;
  RecordingName name;
  name.slot = fileName[1] - '0';
  std::string_view stem = fileName.substr(3, fileName.size() - 3 - kRecordingExtension.size());
  if (const std::size_t underscore = stem.rfind('_'); underscore != std::string_view::npos) {
    const std::string_view piece = stem.substr(underscore + 1);
    if (piece.empty() || piece.size() > 6 || piece.find_first_not_of("0123456789") != std::string_view::npos)
      return std::nullopt;
    name.piece = std::atoi(std::string(piece).c_str());
    if (name.piece < 2 || std::to_string(name.piece) != piece) return std::nullopt;
    stem = stem.substr(0, underscore);
  }
  const std::optional<DateTime> started = ReadDateTime(stem);
  // The folder and the name come from one reading of the clock.
  if (!started || !(DateOnly(*started) == *day)) return std::nullopt;
  name.started = *started;
  return name;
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

}  // namespace vidmora

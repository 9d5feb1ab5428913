#include "storage/recording_name.h"

#include <array>
#include <cstdlib>

namespace vidmora {

namespace {

int DaysInMonth(int year, int month) {
  static constexpr std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}

// Reads the text the program writes for a date and time back into its fields: numbers each
// followed by its unit, 年 月 日 and then 时 分 秒 as far as the text goes. The text the program
// would write for the result must be the text read, which rules out leading zeros and longer forms.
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

// Where the extension of the last name in `path` starts; its end when it has none.
std::size_t ExtensionStart(std::string_view path) {
  const std::size_t nameStart = path.find_last_of("\\/") + 1;  // npos + 1 == 0: no folder part
  const std::size_t dot = path.rfind('.');
  return dot == std::string_view::npos || dot < nameStart ? path.size() : dot;
}

// The n of a stem that NumberedName made ("..._n", n from 2 in its plain decimal form); 1 and the
// stem unchanged for any other.
int TakePiece(std::string_view& stem) {
  const std::size_t underscore = stem.rfind('_');
  if (underscore == std::string_view::npos) return 1;
  const std::string_view digits = stem.substr(underscore + 1);
  if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string_view::npos)
    return 0;
  const int n = std::atoi(std::string(digits).c_str());
  if (n < 2 || std::to_string(n) != digits) return 0;
  stem = stem.substr(0, underscore);
  return n;
}

}  // namespace

DateTime DateOnly(const DateTime& t) { return {t.year, t.month, t.day, 0, 0, 0}; }

std::string DateText(const DateTime& t) {
  return std::to_string(t.year) + "年" + std::to_string(t.month) + "月" + std::to_string(t.day) + "日";
}

std::string DateTimeText(const DateTime& t) {
  const std::string hour = std::to_string(t.hour) + "时";
  const std::string minute = std::to_string(t.minute) + "分";
  const std::string second = std::to_string(t.second) + "秒";
  if (t.second != 0) return DateText(t) + hour + minute + second;
  if (t.minute != 0) return DateText(t) + hour + minute;
  if (t.hour != 0) return DateText(t) + hour;
  return DateText(t);
}

std::string StampText(const DateTime& t) {
  return DateText(t) + " " + std::to_string(t.hour) + "时" + std::to_string(t.minute) + "分" + std::to_string(t.second) + "秒";
}

std::string DayFolderPath(std::string_view base, const DateTime& t) { return std::string(base) + DateText(t) + "\\"; }

std::string SlotTag(int slot) { return "(" + std::to_string(slot) + ")"; }

std::string SlotFileName(int slot, std::string_view extension, const DateTime& now) {
  return SlotTag(slot) + DateTimeText(now) + std::string(extension);
}

std::string NumberedName(std::string_view path, int n) {
  const std::size_t extension = ExtensionStart(path);
  return std::string(path.substr(0, extension)) + "_" + std::to_string(n) + std::string(path.substr(extension));
}

namespace {
constexpr std::string_view kTemporaryTail = "XXXXXX";
constexpr std::string_view kJournalTail = ".recording";
}  // namespace

std::string JournalName(std::string_view recordingName) {
  return "." + std::string(recordingName) + std::string(kJournalTail);
}

std::optional<std::string> RecordingOfJournalName(std::string_view journalName) {
  if (journalName.size() <= 1 + kJournalTail.size() || journalName[0] != '.' || !journalName.ends_with(kJournalTail))
    return std::nullopt;
  return std::string(journalName.substr(1, journalName.size() - 1 - kJournalTail.size()));
}

std::string SnapshotTemporaryName(std::string_view fileName) {
  return "." + std::string(fileName) + "." + std::string(kTemporaryTail);
}

bool IsSnapshotTemporary(std::string_view fileName) {
  const std::string extension = std::string(SnapshotExtension) + ".";
  const std::size_t at = fileName.rfind(extension);
  return fileName.size() > 1 && fileName[0] == '.' && at != std::string_view::npos && at > 0 &&
         fileName.size() - at == extension.size() + kTemporaryTail.size();
}

std::optional<DateTime> DayOfFolder(std::string_view folderName) {
  const std::optional<DateTime> day = ReadDateTime(folderName);
  if (!day || !(DateOnly(*day) == *day)) return std::nullopt;
  return day;
}

std::optional<RecordingName> ParseSlotFileName(std::string_view fileName, std::string_view extension) {
  if (!fileName.ends_with(extension) || ExtensionStart(fileName) != fileName.size() - extension.size())
    return std::nullopt;
  std::string_view stem = fileName.substr(0, fileName.size() - extension.size());
  RecordingName name;
  for (name.slot = 1; name.slot <= kLastSlotNumber && !stem.starts_with(SlotTag(name.slot)); ++name.slot) {
  }
  if (name.slot > kLastSlotNumber) return std::nullopt;
  stem.remove_prefix(SlotTag(name.slot).size());
  name.piece = TakePiece(stem);
  if (name.piece == 0) return std::nullopt;
  const std::optional<DateTime> started = ReadDateTime(stem);
  if (!started) return std::nullopt;
  name.started = *started;
  return name;
}

std::optional<RecordingName> ParseRecordingName(std::string_view folderName, std::string_view fileName) {
  const std::optional<DateTime> day = DayOfFolder(folderName);
  if (!day) return std::nullopt;
  const std::optional<RecordingName> name = ParseSlotFileName(fileName, RecordingExtension);
  // The folder and the name come from one reading of the clock.
  if (!name || !(DateOnly(name->started) == *day)) return std::nullopt;
  return name;
}

}  // namespace vidmora

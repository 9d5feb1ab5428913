#pragma once
// Every name the program gives what it records, and the reading of those names back: one place,
// so that what loop recording deletes is exactly what the recorder wrote.
//   day folder:  2012年12月17日
//   file:        (1)2012年12月17日19时38分41秒.avi, and (1)2012年12月17日19时38分41秒_2.avi when
//                that name is taken (two snapshots in one second, the hour repeated when clocks go
//                back, a recording resumed after its camera returned)
#include <optional>
#include <string>
#include <string_view>

#include "storage/date_time.h"

namespace vidmora {

inline constexpr std::string_view RecordingExtension = ".avi";
inline constexpr std::string_view SnapshotExtension = ".bmp";
// Camera slots are numbered 1 to this; the number opens each of their file names.
inline constexpr int kLastSlotNumber = 4;

// The same day at 00:00:00.
DateTime DateOnly(const DateTime& t);

// "2012年12月17日": year, month and day without leading zeros. The day folder's name.
std::string DateText(const DateTime& t);

// The date text followed by the shortest time part that keeps every non-zero field:
// "19时38分41秒", "19时38分", "19时", or nothing at midnight. A zero inside the chosen form is "0".
std::string DateTimeText(const DateTime& t);

// What recorded pictures and snapshots carry burned in: the date text, a space and the whole time
// part, seconds always shown, without leading zeros: "2026年12月13日 14时5分9秒", "2026年12月14日 0时0分0秒".
std::string StampText(const DateTime& t);

// The day folder of `t` under `base`, separator included: "d:\Vidmora\" -> "d:\Vidmora\2012年12月17日\".
// The program's paths separate folders with \ on every system (NativePath turns them into the system's).
std::string DayFolderPath(std::string_view base, const DateTime& t);

// "(1)": what opens every file name of slot `slot`.
std::string SlotTag(int slot);

// A slot's file name inside its day folder, from the one reading `now`:
// "(1)2012年12月17日19时38分41秒.avi".
std::string SlotFileName(int slot, std::string_view extension, const DateTime& now);

// The n-th file of one name, n from 2: "name_n.ext" beside `path`'s "name.ext", or "name_n" for a
// name without extension. A dot in a folder of `path` (separated by \ or /) is no extension.
std::string NumberedName(std::string_view path, int n);

// The hidden mark beside a recording in progress: "(1)...avi" -> ".(1)...avi.recording".
std::string JournalName(std::string_view recordingName);
// The recording a mark's name stands for; nothing when `journalName` is no mark.
std::optional<std::string> RecordingOfJournalName(std::string_view journalName);

// The hidden name a snapshot is written under before it is renamed into place, its six X for
// mkstemp to fill in: "(1)...bmp" -> ".(1)...bmp.XXXXXX". A crash can leave one behind.
std::string SnapshotTemporaryName(std::string_view fileName);
// Whether `fileName` is such a name once mkstemp filled it in.
bool IsSnapshotTemporary(std::string_view fileName);

// The date a day folder's name stands for, when the name is exactly the one the program gives
// that day.
std::optional<DateTime> DayOfFolder(std::string_view folderName);

struct RecordingName {
  DateTime started;
  int slot = 0;   // 1 to kLastSlotNumber
  int piece = 1;  // 1, or the n of "_n"
  friend bool operator==(const RecordingName&, const RecordingName&) = default;
};
// A slot's file name with `extension`, exactly as SlotFileName and NumberedName make it; nothing
// for any other name.
std::optional<RecordingName> ParseSlotFileName(std::string_view fileName, std::string_view extension);
// A recording's file name in the day folder `folderName`; nothing unless both are the program's and
// the folder is the recording's own day.
std::optional<RecordingName> ParseRecordingName(std::string_view folderName, std::string_view fileName);

}  // namespace vidmora

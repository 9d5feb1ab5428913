#include "capture/resumed_file_name.h"

#include "recording/capture_file_name.h"
#include "storage/recording_name.h"

namespace vidmora {

std::string ResumedFileName(std::string_view segmentFile, int slot, const DateTime& now) {
  const std::size_t nameStart = segmentFile.find_last_of("\\/") + 1;  // npos + 1 == 0: no folder
  const std::string_view folder = segmentFile.substr(0, nameStart);   // separator included
  if (auto name = ParseSlotFileName(segmentFile.substr(nameStart), RecordingExtension)) slot = name->slot;
  // The day folder and the folder that holds the day folders, both with their separators.
  const std::string_view day = folder.empty() ? folder : folder.substr(0, folder.size() - 1);
  const std::size_t dayStart = day.find_last_of("\\/") + 1;
  if (DayOfFolder(day.substr(dayStart))) return CaptureFileName(day.substr(0, dayStart), slot, RecordingExtension, now);
  return std::string(folder) + SlotFileName(slot, RecordingExtension, now);
}

}  // namespace vidmora

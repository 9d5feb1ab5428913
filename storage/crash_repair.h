#pragma once
// The start-up pass over what a crash left behind. It logs nothing itself: each thing it does or
// fails to do reaches the caller as a RepairEvent, to be said where the program keeps its log.
#include <filesystem>
#include <functional>
#include <string>

#include "storage/avi_repair.h"

namespace vidmora {

struct RepairEvent {
  enum class Kind {
    // Infos.
    WrittenElsewhere,  // another running copy of the program is writing `file`: left alone
    RecordingGone,     // the marked `file` no longer exists; its mark is removed
    Repaired,          // `file` repaired; `repair` says what was kept
    PictureRemoved,    // `file`, a picture a crash left half-saved, removed
    EmptyRemoved,      // `file`, a recording that held nothing, removed with its mark
    // Warnings; `error` says why.
    CannotLookThrough,  // `file` is the folder that could not be walked
    CannotOpenToLabel,
    CannotLabel,
    CannotRepair,  // `repair.problem` says why; the file is kept as it is
    CannotRemove,  // a mark or a half-saved picture
  };
  Kind kind;
  std::filesystem::path file;
  std::string error;
  AviRepairResult repair;
  bool warning() const { return kind >= Kind::CannotLookThrough; }
};
using RepairReport = std::function<void(const RepairEvent&)>;

// Runs at start-up, before anything records: every recording under `recordings` that a crash left
// marked as in progress is repaired in place and its mark removed; a file that cannot be repaired
// is kept as it is and reported. Hidden temporary pictures a crash left under `pictures` (a
// snapshot is written under a temporary name and then renamed) are removed.
void RepairAfterCrash(const std::filesystem::path& recordings, const std::filesystem::path& pictures,
                      const RepairReport& report);

}  // namespace vidmora

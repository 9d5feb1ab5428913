#include "capture/repair_log.h"

#include "os/log/log_categories.h"

namespace vidmora {

void LogRepairEvent(const RepairEvent& e) {
  const char* file = e.file.c_str();
  const char* error = e.error.c_str();
  const AviRepairResult& r = e.repair;
  using Kind = RepairEvent::Kind;
  switch (e.kind) {
    case Kind::WrittenElsewhere:
      qCInfo(lcRepair) << file << "is being recorded by another running copy of the program: left alone";
      break;
    case Kind::RecordingGone:
      qCInfo(lcRepair) << "the cut-off recording" << file << "is gone; its mark is removed";
      break;
    case Kind::Repaired:
      qCInfo(lcRepair) << "repaired" << file << "after a crash:" << r.videoFrames << "frames," << r.soundBytes
                       << "bytes of sound," << r.cutBytes << "torn bytes cut off," << r.extendedRiffs
                       << "OpenDML parts";
      if (r.skippedStretches) {
        qCWarning(lcRepair) << "in" << file << r.skippedBytes << "damaged bytes in" << r.skippedStretches
                            << "stretches were stepped over and left out of the index";
        for (const AviRepairResult::Skip& skip : r.skipped)
          qCWarning(lcRepair) << "  " << skip.bytes << "bytes from offset" << skip.at;
      }
      break;
    case Kind::PictureRemoved:
      qCInfo(lcRepair) << "removed" << file << ", a picture a crash left half-saved";
      break;
    case Kind::EmptyRemoved:
      qCInfo(lcRepair) << "removed" << file << "with its mark: a cut-off recording that held nothing (" << error
                       << ")";
      break;
    case Kind::CannotLookThrough:
      qCWarning(lcRepair) << "cannot look through" << file << ":" << error;
      break;
    case Kind::CannotOpenToLabel:
      qCWarning(lcRepair) << "cannot open" << file << "to label it:" << error;
      break;
    case Kind::CannotLabel:
      qCWarning(lcRepair) << "cannot label" << file << "as XVID:" << error;
      break;
    case Kind::CannotRepair:
      qCWarning(lcRepair) << "cannot repair" << file << "(kept as it is):" << error;
      break;
    case Kind::CannotRemove:
      qCWarning(lcRepair) << "cannot remove" << file << ":" << error;
      break;
  }
}

}  // namespace vidmora

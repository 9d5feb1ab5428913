#pragma once
#include "storage/crash_repair.h"

namespace vidmora {

// Says what the start-up repair did or failed to do under vidmora.repair; the report to give
// RepairAfterCrash.
void LogRepairEvent(const RepairEvent& event);

}  // namespace vidmora

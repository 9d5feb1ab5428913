#include "os/process/heap_arenas.h"

#include <malloc.h>

#include "os/log/log_categories.h"

namespace vidmora {

// Every recording segment brings new streaming threads. glibc gives a thread that finds the heap
// busy an arena of its own, up to 8 per core, and an arena keeps the free pieces that video
// frames leave between its live blocks: resident memory crept up by some 0.2 MB a segment per
// camera, while the heap in use stayed flat. Two arenas keep it flat (bench/soak.sh 1 600 240:
// anonymous memory 26 -> 51 MB over 120 segments with the default, 27 -> 32 MB with two).
void LimitHeapArenas() {
  if (mallopt(M_ARENA_MAX, 2) != 1) qCWarning(lcCapture) << "cannot limit the heap's arenas";
}

}  // namespace vidmora

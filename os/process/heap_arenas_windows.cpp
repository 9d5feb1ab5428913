#include "os/process/heap_arenas.h"

namespace vidmora {

// The Windows heap has no per-thread arenas that grow with the threads that ever ran.
void LimitHeapArenas() {}

}  // namespace vidmora

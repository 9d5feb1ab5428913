#pragma once

namespace vidmora {

// Keeps the C library's heap from growing with the number of threads that ever ran. Call first
// thing in main, before any thread starts.
void LimitHeapArenas();

}  // namespace vidmora

#include "recording/snapshot_handler.h"

#include "system/camera_slots.h"
#include "system/main_window.h"
#include "recording/capture_file_name.h"
#include "recording/capture_folders.h"
#include "recording/current_time.h"

namespace vidmora {
// Saves the picture of slots 1 up to the number in view. One clock reading names the folder and
// every picture of the click.
void OnSnapshotClicked(System& sys, const EventData&) {
  const DateTime now = CurrentTime(sys);
  EnsureDateFolder(sys.fs, PicturesBase, now);
  const int shown = CamerasInView(sys.ui.caption(Window::Main, kCameraCountButton));
  for (int slot = 1; slot <= shown; ++slot)
    Device(sys, slot).SaveFrame(FirstFreeName(sys.fs, CaptureFileName(PicturesBase, slot, SnapshotExtension, now)));
}

}  // namespace vidmora

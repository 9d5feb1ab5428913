#include "app/session.h"

#include "controls/always_on_top.h"
#include "controls/camera_count.h"
#include "recording/recording_handlers.h"
#include "system/camera_slots.h"
#include "system/main_window.h"

namespace vidmora {

Session SessionNow(System& sys) {
  Session now;
  now.camerasInView = CamerasInView(sys.ui.caption(Window::Main, kCameraCountButton));
  for (const CameraSlot& slot : kCameraSlots) {
    if (slot.number > now.camerasInView) break;
    SlotSession& kept = now.perSlot[slot.number - 1];
    const DeviceChoices chosen = Device(sys, slot.number).choices();
    kept.camera = chosen.camera;
    kept.format = chosen.format;
    kept.compression = chosen.compression;
    // Stop is the only thing that sets a recording slot's timer to 0; a retry keeps it running.
    kept.records = sys.ui.period(Window::Main, slot.timer) != 0;
  }
  now.onTop = sys.ui.alwaysOnTop(Window::Main);
  return now;
}

void ResumeSession(System& sys, const Session& kept) {
  while (CamerasInView(sys.ui.caption(Window::Main, kCameraCountButton)) < kept.camerasInView) {
    const CameraCountStep* step = CameraCountStepOf(sys.ui.caption(Window::Main, kCameraCountButton));
    if (!step || step->next.empty()) break;
    BringInNextCamera(sys, *step, SourceChoice::Keep);
  }
  const int inView = CamerasInView(sys.ui.caption(Window::Main, kCameraCountButton));
  for (const CameraSlot& slot : kCameraSlots) {
    if (slot.number > inView) break;
    const SlotSession& s = kept.perSlot[slot.number - 1];
    Device(sys, slot.number).RestoreChoices({s.camera, s.format, s.compression});
    Device(sys, slot.number).SetPreview(true, -1);
  }
  if (kept.onTop && !sys.ui.alwaysOnTop(Window::Main)) OnAlwaysOnTopClicked(sys, {});
  for (const CameraSlot& slot : kCameraSlots) {
    if (slot.number > inView || !kept.perSlot[slot.number - 1].records) continue;
    // With one camera in view Record was the way to record it; with more, Record is disabled and
    // every slot was recorded on its own.
    if (slot.number == 1 && !sys.ui.disabled(Window::Main, kRecordButton)) RecordFirstSlot(sys);
    else RecordSlot(sys, slot);
  }
}

}  // namespace vidmora

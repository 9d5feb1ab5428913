#include "controls/camera_count.h"

#include "system/camera_slots.h"
#include "system/main_window.h"

namespace vidmora {

namespace {
constexpr int kWideWidth = 660;
constexpr int kTallHeight = 562;
constexpr int kNewSlotSource = 1;
}  // namespace

// Each step below is one property write or one capture operation, in the order the user sees
// them. The source dialogs are modal: the handler waits in them while timers keep ticking, so the
// caption only moves on once the dialog is closed.
void BringInNextCamera(System& sys, const CameraCountStep& step, SourceChoice choice) {
  const bool ask = choice == SourceChoice::Ask;
  switch (step.camerasInView) {
    case 1:  // camera 2 comes in
      sys.ui.setWidth(Window::Main, kWideWidth);
      sys.ui.setPlacement(Window::Main, Placement::Centred);
      sys.ui.setVisible(Window::Main, Slot(1).radioButton, true);
      sys.ui.setVisible(Window::Main, Slot(2).radioButton, true);
      sys.ui.setVisible(Window::Main, Slot(2).device, true);
      Device(sys, 2).SelectSource(kNewSlotSource);
      Device(sys, 2).SetPreview(true, kPreviewRateMs);
      if (ask) Device(sys, 2).ShowSourceDialog();
      sys.ui.setCaption(Window::Main, kCameraCountButton, step.next);
      sys.ui.setCaption(Window::Main, kSourceButton, kSourceOpensFolder);
      sys.ui.setDisabled(Window::Main, kRecordButton, true);
      sys.ui.setChecked(Window::Main, Slot(1).radioButton, true);
      break;
    case 2:  // camera 3 comes in
      sys.ui.setHeight(Window::Main, kTallHeight);
      sys.ui.setPlacement(Window::Main, Placement::Centred);
      sys.ui.setVisible(Window::Main, Slot(3).radioButton, true);
      sys.ui.setVisible(Window::Main, Slot(3).device, true);
      Device(sys, 3).SelectSource(kNewSlotSource);
      if (ask) Device(sys, 3).ShowSourceDialog();
      Device(sys, 3).SetPreview(true, kPreviewRateMs);
      sys.ui.setCaption(Window::Main, kCameraCountButton, step.next);
      break;
    case 3:  // camera 4 comes in
      sys.ui.setVisible(Window::Main, Slot(4).device, true);
      sys.ui.setVisible(Window::Main, Slot(4).radioButton, true);
      Device(sys, 4).SelectSource(kNewSlotSource);
      if (ask) Device(sys, 4).ShowSourceDialog();
      Device(sys, 4).SetPreview(true, kPreviewRateMs);
      sys.ui.setCaption(Window::Main, kCameraCountButton, step.next);
      break;
  }
}

// The caption names what this click does.
void OnCameraCountClicked(System& sys, const EventData&) {
  const CameraCountStep* step = CameraCountStepOf(sys.ui.caption(Window::Main, kCameraCountButton));
  if (!step) return;
  if (!step->next.empty()) return BringInNextCamera(sys, *step, SourceChoice::Ask);
  // All four in view: the program ends.
  for (int slot : {3, 4, 2, 1}) Device(sys, slot).AbortCapture();
  sys.program.End(0);
}

}  // namespace vidmora

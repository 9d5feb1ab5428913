#include "recording/recording_handlers.h"

#include <string>

#include "system/camera_slots.h"
#include "system/main_window.h"
#include "recording/segment.h"

namespace vidmora {
namespace {

// Starts the slot's next segment and sets its timer. A segment that starts runs the rotation from
// its own start: a tick handled late (a busy machine) starts its capture late, and a timer that kept
// its old schedule would then tick again before that capture reached its limit, and the start
// would be refused as a second one, skipping a whole segment. A slot that could not start retries
// every few seconds; it keeps that schedule while it fails. A refused second start leaves the
// running schedule alone.
void RetrySoon(System& sys, const CameraSlot& slot) {
  if (sys.ui.period(Window::Main, slot.timer) != kSegmentRetryPeriodMs)
    sys.ui.setPeriod(Window::Main, slot.timer, kSegmentRetryPeriodMs);
}

void StartSegmentAndArmTimer(System& sys, const CameraSlot& slot) {
  switch (StartSegment(sys, slot.number)) {
    case SegmentStart::Started:
      sys.ui.setPeriod(Window::Main, slot.timer, 0);
      sys.ui.setPeriod(Window::Main, slot.timer, kSegmentTimerPeriodMs);
      break;
    case SegmentStart::Failed: RetrySoon(sys, slot); break;
    case SegmentStart::AlreadyRunning: break;
  }
}

// The slot whose device reported, while it records: Stop set its timer's period to 0.
const CameraSlot* RecordingSlotOf(System& sys, const EventData& report) {
  const CameraSlot* slot = SlotWithDevice(report.control);
  return slot && sys.ui.period(Window::Main, slot->timer) != 0 ? slot : nullptr;
}

}  // namespace

// Record always records slot 1, whichever radio button is checked.
void OnRecordClicked(System& sys, const EventData&) {
  Device(sys, 1).ShowFormatDialog();
  Device(sys, 1).ShowCompressionDialog();
  RecordFirstSlot(sys);
}

void RecordFirstSlot(System& sys) {
  sys.ui.setCaption(Window::Main, kTheWindow, kRecordingCaption);
  sys.ui.setDisabled(Window::Main, kRecordButton, true);
  sys.ui.setDisabled(Window::Main, kStopButton, false);
  sys.ui.setDisabled(Window::Main, kSnapshotButton, true);
  // In its last step the count button ends the program, and in "查看" mode the source button only
  // opens today's folder: both stay usable during a recording.
  if (!CountClickEndsProgram(sys.ui.caption(Window::Main, kCameraCountButton)))
    sys.ui.setDisabled(Window::Main, kCameraCountButton, true);
  if (sys.ui.caption(Window::Main, kSourceButton) != kSourceOpensFolder)
    sys.ui.setDisabled(Window::Main, kSourceButton, true);
  StartSegmentAndArmTimer(sys, Slot(1));
}

// Records every checked slot and only appends to the caption; the buttons stay as they are. A second
// click finds the slot recording and leaves the running timer's schedule alone.
void OnCameraRecordClicked(System& sys, const EventData&) {
  for (const CameraSlot& slot : kCameraSlots) {
    if (!sys.ui.checked(Window::Main, slot.radioButton)) continue;
    Device(sys, slot.number).ShowFormatDialog();
    Device(sys, slot.number).ShowCompressionDialog();
    RecordSlot(sys, slot);
  }
}

void RecordSlot(System& sys, const CameraSlot& slot) {
  StartSegmentAndArmTimer(sys, slot);
  const std::string caption = sys.ui.caption(Window::Main, kTheWindow);
  sys.ui.setCaption(Window::Main, kTheWindow, caption + std::string(slot.captionSuffix));
}

void OnStopClicked(System& sys, const EventData&) {
  for (const CameraSlot& slot : kCameraSlots) Device(sys, slot.number).AbortCapture();
  for (const CameraSlot& slot : kCameraSlots) sys.ui.setPeriod(Window::Main, slot.timer, 0);
  sys.ui.setCaption(Window::Main, kTheWindow, kPreviewCaption);
  sys.ui.setDisabled(Window::Main, kRecordButton, false);
  sys.ui.setDisabled(Window::Main, kStopButton, true);
  sys.ui.setDisabled(Window::Main, kSnapshotButton, false);
  sys.ui.setDisabled(Window::Main, kSourceButton, false);
  sys.ui.setDisabled(Window::Main, kCameraCountButton, false);
}

// A tick only starts the next segment of the slot whose timer it is (a rotation or a retry); caption
// and buttons stay as they are.
void OnSegmentTimerTick(System& sys, const EventData& tick) {
  if (const CameraSlot* slot = SlotWithTimer(tick.control)) StartSegmentAndArmTimer(sys, *slot);
}

// A recording that a failure ended (a full disk, an encoder's or the file's error) starts again
// within a retry period instead of waiting up to 20 minutes for its next rotation.
void OnCaptureFailed(System& sys, const EventData& report) {
  if (const CameraSlot* slot = RecordingSlotOf(sys, report)) RetrySoon(sys, *slot);
}

// A camera that was lost while it recorded is back: its segment goes on until the segment's own
// end, in a file named by the time it goes on. Should that fail, the slot retries like any failure.
void OnCameraBack(System& sys, const EventData& report) {
  if (const CameraSlot* slot = RecordingSlotOf(sys, report))
    if (!Device(sys, slot->number).ResumeCapture()) RetrySoon(sys, *slot);
}

}  // namespace vidmora

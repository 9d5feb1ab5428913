#pragma once
#include "system/camera_slots.h"
#include "system/system.h"

namespace vidmora {

// Record (录像按钮), per-camera record (录像按钮1), Stop (停止按钮) and the slots' segment timers.
void OnRecordClicked(System&, const EventData&);
void OnCameraRecordClicked(System&, const EventData&);
void OnStopClicked(System&, const EventData&);

// What Record and per-camera record do once their dialogs are closed, with the format and
// compressor the devices hold: slot 1 with the window's buttons, or one slot, its caption added.
void RecordFirstSlot(System&);
void RecordSlot(System&, const CameraSlot&);
// Any slot's timer: starts that slot's next segment.
void OnSegmentTimerTick(System&, const EventData& tick);
// A slot's video device: a failure ended its capture early, or its lost camera is back.
void OnCaptureFailed(System&, const EventData& report);
void OnCameraBack(System&, const EventData& report);

}  // namespace vidmora

#pragma once
#include "system/main_window.h"
#include "system/system.h"

namespace vidmora {

// The camera-count button 摄像头数: brings in the next camera, or ends the program.
void OnCameraCountClicked(System&, const EventData&);

enum class SourceChoice { Ask, Keep };
// What a click at `step` does while it brings a camera in; Keep leaves out the camera's source
// dialog (a session coming back binds the camera it had).
void BringInNextCamera(System&, const CameraCountStep& step, SourceChoice);

// Slots preview at this rate, the first from the start and each other as it comes into view.
inline constexpr int kPreviewRateMs = 60;

}  // namespace vidmora

#pragma once
#include <string_view>

#include "system/window_id.h"

namespace vidmora {

// The events a handler can be bound to.
enum class Event {
  Created,
  WillBeDestroyed,
  Clicked,
  Tick,
  RightPress,
  Feedback,
  LeftPress,
  // A video device's own reports: a failure ended its capture before its time (a full disk, the
  // file's or an encoder's error), its camera went away during a capture, and came back.
  CaptureFailed,
  CameraLost,
  CameraBack,
};

// The two numbers a label's feedback message carries (for the global hotkey: its id, then 0).
struct FeedbackNumbers {
  long first = 0, second = 0;
};

// What a handler learns of the event that runs it.
struct EventData {
  Window window;
  std::string_view control;  // the control that raised it; kTheWindow for the window's own events
  Event event;
  FeedbackNumbers feedback;  // zero for every event but Feedback
};

}  // namespace vidmora

#include "controls/source_buttons.h"

#include <string>

#include "system/camera_slots.h"
#include "system/main_window.h"
#include "recording/capture_folders.h"
#include "recording/current_time.h"
#include "storage/recording_name.h"

namespace vidmora {

// "来源" opens camera 1's source dialog whatever radio button is checked. "查看" opens the folder
// that recording fills today; it neither creates nor tests it, the file manager says if it is missing.
void OnSourceClicked(System& sys, const EventData&) {
  auto caption = [&] { return sys.ui.caption(Window::Main, kSourceButton); };

  if (caption() == kSourceOpensDialog) {
    Device(sys, 1).ShowSourceDialog();
  } else if (caption() == kSourceOpensFolder) {
    sys.shell.OpenUrl(DayFolderPath(RecordingsBase, CurrentTime(sys)));
  }
}

// The first checked radio button, in slot order, chooses the camera.
void OnSourceSettingsClicked(System& sys, const EventData&) {
  for (const CameraSlot& slot : kCameraSlots) {
    if (sys.ui.checked(Window::Main, slot.radioButton)) {
      Device(sys, slot.number).ShowSourceDialog();
      return;
    }
  }
}

}  // namespace vidmora

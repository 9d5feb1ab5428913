#include "app/startup_handlers.h"

#include "app/pictures.h"
#include "app/web_addresses.h"
#include "controls/camera_count.h"
#include "system/camera_slots.h"
#include "system/help_window.h"

namespace vidmora {

void OnMainWindowCreated(System& sys, const EventData&) {
  sys.shell.OpenUrl(kAnnouncementPage);
  Device(sys, 1).SelectSource(1);
  Device(sys, 1).SetPreview(true, kPreviewRateMs);
  sys.ui.setVisible(Window::Main, Slot(3).device, false);
  sys.ui.setVisible(Window::Main, Slot(4).device, false);
  sys.ui.setVisible(Window::Main, Slot(2).device, false);
  sys.program.LoadWindow(Window::Help);
}

void OnMainWindowWillBeDestroyed(System& sys, const EventData&) { sys.program.End(0); }

void OnHelpWindowCreated(System& sys, const EventData&) {
  sys.ui.setAlwaysOnTop(Window::Help, true);
  sys.ui.setPicture(Window::Help, kHelpPictureBox1, FirstHelpPicture());
  sys.ui.setPicture(Window::Help, kHelpPictureBox2, SecondHelpPicture());
}

void OnHelpPicturePressed(System& sys, const EventData&) { sys.shell.OpenUrl(kAffiliatePage); }

}  // namespace vidmora

#include "windowing/come_forward.h"

#include <QWidget>

#include "system/main_window.h"
#include "windowing/forms.h"
#include "windowing/label_feedback.h"

namespace vidmora {

void ComeForward(QtForms& forms) {
  if (!forms.isOpen(Window::Main)) return;
  SendLabelFeedback(forms.handle(Window::Main, kHotkeyLabel), 0, 0);
  QWidget* window = forms.widget(Window::Main, "");
  if (!window || !window->isVisible()) return;  // left hidden by the handler, as the hotkey would leave it
  if (window->isMinimized()) window->showNormal();
  window->raise();
  window->activateWindow();
}

}  // namespace vidmora

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include "windowing/label_feedback.h"
#include "windowing/qt_widgets.h"

namespace vidmora {

bool SendLabelFeedback(std::uintptr_t labelHandle, long a, long b) {
  auto* label = dynamic_cast<QtLabel*>(QWidget::find(static_cast<WId>(labelHandle)));
  if (!label) return false;
  LabelFeedbackEvent event(a, b);
  QCoreApplication::sendEvent(label, &event);  // synchronous: the handler has run when this returns
  return true;
}

}  // namespace vidmora

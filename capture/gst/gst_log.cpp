#include "capture/gst/gst_log.h"

#include "capture/gst/holders.h"
#include "os/log/log_categories.h"

namespace vidmora {

BusReport DescribeBusMessage(GstMessage* message, const char* pipeline) {
  const auto type = GST_MESSAGE_TYPE(message);
  if (type != GST_MESSAGE_ERROR && type != GST_MESSAGE_WARNING) return {};
  GError* raw = nullptr;
  gchar* rawDetails = nullptr;
  if (type == GST_MESSAGE_ERROR)
    gst_message_parse_error(message, &raw, &rawDetails);
  else
    gst_message_parse_warning(message, &raw, &rawDetails);
  Owned<GError> error(raw);
  Owned<gchar> details(rawDetails);
  const char* source = GST_MESSAGE_SRC_NAME(message) ? GST_MESSAGE_SRC_NAME(message) : "?";
  const std::string text = error && error->message ? error->message : "unknown error";
  BusReport report;
  report.line = std::string(pipeline) + ": " + (type == GST_MESSAGE_ERROR ? "error" : "warning") + " from " + source +
                ": " + text + " (" + (details ? details.get() : "") + ")";
  if (type == GST_MESSAGE_ERROR) report.error = text;
  return report;
}

std::string LogBusMessage(GstMessage* message, const char* pipeline) {
  BusReport report = DescribeBusMessage(message, pipeline);
  if (!report.line.empty()) qCWarning(lcCapture).noquote() << QString::fromStdString(report.line);
  return report.error;
}

bool ChangeState(GstElement* element, GstState state, const char* what, std::string& refusal) {
  if (gst_element_set_state(element, state) != GST_STATE_CHANGE_FAILURE) return true;
  refusal = std::string(what) + ": the change to " + gst_element_state_get_name(state) + " failed";
  return false;
}

bool ChangeState(GstElement* element, GstState state, const char* what) {
  std::string refusal;
  if (ChangeState(element, state, what, refusal)) return true;
  qCWarning(lcCapture).noquote() << QString::fromStdString(refusal);
  return false;
}

}  // namespace vidmora

#pragma once
#include <gst/gst.h>

#include <string>

namespace vidmora {

// What a pipeline's error or warning says: `line` for the log, with the element that raised it
// and GStreamer's details; `error` the error's own text (empty for a warning). Both empty for
// every other message.
struct BusReport {
  std::string line;
  std::string error;
};
BusReport DescribeBusMessage(GstMessage* message, const char* pipeline);

// Logs an error or a warning that a pipeline reports on its bus, with the element that raised it
// and GStreamer's details. Returns the error's text; empty for every other message.
std::string LogBusMessage(GstMessage* message, const char* pipeline);

// Changes the state of `element`; a refusal is logged and returns false.
bool ChangeState(GstElement* element, GstState state, const char* what);
// The same, but a refusal is put into `refusal` for the caller to log (or not, while it repeats).
bool ChangeState(GstElement* element, GstState state, const char* what, std::string& refusal);

}  // namespace vidmora

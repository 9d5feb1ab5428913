#pragma once
#include <gst/gst.h>

#include <string>

namespace vidmora {

// Logs an error or a warning that a pipeline reports on its bus, with the element that raised it
// and GStreamer's details. Returns the error's text; empty for every other message.
std::string LogBusMessage(GstMessage* message, const char* pipeline);

// Changes the state of `element`; a refusal is logged and returns false.
bool ChangeState(GstElement* element, GstState state, const char* what);

}  // namespace vidmora

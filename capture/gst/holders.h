#pragma once
// Owners for what GStreamer and GLib hand out, so that every reference is given back exactly once
// and who holds what is visible in the types: Owned<GstElement>, Owned<GstCaps>, Owned<GError>...
#include <gst/gst.h>

#include <memory>

namespace vidmora {

template <typename T>
struct GstRelease;

// Everything derived from GstObject gives its reference back the same way. A new reference on one
// sinks a floating reference (an element no bin has taken yet) instead of adding to it, so that
// the holder owns what it holds either way.
struct GstObjectRelease {
  void operator()(gpointer object) const { gst_object_unref(object); }
  template <typename T>
  static T* ref(T* object) { return static_cast<T*>(gst_object_ref_sink(object)); }
};
template <> struct GstRelease<GstObject> : GstObjectRelease {};
template <> struct GstRelease<GstElement> : GstObjectRelease {};
template <> struct GstRelease<GstBus> : GstObjectRelease {};
template <> struct GstRelease<GstPad> : GstObjectRelease {};
template <> struct GstRelease<GstClock> : GstObjectRelease {};
template <> struct GstRelease<GstDevice> : GstObjectRelease {};
template <> struct GstRelease<GstDeviceMonitor> : GstObjectRelease {};

template <> struct GstRelease<GObject> {
  void operator()(GObject* object) const { g_object_unref(object); }
  static GObject* ref(GObject* object) { return static_cast<GObject*>(g_object_ref_sink(object)); }
};
template <> struct GstRelease<GstCaps> {
  void operator()(GstCaps* caps) const { gst_caps_unref(caps); }
  static GstCaps* ref(GstCaps* caps) { return gst_caps_ref(caps); }
};
template <> struct GstRelease<GstSample> {
  void operator()(GstSample* sample) const { gst_sample_unref(sample); }
  static GstSample* ref(GstSample* sample) { return gst_sample_ref(sample); }
};
template <> struct GstRelease<GstBuffer> {
  void operator()(GstBuffer* buffer) const { gst_buffer_unref(buffer); }
  static GstBuffer* ref(GstBuffer* buffer) { return gst_buffer_ref(buffer); }
};
template <> struct GstRelease<GstMessage> {
  void operator()(GstMessage* message) const { gst_message_unref(message); }
  static GstMessage* ref(GstMessage* message) { return gst_message_ref(message); }
};
template <> struct GstRelease<GstStructure> {
  void operator()(GstStructure* structure) const { gst_structure_free(structure); }
};
template <> struct GstRelease<GError> {
  void operator()(GError* error) const { g_error_free(error); }
};
template <> struct GstRelease<gchar> {
  void operator()(gchar* text) const { g_free(text); }
};

template <typename T>
using Owned = std::unique_ptr<T, GstRelease<T>>;

// Takes over a reference the caller was given: Own(gst_bin_get_by_name(...)).
template <typename T>
Owned<T> Own(T* p) {
  return Owned<T>(p);
}

// Takes a reference of its own to what someone else keeps holding: Ref(gst_sample_get_buffer(s)).
// A floating object (gst_element_factory_make) is sunk, not added to: the holder then owns it.
template <typename T>
Owned<T> Ref(T* p) {
  return Owned<T>(p ? GstRelease<T>::ref(p) : nullptr);
}

// For functions that report through a GError** argument: ErrorOut error; f(..., error.out());
class ErrorOut {
 public:
  GError** out() { return &error_; }
  ~ErrorOut() {
    if (error_) GstRelease<GError>()(error_);
  }
  explicit operator bool() const { return error_ != nullptr; }
  const char* message() const { return error_ && error_->message ? error_->message : "unknown error"; }

 private:
  GError* error_ = nullptr;
};

}  // namespace vidmora

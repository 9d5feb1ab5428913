#include "capture/gst/bus_observer.h"

#include "os/log/log_categories.h"

namespace vidmora {

void BusObserver::watch(GstElement* pipeline, Handler handler, const char* what) {
  stop();
  bus_ = Own(gst_element_get_bus(pipeline));
  if (!bus_) {
    // Not a pipeline: its errors would go unheard.
    qCWarning(lcCapture) << what << ": no bus to observe";
    return;
  }
  handler_ = std::move(handler);
  gst_bus_set_sync_handler(bus_.get(), &BusObserver::OnMessage, this, nullptr);
}

void BusObserver::stop() {
  if (!bus_) return;
  gst_bus_set_sync_handler(bus_.get(), nullptr, nullptr, nullptr);
  bus_.reset();
}

GstBusSyncReply BusObserver::OnMessage(GstBus*, GstMessage* message, gpointer self) {
  Owned<GstMessage> held(message);  // a sync handler that drops a message owns it
  static_cast<BusObserver*>(self)->handler_(message);
  return GST_BUS_DROP;
}

}  // namespace vidmora

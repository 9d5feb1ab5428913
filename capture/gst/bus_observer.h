#pragma once
// Hands every message a pipeline posts on its bus to one function, on the thread that posts it
// (a streaming thread, or the one changing the pipeline's state), and drops it afterwards: nothing
// piles up on a bus that no main loop reads.
#include <gst/gst.h>

#include <functional>

#include "capture/gst/holders.h"

namespace vidmora {

class BusObserver {
 public:
  using Handler = std::function<void(GstMessage* message)>;

  BusObserver() = default;
  ~BusObserver() { stop(); }
  // The bus calls back into this object: it stays where it is.
  BusObserver(const BusObserver&) = delete;
  BusObserver& operator=(const BusObserver&) = delete;

  // Observes `pipeline`'s bus from now on, in place of whatever was observed before. `what` names
  // the pipeline in the log.
  void watch(GstElement* pipeline, Handler handler, const char* what);
  // No message reaches the handler after this returns, unless one is being handled on another
  // thread: stop a pipeline (its state NULL) before, so that none is.
  void stop();

 private:
  static GstBusSyncReply OnMessage(GstBus* bus, GstMessage* message, gpointer self);

  Owned<GstBus> bus_;
  Handler handler_;
};

}  // namespace vidmora

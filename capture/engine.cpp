#include "capture/engine.h"

#include "capture/gst/gst_init.h"
#include "capture/cameras/machine_cameras.h"
#include "capture/cameras/synthetic.h"
#include "os/log/log_categories.h"

namespace vidmora {

CaptureEngine::CaptureEngine(std::vector<std::shared_ptr<CameraSource>> sources) : cameras_(std::move(sources)) {
  preparing_ = std::thread([this] {
    EnsureGstreamer();
    qCDebug(lcCapture) << "GStreamer ready";
    // The first listing starts the device monitors and probes the nodes; later ones only read
    // what they found.
    const auto found = cameras_.list();
    qCDebug(lcCapture) << "cameras looked for:" << found.size() << "found";
    {
      std::lock_guard lock(mutex_);
      ready_ = true;
    }
    becameReady_.notify_all();
    QMetaObject::invokeMethod(&gui_, [this] { catchUp(); }, Qt::QueuedConnection);
  });
}

bool CaptureEngine::ready() const {
  std::lock_guard lock(mutex_);
  return ready_;
}

void CaptureEngine::waitUntilReady() const {
  std::unique_lock lock(mutex_);
  becameReady_.wait(lock, [this] { return ready_; });
}

void CaptureEngine::whenReady(QObject* context, std::function<void()> then) {
  if (ready()) {
    then();
    return;
  }
  waiting_.emplace_back(context, std::move(then));
}

void CaptureEngine::catchUp() {
  if (!ready()) return;
  // A callback may ask for more (a device binding another camera): take the list first.
  auto waiting = std::move(waiting_);
  waiting_.clear();
  for (auto& [context, then] : waiting)
    if (context) then();
}

std::vector<std::shared_ptr<CameraSource>> CaptureEngine::ThisMachine() {
  std::vector<std::shared_ptr<CameraSource>> sources{std::make_shared<MachineCameras>()};
  if (const int synthetic = SyntheticCameras::Requested()) sources.push_back(std::make_shared<SyntheticCameras>(synthetic));
  return sources;
}

CaptureEngine::~CaptureEngine() {
  if (preparing_.joinable()) preparing_.join();
  recordings_.finishAll();
}

}  // namespace vidmora

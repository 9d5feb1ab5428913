#pragma once
#include <functional>
#include <string>
#include <vector>

#include "capture/recorder/compression.h"
#include "capture/gst/holders.h"
#include "capture/cameras/mode.h"

class QWidget;
typedef struct _GstElement GstElement;

namespace vidmora {

// The capture driver's three dialogs. Each is modal (the GUI thread keeps dispatching events while
// it is open) and returns false on Cancel, changing nothing. Names for finding them:
// "cameraSourceDialog" (combo box "camera", one slider per image control, named after it in lower
// case), "cameraFormatDialog" (combo box "mode"), "cameraCompressionDialog" (combo box
// "compressor", spin boxes "quality", "bitrate" and "keyInterval").

// Which camera to show, and the image controls (brightness, contrast, ...) of the camera shown now.
// `imageControls` gives the element that has them, asked again when the dialog is accepted: the
// camera may have been opened anew meanwhile (another mode, unplugged and back), and a closed
// v4l2src takes no value.
bool RunSourceDialog(QWidget* parent, const std::vector<std::string>& cameras, int& chosen,
                     const std::function<Owned<GstElement>()>& imageControls);
bool RunFormatDialog(QWidget* parent, const std::vector<CameraMode>& modes, CameraMode& chosen);
bool RunCompressionDialog(QWidget* parent, Compression& chosen);
// Asks before a capture starts ("cameraConfirmDialog"); true on OK.
bool RunConfirmCaptureDialog(QWidget* parent);

}  // namespace vidmora

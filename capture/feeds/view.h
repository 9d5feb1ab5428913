#pragma once
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "capture/failure.h"

namespace vidmora {

class LiveFeed;

// The picture of a video device: fills its control and follows its size, shows the newest preview
// frame at most once per preview period, and writes the last capture failure in red along the
// bottom edge. Over a camera that is gone it says so, in red when the camera is there but frozen.
// Everything here runs on the GUI thread.
class CameraView : public QWidget {
  Q_OBJECT

 public:
  explicit CameraView(QWidget& control);
  ~CameraView() override;

  void display(std::shared_ptr<LiveFeed> feed);  // null: shows nothing
  void setPreview(bool on, int rateMs);
  void setScaled(bool scaled);
  void setFailure(const Failure& failure);

  // A mouse press on the picture, for the capture's stop-on-click settings.
  std::function<void(Qt::MouseButton)> onMousePress;

  // What the picture shows now, as a user sees it (for tests and the benchmark).
  long long framesShown() const { return framesShown_; }
  const QImage& picture() const { return picture_; }
  bool showsCameraGone() const { return cameraGone_; }
  bool showsCameraHeld() const { return cameraGone_ && cameraHeld_; }  // by another program
  bool showsCameraFrozen() const { return cameraGone_ && cameraFrozen_; }
  // The text over the picture while the camera is gone; empty while it is not.
  std::string cameraNoticeShown() const;
  const Failure& failure() const { return failure_; }
  std::string failureShown() const;
  std::string noticeShown() const { return notice_.toStdString(); }
  std::string cameraShown() const;  // the id of the camera whose feed it displays; empty for none

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void nextFrame();
  // Tells the feed how often this view paints, so that it converts no frame that is not painted.
  void tellFeedThePaintRate();

  std::shared_ptr<LiveFeed> feed_;
  QTimer timer_;
  QTimer firstPicture_;  // until a feed's first picture is shown: looks for it often
  int firstPolls_ = 0;
  QImage picture_;
  unsigned long long serial_ = 0;
  bool scaled_ = false;
  bool previewing_ = false;
  bool cameraGone_ = false;
  bool cameraHeld_ = false;
  bool cameraFrozen_ = false;
  Failure failure_;
  QString notice_;  // the smaller mode the camera had to fall back to; under a failure
  long long framesShown_ = 0;
};

}  // namespace vidmora

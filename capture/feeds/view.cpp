#include "capture/feeds/view.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include "capture/failures.h"
#include "capture/feeds/feed.h"
#include "os/log/log_categories.h"

namespace vidmora {

namespace {
constexpr int kFirstPicturePollMs = 5;
// A camera that has not delivered by then (held, lost, slow) is left to the preview period.
constexpr int kFirstPicturePolls = 2000 / kFirstPicturePollMs;
}  // namespace

CameraView::CameraView(QWidget& control) : QWidget(&control) {
  setObjectName("视频窗口");
  setAttribute(Qt::WA_OpaquePaintEvent);
  setGeometry(0, 0, control.width(), control.height());
  control.installEventFilter(this);
  timer_.setInterval(66);
  connect(&timer_, &QTimer::timeout, this, &CameraView::nextFrame);
  // A camera's first picture is shown as soon as it comes, not up to a preview period later; the
  // feed still converts only at the preview rate.
  firstPicture_.setInterval(kFirstPicturePollMs);
  connect(&firstPicture_, &QTimer::timeout, this, &CameraView::nextFrame);
  show();
}

CameraView::~CameraView() {
  if (feed_) feed_->paintPreview(this, 0);
}

void CameraView::tellFeedThePaintRate() {
  if (feed_) feed_->paintPreview(this, previewing_ ? timer_.interval() : 0);
}

bool CameraView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parent() && event->type() == QEvent::Resize)
    resize(static_cast<QResizeEvent*>(event)->size());
  return false;
}

void CameraView::display(std::shared_ptr<LiveFeed> feed) {
  if (feed_) feed_->paintPreview(this, 0);
  feed_ = std::move(feed);
  picture_ = {};
  serial_ = 0;
  cameraGone_ = false;
  cameraFrozen_ = false;
  timer_.stop();
  firstPicture_.stop();
  firstPolls_ = 0;
  if (feed_ && previewing_) {
    timer_.start();
    firstPicture_.start();
  }
  tellFeedThePaintRate();
  update();
}

std::string CameraView::cameraShown() const { return feed_ ? feed_->id() : std::string(); }

void CameraView::setPreview(bool on, int rateMs) {
  if (rateMs != -1) timer_.setInterval(std::max(1, rateMs));
  previewing_ = on;
  if (on && feed_) {
    if (!timer_.isActive()) timer_.start();
    if (picture_.isNull() && firstPolls_ <= kFirstPicturePolls) firstPicture_.start();
  } else {
    timer_.stop();
    firstPicture_.stop();
  }
  tellFeedThePaintRate();
  update();
}

void CameraView::setScaled(bool scaled) {
  scaled_ = scaled;
  update();
}

void CameraView::setFailure(const Failure& failure) {
  failure_ = failure;
  update();
}

std::string CameraView::failureShown() const { return FailureText(failure_); }

std::string CameraView::cameraNoticeShown() const {
  if (!cameraGone_) return {};
  return cameraFrozen_ ? kCameraFrozen : cameraHeld_ ? kCameraHeld : kCameraGone;
}

void CameraView::nextFrame() {
  if (!feed_) return;
  if (firstPicture_.isActive() && ++firstPolls_ > kFirstPicturePolls) firstPicture_.stop();
  if (feed_->lost() != cameraGone_ || feed_->heldElsewhere() != cameraHeld_ || feed_->frozen() != cameraFrozen_) {
    cameraGone_ = feed_->lost();
    cameraHeld_ = feed_->heldElsewhere();
    cameraFrozen_ = feed_->frozen();
    update();
  }
  const CameraMode streaming = feed_->streamingMode(), chosen = feed_->mode();
  const QString notice = streaming.width * streaming.height < chosen.width * chosen.height
                             ? QString::fromUtf8(kSmallerModeNotice) + QString::fromStdString(streaming.text())
                             : QString();
  if (notice != notice_) {
    notice_ = notice;
    update();
  }
  if (feed_->takePreview(picture_, serial_)) {
    firstPicture_.stop();
    // Said once, for the start-up benchmark: the moment a user first sees a camera.
    if (++framesShown_ == 1) qCDebug(lcCapture) << "first preview shown," << feed_->id().c_str();
    update();
  }
}

void CameraView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::black);
  if (previewing_ && !picture_.isNull()) {
    if (scaled_)
      p.drawImage(rect(), picture_);
    else
      p.drawImage(QPoint(0, 0), picture_);
  }
  if (previewing_ && cameraGone_) {
    p.fillRect(rect(), QColor(0, 0, 0, 160));
    // A frozen camera is a fault to see from across the room: it is there, yet shows nothing new.
    p.setPen(cameraFrozen_ ? QColor(255, 60, 60) : QColor(Qt::white));
    p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, QString::fromStdString(cameraNoticeShown()));
  }
  const QString failure = QString::fromStdString(FailureText(failure_));
  if (!failure.isEmpty() || !notice_.isEmpty()) {
    QRect line(0, height() - 22, width(), 22);
    p.fillRect(line, QColor(0, 0, 0, 190));
    p.setPen(failure.isEmpty() ? QColor(255, 220, 60) : QColor(255, 60, 60));
    p.drawText(line.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, failure.isEmpty() ? notice_ : failure);
  }
}

void CameraView::mousePressEvent(QMouseEvent* event) {
  // Presses on the picture stay with it: they neither hide the window nor reach the controls behind.
  event->accept();
  if (onMousePress) onMousePress(event->button());
}

}  // namespace vidmora

#pragma once
#include <string>

#include "capture/failure.h"

namespace vidmora {

// What a device shows over its picture when a capture could not start or ended badly.
inline constexpr const char* kFailureNoCamera = "没有摄像头";
inline constexpr const char* kFailureNoWindow = "没有视频窗口";
inline constexpr const char* kFailureFileExists = "录像文件已存在";
inline constexpr const char* kFailureCannotCreate = "无法创建录像文件";
inline constexpr const char* kFailureDiskFull = "磁盘已满，录像已停止";
inline constexpr const char* kFailureCameraLost = "摄像头已断开，录像已停止";
inline constexpr const char* kFailureCameraFrozen = "摄像头没有画面，录像已停止";
inline constexpr const char* kFailureRecorder = "录像出错：";
inline constexpr const char* kFailureCaptureRunning = "录像正在进行";
inline constexpr const char* kFailureCancelled = "录像已取消";
inline constexpr const char* kFailureNoFrame = "没有画面可保存";
inline constexpr const char* kFailureCannotSave = "无法保存图片";
inline constexpr const char* kFailureNoDialog = "驱动没有此对话框";
inline constexpr const char* kFailureBadSource = "驱动编号无效";
inline constexpr const char* kCameraGone = "摄像头已断开";
inline constexpr const char* kCameraHeld = "摄像头被其他程序占用";
// In red over the last picture while a camera delivers no frames and is reopened.
inline constexpr const char* kCameraFrozen = "摄像头画面停止，正在重新打开";
// Shown, followed by the mode, while a camera runs in a smaller mode than chosen for want of USB
// bandwidth.
inline constexpr const char* kSmallerModeNotice = "USB带宽不足，改用 ";

// The text a user reads for a failure; empty for none.
inline std::string FailureText(const Failure& failure) {
  switch (failure.kind) {
    case Failure::None: return {};
    case Failure::NoCamera: return kFailureNoCamera;
    case Failure::NoWindow: return kFailureNoWindow;
    case Failure::FileExists: return kFailureFileExists;
    case Failure::CannotCreate: return kFailureCannotCreate;
    case Failure::DiskFull: return kFailureDiskFull;
    case Failure::CameraLost: return kFailureCameraLost;
    case Failure::CameraFrozen: return kFailureCameraFrozen;
    case Failure::RecorderError: return kFailureRecorder + failure.detail;
    case Failure::CaptureRunning: return kFailureCaptureRunning;
    case Failure::Cancelled: return kFailureCancelled;
    case Failure::NoFrame: return kFailureNoFrame;
    case Failure::CannotSave: return kFailureCannotSave;
    case Failure::NoDialog: return kFailureNoDialog;
    case Failure::BadSource: return kFailureBadSource;
  }
  return {};
}

}  // namespace vidmora

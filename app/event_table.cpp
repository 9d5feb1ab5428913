#include "app/event_table.h"

#include "app/startup_handlers.h"
#include "controls/always_on_top.h"
#include "controls/camera_count.h"
#include "controls/hide_window.h"
#include "controls/source_buttons.h"
#include "recording/recording_handlers.h"
#include "recording/snapshot_handler.h"
#include "system/camera_slots.h"
#include "system/help_window.h"
#include "system/main_window.h"

namespace vidmora {
namespace {

// 视频设备1's per-frame notification has an empty handler, so it has no row here; neither has a
// device's lost camera: its segment waits for the camera, and CameraBack goes on with it.
constexpr EventBinding kEvents[] = {
    {Window::Main, kTheWindow,              Event::Created,         OnMainWindowCreated},
    {Window::Main, kTheWindow,              Event::WillBeDestroyed, OnMainWindowWillBeDestroyed},
    {Window::Main, kCameraCountButton,      Event::Clicked,         OnCameraCountClicked},
    {Window::Main, kRecordButton,           Event::Clicked,         OnRecordClicked},
    {Window::Main, kCameraRecordButton,     Event::Clicked,         OnCameraRecordClicked},
    {Window::Main, kStopButton,             Event::Clicked,         OnStopClicked},
    {Window::Main, kCameraSlots[0].timer,   Event::Tick,            OnSegmentTimerTick},
    {Window::Main, kCameraSlots[1].timer,   Event::Tick,            OnSegmentTimerTick},
    {Window::Main, kCameraSlots[2].timer,   Event::Tick,            OnSegmentTimerTick},
    {Window::Main, kCameraSlots[3].timer,   Event::Tick,            OnSegmentTimerTick},
    {Window::Main, kCameraSlots[0].device,  Event::CaptureFailed,   OnCaptureFailed},
    {Window::Main, kCameraSlots[1].device,  Event::CaptureFailed,   OnCaptureFailed},
    {Window::Main, kCameraSlots[2].device,  Event::CaptureFailed,   OnCaptureFailed},
    {Window::Main, kCameraSlots[3].device,  Event::CaptureFailed,   OnCaptureFailed},
    {Window::Main, kCameraSlots[0].device,  Event::CameraBack,      OnCameraBack},
    {Window::Main, kCameraSlots[1].device,  Event::CameraBack,      OnCameraBack},
    {Window::Main, kCameraSlots[2].device,  Event::CameraBack,      OnCameraBack},
    {Window::Main, kCameraSlots[3].device,  Event::CameraBack,      OnCameraBack},
    {Window::Main, kSnapshotButton,         Event::Clicked,         OnSnapshotClicked},
    {Window::Main, kSourceButton,           Event::Clicked,         OnSourceClicked},
    {Window::Main, kSourceSettingsButton,   Event::Clicked,         OnSourceSettingsClicked},
    {Window::Main, kAlwaysOnTopButton,      Event::Clicked,         OnAlwaysOnTopClicked},
    {Window::Main, kHideLabel,              Event::RightPress,      OnHideLabelRightPressed},
    {Window::Main, kHotkeyLabel,            Event::Feedback,        OnHiddenLabelFeedback},
    {Window::Help, kTheWindow,              Event::Created,         OnHelpWindowCreated},
    {Window::Help, kHelpPictureBox1,        Event::LeftPress,       OnHelpPicturePressed},
    {Window::Help, kHelpPictureBox2,        Event::LeftPress,       OnHelpPicturePressed},
};

}  // namespace

std::span<const EventBinding> EventTable() { return kEvents; }

}  // namespace vidmora

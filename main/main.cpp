// Vidmora: watch and record up to four USB cameras.
#include <QApplication>
#include <QMessageBox>

#include "app/event_table.h"
#include "app/window_descriptions.h"
#include "capture/repair_log.h"
#include "capture/camera_devices.h"
#include "capture/engine.h"
#include "capture/cameras/synthetic.h"
#include "capture/finish_at_exit.h"
#include "capture/disk_forecast_log.h"
#include "capture/loop_recording.h"
#include "capture/time_stamp_setting.h"
#include "os/desktop/hotkeys/desktop_hotkeys.h"
#include "os/desktop/desktop_shell.h"
#include "os/desktop/display_platform.h"
#include "os/process/heap_arenas.h"
#include "os/files/local_file_system.h"
#include "os/log/log_categories.h"
#include "os/log/log_file.h"
#include "os/files/native_path.h"
#include "os/process/system_clock.h"
#include "os/process/time_scale.h"
#include "os/process/termination.h"
#include "os/files/settings_file.h"
#include "os/files/user_folders.h"
#include "recording/capture_folders.h"
#include "windowing/come_forward.h"
#include "windowing/forms.h"
#include "windowing/label_feedback.h"
#include "windowing/single_instance.h"
#include "session_keeping.h"

int main(int argc, char** argv) {
  using namespace vidmora;
  LimitHeapArenas();
  PreferX11UnderWayland();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("vidmora"));
  QApplication::setApplicationVersion(QStringLiteral(VIDMORA_VERSION));
  // What happened overnight, for the user to read afterwards; standard error still gets it all.
  LogFile log(StateFolder() / "vidmora.log");
  qCInfo(lcProgram) << "Vidmora" << VIDMORA_VERSION << "started, process" << QCoreApplication::applicationPid();
  // A test setting that does not read is ignored: said (on standard error too) rather than left to
  // puzzle whoever set it.
  for (const std::string& ignored : {TimeScaleIgnored(), SyntheticCameras::RequestIgnored()})
    if (!ignored.empty()) qCWarning(lcProgram).noquote() << QString::fromStdString(ignored);
  // A second start opens no camera: it brings the running copy forward and ends.
  SingleInstance instance;
  if (instance.anotherRuns()) return instance.bringItForward();

  // Files a crash left behind are put right before anything records into the same folders.
  RepairAfterCrash(NativePath(RecordingsBase), NativePath(PicturesBase), LogRepairEvent);

  // The user's settings, read once: each setting beyond the defaults is asked for there.
  const SettingsFile settings(ConfigFolder() / "vidmora.conf");
  CaptureEngine cameras(CaptureEngine::ThisMachine());
  cameras.setTimeStamp(ReadTimeStampSetting(settings));
  FinishRecordingsAtExit finishAtExit(cameras);
  QtForms forms({&MainWindowDescription(), &HelpWindowDescription()}, EventTable(), CameraDeviceFactory(cameras));
  DesktopShell shell;
  LocalFileSystem files;
  SystemClock clock;
  DesktopHotkeys hotkeys{SendLabelFeedback};
  System system{forms, shell, files, clock, hotkeys.service, forms};
  // Deletes old recordings only when the user's settings file asks for it.
  const RetentionSettings retention = ReadRetentionSettings(settings);
  LoopRecording loop(cameras, clock, NativePath(RecordingsBase), retention);
  // Says in the log how fast the recordings fill their disk and when it is full.
  DiskForecastLog forecast(cameras, NativePath(RecordingsBase), retention);
  forms.attach(system);
  SessionKeeping session(settings, system, forms);
  OnTerminationRequest([&forms] { forms.End(0); });
  instance.listen([&forms] { ComeForward(forms); });

  if (!forms.LoadWindow(Window::Main)) {
    QMessageBox::critical(nullptr, QString::fromUtf8(kProductTitle.data(), kProductTitle.size()),
                          QStringLiteral("The main window could not be built."));
    return -1;
  }
  if (forms.ended()) return forms.exitCode();
  session.resume();
  const int exitCode = app.exec();
  qCInfo(lcProgram) << "ended, exit code" << exitCode;
  return exitCode;
}

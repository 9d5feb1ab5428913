// Benchmark driver: N cameras (synthetic, or the machine's) previewing (and recording) at once until
// it is told to stop (SIGINT or SIGTERM), so that bench/capture_bench.sh can measure it over the
// same window as the other tools. Prints "ready" once every camera previews and every recording
// runs, then, after the stop, one line per camera: time to its first preview, frame slots written,
// slots that repeated a late frame, previews shown.
// Usage: capture_bench "MODE" "COMPRESSOR"|none CAMERAS OUTDIR [PREVIEW_MS]
// VIDMORA_BENCH_SOUND="MP3" and VIDMORA_BENCH_BITRATE=KBPS choose them in the compression dialog too.
// VIDMORA_BENCH_TIMESTAMP=on stamps the recorded pictures, as [recordings] timestamp=on does.
//        capture_bench --chain KEY   prints the elements the program records with for a compression
// key ("h264 bitrate=600 keyint=30 quality=85 sound=mp3 soundrate=64"): the picture's chain from raw
// frames at 66 ms a frame, then the sound's (empty for PCM), a line each; so that the benchmarks
// encode a fixed source with exactly the program's settings.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "capture/device.h"
#include "capture/engine.h"
#include "capture/feeds/view.h"
#include "capture/recorder/compression.h"
// The heap as the program sets it up; older versions, built with this driver for "before", had none.
#if __has_include("os/process/heap_arenas.h")
#include "os/process/heap_arenas.h"
#define VIDMORA_HEAP_AS_THE_PROGRAM() vidmora::LimitHeapArenas()
#elif __has_include("os/process/heap_arenas.h")  // before os/ had its folders
#include "os/process/heap_arenas.h"
#define VIDMORA_HEAP_AS_THE_PROGRAM() vidmora::LimitHeapArenas()
#else
#define VIDMORA_HEAP_AS_THE_PROGRAM()
#endif

using namespace vidmora;

namespace {
volatile std::sig_atomic_t stopAsked = 0;
}

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--chain") {
    const auto compression = Compression::FromKey(argv[2]);
    if (!compression) {
      std::fprintf(stderr, "not a compression key: %s\n", argv[2]);
      return 2;
    }
    std::printf("%s\n%s\n", compression->chain(CameraFormat::Raw, 66000).c_str(), compression->soundChain().c_str());
    return 0;
  }
  if (argc < 5) {
    std::fprintf(stderr, "usage: %s MODE COMPRESSOR|none CAMERAS OUTDIR [PREVIEW_MS]\n", argv[0]);
    return 2;
  }
  VIDMORA_HEAP_AS_THE_PROGRAM();
  const QString mode = argv[1], compressor = argv[2];
  const bool record = compressor != "none";
  const int cameras = std::atoi(argv[3]);
  const std::string outdir = argv[4];
  const int previewMs = argc > 5 ? std::atoi(argv[5]) : 60;  // the program's own preview rate
  const char* sound = std::getenv("VIDMORA_BENCH_SOUND");
  const char* bitrate = std::getenv("VIDMORA_BENCH_BITRATE");
  // VIDMORA_BENCH_CAMERAS=emulated: the machine's cameras only (the emulated webcams, preloaded).
  const char* kind = std::getenv("VIDMORA_BENCH_CAMERAS");
  if (!kind || std::string(kind) != "emulated") setenv("VIDMORA_TEST_CAMERAS", "4", 0);
  std::signal(SIGINT, [](int) { stopAsked = 1; });
  std::signal(SIGTERM, [](int) { stopAsked = 1; });
  QApplication app(argc, argv);
  QWidget window;
  window.resize(660, 530);
  window.show();
  CaptureEngine engine(CaptureEngine::ThisMachine());
  if (const char* stamp = std::getenv("VIDMORA_BENCH_TIMESTAMP")) engine.setTimeStamp(std::string(stamp) == "on");

  // Every driver dialog is answered with the mode and compressor asked for, as soon as it is open.
  QPointer<QDialog> answered;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!d || d == answered) return;
    answered = d;
    if (auto* m = d->findChild<QComboBox*>("mode")) m->setCurrentText(mode);
    if (auto* c = d->findChild<QComboBox*>("compressor"); c && record) c->setCurrentText(compressor);
    if (auto* s = d->findChild<QComboBox*>("sound"); s && sound) s->setCurrentText(sound);
    if (auto* b = d->findChild<QSpinBox*>("bitrate"); b && bitrate) b->setValue(std::atoi(bitrate));
    d->accept();
  });
  answer.start(5);
  std::vector<std::unique_ptr<CameraDevice>> devices;
  std::vector<CameraView*> views;
  std::vector<qint64> firstFrameMs;
  for (int i = 0; i < cameras; ++i) {
    auto* control = new QWidget(&window);
    control->setGeometry(4 + 325 * (i % 2), 40 + 245 * (i / 2), 320, 240);
    control->show();
    devices.push_back(std::make_unique<CameraDevice>(*control, engine, i + 1));
    views.push_back(control->findChild<CameraView*>());
    QElapsedTimer clock;
    clock.start();
    CameraDevice& d = *devices.back();
    d.SelectSource(1);
    d.SetPreview(true, previewMs);
    while (views.back()->framesShown() == 0 && clock.elapsed() < 10000) QTest::qWait(1);
    firstFrameMs.push_back(clock.elapsed());
    d.ShowFormatDialog();
    if (record) d.ShowCompressionDialog();
  }
  QTest::qWait(1000);  // every camera settled in its mode
  // The home directory stands for drive d:, so the files go to OUTDIR through it.
  setenv("HOME", outdir.c_str(), 1);
  if (record)
    for (int i = 0; i < cameras; ++i)
      devices[i]->StartCapture({.file = "d:\\(" + std::to_string(i + 1) + ")bench.avi", .framePeriodMs = 66, .limitSeconds = -1});
  std::vector<long long> previewsBefore;
  for (CameraView* v : views) previewsBefore.push_back(v->framesShown());
  // From here the GUI thread runs its event loop as the program's does: no dialog is left to
  // answer, and no polling loop wakes it between paints.
  answer.stop();
  QTimer stopWatch;
  QObject::connect(&stopWatch, &QTimer::timeout, [&] {
    if (stopAsked) app.quit();
  });
  stopWatch.start(200);
  std::printf("ready\n");
  std::fflush(stdout);
  app.exec();

  const auto recordings = engine.recordings().status();
  for (int i = 0; i < cameras; ++i) {
    long long written = -1, repeated = -1;
    for (const auto& r : recordings)
      if (r.file.filename() == "(" + std::to_string(i + 1) + ")bench.avi") {
        written = r.framesWritten;
        repeated = r.framesRepeated;
      }
    std::printf("camera %d first_preview_ms %lld written %lld repeated %lld previews %lld\n", i + 1,
                (long long)firstFrameMs[i], written, repeated, views[i]->framesShown() - previewsBefore[i]);
    devices[i]->AbortCapture();
  }
  while (!engine.recordings().status().empty()) QTest::qWait(10);
  devices.clear();
  return 0;
}

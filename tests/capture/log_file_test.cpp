// The log file: one line per event in local time with its offset, rotated by size, written from
// the program's logging categories, and never in the way of a recording when it cannot be written.
#include <QLoggingCategory>
#include <QRegularExpression>

#include <fstream>

#include "os/log/log_categories.h"
#include "os/log/log_file.h"
#include "capture/cameras/synthetic.h"
#include "os/log/rotating_file.h"
#include "os/process/time_scale.h"
#include "tests/support/capture_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/unwritable_folder.h"

Q_LOGGING_CATEGORY(lcForeign, "other.library", QtInfoMsg)

namespace vidmora::test {
namespace {

std::vector<std::string> Lines(const fs::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool Contains(const std::vector<std::string>& lines, const std::string& text) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

class LogFileTest : public CaptureTest {
 protected:
  fs::path log() const { return home() / "state" / "vidmora" / "vidmora.log"; }
  // A device on a control named as the main window names the video device of `slot`.
  std::unique_ptr<CameraDevice> deviceOfSlot(int slot) {
    auto* control = new QWidget(&window_);
    control->setObjectName(QString::fromUtf8("视频设备") + QString::number(slot));
    control->setGeometry(4, 40, 320, 240);
    control->show();
    auto d = std::make_unique<CameraDevice>(*control, engine(), slot);
    EXPECT_TRUE(d->SelectSource(1));
    EXPECT_TRUE(d->SetPreview(true, 60));
    EXPECT_TRUE(WaitFor([control] { return control->findChild<CameraView*>()->framesShown() > 0; }));
    return d;
  }
};

TEST_F(LogFileTest, EachEventIsOneLineWithLocalTimeAndOffsetLevelAndCategory) {
  LogCapture passedOn;
  {
    LogFile file(log());
    qCInfo(lcProgram) << "started";
    qCWarning(lcFiles) << "first part\nsecond part";
    qCDebug(lcCapture) << "a detail only asked-for output shows";
    qCInfo(lcForeign) << "another library's chatter";
    qCWarning(lcForeign) << "another library's complaint";
  }
  qCInfo(lcProgram) << "after the file was closed";
  const auto lines = Lines(log());
  ASSERT_EQ(lines.size(), 3u) << "info and up of ours, warnings of others, nothing after";
  const QRegularExpression stamp("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}[+-]\\d\\d:\\d\\d ");
  for (const std::string& line : lines) EXPECT_TRUE(stamp.match(QString::fromStdString(line)).hasMatch()) << line;
  EXPECT_NE(lines[0].find(" info vidmora.program: started"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find(" warning vidmora.files: first part | second part"), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find(" warning other.library: another library's complaint"), std::string::npos) << lines[2];
  // Everything still reaches the handler before it: standard error, the journal.
  EXPECT_EQ(passedOn.texts("vidmora.program", QtInfoMsg).size(), 2u);
  EXPECT_EQ(passedOn.texts("other.library", QtInfoMsg).size(), 1u);
}

// Sizes at which the files turn over, and how many are kept.
struct Rotation {
  std::size_t maxBytes;
  int keep;
};
class LogRotation : public ::testing::TestWithParam<Rotation> {};

TEST_P(LogRotation, KeepsTheNewestLinesInAtMostKeepFilesOfMaxBytes) {
  const Rotation r = GetParam();
  QTemporaryDir dir;
  const fs::path file = fs::path(dir.path().toStdString()) / "vidmora.log";
  RotatingFile log(file, r.maxBytes, r.keep);
  const int lines = 500;
  for (int i = 0; i < lines; ++i) ASSERT_TRUE(log.append("line " + std::to_string(1000 + i))) << log.error();

  std::vector<std::string> kept;  // oldest file first
  for (int n = r.keep - 1; n >= 0; --n) {
    const fs::path part = n == 0 ? file : fs::path(file.string() + "." + std::to_string(n));
    ASSERT_TRUE(fs::exists(part)) << part;
    EXPECT_LE(fs::file_size(part), r.maxBytes) << part;
    for (const std::string& l : Lines(part)) kept.push_back(l);
  }
  EXPECT_FALSE(fs::exists(file.string() + "." + std::to_string(r.keep))) << "no more than keep files";
  ASSERT_FALSE(kept.empty());
  // An unbroken run of the newest lines, in order, ending with the last one written.
  for (std::size_t i = 0; i < kept.size(); ++i)
    EXPECT_EQ(kept[i], "line " + std::to_string(1000 + lines - kept.size() + i));
  EXPECT_GE(kept.size() * 10, (r.keep - 1) * r.maxBytes) << "the files are filled before they turn over";
}

INSTANTIATE_TEST_SUITE_P(Sizes, LogRotation,
                         ::testing::Values(Rotation{100, 5}, Rotation{1000, 3}, Rotation{64, 2}),
                         [](const auto& info) {
                           return std::to_string(info.param.maxBytes) + "BytesKeep" + std::to_string(info.param.keep);
                         });

// A home the user cannot write into: the log says the folder could not be made and why, not that
// the file inside it is missing.
TEST(LogFileFolder, AFolderThatCannotBeMadeIsTheCauseSaid) {
  QTemporaryDir dir;
  const fs::path home = dir.path().toStdString();
  const fs::path file = home / ".local" / "state" / "vidmora" / "vidmora.log";
  UnwritableFolder readOnly(home);
  RotatingFile log(file, 1000, 2);
  EXPECT_FALSE(log.append("a line"));
  EXPECT_EQ(log.error(), "cannot make the folder " + file.parent_path().string() +
                             " for vidmora.log: " + std::make_error_code(std::errc::permission_denied).message());
}

// A test setting that does not read is ignored; the program says so (main logs these words).
TEST(IgnoredSettings, AValueThatDoesNotReadIsSaidWithWhatWouldRead) {
  const struct {
    const char* variable;
    const char* value;
    std::string said;  // empty: it reads, or is not set
  } cases[] = {
      {"VIDMORA_TIME_SCALE", "100", ""},
      {"VIDMORA_TIME_SCALE", "", ""},
      {"VIDMORA_TIME_SCALE", "fast", "VIDMORA_TIME_SCALE=fast is not a whole number from 1 to 1000000: time runs at its own pace"},
      {"VIDMORA_TIME_SCALE", "0", "VIDMORA_TIME_SCALE=0 is not a whole number from 1 to 1000000: time runs at its own pace"},
      {"VIDMORA_TIME_SCALE", "99999999999999999999", "VIDMORA_TIME_SCALE=99999999999999999999 is not a whole number from 1 to 1000000: time runs at its own pace"},
      {"VIDMORA_TEST_CAMERAS", "2", ""},
      {"VIDMORA_TEST_CAMERAS", "5", "VIDMORA_TEST_CAMERAS=5 is not a number of cameras from 1 to 4: the machine's own cameras are used"},
      {"VIDMORA_TEST_CAMERAS", "two", "VIDMORA_TEST_CAMERAS=two is not a number of cameras from 1 to 4: the machine's own cameras are used"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.variable) + "=" + c.value);
    const QByteArray saved = qgetenv(c.variable);
    const bool wasSet = qEnvironmentVariableIsSet(c.variable);
    qputenv(c.variable, c.value);
    const std::string said = std::string(c.variable) == "VIDMORA_TIME_SCALE" ? TimeScaleIgnored() : SyntheticCameras::RequestIgnored();
    if (wasSet) qputenv(c.variable, saved); else qunsetenv(c.variable);
    EXPECT_EQ(said, c.said);
  }
}

TEST_F(LogFileTest, RecordingsAndSnapshotsAreLoggedWithTheirSlotPathFramesAndBytes) {
  LogFile file(log());
  auto d = deviceOfSlot(3);
  ASSERT_TRUE(Record(*d, "(3)logged.avi"));
  ASSERT_TRUE(recorded("(3)logged.avi", 10));
  d->AbortCapture();
  ASSERT_TRUE(WaitFor([&] { return finished(); }));
  ASSERT_TRUE(d->SaveFrame("d:\\Vidmora\\day\\(3)picture.bmp"));
  // A start refused again and again (a plain file where the day folder should be) is said once.
  std::ofstream(home() / "Vidmora" / "blocked") << "not a folder";
  EXPECT_FALSE(d->StartCapture({.file = "d:\\Vidmora\\blocked\\(3)x.avi", .framePeriodMs = 66, .limitSeconds = 1200}));
  EXPECT_FALSE(d->StartCapture({.file = "d:\\Vidmora\\blocked\\(3)x.avi", .framePeriodMs = 66, .limitSeconds = 1200}));

  const auto lines = Lines(log());
  const std::string avi = recording("(3)logged.avi").string();
  EXPECT_TRUE(Contains(lines, "info vidmora.capture: slot 3: recording started: " + avi));
  const auto finishedLine = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
    return l.find("slot 3: recording finished: " + avi + ", ") != std::string::npos;
  });
  ASSERT_NE(finishedLine, lines.end());
  const QRegularExpression numbers(", (\\d+\\.\\d) s, (\\d+) frames, (\\d+) bytes$");
  const auto m = numbers.match(QString::fromStdString(*finishedLine));
  ASSERT_TRUE(m.hasMatch()) << *finishedLine;
  const long long frames = m.captured(2).toLongLong();
  EXPECT_GE(frames, 10);
  EXPECT_NEAR(m.captured(1).toDouble(), frames * 0.066, 0.051);
  EXPECT_EQ(m.captured(3).toULongLong(), fs::file_size(avi));
  EXPECT_TRUE(Contains(lines, "slot 3: snapshot written: " + (home() / "Vidmora" / "day" / "(3)picture.bmp").string()));
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("warning vidmora.capture: slot 3: ") != std::string::npos; }),
            1);
}

TEST_F(LogFileTest, ALogThatCannotBeWrittenNeverStopsARecording) {
  // The state folder is a plain file: no log can be made below it.
  std::ofstream(home() / "state") << "not a folder";
  LogCapture said;
  LogFile file(log());
  auto d = deviceOfSlot(1);
  ASSERT_TRUE(Record(*d, "(1)unlogged.avi"));
  ASSERT_TRUE(recorded("(1)unlogged.avi", 15)) << "it records on";
  d->AbortCapture();
  ASSERT_TRUE(WaitFor([&] { return finished(); }));
  EXPECT_TRUE(ProbeFile(recording("(1)unlogged.avi")).readable);
  EXPECT_FALSE(fs::exists(log()));
  // Said once, on standard error, not at every event.
  const auto complaints = said.texts("vidmora.files", QtWarningMsg);
  EXPECT_EQ(std::count_if(complaints.begin(), complaints.end(),
                          [](const std::string& t) { return t.find("the log file is not written") != std::string::npos; }),
            1);
  EXPECT_FALSE(said.texts("vidmora.capture", QtInfoMsg).empty()) << "the events still go to standard error";
}

}  // namespace
}  // namespace vidmora::test

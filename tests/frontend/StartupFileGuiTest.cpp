// The main window's start-up after its first activation and its kept settings: "startup.prg" once, the first-run
// welcome, loading failures, and the delayed write after a burst of changes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include <filesystem>
#include <fstream>

#include "ClientSettings.h"
#include "DocumentationPort.h"
#include "MainForm.h"
#include "QBRegistry.h"
#include "TaskDialog.h"
#include "TextEditor.h"
#include "QBTestPaths.h"

// Runs the main form's start-up against a temporary data folder and the test run's own registry
// file. A test puts the start-up file or registry values in place, opens the form and pumps the Qt
// event loop until the console lines, recorded messages or stored values show the outcome. What
// the start-up reads has to be there before the form opens. The second fixture repeats the
// sequence with separate processes, where the home folder alone carries state from one start to
// the next.
void MarkNotFirstRun();  // the test environment's

namespace {

// Turns a message into a "MAIN|DETAILS" string instead of a window that waits for an answer. Fatal
// and Info fill the same list, so a test sees text and order but not the kind.
struct TRecordingDialogs : IStartupDialogs {
  std::vector<std::string> Shown;
  void Fatal(const String& AMainText, const String& ADetails) override { Shown.push_back(Utf16ToUtf8(AMainText + u"|" + ADetails)); }
  void Info(const String& AMainText, const String& ADetails) override { Shown.push_back(Utf16ToUtf8(AMainText + u"|" + ADetails)); }
};

struct TRecordingDocs : IDocumentationPort {
  std::vector<std::string> Topics;
  void OpenTopic(const String& ATopic) override { Topics.push_back(Utf16ToUtf8(ATopic)); }
  void CompileHypertext() override {}
};

const String Key = u"Software\\Kestrane\\Quorbex";
const TRegRoot HKCU = TRegRoot::CurrentUser;

// The condition is tested before the clock, so one that already holds returns true without
// handling an event. The clock is read between rounds of events, so a slow handler can run past
// AMs.
bool PumpUntil(const std::function<bool()>& ADone, int AMs = 10000) {
  QElapsedTimer t;
  t.start();
  while (!ADone()) {
    if (t.elapsed() > AMs) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

class StartupFileGuiTest : public ::testing::Test {
 protected:
  QTemporaryDir Data;
  // Declared before Form, whose constructor gets its address, so the recorder outlives the form.
  TRecordingDialogs Dialogs;
  TRecordingDocs Docs;
  std::unique_ptr<TQuorbexMainForm> Form;
  std::vector<std::string> Boxes;  // the task dialogs that opened, as "MAIN|SECOND", answered AAnswer

  void SetUp() override {
    setenv("XDG_DATA_HOME", Data.path().toLocal8Bit().constData(), 1);
    std::filesystem::create_directories(Data.path().toStdString() + "/Kestrane/Quorbex");
    ClearRegistry();
    // Has to follow ClearRegistry, which deletes the whole registry file.
    MarkNotFirstRun();
    SetDocumentationPort(&Docs);
  }
  void TearDown() override {
    // The form goes first, while the port and the data folder are still set; whatever it writes on
    // closing is wiped by the ClearRegistry below.
    Form.reset();
    SetDocumentationPort(nullptr);
    ClearRegistry();
    MarkNotFirstRun();
    unsetenv("XDG_DATA_HOME");
  }
  // No key at all: the run's registry file goes (the store reads its file at every access).
  static void ClearRegistry() {
    // A file that doesn't exist is no error for remove, so this also works before anything was
    // stored.
    std::filesystem::remove(qgetenv("XDG_CONFIG_HOME").toStdString() + "/Kestrane/registry");
  }
  void WriteStorage(const char* AName, const std::string& ABytes) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // Open is called. The folder must exist already; SetUp creates it.
    std::ofstream(Data.path().toStdString() + "/Kestrane/Quorbex/" + AName, std::ios::binary) << ABytes;
  }
  // Answers every task dialog that opens with the button captioned AAnswer.
  void AnswerBoxes(const QString& AAnswer) {
    // Polling by timer also works while a modal dialog runs its own event loop and the test's code
    // is held up.
    auto* t = new QTimer(qApp);
    QObject::connect(t, &QTimer::timeout, [this, AAnswer] {
      auto* box = qobject_cast<TTaskDialogForm*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      // Captions may carry a shortcut mark, so "&Yes" matches "Yes". A box without the wanted
      // button is neither recorded nor closed.
      for (QPushButton* b : box->findChildren<QPushButton*>())
        if (b->text().remove('&') == AAnswer) {
          auto* title = box->findChild<QLabel*>("Title");
          auto* text = box->findChild<QLabel*>("Text");
          // The texts are copied before the click, which may close the box.
          Boxes.push_back((title ? title->text() : QString()).toStdString() + "|" + (text ? text->text() : QString()).toStdString());
          b->click();
          return;
        }
    });
    // The timer ends with the current form, so AnswerBoxes must be called after Open, and again
    // for the next form. Otherwise a "No" from one start could answer the box of another.
    QObject::connect(this->Form.get(), &QObject::destroyed, t, &QObject::deleteLater);
    t->start(10);
  }
  void Open() {
    // A request to exit becomes a test failure instead of ending the test program. FAIL leaves
    // just the lambda, so the test itself runs on.
    Form = std::make_unique<TQuorbexMainForm>(&Dialogs, [](int ACode) { FAIL() << "exit " << ACode; });
    Form->show();
    Form->activateWindow();
  }
  bool Idle() { return Form->JobsInFlight() == 0 && !Form->Kernel()->AsyncRunning() && Form->Kernel()->WorkQueue().empty(); }
  std::vector<std::string> Lines() {
    std::vector<std::string> d;
    TTextEditor& c = *Form->teConsole;
    // Class and text together tell a result from an echoed command: 1+2 gives "Output|3".
    for (int32_t i = 0; i < c.LineCount(); ++i) d.push_back(Utf16ToUtf8(c.TextFile()->GetClass(i) + u"|" + c.GetLine(i)));
    return d;
  }
  int Count(const std::string& ALine) {
    const auto l = Lines();
    return static_cast<int>(std::count(l.begin(), l.end(), ALine));
  }
};

TEST_F(StartupFileGuiTest, StartupFileRunsOnceHoweverOftenTheWindowIsActivated) {
  WriteStorage("startup.prg", "\xEF\xBB\xBF  1+2\r\n");
  Open();
  ASSERT_TRUE(PumpUntil([&] { return Count("Output|3") > 0; }));
  for (int i = 0; i < 3; ++i) {
    // Qt uses this one event type for gaining and losing activation, so sending it directly
    // exercises the form's handler without a window manager.
    QEvent deactivate(QEvent::ActivationChange);
    QApplication::sendEvent(Form.get(), &deactivate);
    Form->activateWindow();
    QApplication::processEvents();
  }
  QApplication::processEvents();
  // Counting waits for rest, so that a wrongly started second run would have printed its line by
  // now.
  ASSERT_TRUE(PumpUntil([&] { return Idle(); }));
  EXPECT_EQ(Count("Output|3"), 1);
  for (const std::string& l : Lines()) EXPECT_EQ(l.find("1+2"), std::string::npos) << l;
}

TEST_F(StartupFileGuiTest, SyntaxErrorPrintsLikeATypedLine) {
  WriteStorage("startup.prg", "1+");
  Open();
  ASSERT_TRUE(PumpUntil([&] {
    // Any line of class Error will do; the wording of the message isn't tested.
    for (const std::string& l : Lines())
      if (l.starts_with("Error|")) return true;
    return false;
  }));
  // An error in the expression belongs to the console; the start-up's message dialogs stay unused.
  EXPECT_TRUE(Dialogs.Shown.empty());
}

TEST_F(StartupFileGuiTest, WelcomeOnlyWhenTheKeyExistsWithoutTheMark) {
  // Undoes the mark that SetUp made.
  ClearRegistry();
  // No key: no welcome; the first flush creates the key with "MathInputMode".
  Open();
  // With an answer ready, an unexpected welcome would be recorded in Boxes instead of blocking the
  // test.
  AnswerBoxes("No");
  ASSERT_TRUE(PumpUntil([] { return TRegistryStore::Default().ReadValue(HKCU, Key, u"MathInputMode").has_value(); }, 5000));
  EXPECT_FALSE(Form->FirstRun());
  EXPECT_TRUE(Boxes.empty());
  Form.reset();
  // The next start offers the guide once and stores the mark first; Yes opens the guide.
  Open();
  AnswerBoxes("Yes");
  ASSERT_TRUE(PumpUntil([&] { return !Boxes.empty(); }));
  EXPECT_EQ(Boxes, std::vector<std::string>{"Welcome to Quorbex|Do you want to open the quick start guide?"});
  EXPECT_EQ(TRegistryStore::Default().ReadValue(HKCU, Key, u"NotFirstRun"), TRegValue::FromString(u""));
  EXPECT_EQ(Docs.Topics, std::vector<std::string>{"Quick start guide"});
  Form.reset();
  // Boxes belongs to the fixture and keeps its entries from one form to the next.
  Boxes.clear();
  Open();
  AnswerBoxes("No");
  QApplication::processEvents();
  EXPECT_FALSE(Form->FirstRun());
  EXPECT_TRUE(Boxes.empty());
}

TEST_F(StartupFileGuiTest, StoredSettingsComeBackAndBadOnesAreLimitedOrReported) {
  TRegistryStore& s = TRegistryStore::Default();
  // Above the limit: the form is expected to come up with 500.
  s.WriteValue(HKCU, Key, u"ConsoleZoom", TRegValue::FromDword(5000));
  s.WriteValue(HKCU, Key, u"ConsoleOverwrite", TRegValue::FromDword(1));
  s.WriteValue(HKCU, Key, u"SaveFormSize", TRegValue::FromDword(1));
  // Too narrow, so the minimum width applies, while the height of 700 is taken as stored.
  s.WriteValue(HKCU, Key, u"FormWidth", TRegValue::FromDword(10));
  s.WriteValue(HKCU, Key, u"FormHeight", TRegValue::FromDword(700));
  // A string where another type is expected gives one message naming the value; the other settings
  // are still applied.
  s.WriteValue(HKCU, Key, u"UxColor", TRegValue::FromString(u"red"));
  Open();
  EXPECT_EQ(Form->teConsole->Zoom(), 500);
  EXPECT_TRUE(Form->teConsole->Overwrite());
  EXPECT_EQ(Form->width(), Form->minimumWidth());
  EXPECT_EQ(Form->height(), 700);
  EXPECT_EQ(Dialogs.Shown,
            std::vector<std::string>{"Quorbex was unable to load application settings.|Invalid data type for 'UxColor'"});
}

TEST_F(StartupFileGuiTest, BurstOfZoomChangesIsOneWriteAboutASecondAfterTheLast) {
  Open();
  // The start-up's own flush first.
  ASSERT_TRUE(PumpUntil([&] { return Form->PendingSettings() == 0; }, 5000));
  const uint64_t before = TRegistryStore::Default().Rewrites();
  QElapsedTimer sinceLast;
  for (int i = 1; i <= 5; ++i) {
    Form->teConsole->SetZoom(100 + 10 * i);
    // Restarted at every change, so after the loop it counts from the fifth.
    sinceLast.start();
    QElapsedTimer gap;
    gap.start();
    while (gap.elapsed() < 100) QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(TRegistryStore::Default().Rewrites(), before);
  }
  ASSERT_TRUE(PumpUntil([&] { return TRegistryStore::Default().Rewrites() > before; }, 5000));
  // Shows that a change restarts the delay. The changes come at about 0, 100, 200, 300 and 400 ms;
  // a one-second delay counted from the first would write some 600 ms after the last and fail
  // here.
  EXPECT_GE(sinceLast.elapsed(), 950);
  EXPECT_EQ(TRegistryStore::Default().Rewrites(), before + 1);
  // The last value of the burst, 100 + 10 * 5.
  EXPECT_EQ(TRegistryStore::Default().ReadValue(HKCU, Key, u"ConsoleZoom"), TRegValue::FromDword(150));
}

// The probe and qbreg on the X display with a HOME of their own, three starts in a row.
class StartupFileProbeShot : public ::testing::Test {
 protected:
  QTemporaryDir Home;
  // The program's whole standard output.
  QString RunRaw(const QString& AProgram, const QStringList& AArgs, const QString& AScript = QString()) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("HOME", Home.path());
    // Without these two variables the programs use the default folders under HOME, which is why
    // the start-up file below goes to ".local/share".
    env.remove("XDG_CONFIG_HOME");
    env.remove("XDG_DATA_HOME");
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(AProgram, AArgs);
    p.write(AScript.toUtf8());
    // Ends the program's input once the script has been sent.
    p.closeWriteChannel();
    if (!p.waitForFinished(60000)) {
      p.kill();
      p.waitForFinished();
      // Records the failure without returning, so the output gathered so far still reaches the
      // caller.
      ADD_FAILURE() << "timed out";
    }
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
  }
  QStringList Run(const QString& AProgram, const QStringList& AArgs, const QString& AScript = QString()) {
    QStringList lines = RunRaw(AProgram, AArgs, AScript).split('\n', Qt::SkipEmptyParts);
    // Only the lines of the commands asked for, not the console's dump.
    lines.removeIf([](const QString& l) { return l.startsWith('|') || l.startsWith("caret|") || l.startsWith("selend|"); });
    return lines;
  }
  QStringList Probe(const QString& AScript, const QStringList& AArgs = {}) {
    return Run(QBBuildPath(QB_FEPROBE), AArgs, AScript);
  }
  QStringList Reg(const QStringList& AArgs) { return Run(QBBuildPath(QB_QBREG), AArgs); }
};

TEST_F(StartupFileProbeShot, WelcomeAtTheSecondStartAndStoredValuesComeBack) {
  if (qgetenv("DISPLAY").isEmpty()) GTEST_SKIP() << "no X display (./test.sh provides one)";
  const QString key = QStringLiteral("Software\\Kestrane\\Quorbex");
  // The wait outlasts the delayed write of about a second, so the key exists for the next start.
  EXPECT_TRUE(Probe("wait 1500\nclose\n").contains("close|accepted"));
  QStringList values = Reg({"list", key});
  EXPECT_TRUE(values.contains("MathInputMode|DWORD|1")) << values.join(' ').toStdString();
  EXPECT_TRUE(values.contains("SaveHistory|DWORD|1"));
  // A key without the mark is what makes the second start offer the welcome.
  EXPECT_FALSE(values.join('\n').contains("NotFirstRun"));

  QStringList out = Probe("close\n", {"--answer", "No"});
  EXPECT_TRUE(out.contains("box|Quorbex|Welcome to Quorbex|Do you want to open the quick start guide?|No"))
      << out.join(' ').toStdString();
  EXPECT_TRUE(Reg({"list", key}).contains("NotFirstRun|SZ|"));
  EXPECT_TRUE(Probe("mark\n", {"--answer", "No"}).filter("box|").isEmpty());

  Reg({"set", key, "ConsoleZoom", "dword", "150"});
  EXPECT_TRUE(Probe("settings\n").contains("setting|ConsoleZoom|150"));
  Reg({"set", key, "UxColor", "sz", "red"});
  out = Probe("mark\n", {"--answer", "OK"});
  EXPECT_TRUE(out.contains("box|Quorbex|Quorbex was unable to load application settings.||OK")) << out.join(' ').toStdString();
  EXPECT_TRUE(out.contains("details|Invalid data type for 'UxColor'"));
  // The last start below gets no "--answer", so the bad value must not raise its message again.
  Reg({"delete", key, "UxColor"});

  const QString folder = Home.filePath(".local/share/Kestrane/Quorbex");
  QDir().mkpath(folder);
  std::ofstream(folder.toStdString() + "/startup.prg", std::ios::binary) << "\xEF\xBB\xBF  1+2\r\n";
  const QString console = RunRaw(QBBuildPath(QB_FEPROBE), {}, "wait 200\nidle\n");
  // The line breaks on both sides make this a match of the whole line, so "Output|35" would not
  // pass.
  EXPECT_TRUE(console.contains("\nOutput|3\n")) << console.toStdString();
  EXPECT_FALSE(console.contains("1+2"));
}

}  // namespace

// The kernel's own dialog, process and MIDI commands through its command channel on the GUI thread: scripted
// dialogs, a program started with an argument vector, the note player's first opening.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <sstream>
#include <thread>

#include "MidiOut.h"
#include "QBKernel.h"
#include "QBKernelCommands.h"
#include "qbmidi.h"

namespace {

struct TScriptedDialogs : IKernelDialogs {
  int32_t Answer = 0;
  bool Confirm = true;
  String Typed;
  std::vector<String> Seen;
  std::vector<String> Chosen;
  std::vector<IKernelDialogs::TFileType> Types;
  String Ext;
  TFileDialogKind Kind = fdkOpen;
  void MessageBox(TMsgBoxInfo& AInfo) override {
    Seen.push_back(AInfo.Text);
    AInfo.Result = Answer;
  }
  bool InputBox(const String& APrompt, const String& ADefault, String& AText) override {
    Seen.push_back(APrompt + u"|" + ADefault);
    if (Confirm) AText = Typed;
    return Confirm;
  }
  bool FileDialog(const TFileDialogInfo& AInfo, const std::vector<TFileType>& ATypes, const String& ADefaultExt,
                  std::vector<String>& AChosen) override {
    Seen.push_back(u"file " + AInfo.FileName);
    Kind = AInfo.DialogKind;
    Types = ATypes;
    Ext = ADefaultExt;
    if (Confirm) AChosen = Chosen;
    return Confirm;
  }
};

class KernelCommandsTest : public ::testing::Test {
 protected:
  TScriptedDialogs Dialogs;
  TQBKernel Kernel;
  void SetUp() override { SetKernelDialogs(&Dialogs); }
  void TearDown() override { SetKernelDialogs(nullptr); }
  template <class T>
  bool Perform(uint32_t ACommand, T* AInfo) {
    return Kernel.Perform(ACommand, reinterpret_cast<intptr_t>(AInfo));
  }
};

TEST_F(KernelCommandsTest, MessageAndInputBoxesAnswerThroughTheDialogs) {
  TMsgBoxInfo box;
  box.Text = u"Save?";
  box.Buttons = {u"&Yes", u"&No"};
  Dialogs.Answer = 1;
  EXPECT_TRUE(Perform(pcMessageBox, &box));
  EXPECT_EQ(box.Result, 1);

  TInputBoxInfo input;
  input.Caption = u"Name";
  input.DefVal = u"x";
  input.OutText = u"before";
  Dialogs.Typed = u"typed";
  EXPECT_TRUE(Perform(pcInputBox, &input));
  EXPECT_EQ(input.OutText, u"typed");
  EXPECT_FALSE(input.Canceled);
  // Cancelled: the text stays as it was.
  Dialogs.Confirm = false;
  input.OutText = u"kept";
  EXPECT_TRUE(Perform(pcInputBox, &input));
  EXPECT_TRUE(input.Canceled);
  EXPECT_EQ(input.OutText, u"kept");
  EXPECT_EQ(Dialogs.Seen, (std::vector<String>{u"Save?", u"Name|x", u"Name|x"}));

  // No request, or no dialogs installed: false, nothing shown.
  EXPECT_FALSE(Kernel.Perform(pcMessageBox, 0));
  SetKernelDialogs(nullptr);
  EXPECT_FALSE(Perform(pcMessageBox, &box));
  EXPECT_EQ(Dialogs.Seen.size(), 3u);
}

TEST_F(KernelCommandsTest, FileDialogsTakeWellFormedTypesAndFillTheRequest) {
  TFileDialogInfo open;
  open.FileName = u"start.txt";
  open.Filters = {u"Text|*.txt", u"no bar", u"Two|bars|here", u"All|*", u"|*.x"};
  open.MultiSel = true;
  Dialogs.Chosen = {u"/a b/1.txt", u"/2.txt"};
  EXPECT_TRUE(Perform(pcFileDialog, &open));
  EXPECT_FALSE(open.Canceled);
  EXPECT_EQ(open.Files, Dialogs.Chosen);
  EXPECT_EQ(open.FileName, u"start.txt");
  ASSERT_EQ(Dialogs.Types.size(), 3u);
  EXPECT_EQ(Dialogs.Types[0].Name + u"=" + Dialogs.Types[0].Mask, u"Text=*.txt");
  EXPECT_EQ(Dialogs.Types[1].Name + u"=" + Dialogs.Types[1].Mask, u"All=*");
  EXPECT_EQ(Dialogs.Types[2].Name + u"=" + Dialogs.Types[2].Mask, u"=*.x");

  TFileDialogInfo save;
  save.DialogKind = fdkSave;
  save.DefaultExt = u"..txt";
  Dialogs.Chosen = {u"/out.txt"};
  EXPECT_TRUE(Perform(pcFileDialog, &save));
  EXPECT_EQ(Dialogs.Ext, u"txt");
  EXPECT_EQ(save.FileName, u"/out.txt");
  // Cancelled: the request says so and keeps its name.
  Dialogs.Confirm = false;
  save.FileName = u"kept";
  EXPECT_TRUE(Perform(pcFileDialog, &save));
  EXPECT_TRUE(save.Canceled);
  EXPECT_EQ(save.FileName, u"kept");
  // Another kind shows nothing and still answers true.
  TFileDialogInfo other;
  other.DialogKind = static_cast<TFileDialogKind>(7);
  const size_t shown = Dialogs.Seen.size();
  EXPECT_TRUE(Perform(pcFileDialog, &other));
  EXPECT_EQ(Dialogs.Seen.size(), shown);
  EXPECT_FALSE(Kernel.Perform(pcFileDialog, 0));
}

// A script that writes each of its arguments in brackets, one a line, to a file; Run starts it through AStart
// and returns what it wrote (empty when nothing arrived within four seconds).
class TEchoScript {
 public:
  TEchoScript() {
    char dir[] = "/tmp/qbstartXXXXXX";
    FDir = mkdtemp(dir) ? dir : "";
    Path = FDir + "/echo args.sh";
    std::ofstream s(Path);
    s << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"" << FDir << "/out.tmp\"\n"
      << "mv \"" << FDir << "/out.tmp\" \"" << FDir << "/out\"\n";
    s.close();
    chmod(Path.c_str(), 0755);
  }
  ~TEchoScript() { std::system(("rm -rf '" + FDir + "'").c_str()); }
  std::string Run(const std::function<bool()>& AStart) {
    if (!AStart()) return "<not started>";
    for (int i = 0; i < 200; ++i) {
      std::ifstream in(FDir + "/out");
      if (in) {
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return "";
  }
  std::string Path, FDir;
};

// The arguments reach the program as they were, one by one: spaces, quotes and shell characters included.
TEST(StartProgram, PassesTheArgumentVectorWithoutAShell) {
  TEchoScript script;
  const std::string tricky = "a \"quoted\" 'arg' $HOME; touch " + script.FDir + "/pwned";
  EXPECT_EQ(script.Run([&] { return StartProgram(script.Path, {script.Path, tricky, "", "two words"}); }),
            "[" + tricky + "]\n[]\n[two words]\n");
  EXPECT_NE(access((script.FDir + "/pwned").c_str(), F_OK), 0);
  EXPECT_FALSE(StartProgram(script.FDir + "/missing", {"missing"}));
}

// The test commands start the program the entry named, with their switch; without one they answer false.
TEST_F(KernelCommandsTest, TestCommandsStartTheNamedProgram) {
  EXPECT_FALSE(Kernel.Perform(pcRunSelfTest));
  TEchoScript selfTest, graphics;
  SetTestProgram(selfTest.Path);
  EXPECT_EQ(selfTest.Run([&] { return Kernel.Perform(pcRunSelfTest); }), "[/SelfTest]\n");
  SetTestProgram(graphics.Path);
  EXPECT_EQ(graphics.Run([&] { return Kernel.Perform(pcRunGraphicsTest); }), "[/GrphTest]\n");
  SetTestProgram("");
}

// Left by the front end, opening a file answers as the front end would: an executable starts with its
// parameters split into arguments (never a shell); a document or an address goes to the desktop's opener, here
// a stand-in "xdg-open" found in PATH.
TEST_F(KernelCommandsTest, ShellExecuteOpensWithoutAShell) {
  const auto perform = [this](const String& AFile, const String& AParams) {
    return Kernel.Perform(pcShellExecute, reinterpret_cast<intptr_t>(AFile.c_str()),
                          reinterpret_cast<intptr_t>(AParams.c_str()));
  };
  TEchoScript program;
  EXPECT_EQ(program.Run([&] {
    return perform(Utf8ToUtf16(program.Path), u"-x \"y z\" \"say \"\"hi\"\"\" $HOME;touch " +
                                                  Utf8ToUtf16(program.FDir) + u"/pwned");
  }),
            "[-x]\n[y z]\n[say \"hi\"]\n[$HOME;touch]\n[" + program.FDir + "/pwned]\n");
  EXPECT_NE(access((program.FDir + "/pwned").c_str(), F_OK), 0);
  EXPECT_FALSE(perform(Utf8ToUtf16(program.FDir + "/missing"), u""));
  EXPECT_FALSE(perform(u"", u""));
  EXPECT_FALSE(Kernel.Perform(pcShellExecute, 0, 0));

  TEchoScript opener;
  const std::string bin = opener.FDir + "/bin";
  mkdir(bin.c_str(), 0755);
  ASSERT_EQ(symlink(opener.Path.c_str(), (bin + "/xdg-open").c_str()), 0);
  const std::string document = opener.FDir + "/notes.txt";
  std::ofstream(document) << "text";
  const char* oldPath = getenv("PATH");
  const std::string saved = oldPath ? oldPath : "";
  setenv("PATH", (bin + ":" + saved).c_str(), 1);
  EXPECT_EQ(opener.Run([&] { return perform(Utf8ToUtf16(document), u"ignored"); }), "[" + document + "]\n");
  std::remove((opener.FDir + "/out").c_str());
  EXPECT_EQ(opener.Run([&] { return perform(u"https://example.org/a b?c=1;d", u""); }),
            "[https://example.org/a b?c=1;d]\n");
  setenv("PATH", saved.c_str(), 1);
}

// A recording device: the messages it was sent and how often it was opened.
struct TRecordingMidi : MidiOut {
  static inline int Opened = 0;
  static inline std::vector<uint32_t> Sent;
  static inline uint32_t Volume = 0;
  int Open(String&) override { return ++Opened, 0; }
  int Close() override { return 0; }
  int ShortMsg(uint32_t AMessage) override { return Sent.push_back(AMessage), 0; }
  int SetVolume(uint32_t AVolume) override { return Volume = AVolume, 0; }
  int Reset() override { return 0; }
};

TEST_F(KernelCommandsTest, MidiOpensTheDeviceOnceAndSendsNotes) {
  TNotePlayer::CloseHandle();
  SetMidiOutFactory([] { return std::make_unique<TRecordingMidi>(); });
  TRecordingMidi::Opened = 0;
  TRecordingMidi::Sent.clear();
  EXPECT_TRUE(Kernel.Perform(pcMidiSetInstrument, 0x119));  // the low byte: 25
  EXPECT_TRUE(Kernel.Perform(pcMidiNoteOn, 60, 100));
  EXPECT_TRUE(Kernel.Perform(pcMidiPercussionNoteOff, 38, 0));
  EXPECT_TRUE(Kernel.Perform(pcMidiMessage, 0x7F4090));
  EXPECT_TRUE(Kernel.Perform(pcMidiSetVolume, 0x12345));
  uint32_t instrument = 99, volume = 0;
  EXPECT_TRUE(Kernel.Perform(pcMidiGetInstrument, reinterpret_cast<intptr_t>(&instrument)));
  EXPECT_TRUE(Kernel.Perform(pcMidiGetVolume, reinterpret_cast<intptr_t>(&volume)));
  EXPECT_EQ(TRecordingMidi::Opened, 1);
  EXPECT_EQ(instrument, 25u);
  EXPECT_EQ(volume, 0x2345u);
  EXPECT_EQ(TRecordingMidi::Volume, 0x23452345u);
  ASSERT_GE(TRecordingMidi::Sent.size(), 4u);
  const std::vector<uint32_t> last(TRecordingMidi::Sent.end() - 3, TRecordingMidi::Sent.end());
  EXPECT_EQ(last, (std::vector<uint32_t>{0x643C90, 0x002689, 0x7F4090}));
  TNotePlayer::CloseHandle();
  SetMidiOutFactory(nullptr);
}

}  // namespace

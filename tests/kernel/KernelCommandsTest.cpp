// The kernel's own dialog, process and MIDI commands through its command channel on the GUI thread: scripted
// dialogs, a program started with an argument vector, the note player's first opening.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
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
  void MessageBox(TMsgBoxInfo& AInfo) override {
    Seen.push_back(AInfo.Text);
    AInfo.Result = Answer;
  }
  bool InputBox(const String& APrompt, const String& ADefault, String& AText) override {
    Seen.push_back(APrompt + u"|" + ADefault);
    if (Confirm) AText = Typed;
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

// The arguments reach the program as they were, one by one: spaces, quotes and shell characters included.
TEST(StartProgram, PassesTheArgumentVectorWithoutAShell) {
  char dir[] = "/tmp/qbstartXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string script = std::string(dir) + "/echo args.sh", out = std::string(dir) + "/out";
  {
    std::ofstream s(script);
    s << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$QB_ECHO_OUT\"\n";
  }
  chmod(script.c_str(), 0755);
  setenv("QB_ECHO_OUT", out.c_str(), 1);
  const std::string tricky = "a \"quoted\" 'arg' $HOME; touch " + std::string(dir) + "/pwned";
  ASSERT_TRUE(StartProgram(script, {script, tricky, "", "two words"}));
  std::string text;
  for (int i = 0; i < 200 && text.find("two words") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ifstream in(out);
    std::stringstream ss;
    ss << in.rdbuf();
    text = ss.str();
  }
  EXPECT_EQ(text, "[" + tricky + "]\n[]\n[two words]\n");
  EXPECT_NE(access((std::string(dir) + "/pwned").c_str(), F_OK), 0);
  EXPECT_FALSE(StartProgram(std::string(dir) + "/missing", {"missing"}));
  unsetenv("QB_ECHO_OUT");
  std::remove(out.c_str());
  std::remove(script.c_str());
  rmdir(dir);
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

// The front end's command handler over a memory console and a recording front end: every command number with
// its answer, the console and buffer commands, the visual-target state, the control word, errors passing out.
#include <gtest/gtest.h>

#include "KernelCommands.h"
#include "MemoryConsole.h"
#include "QBFpMode.h"
#include "QBNumberValues.h"
#include "QBReferenceValues.h"
#include "TextBuffers.h"
#include "qbsounds.h"

namespace {

// Records what the handler asks of the window; the visual layer is the one a front end without it has.
struct TRecordingFrontEnd : IFrontEndCommands {
  std::vector<std::string> Calls;
  TVisualTargetState Targets;
  bool ShellResult = true;

  void Log(const std::string& A) { Calls.push_back(A); }
  void CloseMainWindow() override { Log("close"); }
  bool ShellOpen(const String& AFile, const String& AParams) override {
    Log("shell " + Utf16ToUtf8(AFile) + " " + Utf16ToUtf8(AParams));
    return ShellResult;
  }
  void ShowObject(const TQuorbexObject* AObject, const String& ACaption, bool AInWindow) override {
    Log(std::string("show ") + (AObject ? "value" : "nil") + " '" + Utf16ToUtf8(ACaption) + "'" +
        (AInWindow ? " window" : " panel"));
  }
  void SaveObjectAs(const TQuorbexObject&) override { Log("save"); }
  void QueueDelayedException(bool AClient) override { Log(AClient ? "delayed client" : "delayed plain"); }
  void TextBufferAppend(const String& AName, const String& AText) override {
    Log("append " + Utf16ToUtf8(AName) + " " + Utf16ToUtf8(AText));
  }
  void TextBufferCleared(const String& AName) override { Log("cleared " + Utf16ToUtf8(AName)); }
  void TextBufferRemoved(const String& AName) override { Log("removed " + Utf16ToUtf8(AName)); }
  TVisualTargetState& VisualTargets() override { return Targets; }
  TQBObjectPtr TargetDiagramReference(bool) override { return TNoVisualLayer::TargetDiagramReference(); }
  TQBObjectPtr TargetSceneReference(bool) override { return TNoVisualLayer::TargetSceneReference(); }
  bool VisualCommand(uint32_t ACommand, intptr_t AParam1, intptr_t AParam2, intptr_t AParam3) override {
    Log("visual " + std::to_string(ACommand));
    return TNoVisualLayer::VisualCommand(ACommand, AParam1, AParam2, AParam3);
  }
};

intptr_t P(const char16_t* AText) { return reinterpret_cast<intptr_t>(AText); }
template <class T>
intptr_t P(T* AObject) { return reinterpret_cast<intptr_t>(AObject); }

class KernelCommandsTest : public ::testing::Test {
 protected:
  TMemoryCliConsole Console;
  TRecordingFrontEnd FrontEnd;
  TKernelCommands Handler{Console, &FrontEnd};
};

// Every number the kernel sends, with parameters that need no live window: handled or not, and the result.
// The visual commands answer as a front end without a diagram or visualisation layer does.
TEST_F(KernelCommandsTest, EveryCommandNumber) {
  TQuorbexInteger value(2);
  TQuorbexReference ref;
  TGUID guid{};
  uint16_t word = 0;
  struct TRow {
    uint32_t Command;
    intptr_t P1, P2, P3;
    bool Handled, Result;
    const char* Call;  // what the front end was asked, "" for nothing
  };
  const TRow rows[] = {
      {0, 0, 0, 0, false, false, ""},
      {pcClearConsole, 0, 0, 0, true, true, ""},
      {pcClearConsole, P(u"log"), 0, 0, true, true, "cleared log"},
      {pcCloseMainWindow, 0, 0, 0, true, true, "close"},
      {pcShellExecute, P(u"a b.txt"), P(u"-x \"y z\""), 0, true, true, "shell a b.txt -x \"y z\""},
      {4, 0, 0, 0, false, false, ""},
      {8, 0, 0, 0, false, false, ""},
      {pcMessageBox, 0, 0, 0, false, false, ""},
      {pcInputBox, 0, 0, 0, false, false, ""},
      {pcOutput, 0, P(u"hi"), 0, true, true, ""},
      {pcOutput, P(u"log"), P(u"line"), P(u"Error"), true, true, "append log line"},
      {pcRemoveBuffer, P(u"log"), 0, 0, true, true, "removed log"},
      {pcRunSelfTest, 0, 0, 0, false, false, ""},
      {pcDisplayObject, 0, 0, 0, true, true, "show nil '' panel"},
      {pcDisplayObject, P(&value), P(u"two"), 0, true, true, "show value 'two' panel"},
      {pcShowObjectWindow, P(&value), 0, 0, true, true, "show value '' window"},
      {pcColorDialog, 0, 0, 0, false, false, ""},
      {pcFontDialog, 0, 0, 0, false, false, ""},
      {pcFileDialog, 0, 0, 0, false, false, ""},
      {pcSaveObjectAs, P(&value), 0, 0, true, true, "save"},
      {pcSaveObjectAs, P(&ref), 0, 0, true, true, "visual 305"},
      {pcRaiseFrontEndException, 1, 0, 0, true, true, "delayed client"},
      {pcRaiseFrontEndException, 0, 0, 0, true, true, "delayed plain"},
      {pcRaiseFrontEndException, 2, 0, 0, true, true, "delayed plain"},
      {pcGetFPUControlWord, P(&word), 0, 0, true, true, ""},
      {pcGetFPUControlWord, 0, 0, 0, true, false, ""},
      {pcResetFPUControlWord, 0, 0, 0, true, true, ""},
      {pcRunGraphicsTest, 0, 0, 0, false, false, ""},
      {100, 0, 0, 0, false, false, ""},
      {pcMidiSetInstrument, 0, 0, 0, false, false, ""},
      {pcMidiNoteOn, 60, 100, 0, false, false, ""},
      {pcMidiMessage, 0, 0, 0, false, false, ""},
      {200, 0, 0, 0, false, false, ""},
      {pcStopSound, 0, 0, 0, true, true, ""},
      {300, 0, 0, 0, false, false, ""},
      {pcSelectDiagram, P(u"d"), 0, 0, true, true, ""},
      {pcRemoveVisual, P(&guid), 0, 0, true, true, "visual 303"},
      {pcAdjustVisual, P(&guid), 0, 0, true, true, "visual 304"},
      {pcExportVisual, P(&guid), P(u"x.svg"), 0, true, true, "visual 305"},
      {pcSelectScene, P(u"s"), 0, 0, true, true, ""},
      {pcGetVisualInfo, 0, 0, 0, true, false, "visual 309"},
      {pcListVisuals, 0, 0, 0, true, true, "visual 310"},
      {311, 0, 0, 0, false, false, ""},
  };
  for (const TRow& r : rows) {
    FrontEnd.Calls.clear();
    // Parameter 4 changes nothing.
    for (intptr_t p4 : {intptr_t(0), intptr_t(-1)}) {
      FrontEnd.Calls.clear();
      const TCmdRes res = Handler.Execute(r.Command, r.P1, r.P2, r.P3, p4);
      EXPECT_EQ(res.Handled, r.Handled) << r.Command;
      EXPECT_EQ(res.Result, r.Result) << r.Command;
      EXPECT_EQ(FrontEnd.Calls, std::vector<std::string>(*r.Call ? 1 : 0, r.Call)) << r.Command;
    }
  }
}

// Commands whose work fails pass the error out unchanged; the kernel turns it into False for a worker's job.
TEST_F(KernelCommandsTest, ErrorsOfTheWorkLeaveTheHandler) {
  TQBSound silent;
  TQBObjectPtr out;
  
  const auto message = [&](uint32_t ACommand, intptr_t AParam1, intptr_t AParam2) -> std::string {
    try {
      Handler.Execute(ACommand, AParam1, AParam2, 0, 0);
    } catch (const Exception& E) {
      return Utf16ToUtf8(E.Message());
    }
    return "no error";
  };
  EXPECT_EQ(message(pcPlaySound, P(&silent), 0), "No audio data.");
  EXPECT_EQ(message(pcAddVisual, 0, 0), "No diagram control.");
  EXPECT_EQ(message(pcSelectDiagram, P(u"d"), P(&out)), "No diagram control.");
  EXPECT_EQ(message(pcSelectScene, P(u""), P(&out)), "No visualization control.");
  EXPECT_EQ(message(pcClearDiagram, P(u"d"), 0), "No diagram control.");
  EXPECT_EQ(message(pcClearScene, P(u"s"), 0), "No visualization control.");
  EXPECT_EQ(message(pcSaveObjectAs, 0, 0), "Invalid class typecast");
  EXPECT_EQ(out, nullptr);
}

// "@popup" and "@panel" (exactly) set the one shared flag and leave the names; anything else is a name.
TEST_F(KernelCommandsTest, TargetSelectionState) {
  TVisualTargetState& s = FrontEnd.Targets;
  Handler.Execute(pcSelectDiagram, P(u"plot"), 0, 0, 0);
  Handler.Execute(pcSelectScene, P(u"@popup"), 0, 0, 0);
  EXPECT_TRUE(s.PopupTarget);
  EXPECT_EQ(s.DiagramName, u"plot");
  EXPECT_EQ(s.SceneName, u"");
  Handler.Execute(pcSelectDiagram, P(u"@Popup"), 0, 0, 0);
  EXPECT_EQ(s.DiagramName, u"@Popup");
  Handler.Execute(pcSelectDiagram, P(u"@panel"), 0, 0, 0);
  EXPECT_FALSE(s.PopupTarget);
  EXPECT_EQ(s.DiagramName, u"@Popup");
  Handler.Execute(pcSelectDiagram, 0, 0, 0, 0);
  EXPECT_EQ(s.DiagramName, u"");
  // Clearing takes "@popup" as a name; the name is set before the (missing) target is asked for.
  EXPECT_THROW(Handler.Execute(pcClearScene, P(u"@popup"), 0, 0, 0), Exception);
  EXPECT_EQ(s.SceneName, u"@popup");
  EXPECT_FALSE(s.PopupTarget);
}

TEST_F(KernelCommandsTest, ConsoleOutputAndClear) {
  Handler.Execute(pcOutput, 0, P(u"one"), P(u"Output"), 0);
  Handler.Execute(pcOutput, 0, P(u"two"), 0, 0);
  EXPECT_EQ(Console.Dump(), (std::vector<std::string>{"Output|one", "|two", "Prompt|"}));
  Handler.Execute(pcClearConsole, 0, 0, 0, 0);
  EXPECT_EQ(Console.Dump(), (std::vector<std::string>{"Prompt|"}));
  // A buffer name leaves the console.
  Handler.Execute(pcOutput, 0, P(u"three"), 0, 0);
  Handler.Execute(pcClearConsole, P(u"log"), 0, 0, 0);
  EXPECT_EQ(Console.Dump(), (std::vector<std::string>{"|three", "Prompt|"}));
}

// The GUI thread's mode reads back as all faults masked after a reset, also from the worker's mode.
TEST_F(KernelCommandsTest, ControlWordFollowsTheFloatingPointMode) {
  TFpModeScope worker(TFpMode::fpWorker);
  uint16_t word = 0;
  Handler.Execute(pcGetFPUControlWord, P(&word), 0, 0, 0);
  EXPECT_EQ(word, 0x1332);
  Handler.Execute(pcResetFPUControlWord, 0, 0, 0, 0);
  Handler.Execute(pcGetFPUControlWord, P(&word), 0, 0, 0);
  EXPECT_EQ(word, 0x133F);
  EXPECT_EQ(GetFpMode(), TFpMode::fpGui);
}

// Without the window's services only the console is served; named output is left to others.
TEST(KernelCommandsConsoleOnly, NamedOutputIsNotHandled) {
  TMemoryCliConsole console;
  TKernelCommands handler(console);
  EXPECT_FALSE(handler.Execute(pcOutput, P(u"log"), P(u"x"), 0, 0).Handled);
  EXPECT_FALSE(handler.Execute(pcCloseMainWindow, 0, 0, 0, 0).Handled);
  EXPECT_TRUE(handler.Execute(pcOutput, 0, P(u"x"), 0, 0).Result);
}

// The buffer windows over a kernel buffer in memory.
struct TMemoryView : ITextBufferView {
  std::vector<String>& Log;
  String Name;
  std::vector<String> Lines;
  TTextBufferWindows* Owner;
  TMemoryView(std::vector<String>& ALog, String AName, TTextBufferWindows* AOwner)
      : Log(ALog), Name(std::move(AName)), Owner(AOwner) {}
  void AddLine(const String& AText) override { Lines.push_back(AText); }
  void Clear() override { Lines.clear(); }
  void Close() override {
    Log.push_back(u"closed " + Name);
    Owner->WindowClosed(Name);
  }
};

class TextBufferWindowsTest : public ::testing::Test {
 protected:
  std::map<String, std::vector<String>> Buffers;
  std::vector<String> Log;
  std::vector<std::unique_ptr<TMemoryView>> Views;
  TTextBufferWindows Windows{[this](const String& AName) {
                               auto it = Buffers.find(AName);
                               if (it == Buffers.end()) throw Exception(u"no buffer");
                               String text;
                               for (const String& l : it->second) text += l + u"\r\n";
                               return text;
                             },
                             [this](const String& AName, const String& AText) {
                               Views.push_back(std::make_unique<TMemoryView>(Log, AName, &Windows));
                               Views.back()->Lines = {AText};
                               Log.push_back(u"opened " + AName);
                               return Views.back().get();
                             }};

  // The kernel's order: the buffer gets the line, then the window is told.
  void Write(const String& AName, const String& AText) {
    Buffers[AName].push_back(AText);
    Windows.Append(AName, AText);
  }
  std::vector<String> Shown(const String& AName) {
    auto* v = static_cast<TMemoryView*>(Windows.Find(AName));
    return v ? v->Lines : std::vector<String>{u"<no window>"};
  }
};

TEST_F(TextBufferWindowsTest, OneWindowPerExactNameFedLineByLine) {
  Write(u"log", u"a  ");
  Write(u"log", u"b  ");
  Write(u"log", u"c");
  Write(u"Log", u"other");
  EXPECT_EQ(Windows.Count(), 2u);
  // The first window holds the buffer's text at its opening (trailing blanks dropped), later lines as written.
  EXPECT_EQ(Shown(u"log"), (std::vector<String>{u"a", u"b  ", u"c"}));
  EXPECT_EQ(Shown(u"Log"), (std::vector<String>{u"other"}));
  EXPECT_EQ(Log, (std::vector<String>{u"opened log", u"opened Log"}));
}

// A cleared buffer's window is emptied; a removed buffer's window closes, and a new buffer of that name
// opens a fresh window with only its own lines.
TEST_F(TextBufferWindowsTest, WindowsFollowClearAndRemove) {
  Write(u"log", u"1");
  Write(u"log", u"2");
  Buffers[u"log"].clear();
  Windows.Cleared(u"log");
  EXPECT_EQ(Shown(u"log"), std::vector<String>{});
  Write(u"log", u"3");
  EXPECT_EQ(Shown(u"log"), std::vector<String>{u"3"});
  Buffers.erase(u"log");
  Windows.Removed(u"log");
  EXPECT_EQ(Windows.Count(), 0u);
  Write(u"log", u"4");
  EXPECT_EQ(Shown(u"log"), std::vector<String>{u"4"});
  EXPECT_EQ(Log, (std::vector<String>{u"opened log", u"closed log", u"opened log"}));
  // Unknown names change nothing.
  Windows.Cleared(u"none");
  Windows.Removed(u"none");
  EXPECT_EQ(Windows.Count(), 1u);
}

// Closing a window by hand and writing again shows every line written so far; an unknown buffer opens nothing.
TEST_F(TextBufferWindowsTest, ReopenShowsWholeBufferAndUnknownBufferRaises) {
  Write(u"log", u"1");
  Windows.Find(u"log")->Close();
  EXPECT_EQ(Windows.Find(u"log"), nullptr);
  Write(u"log", u"2");
  EXPECT_EQ(Shown(u"log"), std::vector<String>{u"1\r\n2"});
  EXPECT_THROW(Windows.Append(u"missing", u"x"), Exception);
  EXPECT_EQ(Windows.Find(u"missing"), nullptr);
}

}  // namespace

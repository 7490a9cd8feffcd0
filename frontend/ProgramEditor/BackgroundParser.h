// The syntax check of a program window: a thread of its own that tokenizes and parses the newest copy of the
// program text whenever the window asks, and sends each outcome to the window's message-only window, waiting until
// the window has handled it.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "QBEvent.h"
#include "QBString.h"

class TMessageWindow;
class TProgramEditor;

// The message that carries an outcome: WParam the code, LParam the address of the thread's TParseOutcome, valid
// during the call. The window may take its parts over or swap its own old ones in: the thread frees what the
// outcome holds once the call returns.
constexpr uint32_t WM_PARSERESULT = 0x0400 + 1;
enum TParseCode : uint32_t { pcParsed = 0, pcEmpty = 1, pcError = 2 };

// One outcome: the tree text or the error's message (empty for an empty program), and the tree pane's lines made
// of it with their (empty) classes, so that the window fills the pane by swapping them in. A long program's tree
// is millions of lines: building them, and freeing the pane's previous ones, stays on the thread.
struct TParseOutcome {
  String Text;
  std::vector<String> Lines, Classes;
};

// What a window and its parse thread share; the window creates it before the thread and frees it after.
struct TParseChannel {
  std::mutex ExpressionStringCS;  // guards ExpressionString
  // Written by the window, read by the thread; each keeps its buffer from text to text, since a fresh buffer of
  // megabytes costs a page fault per page (on the GUI thread, a stall).
  String ExpressionString;
  TEvent ReparseEvent{false, false};  // automatic reset: any number of requests during a pass give one more pass
  TMessageWindow* Window = nullptr;   // created on the GUI thread before the thread starts
};

// One pass on its own: the outcome of a text as the thread sends it (the tree text, or the error's message; a
// program beyond the parser's depth limit gets the line where the limit was passed added to it).
TParseCode CheckSyntax(const String& AText, String& AOutcome);
// The tree pane's lines of an outcome: the tree's lines, "Syntax error:" and the message's lines, or one empty line.
void MakePaneLines(TParseCode ACode, TParseOutcome& AOutcome);

class TBackgroundParser {
 public:
  // Starts the thread at once; its first pass runs without waiting. Raises for a null editor.
  explicit TBackgroundParser(TProgramEditor* AEditor);
  // Waits for the thread; the window has terminated and woken it before and keeps pumping its messages.
  ~TBackgroundParser();
  TBackgroundParser(const TBackgroundParser&) = delete;
  TBackgroundParser& operator=(const TBackgroundParser&) = delete;

  void Terminate() { FTerminated = true; }
  bool Finished() const { return FFinished; }
  // Passes run so far (tests).
  int32_t Passes() const { return FPasses; }

 private:
  TParseChannel& FChannel;
  std::atomic<bool> FTerminated{false}, FFinished{false};
  std::atomic<int32_t> FPasses{0};
  std::thread FThread;
  void Execute();
};

// The syntax check of a program window: a thread of its own that tokenizes and parses the newest copy of the
// program text whenever the window asks, and sends each outcome to the window's message-only window, waiting until
// the window has handled it.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

#include "QBEvent.h"
#include "QBString.h"

class TMessageWindow;
class TProgramEditor;

// The message that carries an outcome: WParam the code, LParam the address of the thread's text (the tree text or
// the error's message; 0 for an empty program), valid during the call. The window may take the text over: the
// thread drops it once the call returns.
constexpr uint32_t WM_PARSERESULT = 0x0400 + 1;
enum TParseCode : uint32_t { pcParsed = 0, pcEmpty = 1, pcError = 2 };

// What a window and its parse thread share; the window creates it before the thread and frees it after.
struct TParseChannel {
  std::mutex ExpressionStringCS;  // guards ExpressionString
  String ExpressionString;        // written by the window, read by the thread
  TEvent ReparseEvent{false, false};  // automatic reset: any number of requests during a pass give one more pass
  TMessageWindow* Window = nullptr;   // created on the GUI thread before the thread starts
};

// One pass on its own: the outcome of a text as the thread sends it (the tree text, or the error's message).
TParseCode CheckSyntax(const String& AText, String& AOutcome);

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

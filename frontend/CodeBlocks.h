// Code blocks in the console: a multi-line expression typed below a separator line and sent to the kernel as one
// command; opening, selecting, executing and discarding it, the keys that reach them, the read-only guard above
// the block and the end of block mode when the job's result arrives.
#pragma once

#include <cstdint>
#include <functional>

#include "QBGeometry.h"
#include "QBString.h"

enum class TBlockEditMode { Text, Console, ReadOnly };

// The console editor as code blocks use it; positions are 0-based.
class ICodeBlockConsole {
 public:
  virtual ~ICodeBlockConsole() = default;
  virtual int32_t LineCount() const = 0;
  virtual String GetLine(int32_t AIndex) const = 0;
  virtual void SetLine(int32_t AIndex, const String& AText) = 0;
  virtual void SetClass(int32_t AIndex, const String& AClass) = 0;
  // Appends a line; the caret goes to the end of the document.
  virtual void AddLine(const String& AText, const String& AClass) = 0;
  // Enter as the editor performs it in its current edit mode.
  virtual void Return() = 0;
  virtual void SelectLines(int32_t AFrom, int32_t ATo) = 0;
  virtual void TruncateFileAt(int32_t ALine, int32_t ACol) = 0;
  virtual void ClearUndoHistory() = 0;
  virtual void SetEditMode(TBlockEditMode AMode) = 0;
  virtual void GotoEOF() = 0;
  virtual TPoint CaretPos() const = 0;
  virtual TPoint SelEndPos() const = 0;
};

struct TCodeBlockPorts {
  std::function<bool()> JobRunning;
  // Queues the text as one job.
  std::function<void(const String&)> EvaluateAsync;
  // "Do you want to discard the code block?": true for Yes (a box that cannot be shown is No).
  std::function<bool()> AskDiscard;
};

// The three items of the console's menu that code blocks add: whether each shows.
struct TCodeBlockMenu {
  bool NewBlock = false, ExecuteBlock = false, RemoveBlock = false;
};

class TCodeBlocks {
 public:
  TCodeBlocks(ICodeBlockConsole& AConsole, TCodeBlockPorts APorts) : FConsole(AConsole), FPorts(std::move(APorts)) {}

  static String CodeBlockSeparator();
  bool CodeBlockMode() const { return FCodeBlockMode; }
  int32_t CodeBlockBegin() const { return FCodeBlockBegin; }
  // The executed block's job has not returned yet.
  bool BlockJobRunning() const { return FJobRunning; }

  void NewCodeBlock();
  void SelectCodeBlock();
  void ExecuteCodeBlock();
  void DiscardCodeBlock();
  // Every line of the block, each followed by CR LF.
  String BlockText() const;
  // After every change of caret or selection: read-only while they reach above the block.
  void SelChange();
  // The console's keys before the editor sees them; true when the key is consumed. AOnlyCtrl: Ctrl is the only
  // modifier held.
  bool KeyDown(uint16_t AKey, bool ACtrl, bool AShift, bool AOnlyCtrl);
  // A job's result is about to be printed: an executed block ends.
  void JobOutput();
  TCodeBlockMenu MenuVisibility() const;

 private:
  ICodeBlockConsole& FConsole;
  TCodeBlockPorts FPorts;
  bool FCodeBlockMode = false;
  int32_t FCodeBlockBegin = 0;
  bool FJobRunning = false;

  // While the block's job runs, its "text" is the job's own output: both commands only end block mode.
  void EndWhileRunning();
};

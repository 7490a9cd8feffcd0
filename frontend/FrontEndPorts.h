// The small interfaces the front end's controllers work through: the console, the kernel's job road and the
// start-up dialogs. The main window implements them over its widgets; the tests over plain memory.
#pragma once

#include <cstdint>

#include "QBGeometry.h"
#include "QBNumFormat.h"
#include "QBString.h"

// An editor's text as the typing aids use it: the caret, the selection, the caret's line and edits at the caret.
// Positions are 0-based.
class ITextTarget {
 public:
  virtual ~ITextTarget() = default;
  virtual String GetLine(int32_t Index) const = 0;
  virtual TPoint CaretPos() const = 0;
  virtual void SetCaretPos(const TPoint& Value) = 0;
  // The selection's anchor: equal to the caret when nothing is selected; writing it extends the selection.
  virtual TPoint SelEndPos() const = 0;
  virtual void SetSelEndPos(const TPoint& Value) = 0;
  virtual int32_t SelLength() const = 0;
  // The character left of the caret on its line (0 at column 0 or beyond the line end); a single selected one.
  virtual char16_t GetCharBeforeCaret() const = 0;
  // The run of letters and decimal digits at the caret or just before it: its first column and the column past it.
  virtual bool GetWordBoundary(int32_t& StartPos, int32_t& EndPos) const = 0;
  // Edits at the caret, each one undo step; refused edits (outside the input line) raise the control's refusal.
  virtual void InsertText(const String& AText) = 0;
  virtual void SurroundText(const String& APrefix, const String& APostfix) = 0;
  // The text between two points of one line replaced as one undo step; the caret ends after it, nothing selected.
  virtual void ReplaceText(const TPoint& AFrom, const TPoint& ATo, const String& AText) = 0;
};

// The console editor as the controllers use it: the last line is the input line.
class IConsole : public ITextTarget {
 public:
  virtual int32_t LineCount() const = 0;
  // Replaces the text of a line; the caret stays (moved to the line end only when it would lie beyond it).
  virtual void SetLine(int32_t Index, const String& Value) = 0;
  virtual String LastLine() const = 0;
  virtual void SetLastLine(const String& Value) = 0;
  // Console output: blocks nest; writes outside a block end with a new prompt.
  virtual void CliBeginOutput() = 0;
  virtual void CliEndOutput() = 0;
  virtual void CliWrite(const String& AStr, const String& AClass) = 0;
  virtual void CliWriteLn(const String& AStr, const String& AClass) = 0;
  // Empties the console down to a new prompt line.
  virtual void CliClear() = 0;
  // The command history, 0 the oldest entry.
  virtual int32_t CliHistoryCount() const = 0;
  virtual String GetCliHistory(int32_t Index) const = 0;
};

// The kernel's side of a console job.
class IJobKernel {
 public:
  virtual ~IJobKernel() = default;
  // Queues the text as one job and returns at once; false when nothing was queued (the kernel is going away).
  virtual bool EvaluateAsync(const String& AExpr) = 0;
  virtual bool AsyncRunning() const = 0;
  // A copy of the session's current format options.
  virtual TFormatOptions FormatOptions() const = 0;
};

// The task dialogs of the start-up: caption the application's title, no owner window.
class IStartupDialogs {
 public:
  virtual ~IStartupDialogs() = default;
  // Error icon, the main text, collapsed details.
  virtual void Fatal(const String& AMainText, const String& ADetails) = 0;
  // Information icon, the main text, collapsed details.
  virtual void Info(const String& AMainText, const String& ADetails) = 0;
};

// Code blocks in the console.
#include "CodeBlocks.h"

#include "ConsoleInput.h"

namespace {
const String SeparatorClass = u"Separator";
const String PromptClass = u"Prompt";
constexpr uint16_t VkBack = 8, VkReturn = 13, VkEscape = 27, VkA = 65;
}  // namespace

String TCodeBlocks::CodeBlockSeparator() { return String(80, u'\u2500'); }

// The last line gets its CR LF too: a block of the lines "a" and "b" gives "a\r\nb\r\n". An empty
// block gives a bare CR LF, which IsBlankInput still takes as blank.
String TCodeBlocks::BlockText() const {
  String text;
  for (int32_t i = FCodeBlockBegin; i < FConsole.LineCount(); ++i) text += FConsole.GetLine(i) + u"\r\n";
  return text;
}

void TCodeBlocks::NewCodeBlock() {
  if (FCodeBlockMode || (FPorts.JobRunning && FPorts.JobRunning())) return;
  FConsole.GotoEOF();
  const String typed = FConsole.GetLine(FConsole.LineCount() - 1);
  FConsole.SetEditMode(TBlockEditMode::Text);
  FConsole.SetLine(FConsole.LineCount() - 1, CodeBlockSeparator());
  FConsole.SetClass(FConsole.LineCount() - 1, SeparatorClass);
  FConsole.AddLine(typed, String());
  // Read while the caret is still on the line just added; the Return below moves it on.
  FCodeBlockBegin = FConsole.CaretPos().Y;
  if (!typed.empty()) FConsole.Return();
  FCodeBlockMode = true;
  // An undo past this point could take the separator back and shift the lines that FCodeBlockBegin
  // counts.
  FConsole.ClearUndoHistory();
}

void TCodeBlocks::SelectCodeBlock() {
  if (FCodeBlockMode) FConsole.SelectLines(FCodeBlockBegin, FConsole.LineCount() - 1);
}

void TCodeBlocks::EndWhileRunning() {
  FCodeBlockMode = false;
  FJobRunning = false;
  // Nothing is queued and no line goes; the empty line below the executed block becomes the input line.
  FConsole.SetEditMode(TBlockEditMode::Text);
  if (FConsole.GetLine(FConsole.LineCount() - 1).empty()) FConsole.SetClass(FConsole.LineCount() - 1, PromptClass);
  FConsole.GotoEOF();
  FConsole.ClearUndoHistory();
  FConsole.SetEditMode(TBlockEditMode::Console);
}

void TCodeBlocks::ExecuteCodeBlock() {
  if (!FCodeBlockMode) return;
  if (FJobRunning) return EndWhileRunning();
  const String text = BlockText();
  // The discard finds the same blank text and so does not ask.
  if (IsBlankInput(text)) return DiscardCodeBlock();
  FConsole.GotoEOF();
  FConsole.AddLine(CodeBlockSeparator(), SeparatorClass);
  FConsole.AddLine(String(), String());
  FConsole.GotoEOF();
  FCodeBlockBegin = FConsole.LineCount();
  FConsole.ClearUndoHistory();
  FConsole.SetEditMode(TBlockEditMode::ReadOnly);
  // Set before the job is queued, so that a JobOutput arriving during the call is not overwritten
  // afterwards.
  FJobRunning = true;
  if (FPorts.EvaluateAsync) FPorts.EvaluateAsync(text);
}

void TCodeBlocks::DiscardCodeBlock() {
  if (!FCodeBlockMode) return;
  if (FJobRunning) return EndWhileRunning();
  // Without an AskDiscard port the answer counts as No and the block stays.
  if (!IsBlankInput(BlockText()) && !(FPorts.AskDiscard && FPorts.AskDiscard())) return;
  FCodeBlockMode = false;
  FConsole.SetEditMode(TBlockEditMode::Text);
  // The cut starts at the separator, the line above the block, which is left empty and becomes the
  // prompt line.
  FConsole.TruncateFileAt(FCodeBlockBegin - 1, 0);
  FConsole.SetClass(FCodeBlockBegin - 1, PromptClass);
  FConsole.GotoEOF();
  FConsole.ClearUndoHistory();
  FConsole.SetEditMode(TBlockEditMode::Console);
}

void TCodeBlocks::SelChange() {
  if (!FCodeBlockMode) return;
  // The upper end decides, whichever way the selection was made: with the block at 6, the caret on
  // 8 and the other end on 4, the result is 4 and read-only.
  const int32_t upper = std::min(FConsole.CaretPos().Y, FConsole.SelEndPos().Y);
  FConsole.SetEditMode(upper < FCodeBlockBegin ? TBlockEditMode::ReadOnly : TBlockEditMode::Text);
}

bool TCodeBlocks::KeyDown(uint16_t AKey, bool ACtrl, bool AShift, bool AOnlyCtrl) {
  bool consumed = false;
  if (FCodeBlockMode && AKey == VkReturn && ACtrl) {
    ExecuteCodeBlock();
    consumed = true;
  } else if (FCodeBlockMode && AKey == VkEscape && AShift) {
    DiscardCodeBlock();
    consumed = true;
  } else if (FCodeBlockMode && AKey == VkBack && FConsole.CaretPos() == TPoint{0, FCodeBlockBegin} &&
             FConsole.SelEndPos() == FConsole.CaretPos()) {
    // Backspace at the very start of the block would join its first line to the separator, so it
    // is swallowed. With a selection the key goes through.
    consumed = true;
  } else if (AKey == VkReturn && AShift && !(FPorts.JobRunning && FPorts.JobRunning())) {
    // Inside a block this call returns at once, so Shift+Enter is consumed there without effect.
    NewCodeBlock();
    consumed = true;
  }
  if (FCodeBlockMode && AKey == VkA && AOnlyCtrl) {
    SelectCodeBlock();
    consumed = true;
  }
  return consumed;
}

void TCodeBlocks::JobOutput() {
  if (!FCodeBlockMode) return;
  FCodeBlockMode = false;
  FJobRunning = false;
  FConsole.SetEditMode(TBlockEditMode::Console);
}

TCodeBlockMenu TCodeBlocks::MenuVisibility() const {
  const bool running = FPorts.JobRunning && FPorts.JobRunning();
  return {!FCodeBlockMode && !running, FCodeBlockMode, FCodeBlockMode};
}

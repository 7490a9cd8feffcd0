// The console interface of the controllers over the console's text-editor control.
#include "EditorConsole.h"

#include "TextEditor.h"

// Lets code written against the console interface work on a text-editor control. Nearly every call
// goes straight to the editor with the same arguments, so positions, line indexes and their limits
// are the editor's own. ReplaceText is the one operation put together here, from several editor
// calls whose order matters.
int32_t TEditorConsole::LineCount() const { return FEditor.LineCount(); }
String TEditorConsole::GetLine(int32_t Index) const { return FEditor.GetLine(Index); }
void TEditorConsole::SetLine(int32_t Index, const String& Value) { FEditor.SetLine(Index, Value); }
String TEditorConsole::LastLine() const { return FEditor.LastLine(); }
void TEditorConsole::SetLastLine(const String& Value) { FEditor.SetLastLine(Value); }
TPoint TEditorConsole::CaretPos() const { return FEditor.CaretPos(); }
void TEditorConsole::SetCaretPos(const TPoint& Value) { FEditor.SetCaretPos(Value); }
TPoint TEditorConsole::SelEndPos() const { return FEditor.SelEndPos(); }
void TEditorConsole::SetSelEndPos(const TPoint& Value) { FEditor.SetSelEndPos(Value); }
int32_t TEditorConsole::SelLength() const { return FEditor.SelLength(); }
char16_t TEditorConsole::GetCharBeforeCaret() const { return FEditor.GetCharBeforeCaret(); }
// Both positions are output parameters which the editor fills; the result is the editor's answer,
// passed on unchanged.
bool TEditorConsole::GetWordBoundary(int32_t& StartPos, int32_t& EndPos) const {
  return FEditor.GetWordBoundary(StartPos, EndPos);
}
void TEditorConsole::InsertText(const String& AText) { FEditor.InsertText(AText); }
void TEditorConsole::SurroundText(const String& APrefix, const String& APostfix) {
  FEditor.SurroundText(APrefix, APostfix);
}
void TEditorConsole::ReplaceText(const TPoint& AFrom, const TPoint& ATo, const String& AText) {
  // The range selected and typed over: the editor records the insertion as one undo step.
  FEditor.TypeTimerEnd();  // the typing before is its own step, with the caret where it was
  // The caret goes to the end of the range and the selection's other end to its start. With AFrom
  // at column 2 and ATo at column 5 of one line, columns 2 to 4 are replaced. When both points are
  // equal the selection is empty and the text is simply inserted.
  FEditor.SetCaretPos(ATo);
  FEditor.SetSelEndPos(AFrom);
  FEditor.InsertText(AText);
}
void TEditorConsole::CliBeginOutput() { FEditor.CliBeginOutput(); }
void TEditorConsole::CliEndOutput() { FEditor.CliEndOutput(); }
void TEditorConsole::CliWrite(const String& AStr, const String& AClass) { FEditor.CliWrite(AStr, AClass); }
void TEditorConsole::CliWriteLn(const String& AStr, const String& AClass) { FEditor.CliWriteLn(AStr, AClass); }
void TEditorConsole::CliClear() { FEditor.CliClear(); }
int32_t TEditorConsole::CliHistoryCount() const { return FEditor.CliHistoryCount(); }
String TEditorConsole::GetCliHistory(int32_t Index) const { return FEditor.GetCliHistory(Index); }

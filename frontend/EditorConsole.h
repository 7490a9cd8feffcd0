// The console interface of the controllers over the console's text-editor control.
#pragma once

#include "FrontEndPorts.h"

// Adapts a text editor to the console interface, so that the code driving the console needs to
// know neither the control nor its header. The adapter has no state beyond its reference to the
// editor: text, caret, selection and history live there, and changes made directly in the editor
// show here at once.
class TTextEditor;

class TEditorConsole : public IConsole {
 public:
  explicit TEditorConsole(TTextEditor& AEditor) : FEditor(AEditor) {}

  int32_t LineCount() const override;
  String GetLine(int32_t Index) const override;
  void SetLine(int32_t Index, const String& Value) override;
  String LastLine() const override;
  void SetLastLine(const String& Value) override;
  TPoint CaretPos() const override;
  void SetCaretPos(const TPoint& Value) override;
  TPoint SelEndPos() const override;
  void SetSelEndPos(const TPoint& Value) override;
  int32_t SelLength() const override;
  char16_t GetCharBeforeCaret() const override;
  bool GetWordBoundary(int32_t& StartPos, int32_t& EndPos) const override;
  void InsertText(const String& AText) override;
  void SurroundText(const String& APrefix, const String& APostfix) override;
  void ReplaceText(const TPoint& AFrom, const TPoint& ATo, const String& AText) override;
  void CliBeginOutput() override;
  void CliEndOutput() override;
  void CliWrite(const String& AStr, const String& AClass) override;
  void CliWriteLn(const String& AStr, const String& AClass) override;
  void CliClear() override;
  int32_t CliHistoryCount() const override;
  String GetCliHistory(int32_t Index) const override;

 private:
  // Not owned: the editor must outlive this object, and the reference cannot be moved to another
  // editor later.
  TTextEditor& FEditor;
};

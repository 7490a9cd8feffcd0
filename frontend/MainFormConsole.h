// The console's code blocks as the main window runs them: the editor behind the blocks' console port.
#pragma once

#include "CodeBlocks.h"

class TTextEditor;

class TEditorCodeBlockConsole : public ICodeBlockConsole {
 public:
  explicit TEditorCodeBlockConsole(TTextEditor& AEditor) : FEditor(AEditor) {}
  int32_t LineCount() const override;
  String GetLine(int32_t AIndex) const override;
  void SetLine(int32_t AIndex, const String& AText) override;
  void SetClass(int32_t AIndex, const String& AClass) override;
  void AddLine(const String& AText, const String& AClass) override;
  void Return() override;
  void SelectLines(int32_t AFrom, int32_t ATo) override;
  void TruncateFileAt(int32_t ALine, int32_t ACol) override;
  void ClearUndoHistory() override;
  void SetEditMode(TBlockEditMode AMode) override;
  void GotoEOF() override;
  TPoint CaretPos() const override;
  TPoint SelEndPos() const override;

 private:
  TTextEditor& FEditor;
};

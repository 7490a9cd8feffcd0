// TTextEditor: list-box mode — every line an item, the caret line the selected item, the text read-only.
#include "TextEditor.h"

void TTextEditor::SetListBoxMode(bool Value) {
  if (Value == FListBoxMode) return;
  FListBoxMode = Value;
  if (Value) {
    RemoveAllMargins();
    SetEditMode(emReadOnly);
    SetLineHighlight(true);
    SetMatchBrackets(false);
    FErrorMessageOnReadOnlyError = false;
    DestroyCaret();
  } else {
    // Margins, line highlight, bracket matching and the read-only message stay as the mode left them.
    SetEditMode(emText);
    RecreateCaret();
    UpdateCaretPos();
  }
  UpdateCursor();
  viewport()->update();
}

void TTextEditor::SetListBoxSelection(bool Value) {
  const bool v = Value && !FTextFile->Empty();
  if (v == FListBoxSelection) return;
  FListBoxSelection = v;
  if (!FListBoxMode) return;
  InvalidateChange(ctLine, CaretPos().Y);
  if (v && OnListBoxChange) OnListBoxChange(this);
}

int32_t TTextEditor::ListBoxItemIndex() const {
  return !FListBoxSelection || FTextFile->Empty() ? -1 : CaretPos().Y;
}

void TTextEditor::SetListBoxItemIndex(int32_t Value) {
  if (Value < 0) return SetListBoxSelection(false);
  if (FListBoxSelection && Value == CaretPos().Y) return;
  FTextFile->CaretPos().SetPoint(0, std::min(Value, FTextFile->LineCount() - 1), false);
  SetListBoxSelection(true);
}

void TTextEditor::SetListBoxHideSelection(bool Value) {
  if (Value == FListBoxHideSelection) return;
  FListBoxHideSelection = Value;
  if (FListBoxMode) viewport()->update();
}

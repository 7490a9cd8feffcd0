// TTextEditor: console mode — prompts as line classes, output above the prompt with nesting, the submitted
// input line and the command history with its dialog.
#include <QDialog>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "TextEditor.h"
#include "ModalDialog.h"

namespace {
// Class names compare without regard to the case of A to Z only.
bool SameClassText(const String& A, const String& B) {
  if (A.size() != B.size()) return false;
  // Adding 32 turns "A" (65) into "a" (97). Other letters stay as they are, so "Ä" and "ä" count
  // as different.
  auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
  for (size_t i = 0; i < A.size(); ++i)
    if (lower(A[i]) != lower(B[i])) return false;
  return true;
}

// Rejects negative indexes and those past the end, hence every index when the history is empty.
// CliHistoryRecall answers the same case with false instead.
void CheckHistoryIndex(const std::vector<String>& AHistory, int32_t Index) {
  if (Index < 0 || Index >= static_cast<int32_t>(AHistory.size()))
    throw EArgumentOutOfRangeException();
}

// The history dialog's list: Esc closes its form.
class THistoryList : public TTextEditor {
 public:
  THistoryList(QDialog* AForm) : TTextEditor(AForm), FForm(AForm) {}

 protected:
  void keyPressEvent(QKeyEvent* AEvent) override {
    if (AEvent->key() == Qt::Key_Escape && AEvent->modifiers() == Qt::NoModifier) {
      // Rejecting the form makes CliHistoryDialog return -1, so no entry is recalled.
      FForm->reject();
      return;
    }
    TTextEditor::keyPressEvent(AEvent);
  }

 private:
  QDialog* FForm;
};
}  // namespace

// ---- Prompts and output ----

void TTextEditor::CliNewPrompt() {
  // A typing timer left running would still fire after the undo history has been cleared below.
  FTypeTimer->SetEnabled(false);
  String promptClass;
  if (OnCliGetPromptClass) OnCliGetPromptClass(this, promptClass);
  const int32_t n = FTextFile->LineCount();
  // An empty last line that already has the prompt class is reused, so repeated calls do not pile
  // up prompts. An empty line of another class does not count.
  const bool emptyPrompt = n > 0 && FTextFile->GetLine(n - 1).empty() &&
                           SameClassText(FTextFile->GetClass(n - 1), promptClass);
  if (!emptyPrompt) AddLine(String(), promptClass);
  ClearUndoHistory();
  // One past the newest entry: with three entries the index is 3, and the first Up recalls entry
  // 2.
  FCliHistoryIndex = CliHistoryCount();
}

// The first line of the text fills an empty last line, usually the waiting prompt, and the others
// are appended. An empty text writes no line, whereas CliWriteLn writes an empty one.
void TTextEditor::CliWrite(const String& AStr, const String& AClass) {
  std::vector<String> pieces;
  if (!AStr.empty()) pieces = SplitLines(AStr, u"\r\n");
  size_t first = 0;
  if (!pieces.empty() && LastLine().empty()) {
    const int32_t last = FTextFile->LineCount() - 1;
    if (last >= 0) {
      SetLine(last, pieces[0]);
      SetClass(last, AClass);
      first = 1;
    }
  }
  if (first < pieces.size()) {
    BeginAddLine();
    try {
      for (size_t i = first; i < pieces.size(); ++i) FTextFile->AddLine(pieces[i], AClass);
    } catch (...) {
      // Closes the block before the exception travels on; otherwise BeginAddLine would be left
      // without its counterpart.
      EndAddLine();
      throw;
    }
    EndAddLine();
  }
  // Inside nested output the prompt waits for the outermost CliEndOutput.
  if (FCliMultiOutput == 0) CliNewPrompt();
}

void TTextEditor::CliWriteLn(const String& AStr, const String& AClass) {
  const int32_t last = FTextFile->LineCount() - 1;
  if (last >= 0 && LastLine().empty()) {
    SetLine(last, AStr);
    SetClass(last, AClass);
  } else {
    FTextFile->AddLine(AStr, AClass);
  }
  if (FCliMultiOutput == 0) CliNewPrompt();
}

void TTextEditor::CliEndOutput() {
  // Unclamped: only the step from 1 to 0 writes the prompt.
  if (--FCliMultiOutput == 0) CliNewPrompt();
}

void TTextEditor::CliClear() {
  // Clear runs in text mode. Afterwards the control is in console mode, whatever its mode was
  // before.
  SetEditMode(emText);
  Clear();
  SetEditMode(emConsole);
}

// ---- History ----

void TTextEditor::CliAddHistory(const String& AStr) {
  // Only direct repetitions are dropped: a, a is stored once, but a, b, a keeps three entries.
  if (FCliHistory.empty() || FCliHistory.back() != AStr) FCliHistory.push_back(AStr);
}

String TTextEditor::GetCliHistory(int32_t Index) const {
  CheckHistoryIndex(FCliHistory, Index);
  return FCliHistory[static_cast<size_t>(Index)];
}

void TTextEditor::SetCliHistory(int32_t Index, const String& Value) {
  CheckHistoryIndex(FCliHistory, Index);
  FCliHistory[static_cast<size_t>(Index)] = Value;
}

// The index must be valid, since it is not checked here. Pending typing is ended before the line
// is replaced, and the undo step comes last, when text and caret are in place.
void TTextEditor::CliRecall(int32_t Index) {
  TypeTimerEnd();
  SetLine(FTextFile->LineCount() - 1, FCliHistory[static_cast<size_t>(Index)]);
  FTextFile->GotoEOF(false);
  AddUndoStep(u"Command-line history item recalled", UID_UNKNOWN);
}

bool TTextEditor::CliHistoryRecall(int32_t Index) {
  if (Index < 0 || Index >= CliHistoryCount()) return false;
  FCliHistoryIndex = Index;
  CliRecall(Index);
  return true;
}

// Up and Down on the input line; false when the key is an ordinary caret move.
bool TTextEditor::CliHistoryKey(bool AUp) {
  if (FTextFile->EditMode != emConsole || !FTextFile->AtLastLine() || FTextFile->HasSelection()) return false;
  const int32_t count = CliHistoryCount();
  // With three entries Up stops at 0 and Down at 2. At either end the line stays, but the key
  // still counts as handled.
  if (AUp && FCliHistoryIndex >= 1 && FCliHistoryIndex <= count) CliRecall(--FCliHistoryIndex);
  else if (!AUp && FCliHistoryIndex >= 0 && FCliHistoryIndex <= count - 2) CliRecall(++FCliHistoryIndex);
  return true;
}

int32_t TTextEditor::CliHistoryDialog(const TFormClass& AFormClass) {
  QWidget* owner = window();
  // The pointer deletes the form on return, and with it the list and the layout; Qt then also
  // removes it from its owner.
  std::unique_ptr<QDialog> form(AFormClass ? AFormClass(owner) : new QDialog(owner));
  form->setWindowTitle("Command History");
  if (!AFormClass) {
    form->setWindowFlags(Qt::Tool);
    form->setSizeGripEnabled(true);
    form->resize(512, 256);
    form->move(viewport()->mapToGlobal(QPoint(ClientWidth() / 2 - 512 / 2, ClientHeight() / 2 - 256 / 2)));
  }
  auto* list = new THistoryList(form.get());
  auto* layout = new QVBoxLayout(form.get());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(list);
  list->SetBorderType(btNone);
  list->setFocusPolicy(Qt::StrongFocus);
  list->SetUseSystemColors(FUseSystemColors);
  list->SetBackgroundColor(FBackgroundColor);
  list->SetForegroundColor(FForegroundColor);
  list->SetFont(FFont);
  list->SetRulerFont(FRulerFont);
  list->SetLineHighlightColor(FLineHighlightColor);
  // With equal colours the selected row could not be seen, so a fixed set of colours replaces
  // them.
  if (list->BkColor() == list->LineHighlightColor()) {
    list->SetBackgroundColor(0xFFFFFF);
    list->SetForegroundColor(0x000000);
    list->SetLineHighlightColor(0xEEEEEE);
  }
  list->SetListBoxMode(true);
  const int32_t dpi = logicalDpiX();
  // Sizes are meant for 96 dpi: at 144 dpi the ruler is 32 * 144 / 96 = 48 wide.
  list->SetRulerWidth(32 * dpi / 96);
  list->SetMarginLeft(48 * dpi / 96);
  list->SetRulerColor(FRulerColor);
  list->SetMatchBrackets(false);
  list->SetCaretAfterEOL(false);
  list->SetUseZuxThemes(FUseZuxThemes);
  list->OnListBoxSelect = [&form](void*) { form->accept(); };
  list->BeginAddLine();
  for (const String& entry : FCliHistory) list->AddLine(entry);
  list->EndAddLine();
  // At a fresh prompt the index is one past the end, and no entry is preselected.
  if (FCliHistoryIndex >= 0 && FCliHistoryIndex < CliHistoryCount()) list->SetListBoxItemIndex(FCliHistoryIndex);
  list->setFocus(Qt::OtherFocusReason);
  list->SetSizeHooks();
  FCliHistoryForm = form.get();
  const int result = ShowModal(*form);
  // Cleared before the form is deleted, so the field never points to a dead dialog.
  FCliHistoryForm = nullptr;
  list->RemoveSizeHooks();
  return result == QDialog::Accepted ? list->ListBoxItemIndex() : -1;
}

bool TTextEditor::CliHistoryDialogSelect(const TFormClass& AFormClass) {
  const int32_t i = CliHistoryDialog(AFormClass);
  return i != -1 && CliHistoryRecall(i);
}

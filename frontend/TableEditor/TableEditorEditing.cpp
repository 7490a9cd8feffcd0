// The table editor's in-place editing: the one-line editor over the active cell, its keys and loss of focus, the
// text written back once into the cell or the selection, and clearing.
#include <QFocusEvent>
#include <QKeyEvent>

#include <algorithm>

#include "QBClipboard.h"
#include "QBTableEditor.h"
#include "QtText.h"
#include "TextEditor.h"

namespace {

// The one-line editor draws its line at the top of its client area, where the cell showed its text in the middle:
// the client area is cut to the line's height and centred in the cell, the strips above and below in the editor's
// background.
class TCellEditor : public TTextEditor {
 public:
  using TTextEditor::TTextEditor;

  void CentreLine() {
    const int inner = std::max(0, height() - 2 * frameWidth());
    const int line = std::min(inner, CellSize().cy);
    const int top = (inner - line) / 2;
    setViewportMargins(0, top, 0, inner - line - top);
    QPalette pal = palette();
    pal.setColor(backgroundRole(), ToQColor(BkColor()));
    setPalette(pal);
    setAutoFillBackground(true);
  }
};

}  // namespace

bool TQBTableEditor::Editing() const { return FEditor && !FEditor->isHidden(); }

void TQBTableEditor::StartEditing(const String& ATypedText) {
  if (IsScrollMode() || !CanEdit(FActiveCell)) {
    MessageBeep(MB_OK);
    return;
  }
  if (!FEditor) {
    FEditor = new TCellEditor(viewport());
    FEditor->installEventFilter(this);
  }
  // Going to one line turns Tab and Enter off; both on again bring them to the key handler below.
  FEditor->SetAutoHeight(false);
  FEditor->SetSingleLine(true);
  FEditor->SetWantTab(true);
  FEditor->SetWantReturn(true);
  const TRect r = CellRect(FActiveCell);
  FEditor->setGeometry(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
  // The cell's text is the base of the undo history, so one undo after a typed first character brings it back.
  FEditor->SetPlainText(FTable->GetString(FActiveCell));
  FEditor->ClearUndoHistory();
  if (!ATypedText.empty()) FEditor->SetPlainText(ATypedText);
  // A 3-pixel border in the highlight colour: the editor's simple-colour border, drawn by its frame.
  FEditor->SetBorderType(btSimpleColor);
  FEditor->SetBorderColor(kSysHighlight);
  FEditor->setFrameStyle(QFrame::Box | QFrame::Plain);
  FEditor->setLineWidth(3);
  QPalette pal = FEditor->palette();
  pal.setColor(QPalette::WindowText, ToQColor(kSysHighlight));
  FEditor->setPalette(pal);
  // The style draws a plain box in the widget's foreground role, which a scroll area takes as Text (black).
  FEditor->setForegroundRole(QPalette::WindowText);
  static_cast<TCellEditor*>(FEditor)->CentreLine();
  FEditor->SelectAll();
  FEditor->EditorCommand(87, 0, 0);
  FEditor->show();
  if (FEditor->focusPolicy() != Qt::NoFocus) FEditor->setFocus(Qt::OtherFocusReason);
}

void TQBTableEditor::CommitEdit(bool AAllSelected) {
  if (!Editing()) return;
  const String text = FEditor->PlainText();
  if (AAllSelected && HasSelection()) {
    WriteRange(*FTable, Selection(), text, Permission());
    Invalidate(SelRect(Selection()));
  } else if (WriteCell(*FTable, FActiveCell, text, Permission())) {
    DrawCellNow(FActiveCell);
  }
}

// Hidden before the focus comes back, so the editor's loss of focus that follows writes nothing again.
void TQBTableEditor::HideEditor() {
  if (!Editing()) return;
  FEditor->hide();
  if (focusPolicy() != Qt::NoFocus) setFocus(Qt::OtherFocusReason);
}

void TQBTableEditor::EditorExit() {
  CommitEdit(false);
  if (FEditor) FEditor->hide();
}

bool TQBTableEditor::EditorKeyDown(int AKey, Qt::KeyboardModifiers AModifiers) {
  const bool ctrl = AModifiers & Qt::ControlModifier;
  const bool shift = AModifiers & Qt::ShiftModifier;
  const int32_t w = FTable->Width(), h = FTable->Height();
  const TPoint a = FActiveCell;
  switch (AKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      CommitEdit(ctrl);
      HideEditor();
      if (!ctrl) MoveActiveCell(TPoint{a.X, shift ? std::max(a.Y - 1, 0) : std::min(a.Y + 1, h - 1)}, false, true);
      return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:  // Qt's name for Shift+Tab
      CommitEdit(ctrl);
      HideEditor();
      if (!ctrl)
        MoveActiveCell(shift || AKey == Qt::Key_Backtab ? GetPrevCell(a, w) : GetNextCell(a, w, h), false, true);
      return true;
    case Qt::Key_Escape:
      // Taken here: it closes the editor and must not go on to close a dialog holding the table.
      HideEditor();
      return true;
    default: return false;
  }
}

bool TQBTableEditor::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (FEditor && AWatched == FEditor) {
    if (AEvent->type() == QEvent::KeyPress) {
      const auto* k = static_cast<QKeyEvent*>(AEvent);
      if (EditorKeyDown(k->key(), k->modifiers())) return true;
    } else if (AEvent->type() == QEvent::FocusOut) {
      // The editor's own context menu takes the focus only for a moment.
      if (static_cast<QFocusEvent*>(AEvent)->reason() != Qt::PopupFocusReason) EditorExit();
    }
  }
  return QAbstractScrollArea::eventFilter(AWatched, AEvent);
}

void TQBTableEditor::ClearCurrentCell() {
  if (FTable->CellExists(FActiveCell) && CanEdit(FActiveCell)) {
    FTable->SetString(FActiveCell, String());
    DrawCellNow(FActiveCell);
  } else {
    MessageBeep(MB_OK);
  }
}

void TQBTableEditor::ClearSelection() {
  ClearRange(*FTable, Selection(), Permission());
  Invalidate(SelRect(Selection()));
}

void CellEditorCommand(TTextEditor& AEditor, int32_t ACommand) { AEditor.EditorCommand(ACommand, 0, 0, 0, 0); }

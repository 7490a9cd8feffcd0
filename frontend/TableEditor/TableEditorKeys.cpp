// The table editor's keyboard: Qt's keys as the window system's codes and characters, then the key table and the
// character table.
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>

#include "QBTableEditor.h"
#include "TableKeys.h"

// In the cell editor's unit: the editor control's header names key codes as the table's keys do.
void CellEditorCommand(TTextEditor& AEditor, int32_t ACommand);

namespace {
// The window system's code of a Qt key; 0 for the keys the table does not answer.
int32_t VirtualKey(int AKey) {
  switch (AKey) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Alt: return VK_ALT;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_F2: return VK_F2;
    case Qt::Key_ScrollLock: return VK_SCROLLLOCK;
    default: return 0;
  }
}

// The character a key types: Ctrl with A, C, V or X as its control code, else the event's first character.
char16_t TypedChar(const QKeyEvent& AEvent) {
  if (AEvent.modifiers() & Qt::ControlModifier) {
    switch (AEvent.key()) {
      case Qt::Key_A: return 1;
      case Qt::Key_C: return 3;
      case Qt::Key_V: return 22;
      case Qt::Key_X: return 24;
      default: break;
    }
    // Other Ctrl combinations type nothing here; the X server's control codes pass as they are.
    const QString t = AEvent.text();
    return !t.isEmpty() && t[0].unicode() < 32 ? t[0].unicode() : 0;
  }
  const QString t = AEvent.text();
  return t.isEmpty() ? 0 : t[0].unicode();
}
}  // namespace

bool TQBTableEditor::event(QEvent* AEvent) {
  if (AEvent->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(AEvent);
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
      keyPressEvent(k);
      return true;
    }
  }
  return QAbstractScrollArea::event(AEvent);
}

void TQBTableEditor::keyPressEvent(QKeyEvent* AEvent) {
  Qt::KeyboardModifiers mods = AEvent->modifiers();
  // Qt turns the menu key into a context-menu event itself; Shift+F10 asks for the menu the same way.
  if (AEvent->key() == Qt::Key_F10 && (mods & Qt::ShiftModifier)) {
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(), QCursor::pos(), mods);
    contextMenuEvent(&menu);
    AEvent->accept();
    return;
  }
  // The table does nothing with Escape (the in-place editor takes its own): it goes on to the window, so that a
  // dialog holding the table closes.
  if (AEvent->key() == Qt::Key_Escape) {
    AEvent->ignore();
    return;
  }
  if (AEvent->key() == Qt::Key_Backtab) mods |= Qt::ShiftModifier;
  if (const int32_t vk = VirtualKey(AEvent->key())) KeyDown(vk, mods);
  if (const char16_t c = TypedChar(*AEvent)) KeyPress(c);
  // Arrows, Tab, Enter and characters stay with the table also inside a dialog.
  AEvent->accept();
}

void TQBTableEditor::keyReleaseEvent(QKeyEvent* AEvent) {
  if (AEvent->key() == Qt::Key_Alt || AEvent->key() == Qt::Key_ScrollLock) UpdateCursor();
  AEvent->accept();
}

void TQBTableEditor::KeyDown(int32_t AKey, Qt::KeyboardModifiers AModifiers) {
  TKeyContext k;
  k.ActiveCell = FActiveCell;
  k.Shift = AModifiers & Qt::ShiftModifier;
  k.Ctrl = AModifiers & Qt::ControlModifier;
  k.ScrollMode = IsScrollMode();
  k.ClientHeight = ClientHeight();
  k.ScrollPos = FScrollPos;
  k.RowPitch = Saturate32(FLayout.RowPitch());
  k.ColPitch = Saturate32(int64_t(FLayout.CellWidth()) + FLayout.VertGridWidth());
  k.TotalVerticalExtent = TotalVerticalExtent();
  const TKeyAction a = DecideKey(*FTable, AKey, k);
  switch (a.Kind) {
    case TKeyAction::None: break;
    case TKeyAction::Move: MoveActiveCell(a.Cell, a.KeepAnchor, true); break;
    case TKeyAction::SetActive: SetActiveCell(a.Cell); break;
    case TKeyAction::StartEditing: StartEditing(String()); break;
    case TKeyAction::UpdateCursor: UpdateCursor(); break;
    case TKeyAction::ScrollVert: ScrollVertTo(a.Target); break;
    case TKeyAction::ScrollHorz: ScrollHorzTo(a.Target); break;
    case TKeyAction::ClearSelection: ClearSelection(); break;
  }
}

void TQBTableEditor::KeyPress(char16_t AChar) {
  switch (DecideChar(AChar).Kind) {
    case TCharAction::None: break;
    case TCharAction::StartEditing:
      StartEditing(String(1, AChar));
      // Typing goes on after the character.
      if (Editing()) CellEditorCommand(*FEditor, 6);
      break;
    case TCharAction::SelectAll: SelectAll(); break;
    case TCharAction::Copy: CopyToClipboard(); break;
    case TCharAction::Paste: PasteFromClipboard(); break;
    case TCharAction::Cut: CutToClipboard(); break;
  }
}

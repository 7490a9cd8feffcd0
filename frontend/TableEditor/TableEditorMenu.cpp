// The table editor's context menu and the commands behind it: the table size, the three style dialogs and the
// transformation window.
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QMenu>
#include <QVBoxLayout>

#include <new>

#include "ModalDialog.h"
#include "MultiInput.h"
#include "QBException.h"
#include "QBFormat.h"
#include "QBTableEditor.h"
#include "QtText.h"
#include "TableCommands.h"
#include "TableDesignWin.h"
#include "TableQuickDesignWin.h"
#include "TableStyleDialogWin.h"
#include "TextEditor.h"

namespace {
// Builds the context menu and carries out its commands. Each entry carries an integer tag, which
// serves twice: PrepareContextMenu passes it to MenuItemEnabled before the menu opens, and
// MenuItemClick dispatches on it once an entry is triggered. BuildMenu has to run first, because
// PrepareContextMenu walks the menu it creates. The GUI methods open modal dialogs; those that
// change the table then refresh the control themselves, as a full TableChanged, a metrics update
// or a repaint of the selection, depending on what they touched.
QAction* Item(QMenu* AMenu, const char* ACaption, int32_t ATag) {
  QAction* a = AMenu->addAction(ACaption);
  a->setData(ATag);
  return a;
}
}  // namespace

// The QMenu is a child of this control, so Qt deletes it with the control. Submenu entries need no
// connection of their own, since a parent menu's triggered signal also reports actions of its
// submenus.
void TQBTableEditor::BuildMenu() {
  FPopupMenu = new QMenu(this);
  FPopupMenu->setDefaultAction(Item(FPopupMenu, "Edit cell", tcEditCell));
  Item(FPopupMenu, "Change cell style...", tcCellStyle);
  FPopupMenu->addSeparator();
  Item(FPopupMenu, "Set table size...", tcSetSize);
  Item(FPopupMenu, "Change table style...", tcTableStyle);
  Item(FPopupMenu, "Quick style...", tcQuickStyle);
  FPopupMenu->addSeparator();
  Item(FPopupMenu, "Cut", tcCut);
  Item(FPopupMenu, "Copy", tcCopy);
  Item(FPopupMenu, "Paste", tcPaste);
  Item(FPopupMenu, "Clear", tcClear);
  FPopupMenu->addSeparator();
  Item(FPopupMenu, "Select all", tcSelectAll);
  FPopupMenu->addSeparator();
  auto submenu = [this](const char* ACaption, int32_t ATag,
                        std::initializer_list<std::pair<const char*, int32_t>> AItems) {
    QMenu* m = FPopupMenu->addMenu(ACaption);
    // The submenu's own entry gets a tag because PrepareContextMenu visits the top-level actions
    // and not the ones inside. Disabling this entry is what puts "Row" and "Column" out of reach.
    m->menuAction()->setData(ATag);
    for (const auto& [caption, tag] : AItems) Item(m, caption, tag);
  };
  submenu("Insert", tcInsert, {{"Row", tcInsertRow}, {"Column", tcInsertCol}});
  submenu("Delete", tcDelete, {{"Row", tcDeleteRow}, {"Column", tcDeleteCol}});
  FPopupMenu->addSeparator();
  submenu("Transform", tcTransform,
          {{"Transpose", tcTranspose}, {"To list (column-major order)", tcListByColumns},
           {"To list (row-major order)", tcListByRows}});
  Item(FPopupMenu, "Save to file...", tcSaveToFile);
  // One handler for every item, the submenus' included, dispatching on the tag.
  connect(FPopupMenu, &QMenu::triggered, this, [this](QAction* AAction) { MenuItemClick(AAction->data().toInt()); });
}

// Returns the client point at which to open the menu. A keyboard request has no useful pointer
// position, so the point comes from the active cell's rectangle and onCells stays true. A mouse
// request keeps its point and is hit-tested.
TPoint TQBTableEditor::PrepareContextMenu(bool AKeyboard, TPoint AClientPoint) {
  bool onCells = true;
  if (AKeyboard) AClientPoint = KeyboardPopupPoint(CellRect(FActiveCell), CellWidth(), CellHeight());
  else onCells = CellHitTest(AClientPoint.X, AClientPoint.Y);
  // Editability is asked for the active cell, not for the point. Outside pan mode that is the
  // clicked cell when the right press fell outside the selection, since MouseDown has then moved
  // the active cell.
  const bool m = HasSelection(), r = FReadOnly, e = CanEdit(FActiveCell);
  for (QAction* a : FPopupMenu->actions()) a->setEnabled(MenuItemEnabled(a->data().toInt(), m, r, e, onCells));
  return AClientPoint;
}

void TQBTableEditor::contextMenuEvent(QContextMenuEvent* AEvent) {
  const bool keyboard = AEvent->reason() == QContextMenuEvent::Keyboard;
  const QPoint at = AEvent->pos();
  // Only the client area: the scroll bars keep their own menus.
  if (!keyboard && (at.x() >= ClientWidth() || at.y() >= ClientHeight())) {
    AEvent->ignore();
    return;
  }
  // Runs for a user menu as well, because the position is needed either way.
  const TPoint p = PrepareContextMenu(keyboard, TPoint{at.x(), at.y()});
  QMenu* menu = FUserMenu ? FUserMenu : FPopupMenu;
  // popup() returns at once, unlike exec(), so the chosen command arrives later through the
  // triggered signal.
  menu->popup(viewport()->mapToGlobal(QPoint(p.X, p.Y)));
  AEvent->accept();
}

// A tag without a case, such as that of a submenu's own entry, does nothing. The three transform
// tags share one method, which receives the tag to tell them apart.
void TQBTableEditor::MenuItemClick(int32_t ATag) {
  switch (ATag) {
    case tcEditCell: StartEditing(String()); break;
    case tcClear: ClearSelection(); break;
    case tcCut: CutToClipboard(); break;
    case tcCopy: CopyToClipboard(); break;
    case tcPaste: PasteFromClipboard(); break;
    case tcSelectAll: SelectAll(); break;
    case tcSaveToFile: SaveTableToFile(); break;
    case tcSetSize: GUISetSize(); break;
    case tcTableStyle: GUITableDesign(); break;
    case tcCellStyle: GUICellStyle(); break;
    case tcQuickStyle: GUIQuickDesign(); break;
    case tcTranspose:
    case tcListByColumns:
    case tcListByRows: GUITransform(ATag); break;
    case tcInsertRow: InsertRow(-1); break;
    case tcInsertCol: InsertCol(-1); break;
    case tcDeleteRow: DeleteRow(-1); break;
    case tcDeleteCol: DeleteCol(-1); break;
    default: break;
  }
}

// The box starts with the present size, width first: a table of 5 columns and 3 rows shows "5 x
// 3".
void TQBTableEditor::GUISetSize() {
  if (FReadOnly) return;
  String text = Format(u"%d x %d", FTable->Width(), FTable->Height());
  if (!TMultiInputBox::TextInputBoxEx(window(), u"Table size", u"Please enter the new size of the table:", text,
                                      ecNormal, [](const String& S) {
                                        int32_t w, h;
                                        return TryParseTableSize(S, w, h);
                                      }))
    return;
  int32_t w, h;
  // The validator's results are local to the lambda, so the accepted text is parsed again here.
  if (!TryParseTableSize(text, w, h)) return;
  // The new cells are built beside the old ones, so a resize that runs out of memory leaves the table whole.
  std::unique_ptr<TQBTable> resized;
  try {
    resized = std::make_unique<TQBTable>();
    resized->SetSize(w, h);
    // Copies the overlap of both sizes. Going from 5 x 3 to 3 x 4 copies columns 0 to 2 of rows 0
    // to 2; row 3 stays as SetSize made it. Cells() is indexed row first, while TPoint takes the
    // column first.
    for (int32_t y = 0; y < std::min(h, FTable->Height()); ++y)
      for (int32_t x = 0; x < std::min(w, FTable->Width()); ++x) {
        resized->SetString(TPoint{x, y}, FTable->Cells()[y][x].Text);
        resized->SetCellStyle(TPoint{x, y}, FTable->Cells()[y][x].Style);
      }
  } catch (const std::bad_alloc&) {
    throw EOutOfMemory();
  }
  // SetSize and the cell loop carry over no table-wide attributes, so the separator, the table
  // style and the row and column lists are transferred one by one. An attribute added to the table
  // needs a line here, or a resize drops it.
  resized->SetColSepChar(FTable->ColSepChar());
  resized->SetStyle(FTable->Style());
  resized->SetFirstRow(FTable->FirstRow());
  resized->SetLastRow(FTable->LastRow());
  resized->SetFirstCol(FTable->FirstCol());
  resized->SetLastCol(FTable->LastCol());
  resized->SetEvenRows(FTable->EvenRows());
  resized->SetOddRows(FTable->OddRows());
  resized->SetEvenCols(FTable->EvenCols());
  resized->SetOddCols(FTable->OddCols());
  CommitEdit(false);
  HideEditor();
  FTable = std::move(resized);
  // The assignment above destroyed the old table, and the layout holds a plain pointer to it.
  // Binding must come before TableChanged or anything else that asks the layout for rows.
  FLayout.Bind(FTable.get());
  TableChanged();
}

// The refresh comes through OnApply, so the dialog's result is not looked at. Capturing this is
// sound because the dialog is a local that ends with this call.
void TQBTableEditor::GUITableDesign() {
  if (FReadOnly) return;
  TTableDesignFrm d(window());
  d.SetTable(FTable.get());
  d.OnApply = [this](TTableDesignFrm&) { TableChanged(); };
  ShowModal(d);
}

// The dialog's design is read back from its preview table, and only after acceptance. Cell texts
// and the cells' own styles are not taken over.
void TQBTableEditor::GUIQuickDesign() {
  if (FReadOnly) return;
  TTableQuickDesignFrm d(window());
  d.SetTable(FTable.get());
  if (ShowModal(d) != QDialog::Accepted) return;
  // The odd-row and odd-column lists of the table stay as they were.
  const TQBTable& p = d.PreviewTable();
  FTable->SetStyle(p.Style());
  FTable->SetFirstRow(p.FirstRow());
  FTable->SetFirstCol(p.FirstCol());
  FTable->SetLastRow(p.LastRow());
  FTable->SetLastCol(p.LastCol());
  FTable->SetEvenRows(p.EvenRows());
  FTable->SetEvenCols(p.EvenCols());
  // The new style can switch grid lines on or off, which shifts the cells, so the metrics are
  // recomputed before the repaint.
  UpdateMetricsFromStyle();
  InvalidateAll();
}

void TQBTableEditor::GUICellStyle() {
  // Editing starts from a clone of the active cell's style, so cancelling leaves the cell
  // untouched.
  TQBAttributes s = FTable->GetCellStyle(FActiveCell).Clone();
  if (!ExecuteStyleDialog(window(), String(), s)) return;
  const TRect sel = Selection();
  // Every cell of the selection receives the complete edited style, not just the properties
  // changed in the dialog; differences between the selected cells are lost. The bounds are
  // inclusive.
  for (int32_t y = sel.Top; y <= sel.Bottom; ++y)
    for (int32_t x = sel.Left; x <= sel.Right; ++x) FTable->SetCellStyle(TPoint{x, y}, s.Clone());
  Invalidate(SelRect(sel));
}

// Shows the transformed selection in a window of its own and writes nothing back to this table.
// The widgets are children of the local form and are deleted with it on return.
void TQBTableEditor::GUITransform(int32_t ACommand) {
  QDialog form(window());
  form.setWindowTitle("Transformation");
  form.setWindowFlags((form.windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint) &
                      ~Qt::WindowMinimizeButtonHint & ~Qt::WindowContextHelpButtonHint);
  form.setSizeGripEnabled(true);
  auto* layout = new QVBoxLayout(&form);
  layout->setContentsMargins(0, 0, 0, 0);
  const TRect range = Selection();
  if (ACommand == tcTranspose) {
    auto* editor = new TQBTableEditor(&form);
    layout->addWidget(editor);
    editor->SetTable(TransposedRange(*FTable, range));
    // Fits the window to the content up to 1024 x 768; beyond that the inner editor has to scroll.
    form.resize(std::min(editor->TotalHorizontalExtent(), 1024), std::min(editor->TotalVerticalExtent(), 768));
  } else {
    auto* editor = new TTextEditor(&form);
    layout->addWidget(editor);
    editor->BeginAddLine();
    for (const String& line : RangeAsLines(*FTable, range, ACommand == tcListByRows)) editor->AddLine(line);
    editor->EndAddLine();
    // Otherwise undo could take away the lines that were just loaded.
    editor->ClearUndoHistory();
    form.resize(640, 480);
  }
  ShowModal(form);
}

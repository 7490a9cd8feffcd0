// The table editor's clipboard blocks, the text file, and inserting and deleting rows and columns.
#include "QBClipboard.h"
#include "QBClipboardText.h"
#include "QBSaveDialog.h"
#include "QBTableEditor.h"
#include "TableClipboard.h"
#include "TableRows.h"

// Connects the editor's commands to the free functions that work on the table, and brings the view
// up to date afterwards. Text is converted to the platform's line ends on copying a block and back
// on pasting. Row and column changes yield the new active cell, which AfterShapeChange takes over
// before repainting.
String TQBTableEditor::SelectionText() const { return ::SelectionText(*FTable, Selection()); }

void TQBTableEditor::CopyToClipboard() { SetClipboardText(ToPlatformLineEnds(SelectionText())); }

// Copying comes first, while the text is still there. Cells that may not be edited are copied too
// but keep their text.
void TQBTableEditor::CutToClipboard() {
  CopyToClipboard();
  ClearSelection();
}

void TQBTableEditor::PasteFromClipboard() {
  String text;
  if (!GetClipboardText(text)) return;
  // PasteBlock returns the range to repaint, so only that part is invalidated.
  Invalidate(SelRect(PasteBlock(*FTable, FActiveCell, FromPlatformLineEnds(text), Permission())));
}

void TQBTableEditor::CopyCurrentCellToClipboard() { SetClipboardText(CurrentCellText()); }

void TQBTableEditor::CutCurrentCellToClipboard() {
  CopyCurrentCellToClipboard();
  ClearCurrentCell();
}

void TQBTableEditor::PasteFromClipboardToCurrentCell() {
  if (!CanEdit(FActiveCell)) {
    MessageBeep(MB_OK);
    return;
  }
  String text;
  GetClipboardText(text);
  FTable->SetString(FActiveCell, SingleCellText(FromPlatformLineEnds(text)));
  DrawCellNow(FActiveCell);
}

void TQBTableEditor::SaveTableToFile() {
  TSaveDialogRequest request;
  request.Owner = this;
  request.FileTypes = {TFileType{u"Text files", u"*.txt"}, TFileType{u"All files", u"*.*"}};
  request.DefaultExtension = u".txt";
  String name;
  int32_t type = 1;
  if (!SaveDialog().Execute(request, name, type)) return;
  // The table's writer replaces the file only after a complete write.
  FTable->SaveTextToFile(name);
}

void TQBTableEditor::AfterShapeChange(TPoint AActive) {
  UpdateMetricsFromStyle();
  FActiveCell = AActive;
  // Anchor and active cell coincide, which drops a selection whose corners may no longer exist.
  FSelAnchor = AActive;
  InvalidateAll();
}

void TQBTableEditor::InsertRow(int32_t AIndex) {
  // The argument is evaluated first, so the metrics are computed from the table's new shape.
  if (!FReadOnly) AfterShapeChange(InsertTableRow(*FTable, AIndex, FActiveCell));
}

void TQBTableEditor::InsertCol(int32_t AIndex) {
  if (!FReadOnly) AfterShapeChange(InsertTableCol(*FTable, AIndex, FActiveCell));
}

void TQBTableEditor::DeleteRow(int32_t AIndex) {
  if (FReadOnly) return;
  // Without a returned cell, the active cell, selection and metrics stay as they are.
  if (const auto active = DeleteTableRow(*FTable, AIndex, FActiveCell)) AfterShapeChange(*active);
}

void TQBTableEditor::DeleteCol(int32_t AIndex) {
  if (FReadOnly) return;
  if (const auto active = DeleteTableCol(*FTable, AIndex, FActiveCell)) AfterShapeChange(*active);
}

// The table editor control: one table value shown as a pixel grid laid out and coloured by the table's styles,
// scrolled pixel by pixel with the scroll bars and both wheels; the active cell and the selection moved by the
// mouse, the keyboard and by code, cells edited in place, clipboard blocks, the text file, rows and columns
// inserted and deleted, the context menu with its commands and dialogs.
#pragma once

#include <QAbstractScrollArea>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

#include "QBGeometry.h"
#include "QBTable.h"
#include "TableCellStyle.h"
#include "TableEditing.h"
#include "TableLayout.h"
#include "TableSelection.h"

class QMenu;
class QPainter;
class TTextEditor;

class TQBTableEditor : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit TQBTableEditor(QWidget* AParent = nullptr);
  ~TQBTableEditor() override;

  // The control's own table; commands change it in place and then update the metrics.
  TQBTable& Table() { return *FTable; }
  const TQBTable& Table() const { return *FTable; }
  // Keeps a copy of AValue (its own table given back does nothing), then lays it out anew.
  void SetTable(const TQBTable& AValue);
  // Border, grid, cell and column sizes from the table's styles, then the scroll bars.
  void UpdateMetricsFromStyle();

  int32_t CellWidth() const { return FLayout.CellWidth(); }
  // Below 2 is stored as 2; nothing else is recomputed.
  void SetCellWidth(int32_t AValue);
  int32_t CellHeight() const { return FLayout.CellHeight(); }
  void SetCellHeight(int32_t AValue);
  bool NoSelection() const { return FNoSelection; }
  void SetNoSelection(bool AValue);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool AValue) { FReadOnly = AValue; }
  // The background outside the cells and of cells without their own; a system colour is resolved when painting.
  TColor Color() const { return FColor; }
  void SetColor(TColor AValue);
  TColor FontColor() const { return FFontColor; }
  void SetFontColor(TColor AValue);

  TPoint ActiveCell() const { return FActiveCell; }
  TPoint SelAnchor() const { return FSelAnchor; }
  // The cell becomes the only selected one and is scrolled into view.
  void SetActiveCell(TPoint AValue) { MoveActiveCell(AValue, false, true); }
  TRect Selection() const { return GetRangeRect(FSelAnchor, FActiveCell); }
  // The anchor becomes (Left, Top) and the active cell (Right, Bottom), each clamped into the table; the whole
  // control is repainted, nothing else happens.
  void SetSelection(const TRect& AValue);
  // Everything, or (called again before any move) the selection from before.
  void SelectAll();
  void SelectColumn(int32_t AIndex);
  void SelectRow(int32_t AIndex);

  // The host's per-cell permission, asked for every change of a cell's text.
  void SetOnCanEdit(TCanEditCellQuery AValue) { FOnCanEdit = std::move(AValue); }
  // Opens the in-place editor over the active cell on its text, or on ATypedText when that is not empty; beeps
  // and does nothing in keyboard scroll mode or on a cell that may not be edited.
  void StartEditing(const String& ATypedText);
  // The in-place editor: none before the first edit, hidden between edits.
  TTextEditor* InplaceEditor() const { return FEditor; }
  bool Editing() const;
  // Empties the active cell (a beep when it may not be edited), or every editable cell of the selection.
  void ClearCurrentCell();
  void ClearSelection();
  String CurrentCellText() const { return FTable->GetString(FActiveCell); }

  // The selection as a tab-separated block; copying works also when read-only, cutting then only copies.
  String SelectionText() const;
  void CopyToClipboard();
  void CutToClipboard();
  // The clipboard's block with its top-left at the active cell, into the editable cells it covers.
  void PasteFromClipboard();
  void CopyCurrentCellToClipboard();
  void CutCurrentCellToClipboard();
  // The whole clipboard text into the active cell, CR LF shown as "↲"; a beep when the cell may not be edited.
  void PasteFromClipboardToCurrentCell();
  // What the platform's cut, copy, paste and clear messages do.
  void Cut() { CutToClipboard(); }
  void Copy() { CopyToClipboard(); }
  void Paste() { PasteFromClipboard(); }
  void Clear() { ClearSelection(); }
  // Asks for a name through the platform's save dialog and writes the table's text form; a failed write raises
  // and leaves any old file as it was.
  void SaveTableToFile();

  // One row or column at AIndex (−1: the active cell's), texts and cell styles behind it moved along; nothing
  // when read-only, and a delete keeps at least one row and one column.
  void InsertRow(int32_t AIndex);
  void InsertCol(int32_t AIndex);
  void DeleteRow(int32_t AIndex);
  void DeleteCol(int32_t AIndex);

  // The built-in context menu (tags in each action's data) and the menu of the control's users, shown instead
  // when assigned.
  QMenu* BuiltInMenu() const { return FPopupMenu; }
  QMenu* PopupMenu() const { return FUserMenu; }
  void SetPopupMenu(QMenu* AMenu) { FUserMenu = AMenu; }
  // Enables the built-in menu's items for a menu asked for from the keyboard or at a client point; the client
  // point the menu opens at.
  TPoint PrepareContextMenu(bool AKeyboard, TPoint AClientPoint);
  // What the menu item with this tag does.
  void MenuItemClick(int32_t ATag);

  // Scroll mode from the key states: Left Alt held differs from Scroll Lock, Shift not held; the mouse flavour
  // takes the event's Alt flag for Left Alt.
  bool IsScrollMode() const;
  bool IsMouseScrollMode(bool AAltDown) const;
  // The key states' source, read at each event; tests replace it (the X server has no Scroll Lock indicator).
  using TKeyStateReader = std::function<TTableKeyStates()>;
  void SetKeyStateReader(TKeyStateReader AReader);
  bool Selected(TPoint ACell) const { return RangeContains(Selection(), ACell); }
  bool HasSelection() const { return !(FSelAnchor == FActiveCell); }
  // Client rectangles of a cell (without its grid lines) and of a cell range.
  TRect CellRect(TPoint ACell) const { return FLayout.CellRect(ACell, FScrollPos); }
  TRect SelRect(const TRect& ASel) const;
  TPoint GetCellAt(int32_t X, int32_t Y) const { return FLayout.CellAt(X, Y, FScrollPos); }
  bool CellHitTest(int32_t X, int32_t Y) const { return FLayout.CellHitTest(X, Y, FScrollPos); }
  int32_t TotalHorizontalExtent() const { return FLayout.TotalHorizontalExtent(); }
  int32_t TotalVerticalExtent() const { return FLayout.TotalVerticalExtent(); }
  int32_t FirstVisibleRow() const { return FLayout.FirstVisibleRow(FScrollPos); }
  int32_t LastVisibleRow() const { return FLayout.LastVisibleRow(FScrollPos, ClientHeight()); }
  int32_t FirstVisibleCol() const { return FLayout.FirstVisibleCol(FScrollPos); }
  int32_t LastVisibleCol() const { return FLayout.LastVisibleCol(FScrollPos, ClientWidth()); }
  const TTableLayout& Layout() const { return FLayout; }

  TPoint ScrollPos() const { return FScrollPos; }
  int32_t ClientWidth() const;
  int32_t ClientHeight() const;
  int32_t WheelScrollLines() const { return FSPIScrollLines; }

  // The scroll-bar codes of the vertical and the horizontal bar (SB_…).
  void VertScroll(int32_t ACode);
  void HorzScroll(int32_t ACode);
  // The wheels in the window system's signs: vertical positive away from the user, horizontal positive to the
  // right, 120 a notch.
  void MouseWheel(int32_t ADelta, bool AShift);
  void MouseHWheel(int32_t ADelta, bool AShift);

  // Every repaint the control asks for outside a paint event, kept while the log is on: "invalidate L,T,R,B" for
  // a rectangle, "draw border", "draw grid" and "draw cell X,Y" for what the platform would draw at once; taking
  // them empties the log.
  void SetInvalidationLog(bool AOn) { FLogInvalidations = AOn; }
  QStringList TakeInvalidations();

 protected:
  void paintEvent(QPaintEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;
  void wheelEvent(QWheelEvent* AEvent) override;
  // Tab reaches the key handler also inside dialogs.
  bool event(QEvent* AEvent) override;
  void keyPressEvent(QKeyEvent* AEvent) override;
  void keyReleaseEvent(QKeyEvent* AEvent) override;
  void mousePressEvent(QMouseEvent* AEvent) override;
  void contextMenuEvent(QContextMenuEvent* AEvent) override;
  void mouseMoveEvent(QMouseEvent* AEvent) override;
  void mouseReleaseEvent(QMouseEvent* AEvent) override;
  void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
  // The in-place editor's keys before it handles them, and its loss of the focus.
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
  // The control moves its pixels itself (ScrollVertTo and friends).
  void scrollContentsBy(int, int) override {}

 private:
  void TableChanged();
  TTableFont ControlFont() const;
  void Invalidate(const TRect& ARect);
  void InvalidateAll();

  void ScrollVertTo(int64_t Y);
  void ScrollHorzTo(int64_t X);
  void ScrollTo(int64_t X, int64_t Y);
  void UpdateScrollBars();
  void BarAction(Qt::Orientation AOrientation, int AAction);

  // The one road by which the active cell moves: commits and closes the in-place editor, repaints what changed,
  // scrolls the cell into view.
  void MoveActiveCell(TPoint ACell, bool AKeepAnchor, bool AScrollIntoView);
  void Move(const TSelectionMove& AMove) { MoveActiveCell(AMove.Cell, AMove.KeepAnchor, AMove.ScrollIntoView); }
  // What the platform draws at once outside painting: here an update of exactly its area, logged.
  void DrawTableBorderNow();
  void DrawGridLinesNow();
  void DrawCellNow(TPoint ACell);
  void DrawCellAndNeighbours(TPoint ACell);

  bool CanEdit(TPoint ACell) const { return CanEditCell(FReadOnly, FOnCanEdit, ACell); }
  TCellPermission Permission() const {
    return [this](TPoint C) { return CanEdit(C); };
  }
  void CommitEdit(bool AAllSelected);
  void HideEditor();
  void EditorExit();
  // True when the key was handled and goes no further.
  bool EditorKeyDown(int AKey, Qt::KeyboardModifiers AModifiers);

  // The key table and the character table, in the window system's key codes and characters.
  void KeyDown(int32_t AKey, Qt::KeyboardModifiers AModifiers);
  void KeyPress(char16_t AChar);
  void AfterShapeChange(TPoint AActive);

  void BuildMenu();
  void GUISetSize();
  void GUITableDesign();
  void GUIQuickDesign();
  void GUICellStyle();
  void GUITransform(int32_t ACommand);

  void MouseDown(Qt::MouseButton AButton, Qt::KeyboardModifiers AModifiers, int32_t X, int32_t Y);
  void DblClick(int32_t X, int32_t Y);
  void UpdateCursor();
  TTableKeyStates KeyStates() const { return FKeyStates(); }

  void Paint(QPainter& APainter);
  void DrawBackground(QPainter& APainter);
  void DrawGridLines(QPainter& APainter, const TTableColors& AColors);
  void DrawTableBorder(QPainter& APainter, const TTableColors& AColors);
  void DrawCell(QPainter& APainter, TPoint ACell, const TTableFont& AFont);

  std::unique_ptr<TQBTable> FTable;
  TTableLayout FLayout;
  TPoint FActiveCell;
  TPoint FSelAnchor;
  bool FSelectedAll = false;
  TPoint FOldActiveCell;
  TPoint FOldSelAnchor;
  TTextEditor* FEditor = nullptr;  // a child of the viewport, so it moves with the scrolled contents
  bool FDoubleClicked = false;
  TPoint FScrollAnchor;
  bool FLeftDown = false;
  bool FOverrideCursor = false;
  TCanEditCellQuery FOnCanEdit;
  TKeyStateReader FKeyStates;
  QMenu* FPopupMenu = nullptr;
  QMenu* FUserMenu = nullptr;
  TPoint FScrollPos;
  int32_t FSPIScrollLines = 0;
  bool FReadOnly = false;
  bool FNoSelection = false;
  TColor FColor = kSysWindow;
  TColor FFontColor = kSysWindowText;
  bool FLogInvalidations = false;
  QStringList FInvalidations;
};

// The list view of the manager windows: items with sub-items in the report, list and icon styles, click-to-sort
// by typed columns with the header's sort indicator, a centred text for the empty list, fast access to the
// selection, Ctrl+A, a selection-change event, proportional sizing of auto-sized columns, check boxes with a change
// event, a data pointer per item, deleting the selected items and an update bracket.
#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

#include "QBString.h"

class QAbstractItemView;
class QHeaderView;
class QItemSelectionModel;
class TListViewExModel;

enum TViewStyle : int32_t { vsIcon, vsSmallIcon, vsList, vsReport };
// How a column compares; a column keeps its method as the ordinal in its Tag.
enum TColumnSortMethod : int32_t { csmText, csmInteger, csmFloat, csmDateTime };

struct TListColumn {
  String Caption;
  int32_t Width = 50;
  bool AutoSize = false;
  int32_t Tag = 0;
};

struct TListItem {
  String Caption;
  std::vector<String> SubItems;
  bool Checked = false;
  // The owner's pointer; the list never follows it.
  void* Data = nullptr;
};

// −1, 0 or 1 by the method: text without regard to case in the user's locale; 32-bit integers; reals with
// a comma read as a point, equal within 1e-12 (relative above 1); date-times in the user's locale to the
// millisecond. A text that does not read counts as 0; an unknown method finds everything equal.
int32_t CompareColumnTexts(int32_t AMethod, StringView A, StringView B);

class TListViewEx : public QWidget {
  Q_OBJECT
 public:
  explicit TListViewEx(QWidget* AParent = nullptr);
  ~TListViewEx() override;

  TViewStyle ViewStyle() const { return FViewStyle; }
  void SetViewStyle(TViewStyle AValue);
  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool AValue);
  // An owner-data list holds no items: it has a count and asks OnData for the item at an index.
  bool OwnerData() const { return FOwnerData; }
  void SetOwnerData(bool AValue);
  void SetItemCount(int32_t ACount);
  std::function<void(int32_t AIndex, TListItem& AItem)> OnData;

  int32_t AddColumn(StringView ACaption, int32_t AWidth = 50, bool AAutoSize = false);
  int32_t ColumnCount() const { return static_cast<int32_t>(FColumns.size()); }
  const TListColumn& Column(int32_t AIndex) const { return FColumns.at(AIndex); }
  void SetColumnWidth(int32_t AIndex, int32_t AWidth);
  void SetColumnAutoSize(int32_t AIndex, bool AValue);

  int32_t AddItem(TListItem AItem);
  int32_t ItemCount() const;
  // The item at the index in the current order (an owner-data list asks OnData).
  TListItem Item(int32_t AIndex) const;
  void ClearItems();
  // Replaces the item at the index (its place and selection stay); removes the item at the index.
  void SetItem(int32_t AIndex, TListItem AItem);
  void DeleteItem(int32_t AIndex);
  bool Selected(int32_t AIndex) const;
  void SetSelected(int32_t AIndex, bool AValue);
  int32_t SelCount() const;
  // The first selected item's index, −1 without a selection.
  int32_t SelectedIndex() const;
  // Removes every selected item (owner-data lists hold none).
  void DeleteSelected();
  void* Data(int32_t AIndex) const;

  // Report view: a check box in the first column of every item.
  bool Checkboxes() const { return FCheckboxes; }
  void SetCheckboxes(bool AValue);
  bool Checked(int32_t AIndex) const;
  // A change fires OnItemChecked, as does the user's click or Space; adding an item does not.
  void SetChecked(int32_t AIndex, bool AValue);
  std::function<void(int32_t AIndex)> OnItemChecked;

  // Nested: the list does not paint until the outermost EndUpdate, which repaints it once.
  void BeginUpdate();
  void EndUpdate();
  bool Updating() const { return FUpdateLevel > 0; }

  int32_t SortColumn() const { return FSortColumn; }
  // The two setters show the indicator; they do not sort.
  void SetSortColumn(int32_t AValue);
  bool SortAscending() const { return FSortAscending; }
  void SetSortAscending(bool AValue);
  const String& EmptyText() const { return FEmptyText; }
  void SetEmptyText(StringView AValue);
  // Fires after every change of the selection.
  std::function<void()> OnSelCntChange;

  // Every item selected, in a multi-selection list only.
  void SelectAll();
  // Ascending.
  std::vector<int32_t> GetSelectedIndicesFast() const;
  std::vector<String> GetSelectedCaptions() const;
  // Report view: shares the room left by the other columns among the auto-sized ones in proportion to their
  // widths; false when there are none, the room is too small or the view is another.
  bool AdjustColumns();
  // Report view only: the methods of the first columns (the others sort as text); column clicks sort.
  void EnableSorting(const std::vector<TColumnSortMethod>& AColumnTypes);
  // Clicks stop sorting; the indicator stays.
  void DisableSorting();
  bool SortingEnabled() const { return FEnableSorting; }
  // Stores the column and direction and sorts, unless sorting is off or the list is owner-data.
  void Sort(int32_t AColumnIndex, bool AAscending);

  QAbstractItemView* View() const { return FView; }
  // The report view's header; null in the other styles.
  QHeaderView* Header() const;

 private:
  void CreateView();
  void ColumnClick(int32_t AColumn);
  void UpdateHeaderArrows();
  void SortItems();
  // The height of one row of the report view, 0 without items.
  int32_t ItemHeight() const;

  TListViewExModel* FModel;
  QItemSelectionModel* FSelection;
  QAbstractItemView* FView = nullptr;
  std::vector<TListColumn> FColumns;
  TViewStyle FViewStyle = vsIcon;
  bool FMultiSelect = false;
  bool FOwnerData = false;
  int32_t FSortColumn = -1;
  bool FSortAscending = true;
  bool FEnableSorting = false;
  bool FColumnClick = false;
  bool FCheckboxes = false;
  int32_t FUpdateLevel = 0;
  String FEmptyText;

  friend class TListViewExModel;
};

// The list view's items, views, typed sorting, selection and column sizing on Qt's item views.
#include "ListViewEx.h"

#include <QAbstractTableModel>
#include <QCollator>
#include <QDateTime>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QLocale>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

#include "ClientDefs.h"
#include "QBFormat.h"
#include "QtText.h"

// The items in their current order, or the owner's items by count.
class TListViewExModel : public QAbstractTableModel {
 public:
  // The owner is also the QObject parent, so Qt's object tree frees the model. Columns, check box
  // mode and owner-data mode are read from the owner live; after changing them the owner has to
  // signal it through ColumnsChanged, AllChanged or Reset, or the views keep showing the old
  // state.
  explicit TListViewExModel(TListViewEx& AOwner) : QAbstractTableModel(&AOwner), FOwner(AOwner) {}

  int rowCount(const QModelIndex& AParent = {}) const override {
    // The table is flat: rows exist under the invalid root index alone, so a tree view finds no
    // children to expand.
    if (AParent.isValid()) return 0;
    return FOwner.FOwnerData ? FCount : static_cast<int>(FItems.size());
  }
  int columnCount(const QModelIndex& AParent = {}) const override {
    // At least one column is reported even before AddColumn, so that captions can be shown in a
    // list without columns.
    return AParent.isValid() ? 0 : std::max<int>(1, static_cast<int>(FOwner.FColumns.size()));
  }
  QVariant data(const QModelIndex& AIndex, int ARole) const override {
    if (!AIndex.isValid()) return {};
    // The check state belongs to column 0. With owner data it comes from whatever OnData filled
    // in, and flags then leaves the box unchangeable by the user.
    if (ARole == Qt::CheckStateRole && AIndex.column() == 0 && FOwner.FCheckboxes)
      return Item(AIndex.row()).Checked ? Qt::Checked : Qt::Unchecked;
    if (ARole != Qt::DisplayRole) return {};
    return QStr(Text(Item(AIndex.row()), AIndex.column()));
  }
  Qt::ItemFlags flags(const QModelIndex& AIndex) const override {
    Qt::ItemFlags f = QAbstractTableModel::flags(AIndex);
    // Matches setData, which refuses changes with owner data: a box the user could click there
    // would have no stored item to change.
    if (AIndex.isValid() && AIndex.column() == 0 && FOwner.FCheckboxes && !FOwner.FOwnerData)
      f |= Qt::ItemIsUserCheckable;
    return f;
  }
  // The user's click on a check box or Space.
  bool setData(const QModelIndex& AIndex, const QVariant& AValue, int ARole) override {
    if (!AIndex.isValid() || ARole != Qt::CheckStateRole || FOwner.FOwnerData) return false;
    // SetChecked emits dataChanged through RowChanged and fires OnItemChecked, so nothing is
    // emitted here. Clicks and calls from code thus take the same path.
    FOwner.SetChecked(AIndex.row(), AValue.toInt() == Qt::Checked);
    return true;
  }
  QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole) const override {
    if (AOrientation != Qt::Horizontal || ARole != Qt::DisplayRole) return {};
    if (ASection < 0 || ASection >= static_cast<int>(FOwner.FColumns.size())) return {};
    return QStr(FOwner.FColumns[ASection].Caption);
  }

  // Column 0 is the caption, column c the sub-item c − 1 (empty when the item has fewer).
  static String Text(const TListItem& AItem, int AColumn) {
    if (AColumn == 0) return AItem.Caption;
    // For column 3 the sub-item index is 2; an item with two sub-items gives an empty text, since
    // 2 < 2 fails.
    const size_t i = static_cast<size_t>(AColumn - 1);
    return i < AItem.SubItems.size() ? AItem.SubItems[i] : String();
  }

  // Returns a copy. Stored items are range-checked by at(), which throws for a bad row. With owner
  // data OnData is called anew on each request, and without a handler the item stays blank.
  TListItem Item(int ARow) const {
    if (!FOwner.FOwnerData) return FItems.at(static_cast<size_t>(ARow));
    TListItem item;
    if (FOwner.OnData) FOwner.OnData(ARow, item);
    return item;
  }

  void AllChanged() {
    // An empty list has no valid corner indexes to report. Unlike a model reset, dataChanged keeps
    // the selection.
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
  }
  TListItem& At(int ARow) { return FItems.at(static_cast<size_t>(ARow)); }
  void RowChanged(int ARow) { emit dataChanged(index(ARow, 0), index(ARow, columnCount() - 1)); }
  // Rows in descending order.
  void RemoveRows(const std::vector<int32_t>& ARows) {
    // Descending order matters because each removal shifts the rows after it: for rows 1 and 3,
    // removing 1 first would make the second step remove what was row 4. The begin and end calls,
    // one pair per row, let the selection model follow.
    for (int32_t row : ARows) {
      beginRemoveRows({}, row, row);
      FItems.erase(FItems.begin() + row);
      endRemoveRows();
    }
  }

  int Add(TListItem AItem) {
    const int row = static_cast<int>(FItems.size());
    beginInsertRows({}, row, row);
    FItems.push_back(std::move(AItem));
    endInsertRows();
    return row;
  }
  // Serves both modes: it drops the stored items and sets the count that rowCount reports with
  // owner data. The reset also clears the selection.
  void Reset(int ACount) {
    beginResetModel();
    FItems.clear();
    FCount = ACount;
    endResetModel();
  }
  void ColumnsChanged() {
    // Items and count stay; the reset makes the views read the column count again, at the price of
    // the selection.
    beginResetModel();
    endResetModel();
  }

  // A stable merge sort: it stays in bounds whatever the comparison (tolerant equality is not transitive).
  void SortBy(const std::function<int32_t(const TListItem&, const TListItem&)>& ACompare) {
    const size_t n = FItems.size();
    // Row numbers are sorted rather than items, so the comparisons run on items that stay in place
    // until the order is final.
    std::vector<size_t> order(n), scratch(n);
    std::iota(order.begin(), order.end(), size_t{0});
    // Merges runs of 1, 2, 4 … rows. With five rows and width 1 the last pass has lo = 4 and mid =
    // hi = 5: its right run is empty and the row is just copied. In the merge the right run goes
    // first only when strictly smaller, which keeps equal rows in their previous order.
    for (size_t width = 1; width < n; width *= 2) {
      for (size_t lo = 0; lo < n; lo += 2 * width) {
        const size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
        size_t a = lo, b = mid, k = lo;
        while (a < mid && b < hi) scratch[k++] = ACompare(FItems[order[b]], FItems[order[a]]) < 0 ? order[b++] : order[a++];
        while (a < mid) scratch[k++] = order[a++];
        while (b < hi) scratch[k++] = order[b++];
      }
      order.swap(scratch);
    }
    // Has to come before the persistent indexes are read below: on this signal the selection model
    // and the views store their state as persistent indexes, which are then remapped.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> newRow(n);
    std::vector<TListItem> sorted;
    sorted.reserve(n);
    for (size_t i = 0; i < n; ++i) {
      // The inverse of order, from old row to new. If order is {2, 0, 1}, newRow becomes {1, 2,
      // 0}: old row 2 is now at the top.
      newRow[order[i]] = static_cast<int>(i);
      sorted.push_back(std::move(FItems[order[i]]));
    }
    FItems.swap(sorted);
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    for (const QModelIndex& i : from) to << index(newRow[static_cast<size_t>(i.row())], i.column());
    // Moves the stored indexes along with their items, so selection and current item stay on the
    // same items and not on the same row numbers.
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
  }

 private:
  TListViewEx& FOwner;
  std::vector<TListItem> FItems;
  int FCount = 0;
};

namespace {
// The empty text centred in the viewport of an empty list, and Ctrl+A for the whole list.
template <typename TBase>
class TExView : public TBase {
 public:
  // The template adds the same behaviour to the tree and the list view; the owner is both the
  // parent widget and the source of the empty text.
  explicit TExView(TListViewEx& AOwner) : TBase(&AOwner), FOwner(AOwner) {}
  int32_t RowHeight() const {
    // Zero stands for "unknown" in an empty list. Otherwise the first row is measured for all,
    // which fits the uniform row heights set for the report view.
    if (!this->model() || this->model()->rowCount() == 0) return 0;
    if constexpr (std::is_same_v<TBase, QTreeView>) return this->rowHeight(this->model()->index(0, 0));
    else return this->sizeHintForRow(0);
  }

 protected:
  void paintEvent(QPaintEvent* AEvent) override {
    // The base class paints first and has finished with its painter by the time another one is
    // opened on the same viewport.
    TBase::paintEvent(AEvent);
    if (FOwner.EmptyText().empty() || !this->model() || this->model()->rowCount() > 0) return;
    QPainter p(this->viewport());
    p.setPen(this->palette().color(QPalette::PlaceholderText));
    p.drawText(this->viewport()->rect().adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap,
               QStr(FOwner.EmptyText()));
  }
  void keyPressEvent(QKeyEvent* AEvent) override {
    // The modifiers must be exactly Ctrl, so Ctrl+Shift+A goes on to the base class. The key is
    // consumed even in single selection mode, where SelectAll does nothing.
    if (AEvent->key() == Qt::Key_A && AEvent->modifiers() == Qt::ControlModifier) {
      FOwner.SelectAll();
      AEvent->accept();
      return;
    }
    TBase::keyPressEvent(AEvent);
  }

 private:
  TListViewEx& FOwner;
};
using TReportView = TExView<QTreeView>;
using TIconView = TExView<QListView>;

// Reals as the invariant format reads them: digits, signs, a point and an exponent, nothing else.
std::optional<double> ReadFloat(QString AText) {
  // A comma counts as the decimal point and not as a thousands separator: "1,234" is read as
  // 1.234.
  AText = AText.trimmed().replace(',', '.');
  if (AText.isEmpty()) return std::nullopt;
  for (QChar c : AText)
    if (!c.isDigit() && c != '.' && c != '+' && c != '-' && c != 'e' && c != 'E') return std::nullopt;
  long double v = 0;
  if (!TryCStrToReal(AText.toStdString(), v) || std::isnan(v)) return std::nullopt;
  return static_cast<double>(v);
}

// No value for empty text, for other characters or for a number beyond 32 bits; the comparison
// then treats the text as 0.
std::optional<int32_t> ReadInteger(const QString& AText) {
  bool ok = false;
  const int v = AText.trimmed().toInt(&ok, 10);
  return ok ? std::optional<int32_t>(v) : std::nullopt;
}

// Milliseconds since 30 December 1899 of a date, a time or both, as the user's locale writes them.
std::optional<int64_t> ReadDateTime(const QString& AText) {
  const QLocale locale;
  const QString text = AText.trimmed();
  const QDate base(1899, 12, 30);
  auto ms = [&base](QDate ADate, QTime ATime) {
    // For 1 January 1900, 06:00 this is 2 * 86400000 + 21600000 = 194400000. The Julian day
    // numbers are 64 bits wide, so the product doesn't overflow.
    return (ADate.toJulianDay() - base.toJulianDay()) * 86400000 + ATime.msecsSinceStartOfDay();
  };
  for (QLocale::FormatType f : {QLocale::ShortFormat, QLocale::LongFormat}) {
    const QDateTime dt = locale.toDateTime(text, f);
    if (dt.isValid()) return ms(dt.date(), dt.time());
  }
  for (QLocale::FormatType f : {QLocale::ShortFormat, QLocale::LongFormat}) {
    const QDate d = locale.toDate(text, f);
    if (d.isValid()) return ms(d, QTime(0, 0));
  }
  for (QLocale::FormatType f : {QLocale::ShortFormat, QLocale::LongFormat}) {
    const QTime t = locale.toTime(text, f);
    if (t.isValid()) return ms(base, t);
  }
  return std::nullopt;
}

template <typename T>
int32_t Order(T A, T B) {
  return A < B ? -1 : B < A ? 1 : 0;
}
}  // namespace

// Returns -1, 0 or 1 in ascending sense; the caller turns it round for descending order. Texts
// that can't be read as the column's type count as 0, so they sort among the zeros and not at an
// end. An unknown method makes everything equal, which leaves the order as it is under the stable
// sort.
int32_t CompareColumnTexts(int32_t AMethod, StringView A, StringView B) {
  const QString a = QStr(A), b = QStr(B);
  switch (AMethod) {
    case csmText: {
      // Built once per thread, because setting up a collator for each comparison would be costly.
      // The default locale is therefore taken at the thread's first text comparison and a later
      // change of it isn't followed.
      static thread_local QCollator collator = [] {
        QCollator c{QLocale()};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
      }();
      const int r = collator.compare(a, b);
      return r < 0 ? -1 : r > 0 ? 1 : 0;
    }
    case csmInteger: return Order(ReadInteger(a).value_or(0), ReadInteger(b).value_or(0));
    case csmFloat: {
      const double x = ReadFloat(a).value_or(0), y = ReadFloat(b).value_or(0);
      // The tolerance is relative for large values and at least 1e-12 near zero. For 1e15 and 1e15
      // + 500 it is 1000, so they count as equal; 0 and 5e-13 are equal by the lower limit.
      if (std::abs(x - y) <= std::max(1e-12, 1e-12 * std::min(std::abs(x), std::abs(y)))) return 0;
      return x < y ? -1 : 1;
    }
    case csmDateTime: return Order(ReadDateTime(a).value_or(0), ReadDateTime(b).value_or(0));
    default: return 0;
  }
}

TListViewEx::TListViewEx(QWidget* AParent)
    : QWidget(AParent), FModel(new TListViewExModel(*this)), FSelection(new QItemSelectionModel(FModel, this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // Connected once, here, because the selection model belongs to the list and outlives the
  // individual views: changing the view style keeps both the selection and this handler.
  connect(FSelection, &QItemSelectionModel::selectionChanged, this, [this] {
    if (OnSelCntChange) OnSelCntChange();
  });
  CreateView();
}

TListViewEx::~TListViewEx() = default;

// Replaces the inner view by one for the current style. Everything a view holds has to be set
// again here from the owner's fields; model and selection model are shared and carry over.
void TListViewEx::CreateView() {
  // Read before the old view is deleted, since its focus goes with it.
  const bool hadFocus = FView && FView->hasFocus();
  delete FView;
  if (FViewStyle == vsReport) {
    auto* v = new TReportView(*this);
    v->setRootIsDecorated(false);
    v->setItemsExpandable(false);
    v->setUniformRowHeights(true);
    v->setAllColumnsShowFocus(true);
    FView = v;
  } else {
    auto* v = new TIconView(*this);
    v->setViewMode(FViewStyle == vsIcon ? QListView::IconMode : QListView::ListMode);
    // The list style fills a column downwards and wraps into the next one; the icon style and the
    // remaining one fill rows from left to right.
    v->setFlow(FViewStyle == vsList ? QListView::TopToBottom : QListView::LeftToRight);
    v->setWrapping(true);
    v->setResizeMode(QListView::Adjust);
    if (FViewStyle == vsIcon) v->setSpacing(DpiScale(8));
    FView = v;
  }
  FView->setModel(FModel);
  // Must follow setModel, which gives the view a new selection model of its own.
  FView->setSelectionModel(FSelection);
  FView->setSelectionBehavior(QAbstractItemView::SelectRows);
  FView->setSelectionMode(FMultiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
  FView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The selection stays visible while another control has the focus.
  QPalette palette = FView->palette();
  palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   palette.color(QPalette::Active, QPalette::HighlightedText));
  FView->setPalette(palette);
  // The previous proxy was the deleted view, so focus has to be directed to the new one.
  setFocusProxy(FView);
  layout()->addWidget(FView);
  // A view created between BeginUpdate and EndUpdate starts frozen like the one it replaces; the
  // last EndUpdate thaws it.
  if (FUpdateLevel > 0) FView->setUpdatesEnabled(false);
  if (QHeaderView* h = Header()) {
    h->setStretchLastSection(false);
    h->setSortIndicatorShown(true);
    h->setSectionsClickable(FColumnClick);
    // The stored widths are applied before sectionResized is connected, so this loop doesn't write
    // back into the columns.
    for (int32_t i = 0; i < ColumnCount(); ++i) h->resizeSection(i, FColumns[i].Width);
    connect(h, &QHeaderView::sectionResized, this, [this](int ASection, int, int ASize) {
      // The bounds check is needed because the model reports one column even when FColumns is
      // empty.
      if (ASection >= 0 && ASection < ColumnCount()) FColumns[ASection].Width = ASize;
    });
    connect(h, &QHeaderView::sectionClicked, this, [this](int ASection) { ColumnClick(ASection); });
    UpdateHeaderArrows();
  }
  if (hadFocus) FView->setFocus();
}

QHeaderView* TListViewEx::Header() const {
  // Null in the icon and list styles, so callers test the result before using it.
  auto* tree = qobject_cast<QTreeView*>(FView);
  return tree ? tree->header() : nullptr;
}

void TListViewEx::SetViewStyle(TViewStyle AValue) {
  if (AValue == FViewStyle) return;
  FViewStyle = AValue;
  CreateView();
}

void TListViewEx::SetMultiSelect(bool AValue) {
  FMultiSelect = AValue;
  // Several selected rows can't stay in single mode; all of them are dropped rather than one being
  // picked. A single selected row is kept.
  if (!AValue && FSelection->selectedRows().size() > 1) FSelection->clearSelection();
  FView->setSelectionMode(AValue ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void TListViewEx::SetOwnerData(bool AValue) {
  if (AValue == FOwnerData) return;
  FOwnerData = AValue;
  // Switching in either direction empties the list: stored items are lost, and owner data starts
  // with a count of 0 until SetItemCount is called.
  FModel->Reset(0);
}

void TListViewEx::SetItemCount(int32_t ACount) {
  // Ignored for stored items, whose count follows from the items themselves; negative counts
  // become 0.
  if (FOwnerData) FModel->Reset(std::max(0, ACount));
}

int32_t TListViewEx::AddColumn(StringView ACaption, int32_t AWidth, bool AAutoSize) {
  FColumns.push_back({String(ACaption), AWidth, AAutoSize, csmText});
  // The new column must already be in FColumns, as the views ask for the count during the reset.
  // The widths are applied again afterwards, because the new section starts at the header's
  // default size.
  FModel->ColumnsChanged();
  if (QHeaderView* h = Header())
    for (int32_t i = 0; i < ColumnCount(); ++i) h->resizeSection(i, FColumns[i].Width);
  return ColumnCount() - 1;
}

void TListViewEx::SetColumnWidth(int32_t AIndex, int32_t AWidth) {
  // A bad index throws here, before the header is touched. Without a header the width is just
  // stored, and CreateView applies it when the report style returns.
  FColumns.at(AIndex).Width = AWidth;
  if (QHeaderView* h = Header()) h->resizeSection(AIndex, AWidth);
}

void TListViewEx::SetColumnAutoSize(int32_t AIndex, bool AValue) { FColumns.at(AIndex).AutoSize = AValue; }

int32_t TListViewEx::AddItem(TListItem AItem) {
  // With owner data there is nothing to store, and -1 says so. Otherwise the item goes to the end,
  // whatever the current sort order, and its row is returned.
  if (FOwnerData) return -1;
  return FModel->Add(std::move(AItem));
}

int32_t TListViewEx::ItemCount() const { return FModel->rowCount(); }

TListItem TListViewEx::Item(int32_t AIndex) const { return FModel->Item(AIndex); }

void TListViewEx::ClearItems() { FModel->Reset(0); }

void TListViewEx::SetItem(int32_t AIndex, TListItem AItem) {
  if (FOwnerData || AIndex < 0 || AIndex >= ItemCount()) return;
  // Replaces the item in place, check state included, without firing OnItemChecked; the row keeps
  // its selection.
  FModel->At(AIndex) = std::move(AItem);
  FModel->RowChanged(AIndex);
}

void TListViewEx::DeleteItem(int32_t AIndex) {
  if (FOwnerData || AIndex < 0 || AIndex >= ItemCount()) return;
  FModel->RemoveRows({AIndex});
}

bool TListViewEx::Selected(int32_t AIndex) const { return FSelection->isRowSelected(AIndex); }

void TListViewEx::SetSelected(int32_t AIndex, bool AValue) {
  const QModelIndex i = FModel->index(AIndex, 0);
  if (!i.isValid()) return;
  auto flags = QItemSelectionModel::Rows | (AValue ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
  // The view's selection mode restrains the user but not calls to the selection model, so the old
  // selection has to be cleared here in single mode.
  if (AValue && !FMultiSelect) flags |= QItemSelectionModel::Clear;
  FSelection->select(i, flags);
}

int32_t TListViewEx::SelCount() const { return static_cast<int32_t>(FSelection->selectedRows().size()); }

int32_t TListViewEx::SelectedIndex() const {
  const std::vector<int32_t> rows = GetSelectedIndicesFast();
  return rows.empty() ? -1 : rows.front();
}

void TListViewEx::DeleteSelected() {
  if (FOwnerData) return;
  std::vector<int32_t> rows = GetSelectedIndicesFast();
  // The indices come in ascending order, while RemoveRows needs them descending.
  std::reverse(rows.begin(), rows.end());
  FModel->RemoveRows(rows);
}

// With owner data the result is null without asking OnData.
void* TListViewEx::Data(int32_t AIndex) const { return FOwnerData ? nullptr : FModel->Item(AIndex).Data; }

void TListViewEx::SetCheckboxes(bool AValue) {
  if (AValue == FCheckboxes) return;
  FCheckboxes = AValue;
  FModel->AllChanged();
}

bool TListViewEx::Checked(int32_t AIndex) const { return FModel->Item(AIndex).Checked; }

void TListViewEx::SetChecked(int32_t AIndex, bool AValue) {
  if (FOwnerData) return;
  TListItem& item = FModel->At(AIndex);
  // Setting the same state again neither repaints nor fires the event. After a real change the
  // item is stored first, so a handler of OnItemChecked already reads the new state.
  if (item.Checked == AValue) return;
  item.Checked = AValue;
  FModel->RowChanged(AIndex);
  if (OnItemChecked) OnItemChecked(AIndex);
}

void TListViewEx::BeginUpdate() {
  // Calls may be nested: just the first one freezes the view, and the matching last EndUpdate
  // thaws it.
  if (FUpdateLevel++ == 0) FView->setUpdatesEnabled(false);
}

void TListViewEx::EndUpdate() {
  // A surplus EndUpdate is ignored, so the level never drops below zero.
  if (FUpdateLevel == 0 || --FUpdateLevel > 0) return;
  FView->setUpdatesEnabled(true);
  FView->viewport()->update();
}

void TListViewEx::SetSortColumn(int32_t AValue) {
  // Moves the arrow and leaves the rows alone; Sort and ColumnClick do the sorting.
  FSortColumn = AValue;
  UpdateHeaderArrows();
}

void TListViewEx::SetSortAscending(bool AValue) {
  FSortAscending = AValue;
  UpdateHeaderArrows();
}

void TListViewEx::SetEmptyText(StringView AValue) {
  if (AValue == FEmptyText) return;
  FEmptyText = String(AValue);
  FView->viewport()->update();
}

void TListViewEx::SelectAll() {
  const int n = ItemCount();
  if (!FMultiSelect || n == 0) return;
  // One range over the whole table instead of one per row keeps this cheap in long lists. An empty
  // list is ruled out above, as it has no corner indexes.
  FSelection->select(QItemSelection(FModel->index(0, 0), FModel->index(n - 1, FModel->columnCount() - 1)),
                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

std::vector<int32_t> TListViewEx::GetSelectedIndicesFast() const {
  const int32_t n = ItemCount();
  std::vector<int32_t> r;
  const QModelIndexList rows = FSelection->selectedRows();
  // With everything selected the answer is 0 … n − 1, without reading or sorting the indexes.
  // Otherwise they are sorted, since selectedRows promises no order and SelectedIndex and
  // DeleteSelected rely on an ascending one.
  if (rows.size() == n) {
    r.resize(static_cast<size_t>(n));
    std::iota(r.begin(), r.end(), 0);
    return r;
  }
  r.reserve(static_cast<size_t>(rows.size()));
  for (const QModelIndex& i : rows) r.push_back(i.row());
  std::sort(r.begin(), r.end());
  return r;
}

std::vector<String> TListViewEx::GetSelectedCaptions() const {
  std::vector<String> r;
  for (int32_t i : GetSelectedIndicesFast()) r.push_back(Item(i).Caption);
  return r;
}

int32_t TListViewEx::ItemHeight() const {
  if (auto* v = dynamic_cast<TReportView*>(FView)) return v->RowHeight();
  return 0;
}

// Spreads the width left by the fixed columns over the auto-size columns in proportion to their
// present widths. With 318 pixels available and auto widths 100 and 200, they become 100 * 318 /
// 300 = 106 and 212. False means that nothing was changed.
bool TListViewEx::AdjustColumns() {
  if (FViewStyle != vsReport) return false;
  int64_t A = 0, F = 0;
  int32_t k = 0;
  for (const TListColumn& c : FColumns) {
    if (c.AutoSize) {
      A += c.Width;
      ++k;
    } else {
      F += c.Width;
    }
  }
  // No auto-size columns, or none with a width: there are no proportions to keep, and A is the
  // divisor below.
  if (A == 0) return false;
  const auto* tree = qobject_cast<const QTreeView*>(FView);
  const QHeaderView* h = Header();
  // Before the list is shown its header has no height of its own yet: its size hint stands in.
  const int32_t headerHeight = !h || tree->isHeaderHidden() ? 0 : h->isVisible() ? h->height() : h->sizeHint().height();
  const int32_t edge = FView->frameWidth();
  const int32_t n = ItemCount();
  // Works out from the row heights whether a vertical scroll bar is to be expected, and reserves
  // its width even when the rows fit exactly. The product is formed in 64 bits because long lists
  // could overflow 32.
  const bool scrollBar =
      n > 0 && static_cast<int64_t>(ItemHeight()) * n >= height() - 2 * edge - headerHeight;
  int64_t available = width() - 2 * edge - F;
  if (scrollBar) available -= FView->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, FView);
  // Gives up when fewer than 6 pixels per auto-size column remain on average, which also covers a
  // negative remainder.
  if (available < 6 * k) return false;
  // A and the available width are fixed before the loop, so columns already resized don't disturb
  // the shares of the others. The division rounds down, so a few pixels may stay unused.
  for (int32_t i = 0; i < ColumnCount(); ++i)
    if (FColumns[i].AutoSize) SetColumnWidth(i, static_cast<int32_t>(FColumns[i].Width * available / A));
  return true;
}

void TListViewEx::EnableSorting(const std::vector<TColumnSortMethod>& AColumnTypes) {
  if (FViewStyle != vsReport) return;
  // Columns beyond the given list are compared as text. The rows aren't sorted yet; that waits for
  // Sort or a header click.
  for (size_t i = 0; i < FColumns.size(); ++i) FColumns[i].Tag = i < AColumnTypes.size() ? AColumnTypes[i] : csmText;
  FEnableSorting = true;
  FColumnClick = true;
  if (QHeaderView* h = Header()) h->setSectionsClickable(true);
}

// The present order, the arrow and the clickable header stay; further clicks no longer sort.
void TListViewEx::DisableSorting() { FEnableSorting = false; }

void TListViewEx::Sort(int32_t AColumnIndex, bool AAscending) {
  if (!FEnableSorting || FOwnerData) return;
  FSortColumn = AColumnIndex;
  FSortAscending = AAscending;
  UpdateHeaderArrows();
  // Column -1 removes the arrow but keeps the rows in their present order.
  if (FSortColumn != -1) SortItems();
}

void TListViewEx::ColumnClick(int32_t AColumn) {
  if (FEnableSorting && !FOwnerData) {
    // A second click on the sorted column reverses the direction; another column starts ascending.
    if (AColumn == FSortColumn) FSortAscending = !FSortAscending;
    else {
      FSortColumn = AColumn;
      FSortAscending = true;
    }
    SortItems();
  }
  // The header flips its indicator by itself on a click; ours is the one that counts.
  UpdateHeaderArrows();
}

void TListViewEx::SortItems() {
  const int32_t column = FSortColumn;
  // Without columns, column 0 is still allowed and sorts by caption as text.
  if (column < 0 || column >= std::max(1, ColumnCount())) return;
  const int32_t method = column < ColumnCount() ? FColumns[column].Tag : csmText;
  const bool ascending = FSortAscending;
  // Negating the result instead of reversing the sorted list keeps equal rows in their previous
  // order in descending sorts too.
  FModel->SortBy([column, method, ascending](const TListItem& A, const TListItem& B) {
    const int32_t r = CompareColumnTexts(method, TListViewExModel::Text(A, column), TListViewExModel::Text(B, column));
    return ascending ? r : -r;
  });
}

void TListViewEx::UpdateHeaderArrows() {
  QHeaderView* h = Header();
  // Setting the indicator just draws the arrow, as the tree's own sorting isn't switched on; a
  // column outside the list, such as -1, shows none.
  if (!h || FViewStyle != vsReport) return;
  if (FSortColumn >= 0 && FSortColumn < ColumnCount())
    h->setSortIndicator(FSortColumn, FSortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
  else
    h->setSortIndicator(-1, Qt::AscendingOrder);
}

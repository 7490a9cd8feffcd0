// The list view extension: typed sorting by method and by header clicks, owner data, the selection helpers,
// Ctrl+A, the sizing of auto-sized columns, check boxes, item data, deleting the selection and the update bracket.
#include <QDate>
#include <QHeaderView>
#include <QLocale>
#include <QMouseEvent>

#include "ControlsFixture.h"
#include "ListViewEx.h"

namespace {
// Reads through Item, so with owner data the captions come from OnData; sorting shows up as a
// changed order.
std::vector<String> Captions(const TListViewEx& AList) {
  std::vector<String> r;
  for (int32_t i = 0; i < AList.ItemCount(); ++i) r.push_back(AList.Item(i).Caption);
  return r;
}

// Column 0 is the caption and column n is sub-item n - 1. A row with too few sub-items makes at
// throw instead of giving an empty text.
std::vector<String> Column(const TListViewEx& AList, int32_t AColumn) {
  std::vector<String> r;
  for (int32_t i = 0; i < AList.ItemCount(); ++i) {
    const TListItem item = AList.Item(i);
    r.push_back(AColumn == 0 ? item.Caption : item.SubItems.at(static_cast<size_t>(AColumn - 1)));
  }
  return r;
}

// A report list of four columns: an integer, a real, two texts.
void Fill(TListViewEx& AList) {
  // The report view has to be set before a test calls EnableSorting, which does nothing in the
  // initial view. The note column repeats the numbers of the count column, so the same values can
  // be sorted once as integers and once as text. The sizes mix a decimal comma, a decimal point
  // and a text that is no number.
  AList.SetViewStyle(vsReport);
  for (const char16_t* c : {u"Count", u"Size", u"Name", u"Note"}) AList.AddColumn(c, 80);
  AList.AddItem({u"10", {u"2,5", u"b", u"10"}});
  AList.AddItem({u"9", {u"1.5", u"A", u"9"}});
  AList.AddItem({u"100", {u"x", u"c", u"100"}});
}

// Sends a press and a release at one point, 5 pixels into the section to stay inside it. They go
// to the header's viewport, which is where a scroll area receives the mouse, and the release
// reports no button held.
void ClickHeader(QHeaderView& AHeader, int ASection) {
  const QPoint at(AHeader.sectionViewportPosition(ASection) + 5, AHeader.height() / 2);
  for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent e(t, at, AHeader.viewport()->mapToGlobal(at), Qt::LeftButton,
                  t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(AHeader.viewport(), &e);
  }
}

void CtrlA(TListViewEx& AList) {
  // The key goes to the inner view, not to the list around it, with the control character 1 that a
  // keyboard gives for Ctrl+A.
  QKeyEvent e(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QString(QChar(1)));
  QApplication::sendEvent(AList.View(), &e);
}
}  // namespace

TEST(ListViewEx, EnableSortingOutsideTheReportViewDoesNothing) {
  TListViewEx list;
  list.AddColumn(u"Count");
  list.AddItem({u"10", {}});
  list.AddItem({u"9", {}});
  // The list is not in the report view here, so the call may neither switch sorting on nor store
  // the method in the column's tag. The Sort below then has to leave the order alone and the sort
  // column at -1.
  list.EnableSorting({csmInteger});
  EXPECT_FALSE(list.SortingEnabled());
  EXPECT_EQ(list.Column(0).Tag, csmText);
  list.Sort(0, true);
  EXPECT_EQ(list.SortColumn(), -1);
  EXPECT_EQ(Captions(list), (std::vector<String>{u"10", u"9"}));
}

TEST(ListViewEx, ColumnsBeyondTheMethodsSortAsText) {
  TListViewEx list;
  Fill(list);
  // Two methods for four columns: the columns left over get csmText in their tag.
  list.EnableSorting({csmInteger, csmFloat});
  EXPECT_EQ(list.Column(2).Tag, csmText);
  EXPECT_EQ(list.Column(3).Tag, csmText);
  list.Sort(0, true);
  EXPECT_EQ(Column(list, 0), (std::vector<String>{u"9", u"10", u"100"}));
  // Ascending by value this is 0, 1.5, 2.5, so both the comma and the point are read as a decimal
  // separator.
  list.Sort(1, true);  // "x" is no number and counts as 0
  EXPECT_EQ(Column(list, 1), (std::vector<String>{u"x", u"1.5", u"2,5"}));
  list.Sort(2, true);
  EXPECT_EQ(Column(list, 2), (std::vector<String>{u"A", u"b", u"c"}));
  list.Sort(3, true);  // numbers in a text column sort as text
  EXPECT_EQ(Column(list, 3), (std::vector<String>{u"10", u"100", u"9"}));
  list.Sort(3, false);
  EXPECT_EQ(Column(list, 3), (std::vector<String>{u"9", u"100", u"10"}));
}

TEST(ListViewEx, ClickingAColumnTwiceSortsUpThenDownWithTheMatchingIndicator) {
  auto form = ShownForm(400, 300);
  auto* list = new TListViewEx(form.get());
  Fill(*list);
  list->setGeometry(0, 0, 400, 300);
  list->show();
  list->EnableSorting({csmInteger});
  ProcessEvents();
  QHeaderView* header = list->Header();
  ASSERT_TRUE(header);
  // The row moves from 1 to 0 with the first sort and to 2 with the second. A selection tied to
  // the row number would end on another item.
  list->SetSelected(1, true);  // "9": the selection follows its item through the sorts
  ClickHeader(*header, 0);
  EXPECT_EQ(Column(*list, 0), (std::vector<String>{u"9", u"10", u"100"}));
  EXPECT_EQ(header->sortIndicatorSection(), 0);
  EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
  ClickHeader(*header, 0);
  EXPECT_EQ(Column(*list, 0), (std::vector<String>{u"100", u"10", u"9"}));
  EXPECT_EQ(header->sortIndicatorSection(), 0);
  EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
  EXPECT_EQ(list->GetSelectedCaptions(), (std::vector<String>{u"9"}));
  // A click on another column starts ascending again, although the last sort was descending.
  ClickHeader(*header, 2);
  EXPECT_EQ(list->SortColumn(), 2);
  EXPECT_TRUE(list->SortAscending());
  EXPECT_EQ(header->sortIndicatorSection(), 2);
  EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);

  // Without sorting a click changes neither the order nor the indicator.
  list->DisableSorting();
  // Column 2 is still the last one sorted, upwards. With sorting on, this click would have turned
  // it to descending.
  ClickHeader(*header, 2);
  EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
  EXPECT_EQ(Column(*list, 2), (std::vector<String>{u"A", u"b", u"c"}));
}

TEST(ListViewEx, ColumnTextComparison) {
  // Both dates are written in the default locale's short format, so the test does not depend on
  // the language it runs under. They lie on both sides of a new year: with the day first,
  // comparing them as text would put 01.01. before 31.12.
  const QLocale locale;
  const String earlier = FromQStr(locale.toString(QDate(2025, 12, 31), QLocale::ShortFormat));
  const String later = FromQStr(locale.toString(QDate(2026, 1, 1), QLocale::ShortFormat));
  // Each result is -1, 0 or 1. A text that cannot be read counts as 0 for the numeric methods, and
  // an unreadable date comes before a real one. Reals that differ by only 1e-13 count as equal,
  // text ignores case, and a method outside the known values calls everything equal.
  const struct {
    TColumnSortMethod Method;
    String A, B;
    int32_t Expected;
  } cases[] = {
      {csmFloat, u"1,5", u"1.5", 0},
      {csmFloat, u"1,000.5", u"0", 0},  // a thousands comma with a point is no number
      {csmFloat, u"2", u"10", -1},
      {csmFloat, u"1", u"1.0000000000001", 0},
      {csmFloat, u"1e6", u"999999.9", 1},
      {csmInteger, u"x", u"0", 0},
      {csmInteger, u"-5", u"3", -1},
      {csmInteger, u"3000000000", u"0", 0},  // beyond 32 bits
      {csmText, u"abc", u"ABD", -1},
      {csmText, u"B", u"a", 1},
      {csmText, u"Zeta", u"zeta", 0},
      {csmDateTime, earlier, later, -1},
      {csmDateTime, u"no date", earlier, -1},
      {static_cast<TColumnSortMethod>(7), u"a", u"b", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CompareColumnTexts(c.Method, c.A, c.B), c.Expected)
        << QStr(c.A).toStdString() << " vs " << QStr(c.B).toStdString() << " method " << c.Method;
}

TEST(ListViewEx, AnOwnerDataListDoesNotSort) {
  TListViewEx list;
  list.SetViewStyle(vsReport);
  list.AddColumn(u"Name");
  const std::vector<String> names{u"c", u"a", u"b"};
  list.SetOwnerData(true);
  // The list asks for each item when it needs it, so the texts stay in names. That is why there is
  // nothing in the list to reorder, and Sort has to leave the sort column at -1.
  list.OnData = [&names](int32_t AIndex, TListItem& AItem) { AItem.Caption = names.at(static_cast<size_t>(AIndex)); };
  list.SetItemCount(3);
  list.EnableSorting({});
  list.Sort(0, true);
  EXPECT_EQ(list.SortColumn(), -1);
  EXPECT_EQ(Captions(list), names);
  list.SetMultiSelect(true);
  // Selecting works without stored items as well; the captions are fetched through OnData.
  list.SelectAll();
  EXPECT_EQ(list.GetSelectedCaptions(), names);
}

TEST(ListViewEx, SelectedIndicesAndCtrlA) {
  TListViewEx list;
  Fill(list);
  int fired = 0;
  list.OnSelCntChange = [&fired] { ++fired; };
  EXPECT_TRUE(list.GetSelectedIndicesFast().empty());

  // Single selection: Ctrl+A changes nothing.
  list.SetSelected(1, true);
  // Cleared because selecting the item by code may have fired the event too; only what Ctrl+A
  // causes is to be counted.
  fired = 0;
  CtrlA(list);
  EXPECT_EQ(list.GetSelectedIndicesFast(), (std::vector<int32_t>{1}));
  EXPECT_EQ(fired, 0);

  list.SetMultiSelect(true);
  list.SetSelected(2, true);
  // Switching to multiple selection keeps item 1 selected, and the indices come back in ascending
  // order.
  EXPECT_EQ(list.GetSelectedIndicesFast(), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(list.GetSelectedCaptions(), (std::vector<String>{u"9", u"100"}));
  fired = 0;
  CtrlA(list);
  EXPECT_EQ(list.GetSelectedIndicesFast(), (std::vector<int32_t>{0, 1, 2}));
  // The number of events for one Ctrl+A is left open; at least one has to come.
  EXPECT_GE(fired, 1);
}

TEST(ListViewEx, AdjustColumnsSharesTheRoomInProportion) {
  // The widths 100 and 300 are the proportion: 800 pixels are shared 1 to 3 into 200 and 600. A
  // fixed column is taken off first. When nothing can be shared the method returns false and
  // leaves the widths alone, as with 11 pixels for two columns that need 12.
  const struct {
    TViewStyle Style;
    int32_t Fixed;  // width of a column that is not auto-sized, 0 for none
    bool AutoSize;
    int32_t Available;
    bool Expected;
    int32_t First, Second;
  } cases[] = {
      {vsReport, 0, true, 800, true, 200, 600},
      {vsReport, 150, true, 800, true, 200, 600},
      {vsReport, 0, false, 800, false, 100, 300},
      {vsReport, 0, true, 11, false, 100, 300},  // less than 6 pixels a column
      {vsList, 0, true, 800, false, 100, 300},
  };
  for (const auto& c : cases) {
    TListViewEx list;
    list.SetViewStyle(vsReport);
    if (c.Fixed) list.AddColumn(u"Fixed", c.Fixed);
    const int32_t first = list.AddColumn(u"A", 100, c.AutoSize);
    const int32_t second = list.AddColumn(u"B", 300, c.AutoSize);
    // The style changes only after the columns are in, so the list view case has the same columns
    // and differs in nothing else.
    list.SetViewStyle(c.Style);
    // Adds the frame on both sides and the fixed column to the width, so exactly Available pixels
    // are left for the auto-sized columns.
    list.resize(c.Available + c.Fixed + 2 * list.View()->frameWidth(), 300);
    EXPECT_EQ(list.AdjustColumns(), c.Expected) << c.Available;
    EXPECT_EQ(list.Column(first).Width, c.First) << c.Available;
    EXPECT_EQ(list.Column(second).Width, c.Second) << c.Available;
    if (c.Expected && list.Header()) {
      // The stored width alone is not enough; the header on screen has to have taken it over.
      EXPECT_EQ(list.Header()->sectionSize(second), c.Second);
    }
  }
}

TEST(ListViewEx, AdjustColumnsLeavesRoomForTheExpectedScrollBar) {
  TListViewEx list;
  list.SetViewStyle(vsReport);
  list.AddColumn(u"A", 100, true);
  // A hundred rows cannot fit into 200 pixels of height, so a vertical scroll bar has to be
  // expected. The list is never shown here, so the width has to be worked out in advance and not
  // read from a visible bar.
  for (int i = 0; i < 100; ++i) list.AddItem({u"row", {}});
  const int32_t frame = list.View()->frameWidth();
  // The bar's width depends on the style, so it is asked for and not written as a number.
  const int32_t bar = list.View()->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list.View());
  list.resize(500 + 2 * frame, 200);
  ASSERT_TRUE(list.AdjustColumns());
  EXPECT_EQ(list.Column(0).Width, 500 - bar);
}

TEST(ListViewEx, TheEmptyTextShowsOnlyWhileTheListIsEmpty) {
  auto form = ShownForm(300, 200);
  auto* list = new TListViewEx(form.get());
  list->SetViewStyle(vsReport);
  list->AddColumn(u"Name", 200);
  list->setGeometry(0, 0, 300, 200);
  list->show();
  ProcessEvents();
  // Pixels of the viewport's middle band that differ from its background.
  auto inked = [list] {
    const QImage image = list->View()->viewport()->grab().toImage();
    const QColor base = image.pixelColor(2, image.height() - 3);
    int n = 0;
    for (int y = image.height() / 2 - 10; y < image.height() / 2 + 10; ++y)
      for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) != base;
    return n;
  };
  EXPECT_EQ(inked(), 0);
  list->SetEmptyText(u"No variables are defined.");
  EXPECT_GT(inked(), 0);
  // The new row sits at the top, so the middle band is clear again once the empty text is gone.
  list->AddItem({u"x", {}});
  EXPECT_EQ(inked(), 0);
}

TEST(ListViewEx, CheckBoxesFireOnlyOnAChangeByCodeOrByTheUser) {
  auto form = ShownForm(300, 200);
  auto* list = new TListViewEx(form.get());
  list->SetViewStyle(vsReport);
  list->SetCheckboxes(true);
  list->AddColumn(u"Name", 200);
  std::vector<int32_t> fired;
  list->OnItemChecked = [&](int32_t AIndex) { fired.push_back(AIndex); };
  TListItem checked{u"a", {}};
  checked.Checked = true;
  list->AddItem(checked);
  list->AddItem({u"b", {}});
  EXPECT_TRUE(fired.empty());  // adding is no change
  // Reads the state through the model, which shows that the check mark given with the item has
  // reached the view without an event.
  EXPECT_EQ(list->View()->model()->data(list->View()->model()->index(0, 0), Qt::CheckStateRole).toInt(), Qt::Checked);

  // The item is already checked, so setting the same state may not fire; only the real change
  // below does.
  list->SetChecked(0, true);
  EXPECT_TRUE(fired.empty());
  list->SetChecked(0, false);
  EXPECT_FALSE(list->Checked(0));
  EXPECT_EQ(fired, (std::vector<int32_t>{0}));

  // Space on the current item is the user's toggle.
  list->setGeometry(0, 0, 300, 200);
  list->show();
  list->View()->setFocus();
  // Space acts on the current item, so the second row is made current and the view gets the focus
  // before the key is sent.
  list->View()->setCurrentIndex(list->View()->model()->index(1, 0));
  ProcessEvents();
  fired.clear();
  for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease}) SendKey(list->View(), t, Qt::Key_Space);
  EXPECT_TRUE(list->Checked(1));
  EXPECT_EQ(fired, (std::vector<int32_t>{1}));
}

TEST(ListViewEx, DeleteSelectedKeepsTheOtherItemsWithTheirData) {
  TListViewEx list;
  list.SetViewStyle(vsReport);
  list.SetMultiSelect(true);
  list.AddColumn(u"Name", 100);
  // Only the addresses are used, as four distinct values that show which item each remaining row
  // came from.
  int objects[4] = {};
  for (int i = 0; i < 4; ++i) {
    TListItem item{String(1, static_cast<char16_t>(u'a' + i)), {}};
    item.Data = &objects[i];
    list.AddItem(item);
  }
  EXPECT_EQ(list.SelectedIndex(), -1);
  list.SetSelected(3, true);
  list.SetSelected(1, true);
  EXPECT_EQ(list.SelCount(), 2);
  // The items were selected in the order 3, 1, yet the lowest index is the one reported.
  EXPECT_EQ(list.SelectedIndex(), 1);
  // Removing row 1 moves the later rows up, so deleting by the old indices from the front would
  // hit the wrong item. Rows 0 and 2 have to remain, and row 2 becomes row 1 with its own data.
  list.DeleteSelected();
  EXPECT_EQ(Captions(list), (std::vector<String>{u"a", u"c"}));
  EXPECT_EQ(list.Data(0), &objects[0]);
  EXPECT_EQ(list.Data(1), &objects[2]);
  EXPECT_EQ(list.SelCount(), 0);
  list.DeleteSelected();  // nothing selected: nothing goes
  EXPECT_EQ(list.ItemCount(), 2);
}

TEST(ListViewEx, TheUpdateBracketNestsAndRepaintsAtTheEnd) {
  TListViewEx list;
  list.SetViewStyle(vsReport);
  list.BeginUpdate();
  list.BeginUpdate();
  list.SetViewStyle(vsList);  // a new view inside the bracket stays suspended too
  // This closes only the inner of the two brackets, so painting stays off until the second call.
  list.EndUpdate();
  EXPECT_FALSE(list.View()->updatesEnabled());
  list.EndUpdate();
  EXPECT_TRUE(list.View()->updatesEnabled());
  // The extra call may not take the depth below zero, or the next BeginUpdate would no longer
  // suspend the view.
  list.EndUpdate();  // unbalanced: ignored
  EXPECT_FALSE(list.Updating());
}

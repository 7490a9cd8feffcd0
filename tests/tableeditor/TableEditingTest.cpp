// The edit permission and the writes it guards, without a window.
#include <gtest/gtest.h>

#include "TableEditing.h"

namespace {
// Letters the cells in reading order, index i going to column i % 3 and row i / 3, so that "e" (i
// = 4) lands on (1, 1), the cell the write test refuses.
TQBTable Letters() {
  TQBTable t;
  t.SetSize(3, 2);
  const char16_t* texts[] = {u"a", u"b", u"c", u"d", u"e", u"f"};
  for (int32_t i = 0; i < 6; ++i) t.SetString(TPoint{i % 3, i / 3}, texts[i]);
  return t;
}
}  // namespace

TEST(TableEditing, PermissionAsksTheHostEvenWhenReadOnly) {
  std::vector<TPoint> asked;
  const TCanEditCellQuery refuseB = [&](int32_t X, int32_t Y, bool& CanEdit) {
    asked.push_back(TPoint{X, Y});
    EXPECT_TRUE(CanEdit);  // preset
    if (X == 1 && Y == 0) CanEdit = false;
  };
  EXPECT_TRUE(CanEditCell(false, refuseB, TPoint{0, 0}));
  EXPECT_FALSE(CanEditCell(false, refuseB, TPoint{1, 0}));
  EXPECT_FALSE(CanEditCell(true, refuseB, TPoint{0, 0}));
  // The read-only call is counted too: the flag does not cut the host's query short.
  EXPECT_EQ(asked.size(), 3u);
  EXPECT_TRUE(CanEditCell(false, nullptr, TPoint{99, 99}));  // no size test
  EXPECT_FALSE(CanEditCell(true, nullptr, TPoint{0, 0}));
}

TEST(TableEditing, WritesSkipRefusedCellsAndCellsOutsideTheTable) {
  TQBTable t = Letters();
  const TCellPermission allButE = [](TPoint C) { return !(C == TPoint{1, 1}); };
  // The corners (0, 0) and (5, 5) reach past the 3 by 2 table, so one call meets allowed, refused
  // and absent cells.
  WriteRange(t, TRect{0, 0, 5, 5}, u"7", allButE);
  EXPECT_EQ(t.ToString(), u"7\t7\t7\r\n7\te\t7");
  EXPECT_FALSE(WriteCell(t, TPoint{1, 1}, u"x", allButE));
  EXPECT_TRUE(WriteCell(t, TPoint{0, 1}, u"x", allButE));
  EXPECT_EQ(t.GetString(TPoint{0, 1}), u"x");
  TQBTable u = Letters();
  u.SetCellStyle(TPoint{0, 0}, TQBAttributes{u"bold", u"true"});
  // Both corners belong to the range: a, b and d are emptied, e is refused, c and f lie outside.
  ClearRange(u, TRect{0, 0, 1, 1}, allButE);
  EXPECT_EQ(u.ToString(), u"\t\tc\r\n\te\tf");
  EXPECT_EQ(u.GetCellStyle(TPoint{0, 0}).GetValue(u"bold"), u"true");  // styles stay
}

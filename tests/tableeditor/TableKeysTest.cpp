// The keyboard as decisions: the adjacent cell and the Ctrl+arrow jump, the key table in and out of scroll mode,
// and the character table.
#include <gtest/gtest.h>

#include "TableKeys.h"

namespace {
// One row: a, b, "", "", c.
TQBTable Row() {
  // The gap in columns 2 and 3 lets one row show both kinds of jump: along a filled run and across
  // empty cells.
  TQBTable t;
  t.SetSize(5, 1);
  t.SetString(TPoint{0, 0}, u"a");
  t.SetString(TPoint{1, 0}, u"b");
  t.SetString(TPoint{4, 0}, u"c");
  return t;
}
// Shift, Ctrl and ScrollMode stay at their defaults, so a test sets only what it needs. The extent
// is that of 100 default rows: 3 + 100 * 32 + 99 * 1 + 3 = 3305.
TKeyContext At(TPoint ACell) {
  TKeyContext k;
  k.ActiveCell = ACell;
  k.ClientHeight = 200;
  k.ScrollPos = TPoint{50, 70};
  k.TotalVerticalExtent = 3305;
  return k;
}
}  // namespace

TEST(TableKeys, CtrlArrowJumps) {
  const TQBTable t = Row();
  struct TCase {
    int32_t From;
    TCellDirection Direction;
    int32_t To;
  };
  // With a filled neighbour the jump goes to the end of the filled run, so 0 goes to 1. With an
  // empty neighbour it crosses the gap to the next filled cell, so 1 goes to 4 and 4 goes back to
  // 1. At the edge, or upwards in a one-row table, the cell stays.
  for (const TCase& c : {TCase{0, TCellDirection::Right, 1}, TCase{1, TCellDirection::Right, 4},
                         TCase{2, TCellDirection::Right, 4}, TCase{4, TCellDirection::Right, 4},
                         TCase{4, TCellDirection::Left, 1}, TCase{1, TCellDirection::Left, 0},
                         TCase{3, TCellDirection::Left, 1}, TCase{0, TCellDirection::Up, 0}})
    EXPECT_EQ(GetAdjacentCell(t, TPoint{c.From, 0}, c.Direction, true), (TPoint{c.To, 0})) << c.From;
  TQBTable empty;
  empty.SetSize(6, 4);
  // With no filled cell ahead the jump ends at the last column or row, 5 and 3 in this 6 by 4
  // table.
  EXPECT_EQ(GetAdjacentCell(empty, TPoint{1, 0}, TCellDirection::Right, true), (TPoint{5, 0}));
  EXPECT_EQ(GetAdjacentCell(empty, TPoint{1, 0}, TCellDirection::Down, true), (TPoint{1, 3}));
  // A text of blanks counts as filled; one step stops at the edge.
  empty.SetString(TPoint{1, 2}, u" ");
  EXPECT_EQ(GetAdjacentCell(empty, TPoint{1, 0}, TCellDirection::Down, true), (TPoint{1, 2}));
  EXPECT_EQ(GetAdjacentCell(empty, TPoint{5, 3}, TCellDirection::Right, false), (TPoint{5, 3}));
  EXPECT_EQ(GetAdjacentCell(empty, TPoint{0, 0}, TCellDirection::Up, false), (TPoint{0, 0}));
}

TEST(TableKeys, KeyTableOutsideScrollMode) {
  TQBTable t;
  t.SetSize(4, 20);
  TKeyContext k = At(TPoint{3, 5});
  const TKeyAction tab = DecideKey(t, VK_TAB, k);
  EXPECT_EQ(tab.Kind, TKeyAction::SetActive);
  EXPECT_EQ(tab.Cell, (TPoint{0, 6}));  // wraps to the next row
  EXPECT_EQ(DecideKey(t, VK_TAB, At(TPoint{3, 19})).Cell, (TPoint{3, 19}));  // the last cell stays
  k.Shift = true;
  // The context here is a fresh one without Shift, so this is a plain Tab although k now holds
  // Shift.
  EXPECT_EQ(DecideKey(t, VK_TAB, At(TPoint{0, 0})).Cell, (TPoint{1, 0}));
  EXPECT_EQ(DecideKey(t, VK_TAB, k).Cell, (TPoint{2, 5}));  // Shift+Tab: the previous cell, never extending
  EXPECT_EQ(DecideKey(t, VK_TAB, k).Kind, TKeyAction::SetActive);
  k.Shift = false;
  // Page keys move by whole row pitches of the client (200 div 33 = 6), stopping at the ends.
  EXPECT_EQ(DecideKey(t, VK_NEXT, k).Cell, (TPoint{3, 11}));
  EXPECT_EQ(DecideKey(t, VK_PRIOR, k).Cell, (TPoint{3, 0}));
  EXPECT_EQ(DecideKey(t, VK_NEXT, At(TPoint{3, 17})).Cell, (TPoint{3, 19}));
  TKeyContext low = At(TPoint{3, 5});
  // A client lower than one row pitch gives 20 div 33 = 0 rows, so the page key stays on its row.
  low.ClientHeight = 20;
  EXPECT_EQ(DecideKey(t, VK_NEXT, low).Cell, (TPoint{3, 5}));
  k.Ctrl = true;
  EXPECT_EQ(DecideKey(t, VK_END, k).Cell, (TPoint{3, 19}));
  EXPECT_EQ(DecideKey(t, VK_HOME, k).Cell, (TPoint{0, 0}));
  k.Ctrl = false;
  k.Shift = true;
  // The cell is already in the last column, so its position alone would not tell Shift+End from a
  // key that did nothing; KeepAnchor carries the extension.
  const TKeyAction extend = DecideKey(t, VK_END, k);
  EXPECT_EQ(extend.Cell, (TPoint{3, 5}));
  EXPECT_TRUE(extend.KeepAnchor);
  EXPECT_EQ(DecideKey(t, VK_HOME, k).Cell, (TPoint{0, 5}));
  EXPECT_EQ(DecideKey(t, VK_RETURN, k).Kind, TKeyAction::StartEditing);
  EXPECT_EQ(DecideKey(t, VK_F2, k).Kind, TKeyAction::StartEditing);
  EXPECT_EQ(DecideKey(t, VK_DELETE, k).Kind, TKeyAction::ClearSelection);
  EXPECT_EQ(DecideKey(t, VK_SCROLLLOCK, k).Kind, TKeyAction::UpdateCursor);
  EXPECT_EQ(DecideKey(t, 'Q', k).Kind, TKeyAction::None);
}

TEST(TableKeys, KeyTableInScrollMode) {
  TQBTable t;
  t.SetSize(4, 100);
  TKeyContext k = At(TPoint{1, 1});
  k.ScrollMode = true;
  struct TCase {
    int32_t Key;
    bool Ctrl;
    TKeyAction::TKind Kind;
    // The raw position, which may lie before the start: the decision does no clamping.
    int64_t Target;
  };
  // From the scroll position (50, 70) an arrow moves one default pitch, 70 - 33 = 37 and 50 - 101
  // = -51, and with Ctrl a single pixel, 70 + 1 = 71. A page is the client height: 70 - 200 = -130
  // and 70 + 200 = 270. End is the extent less the client height, 3305 - 200 = 3105.
  for (const TCase& c : {TCase{VK_UP, false, TKeyAction::ScrollVert, 37}, TCase{VK_DOWN, true, TKeyAction::ScrollVert, 71},
                         TCase{VK_LEFT, false, TKeyAction::ScrollHorz, -51}, TCase{VK_RIGHT, true, TKeyAction::ScrollHorz, 51},
                         TCase{VK_PRIOR, false, TKeyAction::ScrollVert, -130}, TCase{VK_NEXT, false, TKeyAction::ScrollVert, 270},
                         TCase{VK_HOME, true, TKeyAction::ScrollVert, 0}, TCase{VK_END, false, TKeyAction::ScrollVert, 3105}}) {
    k.Ctrl = c.Ctrl;
    const TKeyAction a = DecideKey(t, c.Key, k);
    EXPECT_EQ(a.Kind, c.Kind) << c.Key;
    EXPECT_EQ(a.Target, c.Target) << c.Key;
  }
  // Tab, Enter and Delete work as outside it.
  EXPECT_EQ(DecideKey(t, VK_TAB, k).Kind, TKeyAction::SetActive);
  EXPECT_EQ(DecideKey(t, VK_RETURN, k).Kind, TKeyAction::StartEditing);
}

TEST(TableKeys, CharacterTable) {
  EXPECT_EQ(DecideChar(u' ').Kind, TCharAction::StartEditing);
  EXPECT_EQ(DecideChar(u'x').Kind, TCharAction::StartEditing);
  // Ctrl with a letter arrives as a control code, the letter's place in the alphabet: A is 1, C is
  // 3, V is 22 and X is 24.
  EXPECT_EQ(DecideChar(1).Kind, TCharAction::SelectAll);
  EXPECT_EQ(DecideChar(3).Kind, TCharAction::Copy);
  EXPECT_EQ(DecideChar(22).Kind, TCharAction::Paste);
  EXPECT_EQ(DecideChar(24).Kind, TCharAction::Cut);
  EXPECT_EQ(DecideChar(u'\u00A0').Kind, TCharAction::StartEditing);
  // Control codes must not open the editor. The cases come from both control ranges, below the
  // space and from U+007F to U+009F; U+00A0 above is the first character past them.
  for (char16_t c : {u'\b', u'\x1B', u'\r', u'\t', u'\x7F', u'\x85', u'\x9F'}) EXPECT_EQ(DecideChar(c).Kind, TCharAction::None) << int(c);
}

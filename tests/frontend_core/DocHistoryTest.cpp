// The documentation windows' names, addresses, history and Go to mode without a window.
#include <gtest/gtest.h>

#include "DocHistory.h"

namespace {

// Checks how topic names are trimmed and compared, which texts count as addresses, how the visit
// history moves and when Go to mode is armed, and lastly how a zoom level is rounded. The history
// is a list with the index of the current entry: Visit cuts what follows that index and appends,
// while Go moves the index and keeps the list.
TEST(DocNames, BlanksAndComparison) {
  // Control characters such as U+0001 are trimmed along with the usual blanks.
  EXPECT_EQ(TrimTopic(u" \t\r\nsin \u0001"), u"sin");
  EXPECT_TRUE(IsBlankTopic(u" \t\r\n"));
  EXPECT_TRUE(IsBlankTopic(u""));
  // U+00A0 is above the blanks that names lose.
  EXPECT_FALSE(IsBlankTopic(u"\u00A0"));
  EXPECT_TRUE(SameTopic(u"  sin ", u"sin"));
  EXPECT_FALSE(SameTopic(u"Sin", u"sin"));
}

TEST(DocNames, Addresses) {
  // Letter case is ignored, but the text must start with the scheme: a leading space, a missing
  // slash in "http:/a" or a missing dot in "wwwx" makes it no address.
  const struct {
    const char16_t* Text;
    bool Url;
  } cases[] = {{u"http://a", true},  {u"HTTPS://a", true}, {u"ftp://a", true},   {u"File:x", true},
               {u"gopher://a", true}, {u"ws://a", true},   {u"WSS://a", true},   {u"mailto:a@b", true},
               {u"www.example.org", true}, {u" http://a", false}, {u"http:/a", false}, {u"sin", false},
               {u"wwwx", false},     {u"", false}};
  for (const auto& c : cases) EXPECT_EQ(IsURL(c.Text), c.Url) << Utf16ToUtf8(c.Text);
  EXPECT_TRUE(IsFileURL(u"FILE:///bin/sh"));
  EXPECT_FALSE(IsFileURL(u"http://file:"));
  // Only the missing scheme is put in front; the letters keep their case.
  EXPECT_EQ(WebAddress(u"WWW.example.org"), u"http://WWW.example.org");
  EXPECT_EQ(WebAddress(u"mailto:a@b"), u"mailto:a@b");
}

TEST(DocHistoryMoves, VisitsDropTheEntriesAfterTheCurrentOne) {
  TDocHistory h;
  EXPECT_EQ(h.Index(), -1);
  EXPECT_FALSE(h.CanBack());
  EXPECT_FALSE(h.CanForward());
  EXPECT_FALSE(h.Back());
  for (const char16_t* t : {u"A", u"B", u"C"}) h.Visit(t);
  EXPECT_TRUE(h.Back());
  EXPECT_TRUE(h.Back());
  EXPECT_EQ(h.Current(), u"A");
  EXPECT_FALSE(h.Back());
  EXPECT_TRUE(h.CanForward());
  // The index is 0 here, so B and C are dropped before D is appended at index 1.
  h.Visit(u"D");
  EXPECT_EQ(h.Entries(), (std::vector<String>{u"A", u"D"}));
  EXPECT_EQ(h.Index(), 1);
  EXPECT_FALSE(h.CanForward());
  EXPECT_FALSE(h.Forward());
  // Revisits are new entries.
  h.Visit(u"A");
  EXPECT_EQ(h.Entries(), (std::vector<String>{u"A", u"D", u"A"}));
}

TEST(DocHistoryMoves, GoAndTheMenu) {
  TDocHistory h;
  for (const char16_t* t : {u"A", u"B", u"C"}) h.Visit(t);
  EXPECT_TRUE(h.Go(1));
  const std::vector<THistoryMenuItem> items = h.MenuItems();
  ASSERT_EQ(items.size(), 3u);
  // The menu lists the newest entry first, so Tag carries the index in the history, not the row: C
  // is in row 0 with Tag 2.
  const struct {
    const char16_t* Caption;
    int32_t Tag;
    bool Checked;
  } expected[] = {{u"C", 2, false}, {u"B", 1, true}, {u"A", 0, false}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(items[i].Caption, expected[i].Caption);
    EXPECT_EQ(items[i].Tag, expected[i].Tag);
    EXPECT_EQ(items[i].Checked, expected[i].Checked);
  }
  // Entry 1 is already current, and −1 and 3 lie outside 0 to 2.
  for (int32_t refused : {1, -1, 3}) EXPECT_FALSE(h.Go(refused)) << refused;
  EXPECT_EQ(h.Index(), 1);
  EXPECT_TRUE(h.Go(0));
  EXPECT_EQ(h.Count(), 3);
  EXPECT_TRUE(h.CanForward());
}

TEST(DocGotoMode, ArmedOnlyWhenTheIndexWasNotShown) {
  for (TSidebar before : {sbNone, sbSearch, sbIndex}) {
    TGotoMode g;
    g.Begin(before);
    EXPECT_EQ(g.PreGotoSidebar, before);
    EXPECT_EQ(g.Armed, before != sbIndex);
  }
}

}  // namespace

#include "EditorStatusText.h"

#include <cmath>
#include <limits>

namespace {

TEST(EditorStatusZoom, HalvesGoToTheEvenNeighbourAndTheEndsHold) {
  // Ties go to the even number: 122.5 to 122, but 123.5 to 124. Levels beyond int32_t stop at its
  // limits, as converting them directly would be undefined, and NaN gives 0.
  const std::pair<double, int32_t> cases[] = {{100.4, 100}, {122.5, 122}, {123.5, 124}, {-0.5, 0},
                                              {-1.5, -2},   {510, 510},   {1e12, std::numeric_limits<int32_t>::max()},
                                              {-1e12, std::numeric_limits<int32_t>::min()}, {std::nan(""), 0}};
  for (const auto& [level, zoom] : cases) EXPECT_EQ(ZoomOfLevel(level), zoom) << level;
}

}  // namespace

// The resizable parts' table over a fake window: the walk of F8, automatic and manual sizes in order, the saved
// size Escape returns to, steps and their keys, the limits' clamp and the invalid mode's message.
#include <gtest/gtest.h>

#include <map>

#include "PanelSizing.h"
#include "QBException.h"

namespace {

// Widgets are opaque addresses here: the table never touches them.
struct TFakeWindow : IResizeView {
  char Ids[6] = {};
  QWidget* Id(int i) { return reinterpret_cast<QWidget*>(&Ids[i]); }
  std::map<const QWidget*, bool> Shown;
  std::map<const QWidget*, int32_t> Sizes;
  std::vector<std::string> Log;
  int32_t Width = 980, Height = 700, SidebarHeight = 600;

  bool IsVerticalSplitter(const QWidget* S) const override { return reinterpret_cast<const char*>(S) != Ids + 0; }
  bool IsControlShown(const QWidget* C) const override { return C && Shown.count(C) && Shown.at(C); }
  int32_t ControlSize(const QWidget* P, bool) const override { return Sizes.count(P) ? Sizes.at(P) : 0; }
  void SetControlSize(QWidget* P, bool AVertical, int32_t V) override {
    Sizes[P] = V;
    Log.push_back((AVertical ? "h" : "w") + std::to_string(reinterpret_cast<char*>(P) - Ids) + "=" + std::to_string(V));
  }
  int32_t SplitterThickness(const QWidget*, bool) const override { return 8; }
  int32_t ClientWidth() const override { return Width; }
  int32_t ClientHeight() const override { return Height; }
  int32_t Scale(int32_t A) const override { return A; }
  void InvalidateSplitter(QWidget*) override {}
};

class PanelSizingTest : public ::testing::Test {
 protected:
  TFakeWindow W;
  // Splitters 0, 2, 4; panels 1 (sidebar), 3 (identifiers), 5 (tasks).
  TResizeModeData Data{
      {},
      {W.Id(0), W.Id(1), 0, [this] { return W.Width / 2; }, false},
      {W.Id(2), W.Id(3), 0, [this] { return W.SidebarHeight / 3; }, false},
      {W.Id(4), W.Id(5), 0, [this] { return W.SidebarHeight / 5; }, false},
  };
  TResizeModeTable T{Data, W};
  void ShowAll(bool AShown = true) {
    for (int i = 0; i < 6; ++i) W.Shown[W.Id(i)] = AShown;
  }
};

TEST_F(PanelSizingTest, F8WalksTheShownEntriesAndEndsOff) {
  EXPECT_EQ(T.Next(0), 0) << "nothing shown: F8 does nothing";
  ShowAll();
  EXPECT_EQ(T.Next(0), 1);
  EXPECT_EQ(T.Next(1), 2);
  EXPECT_EQ(T.Next(2), 3);
  EXPECT_EQ(T.Next(3), 0);
  W.Shown[W.Id(2)] = false;  // a hidden divider is skipped
  EXPECT_EQ(T.Next(1), 3);
  EXPECT_EQ(T.FromSplitter(W.Id(4)), 3) << "the two horizontal dividers are told apart";
  EXPECT_EQ(T.FromSplitter(W.Id(1)), 0);
}

TEST_F(PanelSizingTest, ApplySizesGivesDefaultsOrSavedSizesInOrder) {
  ShowAll();
  T.ApplySizes();
  EXPECT_EQ(W.Log, (std::vector<std::string>{"w1=490", "h3=200", "h5=120"}));
  // Sized by hand: its saved size comes back, also after the window squeezed it.
  T.SetSavedSize(2, 250);
  T.SetManual(2, true);
  W.Sizes[W.Id(3)] = 150;
  W.Width = 1200;
  W.Log.clear();
  T.ApplySizes();
  EXPECT_EQ(W.Log, (std::vector<std::string>{"w1=600", "h3=250"}));
  // Back to automatic: the default at once.
  W.Log.clear();
  T.SetManual(2, false);
  EXPECT_EQ(W.Log, (std::vector<std::string>{"h3=200"}));
}

TEST_F(PanelSizingTest, StepsAndTheirKeysAndTheSavedSizeEscapeReturnsTo) {
  ShowAll();
  T.ApplySizes();
  EXPECT_EQ(T.StepSize(1), 16);
  EXPECT_EQ(T.KeySign(1, TResizeKey::Left), 1);
  EXPECT_EQ(T.KeySign(1, TResizeKey::Right), -1);
  EXPECT_EQ(T.KeySign(1, TResizeKey::Up), 0);
  EXPECT_EQ(T.KeySign(3, TResizeKey::Up), 1);
  EXPECT_EQ(T.KeySign(3, TResizeKey::Down), -1);
  EXPECT_EQ(T.KeySign(3, TResizeKey::Other), 0);
  T.SaveSize(1);
  T.SetSize(1, T.Size(1) + 2 * T.StepSize(1));
  EXPECT_EQ(T.Size(1), 522);
  T.RestoreSavedSize(1);
  EXPECT_EQ(T.Size(1), 490);
  // Nothing saved yet: nothing to restore.
  Data[3].SavedSize = 0;
  W.Log.clear();
  T.RestoreSavedSize(3);
  EXPECT_TRUE(W.Log.empty());
  // The entry without a panel changes nothing and measures 0; without a splitter it steps by 8 at 96 ppi.
  T.SetManual(0, true);
  EXPECT_FALSE(Data[0].Manual);
  EXPECT_EQ(T.Size(0), 0);
  EXPECT_EQ(T.StepSize(0), 8);
  EXPECT_EQ(T.DefaultSize(0), 980 / 4);
}

TEST_F(PanelSizingTest, TheClampTestsTheLowerBoundFirst) {
  const struct {
    int32_t Value, Lower, Upper, Result;
  } cases[] = {{50, 100, 880, 100}, {900, 100, 880, 880}, {300, 100, 880, 300}, {150, 100, 60, 60}, {80, 100, 60, 100}};
  for (const auto& c : cases) EXPECT_EQ(ClampSize(c.Value, c.Lower, c.Upper), c.Result) << c.Value;
}

TEST_F(PanelSizingTest, AnInvalidModeRaisesBeforeAnythingChanges) {
  for (TResizeMode m : {-1, 4}) {
    try {
      T.SetSize(m, 10);
      ADD_FAILURE() << m;
    } catch (const Exception& e) {
      EXPECT_EQ(Utf16ToUtf8(e.Message()), "Invalid resize mode value: " + std::to_string(m));
    }
  }
  EXPECT_THROW(T.Next(7), Exception);
  EXPECT_TRUE(W.Log.empty());
}

}  // namespace

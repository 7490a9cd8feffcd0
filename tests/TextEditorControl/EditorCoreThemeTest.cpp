// The theme notifier and the effective colours of the editor control.
#include "EditorFixture.h"
#include "Zux.h"
#include "qbcolors.h"

// Counts both kinds of callback. Each runs once at registration, so both counters start at 1, and
// once more per theme update. When the component dies its callback goes with it: the last update
// lifts plain to 3 and leaves bound at 2.
TEST(EditorCoreTheme, CallbackRunsAtRegistrationAndPerUpdateUntilItsComponentIsFreed) {
  int plain = 0, bound = 0;
  TUx::RegisterCallback([&] { ++plain; });
  auto component = std::make_unique<QObject>();
  TUx::RegisterCallback(component.get(), [&] { ++bound; });
  EXPECT_EQ(plain, 1);
  EXPECT_EQ(bound, 1);
  // A component holds one callback at a time, so a second registration for it throws.
  EXPECT_THROW(TUx::RegisterCallback(component.get(), [] {}), Exception);
  // The theme is shared by the whole process. It is saved here and put back below, and putting it
  // back serves as the update after the component's end.
  const TUxTheme before = TUx::CurrentTheme();
  TUx::ThemeUpdate(TUxTheme(0x00FF00));
  EXPECT_EQ(plain, 2);
  EXPECT_EQ(bound, 2);
  component.reset();
  TUx::ThemeUpdate(before);
  EXPECT_EQ(plain, 3);
  EXPECT_EQ(bound, 2);
}

TEST(EditorCoreTheme, ThemeColours) {
  EXPECT_EQ(TUxTheme::SameWB(0x000000), 0x000000u);
  EXPECT_EQ(TUxTheme::SameWB(0xFFFFFF), 0xFFFFFFu);
  EXPECT_EQ(TUxTheme::OtherWB(0x000000), 0xFFFFFFu);
  EXPECT_TRUE(TUxTheme::Contrast(0x000000, 0xFFFFFF));
  // Greys of lightness 0.3 and 0.6.
  EXPECT_FALSE(TUxTheme::Contrast(0x4D4D4D, 0x999999));
  // The lightness gap of about 0.3 fails Contrast but passes Readable, so Readable is the weaker
  // demand.
  EXPECT_TRUE(TUxTheme::Readable(0x4D4D4D, 0x999999));
  // The inactive colour of a base colour: the same hue, half the saturation, the value half-way to 1.
  const TUxTheme t(0xB4845E);  // red 94, green 132, blue 180
  // With these numbers the base has saturation (180 - 94) / 180 = 0.478 and value 180 / 255 =
  // 0.706, so the pale colour should come out near 0.239 and 0.853.
  THSV base{TRGB(t.ActiveCaptionColor)}, pale{TRGB(t.InactiveCaptionColor)};
  EXPECT_NEAR(pale.Hue, base.Hue, 1.0);
  EXPECT_NEAR(pale.Saturation, base.Saturation / 2, 0.01);
  EXPECT_NEAR(pale.Value, base.Value + (1 - base.Value) / 2, 0.01);
  EXPECT_EQ(TUx::CurrentTheme().ActiveCaptionColor, 0xB4845Eu);
}

using EditorCoreColors = TEditorTest;

TEST_F(EditorCoreColors, EffectiveColoursComeFromThemeSystemOrProperties) {
  Editor->SetUseSystemColors(false);
  Editor->SetBackgroundColor(0xDDEEFF);
  Editor->SetSelBackgroundColor(0x0000FF);
  EXPECT_EQ(Editor->BkColor(), 0xDDEEFFu);
  EXPECT_EQ(Editor->SelBkColor(), 0x0000FFu);
  Editor->SetUseSystemColors(true);
  EXPECT_EQ(Editor->BkColor(), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(Editor->SelBkColor(), GetSysColor(COLOR_HIGHLIGHT));
  Editor->setEnabled(false);
  EXPECT_EQ(Editor->FgColor(), GetSysColor(COLOR_GRAYTEXT));
  Editor->setEnabled(true);
  Editor->SetUseSystemColors(false);
  Editor->SetUseZuxThemes(true);
  // Reads true although the flag was cleared two lines earlier, because following the themes
  // implies system colours.
  EXPECT_TRUE(Editor->UseSystemColors());
  const TUxTheme before = TUx::CurrentTheme();
  TUx::ThemeUpdate(TUxTheme(0x202020));  // the editors' theme procedure re-applies the colours
  EXPECT_EQ(Editor->SelBkColor(), 0x202020u);
  EXPECT_EQ(Editor->SelFgColor(), 0xFFFFFFu);
  TUx::ThemeUpdate(before);
}

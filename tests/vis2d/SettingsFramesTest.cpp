// The settings frames of axes, grid lines, styles and categories: filling, write-back order, the controls that
// apply at once, numbers in the user's format (the GUI tests run with a decimal comma) and the modal window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QTimer>

#include <string>

#include "Axes.h"
#include "AxisSettingsFrm.h"
#include "CategoryChart.h"
#include "ColorContainer.h"
#include "DiagramHost.h"
#include "ElementSettingsFrm.h"
#include "FrameFields.h"
#include "GridLines.h"
#include "GridSettingsFrm.h"
#include "Histogram.h"
#include "OptionsService.h"
#include "QBException.h"
#include "ScrollBoxEx.h"

namespace {

// Drives the settings frames without a visible window: a test types into the fields, presses Apply
// or toggles a box, then reads the result from the axis, grid family or style behind the frame.
// Number fields hold their text until Apply, UpdateDrawable or Reassign writes it, while check
// boxes, the tick side list and the text and label fields write at once. The expected texts use a
// decimal comma, so the tests depend on a locale that has one. The fixture holds the diagram host,
// and its factory binds a new frame to one drawable of it.
std::string Text(const TFrameEdit* AField) { return Utf16ToUtf8(AField->Text()); }
void Type(TFrameEdit* AField, const char* AText) { SetFieldText(AField, Utf8ToUtf16(AText)); }

// Only the library's Exception is turned into text; another type escapes and fails the test. A
// normal return gives "no error", so a missing throw shows up as a readable mismatch.
template <class F>
std::string ErrorOf(F AAction) {
  try {
    AAction();
  } catch (const Exception& E) {
    return Utf16ToUtf8(E.Message());
  }
  return "no error";
}

class Vis2DFrame : public ::testing::Test {
 protected:
  THeadlessDiagramHost Host{800, 600};
  THorizontalAxis& X() { return Host.Axes().X(); }
  TVerticalAxis& Y() { return Host.Axes().Y(); }
  template <class F>
  std::unique_ptr<F> Frame(TDrawable& ADrawable) {
    // The unique_ptr takes over the pointer from Create, so a frame held in a test body dies
    // before Host, which is a fixture member.
    return std::unique_ptr<F>(TDrawableOptionsFrm::Create<F>(nullptr, &ADrawable));
  }
};

}  // namespace

TEST(Vis2DFrameFields, NumbersInTheUsersFormatAndOpacityInPercent) {
  EXPECT_EQ(Utf16ToUtf8(LocalFloatText(0.5)), "0,5");
  EXPECT_EQ(Utf16ToUtf8(LocalFloatText(12345.5)), "12345,5");  // no digit grouping
  // Fifteen significant digits are written, which leaves out the digits where a double's binary
  // rounding would show.
  EXPECT_EQ(Utf16ToUtf8(LocalFloatText(1.0 / 3)), "0,333333333333333");
  EXPECT_EQ(ReadFloat(u" 0,5 "), 0.5);
  // A point must be an error here: taken as a grouping sign it would silently turn 1.5 into 15.
  EXPECT_EQ(ErrorOf([] { ReadFloat(u"1.5"); }), "'1.5' is not a valid floating point value");
  // An empty field is an error too, not a zero.
  EXPECT_EQ(ErrorOf([] { ReadFloat(u""); }), "'' is not a valid floating point value");
  EXPECT_EQ(ErrorOf([] { ReadInt(u"2,5"); }), "'2,5' is not a valid integer value");
  EXPECT_EQ(ReadInt(u"-7"), -7);
  // Percent times 2.55, rounded and held within 0 to 255: 33.3 gives 84.9 and so 85, 50 gives
  // 127.5 and so 128, 0.1 gives 0.26 and so 0.
  struct {
    double Percent;
    int Byte;
  } const reads[] = {{150, 255}, {33.3, 85}, {50, 128}, {-4, 0}, {0.1, 0}, {100, 255}};
  for (const auto& r : reads) EXPECT_EQ(OpacityFromPercent(r.Percent), r.Byte) << r.Percent;
  // The way back rounds to whole percents: 128 is 50.2 percent and reads as 50, so 50 survives a
  // round trip.
  EXPECT_EQ(OpacityPercent(128), 50);
  EXPECT_EQ(OpacityPercent(255), 100);
  EXPECT_EQ(OpacityPercent(0), 0);
}

TEST(Vis2DFrameFields, FontFieldCaption) {
  TFontField field(nullptr);
  field.SetFont(QFont(QStringLiteral("DejaVu Sans"), 11));
  EXPECT_EQ(Utf16ToUtf8(field.Caption()), "DejaVu Sans, 11 pt");
}

// An unlimited range is stored as 0 to 0. While the box is checked, Apply writes that pair and
// ignores the texts of the two fields.
TEST_F(Vis2DFrame, AxisUnlimitedRangeStoresZeroWhateverTheFieldsHold) {
  auto f = Frame<TVis2D_AxisSettingsFrm>(X());
  EXPECT_EQ(f->windowTitle().toStdString(), "Axis Settings");
  EXPECT_TRUE(f->cbRangeUnlimited->isChecked());
  EXPECT_FALSE(f->eRangeFrom->isEnabled());
  EXPECT_FALSE(f->eRangeTo->isEnabled());
  Type(f->eRangeFrom, "3");
  Type(f->eRangeTo, "7");
  f->ApplyButton()->Click();
  EXPECT_EQ(X().AxMin(), 0);
  EXPECT_EQ(X().AxMax(), 0);
  // Apply left the typed 3 and 7 standing in the fields, so clearing the box can store them
  // without more typing.
  f->cbRangeUnlimited->setChecked(false);  // enables the fields and applies
  EXPECT_TRUE(f->eRangeFrom->isEnabled());
  EXPECT_EQ(X().AxMin(), 3);
  EXPECT_EQ(X().AxMax(), 7);
}

// Disabled here means only that the user can't type: both distances are still written by Apply,
// unlike the range fields under an unlimited range.
TEST_F(Vis2DFrame, AxisAutomaticDisablesTheDistancesYetWritesThem) {
  X().SetAutomatic(true);
  auto f = Frame<TVis2D_AxisSettingsFrm>(X());
  EXPECT_FALSE(f->eTickDistance->isEnabled());
  EXPECT_FALSE(f->eNumberDistance->isEnabled());
  Type(f->eTickDistance, "0,25");
  Type(f->eNumberDistance, "2,5");
  f->ApplyButton()->Click();
  EXPECT_TRUE(X().Automatic());
  EXPECT_EQ(X().TickDistance(), 0.25);
  EXPECT_EQ(X().NumberDistance(), 2.5);
  f->cbAutomatic->setChecked(false);
  EXPECT_TRUE(f->eTickDistance->isEnabled());
  EXPECT_FALSE(X().Automatic());
}

TEST_F(Vis2DFrame, AxisRotateBoxOnlyForTheVerticalAxis) {
  auto h = Frame<TVis2D_AxisSettingsFrm>(X());
  EXPECT_FALSE(h->cbTextRotate->isEnabled());
  // Set before the frame exists, because the frame takes its values from the axis when it is
  // created.
  Y().SetRotateAxisText(true);
  auto v = Frame<TVis2D_AxisSettingsFrm>(Y());
  EXPECT_TRUE(v->cbTextRotate->isEnabled());
  EXPECT_TRUE(v->cbTextRotate->isChecked());
  v->cbTextRotate->setChecked(false);  // applies at once
  EXPECT_FALSE(Y().RotateAxisText());
}

TEST_F(Vis2DFrame, AxisNumbersInTheUsersFormat) {
  X().SetAxMin(0.5);
  X().SetAxMax(4);
  auto f = Frame<TVis2D_AxisSettingsFrm>(X());
  // The box follows from the stored numbers: 0.5 to 4 is not the pair 0 to 0, so the range counts
  // as limited.
  EXPECT_FALSE(f->cbRangeUnlimited->isChecked());
  EXPECT_EQ(Text(f->eRangeFrom), "0,5");
  Type(f->eRangeFrom, "0,75");
  Type(f->ePosition, "-1,5");
  f->ApplyButton()->Click();
  EXPECT_EQ(X().AxMin(), 0.75);
  EXPECT_EQ(X().Position(), -1.5);
}

TEST_F(Vis2DFrame, AxisFailingFieldKeepsTheEarlierWrites) {
  auto f = Frame<TVis2D_AxisSettingsFrm>(X());
  int changes = 0;
  f->OnChange = [&] { ++changes; };
  // With its signals blocked the box can't apply at once, so its new state reaches the axis only
  // through UpdateDrawable below.
  f->cbTicksVisible->blockSignals(true);
  f->cbTicksVisible->setChecked(false);
  Type(f->eAxisWidth, "5");
  Type(f->eTickLength, "lang");
  Type(f->eTickWidth, "9");
  // Fields are written one after another and nothing is rolled back. The axis width and the tick
  // box come before the tick length and stay written; the tick width comes after it and keeps its
  // 2.
  EXPECT_EQ(ErrorOf([&] { f->UpdateDrawable(); }), "'lang' is not a valid integer value");
  EXPECT_EQ(X().Width(), 5);
  EXPECT_FALSE(X().TicksVisible());
  EXPECT_EQ(X().TickWidth(), 2);  // after the failing field: not written
  // OnChange is called neither by typing into these number fields nor by a write that throws
  // halfway.
  EXPECT_EQ(changes, 0);
}

TEST_F(Vis2DFrame, AxisTextAndSideApplyAtOnce) {
  auto f = Frame<TVis2D_AxisSettingsFrm>(X());
  int changes = 0;
  f->OnChange = [&] { ++changes; };
  Type(f->eText, "Zeit");
  EXPECT_EQ(Utf16ToUtf8(X().Text()), "Zeit");
  f->cbTickSide->setCurrentIndex(2);
  EXPECT_EQ(X().TickSide(), TTickSide::tsPositive);
  // Two immediate edits were made, so at least two notices are due; the bound leaves room for an
  // edit that sends more than one.
  EXPECT_GE(changes, 2);
}

TEST_F(Vis2DFrame, ReassignSendsPendingEditsToThePreviousDrawable) {
  auto f = Frame<TVis2D_AxisSettingsFrm>(X());
  // A width of its own for Y tells the cases apart: if the pending 7 went to the new drawable, Y
  // would no longer hold 3.
  Y().SetWidth(3);
  Type(f->eAxisWidth, "7");
  f->Reassign(&Y());
  EXPECT_EQ(X().Width(), 7);
  EXPECT_EQ(Y().Width(), 3);
  EXPECT_EQ(f->Drawable(), &Y());
  EXPECT_EQ(Text(f->eAxisWidth), "3");
  EXPECT_TRUE(f->cbTextRotate->isEnabled());
}

TEST_F(Vis2DFrame, WrongDrawableClassIsRefused) {
  // The class is checked while the frame is being created, so a wrong drawable never gets as far
  // as having its fields read.
  EXPECT_EQ(ErrorOf([&] { Frame<TVis2D_AxisSettingsFrm>(Host.GridLines().Circular()); }), "Invalid class typecast");
  EXPECT_EQ(ErrorOf([&] { Frame<TVis2D_CategorySettingsFrm>(X()); }), "Invalid class typecast");
}

TEST_F(Vis2DFrame, AxesPagesHoldAFrameForEachAxis) {
  auto f = Frame<TVis2D_AxesSettingsFrm>(Host.Axes());
  ASSERT_EQ(f->PageButtons().size(), 2u);
  EXPECT_EQ(Utf16ToUtf8(f->PageButtons()[0]->Caption()), "&X");
  EXPECT_TRUE(f->PageButtons()[0]->Down());
  EXPECT_EQ(f->FX->Drawable(), &X());
  EXPECT_EQ(f->FY->Drawable(), &Y());
  f->PageButtons()[1]->Click();
  EXPECT_FALSE(f->PageButtons()[0]->Down());
  EXPECT_TRUE(f->PageButtons()[1]->Down());
  // Pointed at another diagram's axes, the axis frames follow, their edits going to the axes shown before.
  THeadlessDiagramHost other{400, 300};
  // FY is held as a pointer to a base class; the cast is needed to reach the axis frame's own
  // fields.
  Type(static_cast<TVis2D_AxisSettingsFrm*>(f->FY)->eAxisWidth, "6");
  f->Reassign(&other.Axes());
  EXPECT_EQ(Y().Width(), 6);
  EXPECT_EQ(f->FY->Drawable(), &other.Axes().Y());
}

TEST_F(Vis2DFrame, GridFrameWritesItsFamily) {
  TGridLineFamily& g = Host.GridLines().VerticalPrimary();
  auto f = Frame<TVis2D_GridSettingsFrm>(g);
  EXPECT_EQ(f->windowTitle().toStdString(), "Grid Settings");
  EXPECT_TRUE(f->cbLinesUnlimited->isChecked());
  EXPECT_FALSE(f->eLinesBegin->isEnabled());
  Type(f->eLinesBegin, "-1");
  Type(f->eLinesEnd, "1");
  Type(f->eDistance, "0,5");
  Type(f->eWidth, "3");
  f->ApplyButton()->Click();
  // The typed -1 is held back while the unlimited box is checked, as with the axis range; distance
  // and width are written regardless.
  EXPECT_EQ(g.LineBegin(), 0);
  EXPECT_EQ(g.Distance(), 0.5);
  EXPECT_EQ(g.Width(), 3);
  f->cbLinesUnlimited->setChecked(false);
  EXPECT_EQ(g.LineBegin(), -1);
  EXPECT_EQ(g.LineEnd(), 1);
  // Inverting the current value guarantees a real toggle whatever the default is; setting the same
  // state would send no signal.
  f->cbVisible->setChecked(!g.Visible());
  EXPECT_EQ(g.Visible(), f->cbVisible->isChecked());
}

TEST_F(Vis2DFrame, GridFamiliesSwitchingWritesThePreviousFamily) {
  TGridLineFamilies& grids = Host.GridLines();
  auto f = Frame<TVis2D_GridFamiliesSettingsFrm>(grids);
  ASSERT_EQ(f->cbFamily->count(), 7);
  EXPECT_EQ(f->cbFamily->itemText(0).toStdString(), Utf16ToUtf8(grids.HorizontalPrimary().Name()));
  EXPECT_EQ(f->cbFamily->itemText(6).toStdString(), Utf16ToUtf8(grids.Circular().Name()));
  // Asserted, not just expected, because the lines below dereference the inner frame.
  ASSERT_NE(f->Frm, nullptr);
  EXPECT_EQ(f->Frm->Drawable(), &grids.HorizontalPrimary());
  auto* shown = static_cast<TVis2D_GridSettingsFrm*>(f->Frm);
  Type(shown->eWidth, "4");
  f->cbFamily->setCurrentIndex(2);
  EXPECT_EQ(grids.HorizontalPrimary().Width(), 4);
  // Since the frame is kept and only pointed at another family, the pointer taken before the
  // switch is still good for reading the fields.
  EXPECT_EQ(f->Frm, shown);  // the same frame, reassigned
  EXPECT_EQ(f->Frm->Drawable(), &grids.VerticalPrimary());
  EXPECT_EQ(Text(shown->eWidth), std::to_string(grids.VerticalPrimary().Width()));
}

TEST_F(Vis2DFrame, StyleFrameGivenAChartEditsItsStyleWithinParts) {
  THistogram hist(&Host, &Host.View());
  TElementStyle& style = hist.Style();
  // The parts decide which fields are enabled: only colour and border width here, so opacity,
  // border colour and displacement are greyed out.
  style.SetParts(ElementStylePart(TElementStylePart::espColor) | ElementStylePart(TElementStylePart::espBorderWidth));
  style.SetOpacity(128);
  auto f = Frame<TVis2D_ElementSettingsFrm>(hist);
  // Given a chart, the frame binds to the chart's style, and that is what Drawable returns.
  EXPECT_EQ(f->Drawable(), &style);
  EXPECT_EQ(Text(f->Fields.eOpacity), "50");
  EXPECT_TRUE(f->Fields.ccArea->isEnabled());
  EXPECT_TRUE(f->Fields.eBorderWidth->isEnabled());
  EXPECT_FALSE(f->Fields.eOpacity->isEnabled());
  EXPECT_FALSE(f->Fields.ccBorder->isEnabled());
  EXPECT_FALSE(f->Fields.eDisplacement->isEnabled());
  Type(f->Fields.eOpacity, "33,3");  // written although disabled
  Type(f->Fields.eDisplacement, "1,5");
  Type(f->Fields.eBorderWidth, "4");
  f->ApplyButton()->Click();
  EXPECT_EQ(style.Opacity(), 85);
  EXPECT_EQ(style.BorderWidth(), 4);
  EXPECT_EQ(style.Displacement(), 1.5);
  Type(f->Fields.eOpacity, "150");
  Type(f->Fields.eBorderWidth, "x");
  EXPECT_EQ(ErrorOf([&] { f->UpdateDrawable(); }), "'x' is not a valid integer value");
  // 150 percent was capped to 255 and stored before the border width failed.
  EXPECT_EQ(style.Opacity(), 255);  // before the failing field
}

TEST_F(Vis2DFrame, CategoryFrameLabelAppliesAtOnceAndAllFieldsAreEnabled) {
  TCategoryElement element(&Host, &Host.View());
  // With no parts at all a style frame would disable its fields; the category frame does not look
  // at the parts and keeps them enabled.
  element.Style().SetParts(0);
  auto f = Frame<TVis2D_CategorySettingsFrm>(element);
  EXPECT_TRUE(f->Fields->eOpacity->isEnabled());
  EXPECT_TRUE(f->Fields->ccBorder->isEnabled());
  Type(f->eLabel, "Nord");
  EXPECT_EQ(Utf16ToUtf8(element.Label()), "Nord");
  Type(f->eValue, "2,5");
  Type(f->Fields->eOpacity, "50");
  f->ApplyButton()->Click();
  EXPECT_EQ(element.Value(), 2.5);
  EXPECT_EQ(element.Style().Opacity(), 128);
}

TEST_F(Vis2DFrame, FocusInTheScrollBoxMakesApplyTheDefault) {
  auto f = Frame<TVis2D_GridSettingsFrm>(Host.GridLines().Circular());
  // The offscreen platform moves no real focus; the frame follows the application's focus notice.
  emit qApp->focusChanged(nullptr, f->eWidth);
  EXPECT_TRUE(f->ApplyButton()->Default());
  // Apply lies outside the scroll box, so moving the focus there takes the default state away
  // again.
  emit qApp->focusChanged(f->eWidth, f->ApplyButton());
  EXPECT_FALSE(f->ApplyButton()->Default());
}

TEST_F(Vis2DFrame, ShowOptionsFormShowsTheFrameModallyAndCountsIt) {
  InstallDrawableOptionsFrames();
  std::string title;
  // Starts at a value no real count has, so a callback that found no dialog can't be mistaken for
  // a count of zero.
  int count = -1;
  // ShowOptionsForm returns only after the dialog closes, so the check is queued first and runs
  // inside the dialog's own event loop. The reject at its end is what lets the call return.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    title = dialog->windowTitle().toStdString();
    count = SettingsDialogCount;
    dialog->reject();
  });
  Host.Axes().ShowOptionsForm(nullptr);
  // Clears the service again so that later tests in this process start without it.
  SetDrawableOptionsService(nullptr);
  EXPECT_EQ(title, "Axes Settings");
  EXPECT_EQ(count, 1);
  EXPECT_EQ(SettingsDialogCount, 0);
}

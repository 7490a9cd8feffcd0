// The settings frames of charts, histograms, XY plots, vector fields, texts and lines: pages, the data pages,
// the swatches, the anchor grids and the line-end sliders (the GUI tests run with a decimal comma).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QListWidget>
#include <QRadioButton>
#include <QSlider>

#include <algorithm>
#include <string>

#include "BarChart.h"
#include "CategoryChart.h"
#include "CategoryChartSettingsFrm.h"
#include "ChartDetailsFrm.h"
#include "ColorContainer.h"
#include "DiagramHost.h"
#include "ElementSettingsFrm.h"
#include "FrameFields.h"
#include "Histogram.h"
#include "Line.h"
#include "LineSettingsFrm.h"
#include "PieChart.h"
#include "PlotSettingsFrm.h"
#include "QBException.h"
#include "StyleSwatch.h"
#include "Text.h"
#include "TextSettingsFrm.h"
#include "VectorField.h"
#include "XYPlot.h"

namespace {

// Set through SetText, a field also runs its own change handling: the category label and the
// text's string reach their objects from here with no click on Apply.
std::string Text(const TFrameEdit* AField) { return Utf16ToUtf8(AField->Text()); }
void Type(TFrameEdit* AField, const char* AText) { AField->SetText(Utf8ToUtf16(AText)); }

// Turns a raised Exception into its message so that the test can go on and check what the failed
// action left behind. Anything not derived from Exception passes through and fails the test.
template <class F>
std::string ErrorOf(F AAction) {
  try {
    AAction();
  } catch (const Exception& E) {
    return Utf16ToUtf8(E.Message());
  }
  return "no error";
}

std::vector<std::string> Captions(const std::vector<TFrameButton*>& AButtons) {
  std::vector<std::string> captions;
  for (TFrameButton* b : AButtons) captions.push_back(Utf16ToUtf8(b->Caption()));
  return captions;
}

class Vis2DFrameCharts : public ::testing::Test {
 protected:
  THeadlessDiagramHost Host{800, 600};
  // The frame gets no parent widget, so the unique_ptr is what deletes it. Each test declares its
  // drawable before the frame; locals are destroyed in reverse order, so the frame goes while the
  // object it points to is still alive.
  template <class F>
  std::unique_ptr<F> Frame(TDrawable& ADrawable) {
    return std::unique_ptr<F>(TDrawableOptionsFrm::Create<F>(nullptr, &ADrawable));
  }
};

}  // namespace

TEST(Vis2DFrameSwatch, BlendsTheColourOverWhiteInsideTheBorder) {
  THeadlessDiagramHost host{100, 100};
  TElementStyle style(&host, &host.View());
  style.SetColor(clNavy);
  style.SetOpacity(128);
  // The colour value holds red in its lowest byte, then green, then blue, the reverse of the usual
  // RRGGBB notation.
  style.SetBorderColor(0x0000FF);  // red
  style.SetBorderWidth(9);         // drawn at most 6 wide
  QImage swatch = StyleSwatch(style, 0, 0);
  // A size of 0 by 0 asks for the default swatch of 32 by 32 pixels; the call further down passes
  // its own size.
  ASSERT_EQ(swatch.size(), QSize(32, 32));
  // Opacity 128 of 255 lets 127 of white's 255 through. Navy is (0, 0, 128): red and green stay at
  // 127, and blue is 127 + 128 * 128 / 255, about 191.
  EXPECT_EQ(swatch.pixelColor(16, 16), QColor(127, 127, 191));
  EXPECT_EQ(swatch.pixelColor(3, 16), QColor(255, 0, 0));
  EXPECT_EQ(swatch.pixelColor(9, 16), QColor(127, 127, 191));
  // A Qt pen of width 0 still draws a line one pixel wide, so the corner pixel below shows whether
  // the border was really left out.
  style.SetBorderWidth(0);
  swatch = StyleSwatch(style, 20, 10);
  EXPECT_EQ(swatch.size(), QSize(20, 10));
  EXPECT_EQ(swatch.pixelColor(0, 0), QColor(127, 127, 191));  // no pen
}

TEST_F(Vis2DFrameCharts, DetailsPageOnlyWithADetailsClass) {
  TCategoryChart plain(&Host, &Host.View());
  plain.SetName(u"");
  auto f = Frame<TVis2D_CategoryChartSettingsFrm>(plain);
  EXPECT_EQ(Captions(f->PageButtons()), (std::vector<std::string>{"&General", "&Categories"}));
  EXPECT_EQ(f->FDetailsFrm, nullptr);
  EXPECT_EQ(f->windowTitle().toStdString(), "Category chart");

  TBarChart bars(&Host, &Host.View());
  // The window title is the type's name, and a named drawable adds its own name after a colon.
  bars.SetName(u"Sales");
  auto b = Frame<TVis2D_CategoryChartSettingsFrm>(bars);
  EXPECT_EQ(Captions(b->PageButtons()), (std::vector<std::string>{"&General", "&Categories", "&Details"}));
  EXPECT_EQ(b->windowTitle().toStdString(), "Bar chart: Sales");
  ASSERT_NE(b->FDetailsFrm, nullptr);
  EXPECT_EQ(b->FDetailsFrm->Drawable(), &bars);
  // The static_cast checks nothing at run time. It relies on a bar chart naming this class for its
  // details page, and on the ASSERT above to rule out a null frame.
  auto* details = static_cast<TVis2D_BarChartSettingsFrm*>(b->FDetailsFrm);
  Type(details->eBarOffset, "1");
  Type(details->eBarWidth, "0,5");
  // A lone minus sign is not a number. It stands in the last of the three fields, so the two
  // before it have been handled when the conversion raises.
  Type(details->eBarSpacing, "-");
  EXPECT_EQ(ErrorOf([&] { details->ApplyButton()->Click(); }), "'-' is not a valid floating point value");
  // This page writes field by field: offset and width keep their new values although the spacing
  // failed, and the spacing stays at the 0.25 it had before. The error still reaches the caller of
  // Click.
  EXPECT_EQ(bars.BarOffset(), 1);
  EXPECT_EQ(bars.BarWidth(), 0.5);
  EXPECT_EQ(bars.BarSpacing(), 0.25);
}

TEST_F(Vis2DFrameCharts, GeneralPageWritesTheLabelSettings) {
  TPieChart pie(&Host, &Host.View());
  auto f = Frame<TVis2D_CategoryChartSettingsFrm>(pie);
  f->cbValueLabels->setChecked(true);  // applies at once
  EXPECT_TRUE(pie.ValueLabelVisible());
  // Numbers are read in the user's format with a decimal comma, while the value format in the next
  // field is stored as typed, with its dot.
  Type(f->eLabelPosition, "1,25");
  Type(f->eValueLabelFormat, "0.0");
  f->ApplyButton()->Click();
  EXPECT_EQ(pie.LabelPosition(), 1.25);
  EXPECT_EQ(Utf16ToUtf8(pie.ValueFormat()), "0.0");
  // The details page is a frame of its own with its own Apply button; the click on the outer
  // frame's button above is not what writes these fields.
  auto* details = static_cast<TVis2D_PieChartSettingsFrm*>(f->FDetailsFrm);
  Type(details->eOriginX, "2");
  Type(details->eOriginY, "-3,5");
  Type(details->eRadius, "4");
  details->ApplyButton()->Click();
  EXPECT_EQ(pie.Origin().X, 2);
  EXPECT_EQ(pie.Origin().Y, -3.5);
  EXPECT_EQ(pie.Radius(), 4);
}

TEST_F(Vis2DFrameCharts, CategoryLabelEditRenamesItsListItemAtOnce) {
  TBarChart bars(&Host, &Host.View());
  bars.AddCategory(u"North", 1);
  TCategoryElement& south = bars.AddCategory(u"South", 2);
  auto f = Frame<TVis2D_CategoryChartSettingsFrm>(bars);
  ASSERT_EQ(f->lvCategories->count(), 2);
  EXPECT_EQ(f->lvCategories->item(1)->text().toStdString(), "South");
  EXPECT_FALSE(f->lvCategories->item(1)->icon().isNull());
  // Choosing a row puts a settings frame for that category into FCatFrm, bound to the element
  // itself, so edits there go straight to the chart.
  f->lvCategories->setCurrentRow(1);
  ASSERT_NE(f->FCatFrm, nullptr);
  EXPECT_EQ(f->FCatFrm->Drawable(), &south);
  // The umlaut also takes the label through the conversions between UTF-8 and UTF-16 in both
  // directions.
  Type(static_cast<TVis2D_CategorySettingsFrm*>(f->FCatFrm)->eLabel, "Süd");
  EXPECT_EQ(Utf16ToUtf8(south.Label()), "Süd");
  EXPECT_EQ(f->lvCategories->item(1)->text().toStdString(), "Süd");
  EXPECT_EQ(f->lvCategories->item(0)->text().toStdString(), "North");
}

TEST_F(Vis2DFrameCharts, HistogramDataPageDiscardsUnappliedEdits) {
  THistogram hist(&Host, &Host.View());
  hist.SetData({1.5, 2});
  auto f = Frame<TVis2D_HistogramSettingsFrm>(hist);
  // The editor shows one value per line in the user's number format, with a line break between
  // values but none after the last.
  EXPECT_EQ(Text(f->Data->Editor), "1,5\r\n2");
  f->SetPage(f->PageButtons()[1]);
  Type(f->Data->Editor, "7\r\n8");
  // Leaving the page without Apply fills the editor from the histogram again, so 7 and 8 are gone
  // and the data was not touched.
  f->SetPage(f->PageButtons()[2]);
  EXPECT_EQ(Text(f->Data->Editor), "1,5\r\n2");
  EXPECT_EQ(hist.Data(), (std::vector<double>{1.5, 2}));
  Type(f->Data->Editor, "3\r\n\r\n0,25\r\n");  // empty lines are ignored
  // The data has its own Apply button, apart from the frame's button that writes the bin width
  // below.
  f->Data->Apply->Click();
  EXPECT_EQ(hist.Data(), (std::vector<double>{3, 0.25}));
  Type(f->eBinWidth, "0,5");
  f->ApplyButton()->Click();
  EXPECT_EQ(hist.BinWidth(), 0.5);
}

TEST_F(Vis2DFrameCharts, XYDataLinesAreXSemicolonY) {
  TXYPlot plot(&Host, &Host.View());
  plot.SetData({{0.5, -1}});
  auto f = Frame<TVis2D_XYPlotSettingsFrm>(plot);
  EXPECT_EQ(Text(f->Data->Editor), "0,5; -1");
  // The blank line is skipped and the blanks around each number are ignored: the last line gives
  // the point (3, 4.25).
  Type(f->Data->Editor, "1,5; 2\r\n\r\n 3 ;4,25 ");
  f->Data->Apply->Click();
  ASSERT_EQ(plot.Data().size(), 2u);
  EXPECT_EQ(plot.Data()[0].X, 1.5);
  EXPECT_EQ(plot.Data()[0].Y, 2);
  EXPECT_EQ(plot.Data()[1].X, 3);
  EXPECT_EQ(plot.Data()[1].Y, 4.25);
  // The comma in the second line is a decimal comma, so that line has no separator and is no
  // point. The first line is valid on its own.
  Type(f->Data->Editor, "1; 1\r\n1,5");
  EXPECT_EQ(ErrorOf([&] { f->Data->Apply->Click(); }), "Invalid point: \"1,5\"");
  // The lines are all parsed before any data is set. Had the first line been stored alone, the
  // plot would now have one point instead of two.
  EXPECT_EQ(plot.Data().size(), 2u);  // nothing set
  Type(f->Data->Editor, "1; x");
  EXPECT_EQ(ErrorOf([&] { f->ApplyData(); }), "'x' is not a valid floating point value");
}

TEST_F(Vis2DFrameCharts, XYDiagramTypePage) {
  TXYPlot plot(&Host, &Host.View());
  plot.SetPoints(false);
  auto f = Frame<TVis2D_XYPlotSettingsFrm>(plot);
  // The size field follows the points check box, so it starts disabled here and is enabled as soon
  // as the box is checked.
  EXPECT_FALSE(f->ePointSize->isEnabled());
  f->cbPoints->setChecked(true);
  EXPECT_TRUE(f->ePointSize->isEnabled());
  EXPECT_TRUE(plot.Points());
  Type(f->ePointSize, "6");
  f->ApplyButton()->Click();
  EXPECT_EQ(plot.PointSize(), 6);
  EXPECT_EQ(f->FStyle->Drawable(), &plot.Style());
}

TEST_F(Vis2DFrameCharts, VectorFieldScaleInPercent) {
  TVectorField field(&Host, &Host.View());
  field.SetArrowScale(0.5);
  auto f = Frame<TVis2D_VectorFieldSettingsFrm>(field);
  // The field shows percent while the drawable holds a factor: 0.5 appears as 50, and 150 is
  // stored as 1.5.
  EXPECT_EQ(Text(f->eScale), "50");
  Type(f->eScale, "150");
  Type(f->eOpacity, "50");
  f->ApplyButton()->Click();
  EXPECT_EQ(field.ArrowScale(), 1.5);
  // The opacity is typed in percent but stored from 0 to 255: half of 255 is 127.5, which is
  // rounded to 128.
  EXPECT_EQ(field.Style().Opacity(), 128);
  // Starting from the opposite of the current value matters: setChecked with an unchanged state
  // emits no signal, and the handler would not run.
  f->cbUseMag->setChecked(!field.UseMagnitude());
  EXPECT_EQ(field.UseMagnitude(), f->cbUseMag->isChecked());
}

TEST_F(Vis2DFrameCharts, TextAnchorsAndSizeMode) {
  TText text(&Host, &Host.View());
  text.SetAnchorPoint(TAnchorPoint::apBottomRight);
  text.SetUseRect(true);
  auto f = Frame<TVis2D_TextSettingsFrm>(text);
  EXPECT_EQ(Captions(f->PageButtons()), (std::vector<std::string>{"&Text", "&Position", "&Style"}));
  // The nine buttons run row by row from the top left: 0 is top left, 4 the centre, 5 the right of
  // the middle row and 8 bottom right.
  EXPECT_TRUE(f->BoxAnchors[8]->Down());
  EXPECT_EQ(Utf16ToUtf8(f->BoxAnchors[4]->Caption()), "▪");
  f->TextAnchors[5]->Click();  // presses it alone and applies
  EXPECT_EQ(text.TextAnchorPoint(), TAnchorPoint::apRight);
  EXPECT_EQ(std::count_if(f->TextAnchors.begin(), f->TextAnchors.end(), [](TFrameButton* b) { return b->Down(); }), 1);
  f->rbAutoSize->click();  // disables the text grid; its pressed button is still written
  EXPECT_FALSE(f->TextAnchors[5]->isEnabled());
  EXPECT_TRUE(f->ePadding->isEnabled());
  EXPECT_FALSE(text.UseRect());
  EXPECT_EQ(text.TextAnchorPoint(), TAnchorPoint::apRight);
  // With no button pressed the grid names no anchor, and Apply then writes top left.
  for (TFrameButton* b : f->BoxAnchors) b->SetDown(false);
  f->ApplyButton()->Click();
  EXPECT_EQ(text.AnchorPoint(), TAnchorPoint::apTopLeft);
  // The text itself is written while it is typed; the anchor position and padding below wait for
  // Apply.
  Type(f->eText, "Hallo");
  EXPECT_EQ(Utf16ToUtf8(text.Text()), "Hallo");
  Type(f->eAnchorX, "1,5");
  Type(f->ePadding, "3");
  f->ApplyButton()->Click();
  EXPECT_EQ(text.Position().X, 1.5);
  EXPECT_EQ(text.Padding(), 3);
}

TEST_F(Vis2DFrameCharts, LineEndSlidersAndStyleList) {
  // The aspect slider turns the marker's width into its height. Position 0 keeps both equal, 3
  // makes the height three times the width (2 gives 6), and -1 makes it a third (3 gives 1).
  struct {
    int Position, Size;
    double SizeY;
  } const heights[] = {{3, 2, 6}, {-1, 3, 1}, {0, 4, 4}};
  for (const auto& h : heights)
    EXPECT_DOUBLE_EQ(TVis2D_LineEndSettingsFrm::AspectSizeY(h.Position, h.Size), h.SizeY) << h.Position;
  // The inverse, used to place the slider for given sizes: a height of 6 over a width of 2 is a
  // ratio of 3, so position 3.
  EXPECT_EQ(TVis2D_LineEndSettingsFrm::AspectPosition(2, 6), 3);
  EXPECT_EQ(TVis2D_LineEndSettingsFrm::AspectPosition(0, 0), 0);  // no width: no aspect

  TLine line(&Host, &Host.View());
  auto f = Frame<TVis2D_LineSettingsFrm>(line);
  EXPECT_EQ(Captions(f->PageButtons()), (std::vector<std::string>{"&Line", "&Start", "&End"}));
  EXPECT_EQ(f->FStyle->Drawable(), &line.Style());
  ASSERT_EQ(f->FEnd->Drawable(), &line.EndMarker());
  auto* end = static_cast<TVis2D_LineEndSettingsFrm*>(f->FEnd);
  // The line-end pages have no Apply button, so each change below must reach the marker at once.
  EXPECT_EQ(end->ApplyButton(), nullptr);
  ASSERT_EQ(end->lvStyle->count(), 9);
  end->lvStyle->setCurrentRow(4);
  EXPECT_EQ(line.EndMarker().Kind(), TLineEndMarker::lemDisk);
  end->tbZoom->setValue(2);
  // The height follows from both sliders: width 2 at aspect 3 gives 6.
  end->tbAspect->setValue(3);
  EXPECT_EQ(line.EndMarker().SizeX(), 2);
  EXPECT_EQ(line.EndMarker().SizeY(), 6);
  // Once the marker no longer takes the line's colour, its own colour field becomes usable and
  // LineColor turns false.
  end->cbParentColor->setChecked(false);
  EXPECT_TRUE(end->ccColor->isEnabled());
  EXPECT_FALSE(line.EndMarker().LineColor());
}

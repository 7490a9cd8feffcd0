// Bar and pie chart details and the vector field's scale and arrow style, written on "Apply" in form order.
#include "ChartDetailsFrm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include <cmath>

#include "BarChart.h"
#include "ColorContainer.h"
#include "ElementStyle.h"
#include "FrameFields.h"
#include "PieChart.h"
#include "QtText.h"
#include "VectorField.h"

namespace {

// A field followed by a unit text.
TFrameEdit* AddUnitRow(QGridLayout* AGrid, StringView ALabel, StringView AUnit) {
  // The grid row takes one widget, so field and unit share a container. Its margins are zero to
  // keep the field in line with the rows that have no unit.
  auto* box = new QWidget(AGrid->parentWidget());
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  TFrameEdit* field = NewEditField(box);
  row->addWidget(field, 1);
  row->addWidget(new QLabel(QStr(AUnit), box));
  // The shortcut in the label must reach the field, not the container around it.
  AddRow(AGrid, ALabel, box)->setBuddy(field);
  return field;
}

}  // namespace

// No field has a change handler here, so typing alone alters nothing; the three values are stored
// together when UpdateDrawable is called.
TVis2D_BarChartSettingsFrm::TVis2D_BarChartSettingsFrm(QWidget* AOwner, TDrawable* ADrawable)
    : TDrawableOptionsFrm(AOwner, ADrawable) {
  setWindowTitle(QStr(u"Bar Chart Settings"));
  QGridLayout* g = BuildFieldFrame(false);
  eBarOffset = NewEditField(g->parentWidget());
  AddRow(g, u"&Offset:", eBarOffset);
  eBarWidth = NewEditField(g->parentWidget());
  AddRow(g, u"Bar &width:", eBarWidth);
  eBarSpacing = NewEditField(g->parentWidget());
  AddRow(g, u"Bar &spacing:", eBarSpacing);
}

void TVis2D_BarChartSettingsFrm::Initialize() {
  TDrawableOptionsFrm::Initialize();
  // The frame is created with the chart itself as its drawable, so a chart of another class ends
  // here with the typecast error.
  TBarChart& c = Edited<TBarChart>();
  SetFieldText(eBarOffset, LocalFloatText(c.BarOffset()));
  SetFieldText(eBarWidth, LocalFloatText(c.BarWidth()));
  SetFieldText(eBarSpacing, LocalFloatText(c.BarSpacing()));
}

void TVis2D_BarChartSettingsFrm::UpdateDrawable() {
  // Until the fields are filled, their texts do not come from the chart and must not be written to
  // it.
  if (!FInitialized) return;
  TBarChart& c = Edited<TBarChart>();
  c.SetBarOffset(ReadFloat(eBarOffset));
  c.SetBarWidth(ReadFloat(eBarWidth));
  c.SetBarSpacing(ReadFloat(eBarSpacing));
  TDrawableOptionsFrm::UpdateDrawable();
}

// The two origin coordinates share one row, and its shortcut leads to X. As on the bar chart
// frame, nothing is stored while typing.
TVis2D_PieChartSettingsFrm::TVis2D_PieChartSettingsFrm(QWidget* AOwner, TDrawable* ADrawable)
    : TDrawableOptionsFrm(AOwner, ADrawable) {
  setWindowTitle(QStr(u"Pie Chart Settings"));
  QGridLayout* g = BuildFieldFrame(false);
  auto* origin = new QWidget(g->parentWidget());
  auto* row = new QHBoxLayout(origin);
  row->setContentsMargins(0, 0, 0, 0);
  eOriginX = NewEditField(origin);
  eOriginY = NewEditField(origin);
  row->addWidget(eOriginX);
  row->addWidget(eOriginY);
  AddRow(g, u"&Origin:", origin)->setBuddy(eOriginX);
  eRadius = NewEditField(g->parentWidget());
  AddRow(g, u"&Radius:", eRadius);
  eStartAngle = NewEditField(g->parentWidget());
  AddRow(g, u"&Angle:", eStartAngle);
}

void TVis2D_PieChartSettingsFrm::Initialize() {
  TDrawableOptionsFrm::Initialize();
  TPieChart& c = Edited<TPieChart>();
  SetFieldText(eOriginX, LocalFloatText(c.Origin().X));
  SetFieldText(eOriginY, LocalFloatText(c.Origin().Y));
  SetFieldText(eRadius, LocalFloatText(c.Radius()));
  SetFieldText(eStartAngle, LocalFloatText(c.StartAngle()));
}

void TVis2D_PieChartSettingsFrm::UpdateDrawable() {
  if (!FInitialized) return;
  TPieChart& c = Edited<TPieChart>();
  // X is read into a local first because C++ does not fix the order in which function arguments
  // are evaluated; this way X is always read before Y.
  const double x = ReadFloat(eOriginX);
  c.SetOrigin(TPointD(x, ReadFloat(eOriginY)));
  c.SetRadius(ReadFloat(eRadius));
  c.SetStartAngle(ReadFloat(eStartAngle));
  TDrawableOptionsFrm::UpdateDrawable();
}

// The check box and the two colours are applied at once. Scale, opacity and border width have no
// handler here and are stored with the next write, which a click on one of those three also
// causes.
TVis2D_VectorFieldSettingsFrm::TVis2D_VectorFieldSettingsFrm(QWidget* AOwner, TDrawable* ADrawable)
    : TDrawableOptionsFrm(AOwner, ADrawable) {
  setWindowTitle(QStr(u"Vector Field Settings"));
  QGridLayout* g = BuildFieldFrame(true);
  QWidget* p = g->parentWidget();
  cbUseMag = NewCheck(p, u"&Arrow size proportional to magnitude");
  AddWide(g, cbUseMag);
  eScale = AddUnitRow(g, u"&Scale", u"%");
  AddCaption(g, u"Fill");
  ccArea = NewColorField(p);
  AddRow(g, u"&Colour:", ccArea);
  eOpacity = AddUnitRow(g, u"&Opacity:", u"%");
  AddCaption(g, u"Border");
  ccBorder = NewColorField(p);
  AddRow(g, u"Colo&ur:", ccBorder);
  eBorderWidth = NewEditField(p);
  AddRow(g, u"&Width:", eBorderWidth);
  connect(cbUseMag, &QCheckBox::toggled, this, [this] { UpdateDrawable(); });
  ccArea->OnChange = [this] { UpdateDrawable(); };
  ccBorder->OnChange = [this] { UpdateDrawable(); };
}

void TVis2D_VectorFieldSettingsFrm::Initialize() {
  TDrawableOptionsFrm::Initialize();
  TVectorField& v = Edited<TVectorField>();
  cbUseMag->setChecked(v.UseMagnitude());
  // The scale is a factor shown as a whole percentage: 0.256 becomes 25.6 and shows as 26. In the
  // default rounding mode a half goes to the even neighbour, so 0.125 shows as 12.
  SetFieldText(eScale, LocalFloatText(std::nearbyint(v.ArrowScale() * 100)));
  // Colours, opacity and border belong to the style object inside the vector field, not to the
  // field itself.
  const TElementStyle& s = v.Style();
  ccArea->SetColor(s.Color());
  SetFieldText(eOpacity, LocalIntText(OpacityPercent(s.Opacity())));
  ccBorder->SetColor(s.BorderColor());
  SetFieldText(eBorderWidth, LocalIntText(s.BorderWidth()));
}

void TVis2D_VectorFieldSettingsFrm::UpdateDrawable() {
  if (!FInitialized) return;
  TVectorField& v = Edited<TVectorField>();
  v.SetUseMagnitude(cbUseMag->isChecked());
  // Turns the percentage back into a factor, so 150 gives 1.5. Typed decimals count: 12.5 is
  // stored as 0.125, although the next fill shows it rounded.
  v.SetArrowScale(ReadFloat(eScale) / 100);
  // A reference to the field's own style, so the setters below act on it directly and nothing has
  // to be assigned back.
  TElementStyle& s = v.Style();
  s.SetColor(ccArea->Color());
  s.SetOpacity(OpacityFromPercent(ReadFloat(eOpacity)));
  s.SetBorderColor(ccBorder->Color());
  s.SetBorderWidth(ReadInt(eBorderWidth));
  if (!v.Name().empty()) NameLabel()->setText(QStr(v.Name()));
  TDrawableOptionsFrm::UpdateDrawable();
}

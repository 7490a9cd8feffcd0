// The axis frame writes every field in the order of its form; the axes frame pages two of them.
#include "AxisSettingsFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

#include "Axes.h"
#include "ColorContainer.h"
#include "FrameFields.h"
#include "FrameFonts.h"
#include "QtText.h"

// Edits one axis, or both axes of a pair, through a form. The constructor builds the rows and
// wires the controls, Initialize copies the axis into them, and UpdateDrawable copies all of them
// back in one pass. Check boxes, colours, fonts, the side list and the axis text trigger that pass
// at once, while the other edit fields have no handler here and wait for the next pass. The frame
// for the pair holds no settings of its own: it places one axis frame on each of its two pages.
TVis2D_AxisSettingsFrm::TVis2D_AxisSettingsFrm(QWidget* AOwner, TDrawable* ADrawable)
    : TDrawableOptionsFrm(AOwner, ADrawable) {
  setWindowTitle(QStr(u"Axis Settings"));
  QGridLayout* g = BuildFieldFrame(true);
  QWidget* p = g->parentWidget();
  auto apply = [this] { UpdateDrawable(); };

  AddCaption(g, u"Axis");
  cbVisible = NewCheck(p, u"&Visible");
  AddWide(g, cbVisible);
  ccAxis = NewColorField(p);
  AddRow(g, u"&Colour:", ccAxis);
  eAxisWidth = NewEditField(p);
  AddRow(g, u"&Width:", eAxisWidth);
  AddCaption(g, u"Range");
  cbRangeUnlimited = NewCheck(p, u"&Unlimited");
  AddWide(g, cbRangeUnlimited);
  eRangeFrom = NewEditField(p);
  lbRangeFrom = AddRow(g, u"&From:", eRangeFrom);
  eRangeTo = NewEditField(p);
  lbRangeTo = AddRow(g, u"&To:", eRangeTo);
  AddCaption(g, u"Ticks");
  cbTicksVisible = NewCheck(p, u"Tic&ks visible");
  AddWide(g, cbTicksVisible);
  cbAutomatic = NewCheck(p, u"&Automatic");
  AddWide(g, cbAutomatic);
  eTickDistance = NewEditField(p);
  lbTickDistance = AddRow(g, u"&Distance:", eTickDistance);
  eTickLength = NewEditField(p);
  AddRow(g, u"&Length:", eTickLength);
  eTickWidth = NewEditField(p);
  AddRow(g, u"Widt&h:", eTickWidth);
  ccTicks = NewColorField(p);
  AddRow(g, u"Colour:", ccTicks);
  cbTickSide = new QComboBox(p);
  cbTickSide->addItems({QStr(u"Both"), QStr(u"Negative"), QStr(u"Positive")});
  AddRow(g, u"&Side:", cbTickSide);
  AddCaption(g, u"Numbers");
  cbNumbersVisible = NewCheck(p, u"&Numbers visible");
  AddWide(g, cbNumbersVisible);
  eNumberDistance = NewEditField(p);
  lbNumberDistance = AddRow(g, u"D&istance:", eNumberDistance);
  eNumberFormat = NewEditField(p);
  AddRow(g, u"F&ormat:", eNumberFormat);
  pnNumberFont = new TFontField(p);
  AddRow(g, u"Font:", pnNumberFont);
  AddCaption(g, u"Text");
  eText = NewEditField(p);
  AddRow(g, u"Te&xt:", eText);
  eTextOffset = NewEditField(p);
  AddRow(g, u"Offs&et:", eTextOffset);
  pnTextFont = new TFontField(p);
  AddRow(g, u"Font:", pnTextFont);
  cbTextRotate = NewCheck(p, u"&Rotate");
  AddWide(g, cbTextRotate);
  AddCaption(g, u"Position");
  ePosition = NewEditField(p);
  AddRow(g, u"Coordinate:", ePosition);

  for (QCheckBox* c : {cbVisible, cbTicksVisible, cbNumbersVisible, cbTextRotate})
    connect(c, &QCheckBox::toggled, this, apply);
  // The enabled state is set before the write. The order does not change what is written, because
  // UpdateDrawable looks at the check box and not at whether the fields are enabled.
  connect(cbRangeUnlimited, &QCheckBox::toggled, this, [this] {
    EnableRange();
    UpdateDrawable();
  });
  connect(cbAutomatic, &QCheckBox::toggled, this, [this] {
    EnableDistances();
    UpdateDrawable();
  });
  connect(cbTickSide, &QComboBox::currentIndexChanged, this, apply);
  ccAxis->OnChange = apply;
  ccTicks->OnChange = apply;
  eText->OnChange = [this] { UpdateDrawable(); };
  pnNumberFont->OnChange = apply;
  pnTextFont->OnChange = apply;
}

// Only the enabled state changes; the texts stay. With 2 and 8 in the fields, checking the box
// writes 0 and 0 to the axis, and unchecking it writes 2 and 8 again. The labels are switched too,
// so that they grey with their fields.
void TVis2D_AxisSettingsFrm::EnableRange() {
  const bool limited = !cbRangeUnlimited->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{eRangeFrom, eRangeTo, lbRangeFrom, lbRangeTo})
    w->setEnabled(limited);
}

// One check box governs two distances in different groups, that of the ticks and that of the
// numbers.
void TVis2D_AxisSettingsFrm::EnableDistances() {
  const bool fixed = !cbAutomatic->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{eTickDistance, eNumberDistance, lbTickDistance, lbNumberDistance})
    w->setEnabled(fixed);
}

void TVis2D_AxisSettingsFrm::Initialize() {
  TDrawableOptionsFrm::Initialize();
  // Throws "Invalid class typecast" when the edited drawable is not an axis, before any control is
  // touched.
  TAxis& a = Edited<TAxis>();
  NameLabel()->setText(QStr(a.Name()));
  cbVisible->setChecked(a.Visible());
  ccAxis->SetColor(a.Color());
  SetFieldText(eAxisWidth, LocalIntText(a.Width()));
  cbRangeUnlimited->setChecked(!a.Limited());
  SetFieldText(eRangeFrom, LocalFloatText(a.AxMin()));
  SetFieldText(eRangeTo, LocalFloatText(a.AxMax()));
  cbTicksVisible->setChecked(a.TicksVisible());
  cbAutomatic->setChecked(a.Automatic());
  SetFieldText(eTickDistance, LocalFloatText(a.TickDistance()));
  SetFieldText(eTickLength, LocalIntText(a.TickLength()));
  SetFieldText(eTickWidth, LocalIntText(a.TickWidth()));
  ccTicks->SetColor(a.TickColor());
  // The list index is the enum value, here and in UpdateDrawable. The order in which the
  // constructor adds Both, Negative and Positive must therefore follow TTickSide; a changed order
  // would select and store the wrong side.
  cbTickSide->setCurrentIndex(static_cast<int>(a.TickSide()));
  cbNumbersVisible->setChecked(a.NumbersVisible());
  SetFieldText(eNumberDistance, LocalFloatText(a.NumberDistance()));
  SetFieldText(eNumberFormat, a.NumberFormat());
  pnNumberFont->SetFont(ToQFont(a.NumberFont()));
  SetFieldText(eText, a.Text());
  SetFieldText(eTextOffset, LocalIntText(a.TextOffset()));
  pnTextFont->SetFont(ToQFont(a.TextFont()));
  // The rotation exists only on a vertical axis. For another axis the box is disabled and
  // unchecked, and UpdateDrawable leaves it out by the same cast.
  auto* vertical = dynamic_cast<TVerticalAxis*>(&a);
  cbTextRotate->setEnabled(vertical != nullptr);
  cbTextRotate->setChecked(vertical && vertical->RotateAxisText());
  SetFieldText(ePosition, LocalFloatText(a.Position()));
  // Called directly because setChecked emits toggled only on a change. A new box is unchecked, so
  // for a limited axis no signal would come, and the fields would keep whatever state they had.
  EnableRange();
  EnableDistances();
}

void TVis2D_AxisSettingsFrm::UpdateDrawable() {
  // Filling the controls raises the same signals as the user does. A write while FInitialized is
  // false could store fields that are not filled yet, so it is dropped.
  if (!FInitialized) return;
  TAxis& a = Edited<TAxis>();
  a.SetVisible(cbVisible->isChecked());
  a.SetColor(ccAxis->Color());
  a.SetWidth(ReadInt(eAxisWidth));
  // An unlimited range is stored as 0 to 0, whatever the disabled fields still show.
  if (cbRangeUnlimited->isChecked()) {
    a.SetAxMin(0);
    a.SetAxMax(0);
  } else {
    a.SetAxMin(ReadFloat(eRangeFrom));
    a.SetAxMax(ReadFloat(eRangeTo));
  }
  a.SetTicksVisible(cbTicksVisible->isChecked());
  a.SetAutomatic(cbAutomatic->isChecked());
  a.SetTickDistance(ReadFloat(eTickDistance));
  a.SetTickLength(ReadInt(eTickLength));
  a.SetTickWidth(ReadInt(eTickWidth));
  a.SetTickColor(ccTicks->Color());
  // The index is -1 when nothing is selected; the axis then keeps its side instead of receiving an
  // invalid enum value.
  const int side = cbTickSide->currentIndex();
  if (side >= 0) a.SetTickSide(static_cast<TTickSide>(side));
  a.SetNumbersVisible(cbNumbersVisible->isChecked());
  a.SetNumberDistance(ReadFloat(eNumberDistance));
  a.SetNumberFormat(FieldText(eNumberFormat));
  a.SetNumberFont(WithQFont(a.NumberFont(), pnNumberFont->Font()));
  a.SetText(FieldText(eText));
  a.SetTextOffset(ReadInt(eTextOffset));
  a.SetTextFont(WithQFont(a.TextFont(), pnTextFont->Font()));
  if (auto* vertical = dynamic_cast<TVerticalAxis*>(&a)) vertical->SetRotateAxisText(cbTextRotate->isChecked());
  a.SetPosition(ReadFloat(ePosition));
  // The base runs last, when the axis already holds all the new values.
  TDrawableOptionsFrm::UpdateDrawable();
}

// The edited drawable must already be a TAxes here, since the axis frames are created on its X and
// Y. Each frame is embedded in its own page, and the first page is opened once both are filled.
TVis2D_AxesSettingsFrm::TVis2D_AxesSettingsFrm(QWidget* AOwner, TDrawable* ADrawable)
    : TDrawableOptionsFrm(AOwner, ADrawable) {
  setWindowTitle(QStr(u"Axes Settings"));
  TAxes& axes = Edited<TAxes>();
  QWidget* x = AddPage(u"&X");
  QWidget* y = AddPage(u"&Y");
  FX = Create<TVis2D_AxisSettingsFrm>(this, &axes.X());
  Embed(FX, x);
  FY = Create<TVis2D_AxisSettingsFrm>(this, &axes.Y());
  Embed(FY, y);
  SetPage(FPageButtons.front());
}

void TVis2D_AxesSettingsFrm::Initialize() {
  TDrawableOptionsFrm::Initialize();
  // Pointed at another pair, the axis frames follow it (their pending edits go to the previous axes).
  TAxes& axes = Edited<TAxes>();
  // After construction the frames already point at these axes, so the first call changes nothing.
  // The comparison avoids a needless write and refill when the pair is the same.
  if (FX->Drawable() != &axes.X()) FX->Reassign(&axes.X());
  if (FY->Drawable() != &axes.Y()) FY->Reassign(&axes.Y());
}

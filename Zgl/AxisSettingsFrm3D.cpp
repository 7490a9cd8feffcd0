// The axis frame stores the negative extent as a length (its absolute value); the grid frame writes u before v.
// Both end with their embedded geometric-object frame.
#include "AxisSettingsFrm3D.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

#include <cmath>

#include "Axes3D.h"
#include "ColorContainer.h"
#include "FrameFields.h"
#include "FrameFonts.h"
#include "GeoObjSettingsFrm3D.h"
#include "QtText.h"

// Shows an axis or a grid in edit fields and writes the fields back to the object. Both frames
// work alike: the constructor builds the fields, Initialize copies the object's values into them,
// and UpdateDrawable stores all of them, not just the one that changed. UpdateDrawable does
// nothing until FInitialized is set, so a signal from a half-filled frame cannot overwrite the
// object. The embedded FTransforms frame edits the same object and has to follow it when the outer
// frame is given another one.
TVis3D_AxisSettingsFrm::TVis3D_AxisSettingsFrm(QWidget* AOwner, TDrawable3D* ADrawable)
    : TDrawableOptionsFrm3D(AOwner, ADrawable) {
  setWindowTitle(QStr(u"Axis Settings"));
  QGridLayout* g = BuildFieldFrame();
  QWidget* p = g->parentWidget();
  AddCaption(g, u"Axis");
  cbVisible = Named(NewCheck(p, u"Axis &visible"), "cbVisible");
  AddWide(g, cbVisible);
  ePosExt = NewField3D(p, "ePosExt");
  AddRow(g, u"P&ositive:", ePosExt);
  eNegExt = NewField3D(p, "eNegExt");
  AddRow(g, u"&Negative:", eNegExt);
  ccColor = Named(NewColorField(p), "ccColor");
  AddRow(g, u"&Color:", ccColor);
  AddCaption(g, u"Labels");
  cbLabels = Named(NewCheck(p, u"&Labels"), "cbLabels");
  AddWide(g, cbLabels);
  eLabelFormat = NewField3D(p, "eLabelFormat");
  AddRow(g, u"For&mat:", eLabelFormat);
  pnLabelFont = Named(new TFontField(p), "pnLabelFont");
  AddRow(g, u"&Font:", pnLabelFont);
  eLabelDist = NewField3D(p, "eLabelDist");
  AddRow(g, u"Distanc&e:", eLabelDist);
  pnTransforms = Named(new QWidget(p), "pnTransforms");
  AddWide(g, pnTransforms);
  // The embedded frame gets the same drawable as this one, so the axis and its transformation are
  // edited together.
  FTransforms = EmbedGeoObjFrame(this, ADrawable, pnTransforms, "FTransforms", false, true, false);

  // A toggle, like a new colour or font below, stores the whole frame at once, including text
  // typed in the other fields.
  for (QCheckBox* c : {cbVisible, cbLabels}) connect(c, &QCheckBox::toggled, this, [this] { UpdateDrawable(); });
  ccColor->OnChange = [this] { UpdateDrawable(); };
  pnLabelFont->OnChange = [this] { UpdateDrawable(); };
}

void TVis3D_AxisSettingsFrm::Initialize() {
  TDrawableOptionsFrm3D::Initialize();
  auto& a = Edited<zgl::TAxis>();
  // After a Reassign of this frame the embedded one still points to the former axis; without this
  // step its edits would go there.
  if (FTransforms->Drawable() != Drawable()) FTransforms->Reassign(Drawable());
  cbVisible->setChecked(a.Visible());
  SetFieldText(ePosExt, LocalPictureText(a.Length(), u"0.00###"));
  SetFieldText(eNegExt, LocalPictureText(a.NegativeLength(), u"0.00###"));
  ccColor->SetColor(a.Color());
  cbLabels->setChecked(a.Labels());
  SetFieldText(eLabelFormat, a.LabelFormat());
  pnLabelFont->SetFont(ToQFont(a.LabelFont()));
  SetFieldText(eLabelDist, LocalPictureText(a.LabelDelta(), u"0.00###"));
}

// Stores the axis's own values first, then lets the embedded frame store the transformation, and
// calls the base last.
void TVis3D_AxisSettingsFrm::UpdateDrawable() {
  if (!FInitialized) return;
  auto& a = Edited<zgl::TAxis>();
  a.SetVisible(cbVisible->isChecked());
  a.SetLength(ReadFloat(ePosExt));
  // The sign typed is ignored: -3 and 3 both give a negative extent of length 3.
  a.SetNegativeLength(std::abs(ReadFloat(eNegExt)));
  a.SetColor(ccColor->Color());
  a.SetLabels(cbLabels->isChecked());
  a.SetLabelFormat(FieldText(eLabelFormat));
  a.SetLabelFont(WithQFont(a.LabelFont(), pnLabelFont->Font()));
  a.SetLabelDelta(ReadFloat(eLabelDist));
  FTransforms->UpdateDrawable();
  TDrawableOptionsFrm3D::UpdateDrawable();
}

TVis3D_GridSettingsFrm::TVis3D_GridSettingsFrm(QWidget* AOwner, TDrawable3D* ADrawable)
    : TDrawableOptionsFrm3D(AOwner, ADrawable) {
  setWindowTitle(QStr(u"Grid Settings"));
  QGridLayout* g = BuildFieldFrame();
  QWidget* p = g->parentWidget();
  AddCaption(g, u"Grid settings");
  cbVisible = Named(NewCheck(p, u"Grid &visible"), "cbVisible");
  AddWide(g, cbVisible);
  // A table of three columns, a row each for u and v.
  auto* table = new QWidget(p);
  auto* t = new QGridLayout(table);
  t->setContentsMargins(0, 0, 0, 0);
  const char16_t* columns[] = {u"Min", u"Max", u"Step"};
  // Headings start at column 1, as column 0 holds the letters u and v.
  for (int c = 0; c < 3; ++c) t->addWidget(new QLabel(QStr(columns[c]), table), 0, c + 1);
  // The table holds the addresses of the member pointers, so the loop can set the members
  // themselves. For r = 1 and c = 2 it creates evstep, named "evstep", and puts it in layout row
  // 2, column 3. Both arrays must keep the same order.
  TFrameEdit** fields[2][3] = {{&eumin, &eumax, &eustep}, {&evmin, &evmax, &evstep}};
  const char* names[2][3] = {{"eumin", "eumax", "eustep"}, {"evmin", "evmax", "evstep"}};
  for (int r = 0; r < 2; ++r) {
    t->addWidget(new QLabel(QStr(r == 0 ? u"u" : u"v"), table), r + 1, 0);
    for (int c = 0; c < 3; ++c) {
      *fields[r][c] = NewField3D(table, names[r][c], 80);
      t->addWidget(*fields[r][c], r + 1, c + 1);
    }
  }
  AddWide(g, table);
  pnTransforms = Named(new QWidget(p), "pnTransforms");
  AddWide(g, pnTransforms);
  FTransforms = EmbedGeoObjFrame(this, ADrawable, pnTransforms, "FTransforms", true, true, false);
  // The check box is the only control connected here; toggling it also stores the six numbers and
  // the transformation.
  connect(cbVisible, &QCheckBox::toggled, this, [this] { UpdateDrawable(); });
}

void TVis3D_GridSettingsFrm::Initialize() {
  TDrawableOptionsFrm3D::Initialize();
  auto& grid = Edited<TGrid>();
  // As in the axis frame, the embedded frame must move to the new grid before it is used.
  if (FTransforms->Drawable() != Drawable()) FTransforms->Reassign(Drawable());
  cbVisible->setChecked(grid.Visible());
  // Values and fields are paired by index, u first: index 2 puts XDelta into eustep, index 3 puts
  // YMin into evmin. A change of order in one array needs the same change in the other.
  const double values[] = {grid.XMin(), grid.XMax(), grid.XDelta(), grid.YMin(), grid.YMax(), grid.YDelta()};
  TFrameEdit* fields[] = {eumin, eumax, eustep, evmin, evmax, evstep};
  for (int i = 0; i < 6; ++i) SetFieldText(fields[i], LocalPictureText(values[i], u"0.####"));
}

void TVis3D_GridSettingsFrm::UpdateDrawable() {
  if (!FInitialized) return;
  auto& grid = Edited<TGrid>();
  grid.SetVisible(cbVisible->isChecked());
  // The u fields set the grid's X range and step, the v fields its Y range and step, mirroring the
  // order in Initialize.
  grid.SetXMin(ReadFloat(eumin));
  grid.SetXMax(ReadFloat(eumax));
  grid.SetXDelta(ReadFloat(eustep));
  grid.SetYMin(ReadFloat(evmin));
  grid.SetYMax(ReadFloat(evmax));
  grid.SetYDelta(ReadFloat(evstep));
  FTransforms->UpdateDrawable();
  TDrawableOptionsFrm3D::UpdateDrawable();
}

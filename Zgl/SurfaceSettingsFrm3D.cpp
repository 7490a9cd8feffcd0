// The surface frame writes the display settings, then the curve counts (v before u), then the transformation
// through its embedded geometric-object frame; its check boxes and swatches apply at once.
#include "SurfaceSettingsFrm3D.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include "ColorContainer.h"
#include "FrameFields.h"
#include "GeoObjSettingsFrm3D.h"
#include "QtText.h"
#include "Surfaces.h"

TVis3D_SurfaceSettingsFrm::TVis3D_SurfaceSettingsFrm(QWidget* AOwner, TDrawable3D* ADrawable)
    : TDrawableOptionsFrm3D(AOwner, ADrawable) {
  setWindowTitle(QStr(u"Object Settings"));
  QGridLayout* g = BuildFieldFrame();
  QWidget* p = g->parentWidget();
  AddCaption(g, u"Surface");
  cbShowSurface = Named(NewCheck(p, u"S&urface"), "cbShowSurface");
  AddWide(g, cbShowSurface);
  ccColor = Named(NewColorField(p), "ccColor");
  lblColor = AddRow(g, u"&Colour:", ccColor);
  cbBidirLight = Named(NewCheck(p, u"&Bidirectional lighting"), "cbBidirLight");
  AddWide(g, cbBidirLight);
  AddCaption(g, u"Parameter curves");
  cbShowPCs = Named(NewCheck(p, u"P&arameter curves"), "cbShowPCs");
  AddWide(g, cbShowPCs);
  ccPCColor = Named(NewColorField(p), "ccPCColor");
  lblPCColor = AddRow(g, u"C&olour:", ccPCColor);
  auto* widthRow = new QWidget(p);
  auto* wh = new QHBoxLayout(widthRow);
  wh->setContentsMargins(0, 0, 0, 0);
  eLineWidth = NewField3D(widthRow, "eLineWidth");
  wh->addWidget(eLineWidth, 1);
  wh->addWidget(new QLabel(QStr(u"px"), widthRow));
  // The row is only a container, so the label's buddy is set to the edit inside it; otherwise the
  // shortcut key would not reach the field.
  AddRow(g, u"&Width:", widthRow)->setBuddy(eLineWidth);
  auto* countRow = new QWidget(p);
  auto* ch = new QHBoxLayout(countRow);
  ch->setContentsMargins(0, 0, 0, 0);
  ePCCx = NewField3D(countRow, "ePCCx", 80);
  ePCCy = NewField3D(countRow, "ePCCy", 80);
  for (TFrameEdit* e : {ePCCx, ePCCy}) ch->addWidget(e);
  // One caption serves both count fields, and its shortcut leads to the first.
  AddRow(g, u"Cou&nts:", countRow)->setBuddy(ePCCx);
  pnTransforms = Named(new QWidget(p), "pnTransforms");
  AddWide(g, pnTransforms);
  FTransforms = EmbedGeoObjFrame(this, ADrawable, pnTransforms, "FTransforms", false, true, false);

  // A toggle runs the whole UpdateDrawable, so a width, count or transformation typed but not yet
  // applied is written along with it.
  for (QCheckBox* c : {cbShowSurface, cbShowPCs, cbBidirLight})
    connect(c, &QCheckBox::toggled, this, [this] { UpdateDrawable(); });
  for (TColorContainer* c : {ccColor, ccPCColor}) c->OnChange = [this] { UpdateDrawable(); };
}

void TVis3D_SurfaceSettingsFrm::Initialize() {
  TDrawableOptionsFrm3D::Initialize();
  auto& s = Edited<TAbstractSurface3D>();
  // The embedded frame holds its own reference to the object and has to follow when this frame
  // gets another one.
  if (FTransforms->Drawable() != Drawable()) FTransforms->Reassign(Drawable());
  cbShowSurface->setChecked(s.ShowSurface());
  cbShowPCs->setChecked(s.ShowParameterCurves());
  // The box shows Unisided as it is, without inverting it; UpdateDrawable writes it back the same
  // way, and the two must stay in step.
  cbBidirLight->setChecked(s.Unisided());
  // A surface for which the colours do not apply gets its colour fields and their labels greyed,
  // and the swatches are not filled from it.
  const bool applies = !s.ColorNotApplicable();
  for (QWidget* w : std::initializer_list<QWidget*>{lblColor, ccColor, lblPCColor, ccPCColor}) w->setEnabled(applies);
  if (applies) {
    ccColor->SetColor(s.Color());
    ccPCColor->SetColor(s.LineColor());
  }
  // At most three decimals are shown, so a width of 1.23456 appears as 1.235, and applying the
  // frame stores the shown value.
  SetFieldText(eLineWidth, LocalPictureText(s.LineWidth(), u"0.###"));
  SetFieldText(ePCCx, LocalIntText(s.ParamCurveCounts().nx));
  SetFieldText(ePCCy, LocalIntText(s.ParamCurveCounts().ny));
}

void TVis3D_SurfaceSettingsFrm::UpdateDrawable() {
  // The boxes and swatches can call this before the frame is filled; without the guard, unfilled
  // fields would be written into the surface.
  if (!FInitialized) return;
  auto& s = Edited<TAbstractSurface3D>();
  s.SetShowSurface(cbShowSurface->isChecked());
  s.SetShowParameterCurves(cbShowPCs->isChecked());
  s.SetUnisided(cbBidirLight->isChecked());
  s.SetColor(ccColor->Color());
  s.SetLineColor(ccPCColor->Color());
  s.SetLineWidth(float(ReadFloat(eLineWidth)));
  // Both counts are read before either is set, so the surface receives them as one pair in a
  // single call.
  const int32_t ny = ReadInt(ePCCy);
  const int32_t nx = ReadInt(ePCCx);
  s.SetParamCurveCounts({nx, ny});
  // The transformation has no fields here: the embedded frame reads its own and writes them to the
  // same object, before the base class finishes the update.
  FTransforms->UpdateDrawable();
  TDrawableOptionsFrm3D::UpdateDrawable();
}

// The arrow frame places the arrow by its tail and vector, not by the geometric transformation its children use.
#include "ArrowSettingsFrm3D.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include "Arrow3D.h"
#include "ColorContainer.h"
#include "FrameFields.h"
#include "GeoObjSettingsFrm3D.h"
#include "QtText.h"

namespace {

// The arrow's placement shows six decimals at most.
void ShowPlacement(const zglv& AV, TFrameEdit* AX, TFrameEdit* AY, TFrameEdit* AZ) {
  SetFieldText(AX, LocalPictureText(AV.x, u"0.######"));
  SetFieldText(AY, LocalPictureText(AV.y, u"0.######"));
  SetFieldText(AZ, LocalPictureText(AV.z, u"0.######"));
}

}  // namespace

// The fields are built empty here, and Initialize fills them from the arrow. Each setBuddy call
// ties a row's label to its first field, so that the label's shortcut key moves the focus there.
TVis3D_ArrowSettingsFrm::TVis3D_ArrowSettingsFrm(QWidget* AOwner, TDrawable3D* ADrawable)
    : TDrawableOptionsFrm3D(AOwner, ADrawable) {
  setWindowTitle(QStr(u"Object Settings"));
  QGridLayout* g = BuildFieldFrame();
  QWidget* p = g->parentWidget();
  AddCaption(g, u"Style");
  ccColor = Named(NewColorField(p), "ccColor");
  AddRow(g, u"&Colour:", ccColor);
  eLineWidth = NewField3D(p, "eLineWidth");
  AddRow(g, u"&Width:", FieldRow(p, {eLineWidth}, u"l.u."))->setBuddy(eLineWidth);
  eHeadSize = NewField3D(p, "eHeadSize");
  AddRow(g, u"&Head size:", FieldRow(p, {eHeadSize}, u"l.u."))->setBuddy(eHeadSize);
  eAspect = NewField3D(p, "eAspect");
  AddRow(g, u"Head &aspect:", eAspect);
  AddCaption(g, u"Placement");
  ePosX = NewField3D(p, "ePosX", 80);
  ePosY = NewField3D(p, "ePosY", 80);
  ePosZ = NewField3D(p, "ePosZ", 80);
  AddRow(g, u"&Position:", FieldRow(p, {ePosX, ePosY, ePosZ}, u""))->setBuddy(ePosX);
  eVectorX = NewField3D(p, "eVectorX", 80);
  eVectorY = NewField3D(p, "eVectorY", 80);
  eVectorZ = NewField3D(p, "eVectorZ", 80);
  AddRow(g, u"&Vector:", FieldRow(p, {eVectorX, eVectorY, eVectorZ}, u""))->setBuddy(eVectorX);
  ccColor->OnChange = [this] { UpdateDrawable(); };
}

void TVis3D_ArrowSettingsFrm::Initialize() {
  TDrawableOptionsFrm3D::Initialize();
  // The colour shown is the shaft's, because TArrow reports its colour from there.
  auto& a = Edited<TArrow>();
  ccColor->SetColor(a.Color());
  SetFieldText(eLineWidth, LocalPictureText(a.LineWidth(), u"0.####"));
  SetFieldText(eHeadSize, LocalPictureText(a.HeadSize(), u"0.####"));
  SetFieldText(eAspect, LocalPictureText(a.Aspect(), u"0.####"));
  ShowPlacement(a.Position(), ePosX, ePosY, ePosZ);
  ShowPlacement(a.Vector(), eVectorX, eVectorY, eVectorZ);
}

void TVis3D_ArrowSettingsFrm::UpdateDrawable() {
  // Until the frame is initialised, a change in a field must not reach the arrow, or fields still
  // empty would overwrite its values.
  if (!FInitialized) return;
  auto& a = Edited<TArrow>();
  // This colours shaft and head alike, so any update from the frame also gives the head the colour
  // shown.
  a.SetColor(ccColor->Color());
  a.SetLineWidth(float(ReadFloat(eLineWidth)));
  // All fields are written whichever one was edited. The setters for head size, aspect and vector
  // return early on an equal value, so an unchanged one causes no new layout.
  a.SetHeadSize(float(ReadFloat(eHeadSize)));
  a.SetAspect(float(ReadFloat(eAspect)));
  a.SetPosition(ReadVector(ePosX, ePosY, ePosZ));
  a.SetVector(ReadVector(eVectorX, eVectorY, eVectorZ));
  // The base runs last, when the arrow already holds the new values.
  TDrawableOptionsFrm3D::UpdateDrawable();
}

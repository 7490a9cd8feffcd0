// Both page frames open on "General", whose embedded frame applies by itself; their own Apply shows only beside
// the page it applies.
#include "SolidSettingsFrm3D.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "FrameFields.h"
#include "GeoObjSettingsFrm3D.h"
#include "QtText.h"
#include "Solids.h"
#include "TextEditor.h"

namespace {

// Moves the field into a new row with its unit label beside it; the stretch of 1 gives the field
// all the spare width. The caller gets the row, not the field, so it has to set the caption's
// buddy to the field itself.
QWidget* WithUnit(QWidget* AParent, TFrameEdit* AField, StringView AUnit) {
  auto* row = new QWidget(AParent);
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 0, 0, 0);
  AField->setParent(row);
  h->addWidget(AField, 1);
  h->addWidget(new QLabel(QStr(AUnit), row));
  return row;
}

// The text with CR LF between its lines, as the editor splits it; the model's text may break lines with LF or CR.
String WithCrLf(const String& AText) {
  String r;
  r.reserve(AText.size());
  for (size_t i = 0; i < AText.size(); ++i) {
    const char16_t c = AText[i];
    if (c == u'\r' || c == u'\n') {
      r += u"\r\n";
      // A CR directly followed by LF is one break, so the LF is skipped: "a", CR, LF, "b" stays
      // two lines, while LF followed by CR counts as two breaks.
      if (c == u'\r' && i + 1 < AText.size() && AText[i + 1] == u'\n') ++i;
    } else {
      r += c;
    }
  }
  return r;
}

}  // namespace

TVis3D_CylinderSettingsFrm::TVis3D_CylinderSettingsFrm(QWidget* AOwner, TDrawable3D* ADrawable)
    : TDrawableOptionsFrm3D(AOwner, ADrawable) {
  setWindowTitle(QStr(u"Object Settings"));
  resize(480, 420);
  pnCylinder = AddPage(u"&Cylinder", "btnCylinder");
  pnGeneral = AddPage(u"&General", "btnGeneral");
  QGridLayout* g = BuildFieldFrame(true, pnCylinder);
  QWidget* p = g->parentWidget();
  AddCaption(g, u"Parameters");
  eInnerRadius = NewField3D(p, "eInnerRadius");
  AddRow(g, u"&Inner radius:", WithUnit(p, eInnerRadius, u"%"))->setBuddy(eInnerRadius);
  eAngle = NewField3D(p, "eAngle");
  AddRow(g, u"&Angle:", WithUnit(p, eAngle, u"deg"))->setBuddy(eAngle);
  FGeneral = EmbedGeoObjFrame(this, ADrawable, pnGeneral, "FGeneral", true, true, true);
  // Comes last because SetPage reads the page buttons, which exist only after both AddPage calls.
  // Index 1 is "General", the page added second.
  SetPage(PageButtons()[1]);
}

void TVis3D_CylinderSettingsFrm::Initialize() {
  TDrawableOptionsFrm3D::Initialize();
  auto& c = Edited<TSolidCylinder>();
  // The embedded frame keeps its own reference to the object, so it has to follow when this frame
  // is given another one.
  if (FGeneral->Drawable() != Drawable()) FGeneral->Reassign(Drawable());
  // The model holds a fraction and the field shows percent: 0.25 appears as 25, and UpdateDrawable
  // divides by 100 again.
  SetFieldText(eInnerRadius, LocalPictureText(c.InnerRadiusFraction() * 100, u"0.###"));
  SetFieldText(eAngle, LocalPictureText(c.Angle(), u"0.###"));
}

void TVis3D_CylinderSettingsFrm::UpdateDrawable() {
  if (!FInitialized) return;
  auto& c = Edited<TSolidCylinder>();
  // The setter clamps, so 150 typed here is stored as 1. Each of the two setters rebuilds the mesh
  // only when its value really changes.
  c.SetInnerRadiusFraction(ReadFloat(eInnerRadius) / 100);
  c.SetAngle(ReadFloat(eAngle));
  TDrawableOptionsFrm3D::UpdateDrawable();
}

void TVis3D_CylinderSettingsFrm::SetPage(TFrameButton* AButton) {
  TDrawableOptionsFrm3D::SetPage(AButton);
  if (FApply) FApply->setVisible(AButton == PageButtons()[0]);
}

TVis3D_ModelSettingsFrm::TVis3D_ModelSettingsFrm(QWidget* AOwner, TDrawable3D* ADrawable)
    : TDrawableOptionsFrm3D(AOwner, ADrawable) {
  setWindowTitle(QStr(u"Object Settings"));
  resize(560, 480);
  pnModel = AddPage(u"&Model", "btnModel");
  pnGeneral = AddPage(u"&General", "btnGeneral");
  btnApply = Named(new TFrameButton(nullptr, u"&Apply"), "btnApply");
  btnApply->setMinimumSize(80, 26);
  btnApply->OnClick = [this] { UpdateDrawable(); };
  AddToPageBar(btnApply);
  teModel = Named(new TFrameEdit(pnModel, true), "teModel");
  pnModel->layout()->addWidget(teModel);
  FGeneral = EmbedGeoObjFrame(this, ADrawable, pnGeneral, "FGeneral", true, true, true);
  SetPage(PageButtons()[1]);
}

void TVis3D_ModelSettingsFrm::Initialize() {
  TDrawableOptionsFrm3D::Initialize();
  auto& m = Edited<TObjModel>();
  if (FGeneral->Drawable() != Drawable()) FGeneral->Reassign(Drawable());
  TTextEditor* editor = teModel->Editor();
  SetFieldText(teModel, WithCrLf(m.Source()));
  // Has to follow the filling of the field, so that undo cannot go back past the loaded text to
  // the previous or empty content.
  editor->ClearUndoHistory();
  editor->MakeUndoRoot();
  editor->SetCaretPos({0, 0});
}

void TVis3D_ModelSettingsFrm::UpdateDrawable() {
  if (!FInitialized) return;
  // The whole text is parsed again on each apply. An exception from the load leaves before the
  // base class's update runs.
  Edited<TObjModel>().LoadModel(FieldText(teModel));
  TDrawableOptionsFrm3D::UpdateDrawable();
}

void TVis3D_ModelSettingsFrm::SetPage(TFrameButton* AButton) {
  TDrawableOptionsFrm3D::SetPage(AButton);
  btnApply->setVisible(AButton == PageButtons()[0]);
}

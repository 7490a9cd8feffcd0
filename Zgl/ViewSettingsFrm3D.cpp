// The camera frame moves the camera by animation, never by a jump, so the change of view stays readable.
#include "ViewSettingsFrm3D.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

#include <numbers>

#include "FrameFields.h"
#include "QtText.h"
#include "View3D.h"

namespace {

// Shows the camera's spherical position and the projection in a form and applies edits to the
// view. Initialize fills the fields from the camera, and UpdateDrawable reads them all back, sets
// the projection and starts the animation. The camera works in radians and the fields in degrees,
// so this factor multiplies on the way in and divides on the way out.
constexpr double Degrees = 180 / std::numbers::pi;

// Returns the row to be placed in the grid and passes the edit field back through AField; the row
// owns both the field and its unit label.
QWidget* WithDegrees(QWidget* AParent, TFrameEdit*& AField, const char* AName) {
  auto* row = new QWidget(AParent);
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 0, 0, 0);
  AField = NewField3D(row, AName);
  h->addWidget(AField, 1);
  h->addWidget(new QLabel(QStr(u"deg"), row));
  return row;
}

}  // namespace

TVis3D_ViewSettingsFrm::TVis3D_ViewSettingsFrm(QWidget* AOwner, TDrawable3D* ADrawable)
    : TDrawableOptionsFrm3D(AOwner, ADrawable) {
  setWindowTitle(QStr(u"Object Settings"));
  QGridLayout* g = BuildFieldFrame();
  QWidget* p = g->parentWidget();
  AddCaption(g, u"Camera position");
  eR = NewField3D(p, "eR");
  AddRow(g, u"&r:", eR);
  // The grid holds the row, not the field, so the buddy is set by hand to let the label's shortcut
  // reach the edit.
  AddRow(g, u"&θ:", WithDegrees(p, eTheta, "eTheta"))->setBuddy(eTheta);
  AddRow(g, u"&φ:", WithDegrees(p, ePhi, "ePhi"))->setBuddy(ePhi);
  auto* projection = new QWidget(p);
  auto* v = new QHBoxLayout(projection);
  v->setContentsMargins(0, 0, 0, 0);
  // Both buttons have the same parent, which is how Qt knows to uncheck one when the other is
  // checked.
  rbPerspective = Named(new QRadioButton(QStr(u"&Perspective"), projection), "rbPerspective");
  rbOrthographic = Named(new QRadioButton(QStr(u"&Orthographic"), projection), "rbOrthographic");
  v->addWidget(rbPerspective);
  v->addWidget(rbOrthographic);
  v->addStretch(1);
  AddRow(g, u"Projection:", projection);
  // The button that becomes checked applies; the one that loses its check says nothing.
  for (QRadioButton* b : {rbPerspective, rbOrthographic})
    connect(b, &QRadioButton::toggled, this, [this](bool AOn) {
      if (AOn) UpdateDrawable();
    });
}

void TVis3D_ViewSettingsFrm::Initialize() {
  TDrawableOptionsFrm3D::Initialize();
  auto& camera = Edited<TView3D>();
  SetFieldText(eR, LocalPictureText(camera.r(), u"0.###"));
  SetFieldText(eTheta, LocalPictureText(camera.Theta() * Degrees, u"0.###"));
  SetFieldText(ePhi, LocalPictureText(camera.Phi() * Degrees, u"0.###"));
  if (TSceneHost* ctl = camera.Control()) {
    if (ctl->Projection() == TProjection::Perspective) rbPerspective->setChecked(true);
    if (ctl->Projection() == TProjection::Orthographic) rbOrthographic->setChecked(true);
  }
}

void TVis3D_ViewSettingsFrm::UpdateDrawable() {
  // Checking a button in code fires toggled as well; while FInitialized is false such a signal
  // must not move the camera.
  if (!FInitialized) return;
  auto& camera = Edited<TView3D>();
  if (TSceneHost* ctl = camera.Control()) {
    if (rbPerspective->isChecked())
      ctl->SetProjection(TProjection::Perspective);
    else if (rbOrthographic->isChecked())
      ctl->SetProjection(TProjection::Orthographic);
  }
  // All three fields are read whichever control caused the call, so switching the projection also
  // applies a position that was typed in. An angle of 90 becomes about 1.571.
  const double r = ReadFloat(eR), theta = ReadFloat(eTheta) / Degrees, phi = ReadFloat(ePhi) / Degrees;
  camera.AnimateTo(zglv(TSphericalCoordinates(float(r), float(theta), float(phi))));
  TDrawableOptionsFrm3D::UpdateDrawable();
}

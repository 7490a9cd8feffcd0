// The settings frame of a 3D view's camera: its spherical position and the projection.
#pragma once

#include "DrawableOptionsFrm3D.h"

class QRadioButton;
class TFrameEdit;

class TVis3D_ViewSettingsFrm : public TDrawableOptionsFrm3D {
 public:
  TVis3D_ViewSettingsFrm(QWidget* AOwner, TDrawable3D* ADrawable);
  void Initialize() override;
  // The projection, then r, θ and φ (degrees) as the point the camera animates to.
  void UpdateDrawable() override;

  TFrameEdit *eR, *eTheta, *ePhi;
  QRadioButton *rbPerspective, *rbOrthographic;
};

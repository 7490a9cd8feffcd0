// The settings frame of a 3D arrow: its style, head and placement by position and vector.
#pragma once

#include "DrawableOptionsFrm3D.h"

class TColorContainer;
class TFrameEdit;

class TVis3D_ArrowSettingsFrm : public TDrawableOptionsFrm3D {
 public:
  TVis3D_ArrowSettingsFrm(QWidget* AOwner, TDrawable3D* ADrawable);
  void Initialize() override;
  void UpdateDrawable() override;

  TColorContainer* ccColor;
  TFrameEdit *eLineWidth, *eHeadSize, *eAspect, *ePosX, *ePosY, *ePosZ, *eVectorX, *eVectorY, *eVectorZ;
};

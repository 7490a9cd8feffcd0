// The settings frame of every surface: what is shown, the colours, the parameter curves and the transformation.
#pragma once

#include "DrawableOptionsFrm3D.h"

class QCheckBox;
class QLabel;
class TColorContainer;
class TFrameEdit;
class TVis3D_GeoObjSettingsFrm;

class TVis3D_SurfaceSettingsFrm : public TDrawableOptionsFrm3D {
 public:
  TVis3D_SurfaceSettingsFrm(QWidget* AOwner, TDrawable3D* ADrawable);
  void Initialize() override;
  void UpdateDrawable() override;

  QCheckBox *cbShowSurface, *cbShowPCs, *cbBidirLight;
  QLabel *lblColor, *lblPCColor;
  TColorContainer *ccColor, *ccPCColor;
  TFrameEdit *eLineWidth, *ePCCx, *ePCCy;
  QWidget* pnTransforms;
  TVis3D_GeoObjSettingsFrm* FTransforms;
};

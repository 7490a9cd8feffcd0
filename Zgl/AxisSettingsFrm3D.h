// The settings frames of one axis of a 3D view and of a grid, each with the transformation of its object.
#pragma once

#include "DrawableOptionsFrm3D.h"

class QCheckBox;
class TColorContainer;
class TFontField;
class TFrameEdit;
class TVis3D_GeoObjSettingsFrm;

class TVis3D_AxisSettingsFrm : public TDrawableOptionsFrm3D {
 public:
  TVis3D_AxisSettingsFrm(QWidget* AOwner, TDrawable3D* ADrawable);
  void Initialize() override;
  void UpdateDrawable() override;

  QCheckBox *cbVisible, *cbLabels;
  TFrameEdit *ePosExt, *eNegExt, *eLabelFormat, *eLabelDist;
  TColorContainer* ccColor;
  TFontField* pnLabelFont;
  QWidget* pnTransforms;
  TVis3D_GeoObjSettingsFrm* FTransforms;
};

class TVis3D_GridSettingsFrm : public TDrawableOptionsFrm3D {
 public:
  TVis3D_GridSettingsFrm(QWidget* AOwner, TDrawable3D* ADrawable);
  void Initialize() override;
  void UpdateDrawable() override;

  QCheckBox* cbVisible;
  TFrameEdit *eumin, *eumax, *eustep, *evmin, *evmax, *evstep;
  QWidget* pnTransforms;
  TVis3D_GeoObjSettingsFrm* FTransforms;
};

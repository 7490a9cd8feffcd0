// The details frames of bar and pie charts (shown on a category chart frame's details page) and the vector
// field's frame.
#pragma once

#include "DrawableOptionsFrm.h"

class QCheckBox;
class QLabel;
class TColorContainer;
class TFrameEdit;

class TVis2D_BarChartSettingsFrm : public TDrawableOptionsFrm {
  Q_OBJECT

 public:
  TVis2D_BarChartSettingsFrm(QWidget* AOwner, TDrawable* ADrawable);
  void Initialize() override;
  void UpdateDrawable() override;
  TFrameEdit *eBarOffset, *eBarWidth, *eBarSpacing;
};

class TVis2D_PieChartSettingsFrm : public TDrawableOptionsFrm {
  Q_OBJECT

 public:
  TVis2D_PieChartSettingsFrm(QWidget* AOwner, TDrawable* ADrawable);
  void Initialize() override;
  void UpdateDrawable() override;
  TFrameEdit *eOriginX, *eOriginY, *eRadius, *eStartAngle;
};

class TVis2D_VectorFieldSettingsFrm : public TDrawableOptionsFrm {
  Q_OBJECT

 public:
  TVis2D_VectorFieldSettingsFrm(QWidget* AOwner, TDrawable* ADrawable);
  void Initialize() override;
  // Also shows the field's name in the label when it has one.
  void UpdateDrawable() override;
  QCheckBox* cbUseMag;
  TFrameEdit *eScale, *eOpacity, *eBorderWidth;
  TColorContainer *ccArea, *ccBorder;
};

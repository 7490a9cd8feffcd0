// The settings frames of one axis and of the pair of axes (a page per axis).
#pragma once

#include "DrawableOptionsFrm.h"

class QCheckBox;
class QComboBox;
class QLabel;
class TAxis;
class TColorContainer;
class TFontField;
class TFrameEdit;

class TVis2D_AxisSettingsFrm : public TDrawableOptionsFrm {
  Q_OBJECT

 public:
  TVis2D_AxisSettingsFrm(QWidget* AOwner, TDrawable* ADrawable);
  void Initialize() override;
  void UpdateDrawable() override;

  QCheckBox *cbVisible, *cbRangeUnlimited, *cbTicksVisible, *cbAutomatic, *cbNumbersVisible, *cbTextRotate;
  TColorContainer *ccAxis, *ccTicks;
  TFrameEdit *eAxisWidth, *eRangeFrom, *eRangeTo, *eTickDistance, *eTickLength, *eTickWidth, *eNumberDistance,
      *eNumberFormat, *eText, *eTextOffset, *ePosition;
  QComboBox* cbTickSide;
  TFontField *pnNumberFont, *pnTextFont;

 private:
  QLabel *lbRangeFrom, *lbRangeTo, *lbTickDistance, *lbNumberDistance;
  // The enabled states that follow the check boxes.
  void EnableRange();
  void EnableDistances();
};

// Overrides neither Initialize nor UpdateDrawable but keeps its axis frames on the edited pair.
class TVis2D_AxesSettingsFrm : public TDrawableOptionsFrm {
  Q_OBJECT

 public:
  TVis2D_AxesSettingsFrm(QWidget* AOwner, TDrawable* ADrawable);
  void Initialize() override;
  TDrawableOptionsFrm* FX;
  TDrawableOptionsFrm* FY;
};

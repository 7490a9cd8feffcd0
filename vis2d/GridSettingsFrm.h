// The settings frames of one family of grid lines and of the seven families (one shown at a time).
#pragma once

#include "DrawableOptionsFrm.h"

class QCheckBox;
class QComboBox;
class QLabel;
class TColorContainer;
class TGridLineFamily;
class TFrameEdit;

class TVis2D_GridSettingsFrm : public TDrawableOptionsFrm {
  Q_OBJECT

 public:
  TVis2D_GridSettingsFrm(QWidget* AOwner, TDrawable* ADrawable);
  void Initialize() override;
  void UpdateDrawable() override;

  QCheckBox *cbVisible, *cbRangeUnlimited, *cbLinesUnlimited;
  TFrameEdit *eRangeFrom, *eRangeTo, *eDistance, *eLinesBegin, *eLinesEnd, *eWidth;
  TColorContainer* ccGrid;

 private:
  QLabel *lbRangeFrom, *lbRangeTo, *lbLinesBegin, *lbLinesEnd;
  void EnableRanges();
};

// Writes nothing itself: choosing a family shows that family's own frame, created once and then reassigned.
class TVis2D_GridFamiliesSettingsFrm : public TDrawableOptionsFrm {
  Q_OBJECT

 public:
  TVis2D_GridFamiliesSettingsFrm(QWidget* AOwner, TDrawable* ADrawable);
  void Initialize() override;
  QComboBox* cbFamily;
  TDrawableOptionsFrm* Frm = nullptr;

 private:
  QWidget* FClient;
  std::vector<TGridLineFamily*> FFamilies;
  void ShowFamily(int AIndex);
};

// The settings frames of a line-end marker (every control applies at once) and of a line (pages for its style
// and its two ends).
#pragma once

#include "DrawableOptionsFrm.h"

class QCheckBox;
class QListWidget;
class QSlider;
class TColorContainer;

class TVis2D_LineEndSettingsFrm : public TDrawableOptionsFrm {
  Q_OBJECT

 public:
  TVis2D_LineEndSettingsFrm(QWidget* AOwner, TDrawable* ADrawable);
  void Initialize() override;
  void UpdateDrawable() override;
  // The aspect slider's position for the marker's sizes, and the height its position gives at a size.
  static int AspectPosition(double ASizeX, double ASizeY);
  static double AspectSizeY(int APosition, int ASize);

  TColorContainer* ccColor;
  QCheckBox *cbParentColor, *cbFilled;
  QListWidget* lvStyle;
  QSlider *tbZoom, *tbAspect;
};

// Overrides neither Initialize nor UpdateDrawable but keeps its three frames on the edited line.
class TVis2D_LineSettingsFrm : public TDrawableOptionsFrm {
  Q_OBJECT

 public:
  TVis2D_LineSettingsFrm(QWidget* AOwner, TDrawable* ADrawable);
  void Initialize() override;
  TDrawableOptionsFrm *FStyle, *FStart, *FEnd;
};

// The settings frame of a text: its text and font, its position with the box and text anchors, its box size,
// and its style.
#pragma once

#include <array>

#include "DrawableConverters.h"
#include "DrawableOptionsFrm.h"

class QCheckBox;
class QLabel;
class QRadioButton;
class TFontField;
class TFrameEdit;

class TVis2D_TextSettingsFrm : public TDrawableOptionsFrm {
  Q_OBJECT

 public:
  TVis2D_TextSettingsFrm(QWidget* AOwner, TDrawable* ADrawable);
  void Initialize() override;
  void UpdateDrawable() override;

  TFrameEdit *eText, *eAnchorX, *eAnchorY, *eWidth, *eHeight, *ePadding;
  TFontField* pnFont;
  QCheckBox *cbZoomable, *cbFramed;
  QRadioButton *rbAutoSize, *rbFixedSize, *rbPixels, *rbSpaceUnits;
  // In the order of TAnchorPoint.
  std::array<TFrameButton*, 9> BoxAnchors, TextAnchors;
  TDrawableOptionsFrm* FStyle;

 private:
  QLabel *lbTextAnchor, *lbWidth, *lbHeight, *lbPadding;
  // Presses AButton alone in its grid, then applies.
  void SetAnchor(std::array<TFrameButton*, 9>& AGrid, TFrameButton* AButton);
  void EnableSizeFields();
  static TAnchorPoint PressedAnchor(const std::array<TFrameButton*, 9>& AGrid);
};

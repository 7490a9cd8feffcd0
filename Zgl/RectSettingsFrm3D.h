// The settings frames of the two textured rectangles: the image rectangle (picture and colour-keyed transparency)
// and the text rectangle (text, font, anchor, facing the screen, resolution), each with its own placement fields.
#pragma once

#include <array>

#include "DrawableOptionsFrm3D.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;
class TColorContainer;
class TFontField;
class TFrameEdit;
class TImageViewer;

class TVis3D_ImageRectSettingsFrm : public TDrawableOptionsFrm3D {
 public:
  TVis3D_ImageRectSettingsFrm(QWidget* AOwner, TDrawable3D* ADrawable);
  void Initialize() override;
  void UpdateDrawable() override;

  TImageViewer* imPixmap;
  QComboBox* cbTransparencyMode;
  QLabel *lblTransparentColor, *lblOpaqueColor;
  TColorContainer *ccTransparentColor, *ccOpaqueColor;
  TFrameEdit *ePosX, *ePosY, *ePosZ, *eDirX, *eDirY, *eDirZ, *eScaleX, *eScaleY, *eScaleZ, *eRot;

 private:
  // The swatches the selected mode uses are enabled, with their labels.
  void EnableColors();
};

class TVis3D_TextRectSettingsFrm : public TDrawableOptionsFrm3D {
 public:
  TVis3D_TextRectSettingsFrm(QWidget* AOwner, TDrawable3D* ADrawable);
  void Initialize() override;
  void UpdateDrawable() override;
  // The anchor button of the tag alone down, then applied.
  void SetAnchor(int AIndex);

  TFrameEdit *eText, *eOpacity;
  TFontField* pnTextFont;
  QWidget* pnAnchors;
  // Tagged 0 (top-left) to 8 (bottom-right), the anchor points' order.
  std::array<TFrameButton*, 9> Anchors{};
  TFrameEdit *ePosX, *ePosY, *ePosZ, *eDirX, *eDirY, *eDirZ, *eScaleX, *eScaleY, *eRot, *eDispX, *eDispY;
  QCheckBox* cbFaceScreen;
  QLabel* lblDisplacement;
  QSlider* tbQuality;

 private:
  // Set only while a text change is applied: the Y scale then follows the new text's proportions.
  bool FRecomputeAspect = false;
  // The rectangle's colour, the font's colour in the font panel.
  uint32_t FTextColor = 0;
  void EnableDisplacement();
};

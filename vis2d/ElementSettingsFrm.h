// The settings frames of a fill-and-border style (alone or of the drawable that owns it) and of a category.
#pragma once

#include <memory>

#include "DrawableOptionsFrm.h"

class QGridLayout;
class QLabel;
class TColorContainer;
class TElementStyle;
class TFrameEdit;

// The five style fields with their labels, shared by the style and the category frames.
class TStyleFields {
 public:
  // Adds the rows to AGrid; the colours call AApply when the user picks one.
  TStyleFields(QGridLayout* AGrid, const std::function<void()>& AApply);
  // Fills the fields; with AByParts only the style's Parts are enabled, else all.
  void Fill(const TElementStyle& AStyle, bool AByParts);
  // All five, in the order colour, opacity, border colour, border width, displacement.
  void Write(TElementStyle& AStyle) const;

  TColorContainer *ccArea, *ccBorder;
  TFrameEdit *eOpacity, *eBorderWidth, *eDisplacement;

 private:
  QLabel *lbArea, *lbOpacity, *lbPercent, *lbBorder, *lbBorderWidth, *lbDisplacement;
};

class TVis2D_ElementSettingsFrm : public TDrawableOptionsFrm {
  Q_OBJECT

 public:
  TVis2D_ElementSettingsFrm(QWidget* AOwner, TDrawable* ADrawable);
  // A drawable that is not a style hands over its own style, which becomes the frame's drawable.
  void Initialize() override;
  void UpdateDrawable() override;
  TStyleFields Fields;
};

class TVis2D_CategorySettingsFrm : public TDrawableOptionsFrm {
  Q_OBJECT

 public:
  TVis2D_CategorySettingsFrm(QWidget* AOwner, TDrawable* ADrawable);
  void Initialize() override;
  void UpdateDrawable() override;
  TFrameEdit *eLabel, *eValue;
  std::unique_ptr<TStyleFields> Fields;
};

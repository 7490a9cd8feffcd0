// The settings frame of a category chart: legend and label settings, the categories with their swatches and
// frame, and the chart type's details frame when it has one.
#pragma once

#include "DrawableOptionsFrm.h"

class QCheckBox;
class QLabel;
class QListWidget;
class TCategoryElement;
class TFontField;
class TFrameEdit;

class TVis2D_CategoryChartSettingsFrm : public TDrawableOptionsFrm {
  Q_OBJECT

 public:
  TVis2D_CategoryChartSettingsFrm(QWidget* AOwner, TDrawable* ADrawable);
  void Initialize() override;
  void UpdateDrawable() override;
  // Shows the category frame for the list's item AIndex.
  void ShowCategory(int AIndex);
  // The legend style's own settings window, then its swatch again.
  void EditLegendStyle();

  QCheckBox *cbLegend, *cbLabelsVisible, *cbValueLabels;
  TFontField *pnLegendFont, *pnLabelFont, *pnValueLabelFont;
  TFrameButton* btnLegendStyle;
  QLabel* imgLegendStyle;
  TFrameEdit *eLabelPosition, *eValueLabelPosition, *eValueLabelFormat;
  QListWidget* lvCategories;
  TDrawableOptionsFrm* FCatFrm = nullptr;
  TDrawableOptionsFrm* FDetailsFrm = nullptr;

 private:
  QWidget* FCategoryPanel;
  // The item of the category edited last gets its label and swatch again.
  void CategoryChanged();
};

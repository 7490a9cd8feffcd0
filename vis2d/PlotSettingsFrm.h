// The settings frames of histograms and XY plots: a style page, a data page refilled from the drawable on every
// page change (unapplied edits are dropped), and a page of the plot's own settings.
#pragma once

#include <memory>

#include "DrawableOptionsFrm.h"

class QCheckBox;
class QLabel;
class TFrameEdit;

// The data page: a multi-line editor, one value (or point) per line, with its own "&Apply".
class TDataPage {
 public:
  TDataPage(QWidget* APanel, const std::function<void()>& AApply);
  void Fill(const std::vector<String>& ALines);
  // The lines that are not empty.
  std::vector<String> Lines() const;
  TFrameEdit* Editor;
  TFrameButton* Apply;
};

class TVis2D_HistogramSettingsFrm : public TDrawableOptionsFrm {
  Q_OBJECT

 public:
  TVis2D_HistogramSettingsFrm(QWidget* AOwner, TDrawable* ADrawable);
  void Initialize() override;
  void UpdateDrawable() override;
  void SetPage(TFrameButton* AButton) override;
  // Every non-empty line as a number into Data, then UpdateDrawable; nothing before the page was filled.
  void ApplyData();

  std::unique_ptr<TDataPage> Data;
  TFrameEdit *eBinWidth, *eStartValue;
  TDrawableOptionsFrm* FStyle;
  bool FDataLoaded = false;
};

class TVis2D_XYPlotSettingsFrm : public TDrawableOptionsFrm {
  Q_OBJECT

 public:
  TVis2D_XYPlotSettingsFrm(QWidget* AOwner, TDrawable* ADrawable);
  void Initialize() override;
  void UpdateDrawable() override;
  void SetPage(TFrameButton* AButton) override;
  // Every non-empty line as "x; y" into Data, then UpdateDrawable; a line without ";" raises
  // "Invalid point: "line"".
  void ApplyData();

  std::unique_ptr<TDataPage> Data;
  QCheckBox *cbPoints, *cbLines, *cbArea;
  TFrameEdit* ePointSize;
  TDrawableOptionsFrm* FStyle;
  bool FDataLoaded = false;

 private:
  QLabel* lbPointSize;
};

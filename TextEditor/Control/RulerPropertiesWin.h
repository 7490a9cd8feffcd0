// TRulerPropertiesFrm: the modal "Ruler Properties" dialog working on its own copies of the ruler's font, colours
// and width, reporting every apply through OnApply.
#pragma once

#include <QDialog>
#include <QFont>
#include <QLabel>

#include <cstdint>

#include "CaretPos.h"
#include "QBSysColors.h"
#include "ZColors.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TColorBox;

// A static text whose one-line caption is centred vertically in its fixed box.
class TStaticText : public QLabel {
 public:
  explicit TStaticText(const QString& AText, QWidget* AParent);
};

class TRulerPropertiesFrm : public QDialog {
 public:
  explicit TRulerPropertiesFrm(QWidget* AOwner = nullptr);

  TNotifyEvent OnApply;
  // The ruler font and its colour (the line numbers' colour with custom colours), the background (clDefault: the
  // editor's own colours) and the width in pixels.
  QFont PrFont;
  TColor PrFontColor = 0;
  TColor PrColor = clDefault;
  int32_t PrWidth = 0;

  QTabWidget* PageControl1;
  QWidget* TabSheet1;
  TStaticText* lblFont;
  TStaticText* stFontName;
  QPushButton* btnFontChange;
  QRadioButton* rbDefColors;
  QRadioButton* rbCustColors;
  TStaticText* lblBg;
  TColorBox* cbBgColor;
  TStaticText* lblFg;
  TColorBox* cbFgColor;
  TStaticText* lblWidth;
  QLineEdit* eWidth;
  QPushButton* btnOk;
  QPushButton* btnCancel;
  QPushButton* btnApply;

  void UpdateColorsEnabled();
  void ApplyChanges();
  void UpdateFontLabel();

  // The handlers.
  void FormShow();
  void btnFontChangeClick();
  void rbDefColorsClick();
  void cbBgColorChange();
  void btnApplyClick() { ApplyChanges(); }
  void btnOkClick() { ApplyChanges(); }

 protected:
  void showEvent(QShowEvent* AEvent) override;
};

// The colour selector form "Colour Selector": six ways to choose a colour on six pages, kept in step, with a
// summary of the current colour.
#pragma once

#include <QDialog>

#include "QBSysColors.h"
#include "ZColors.h"

class QAction;
class QCommandLinkButton;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;
class QTabWidget;
class QTimer;
class QWidget;
class TColorContainer;
class THSColorMap;
class THueSelector;
class TSVColorMap;
class TSaturationSelector;
class TValueSelector;

class TcolorDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TcolorDlg(QWidget* AParent = nullptr);
  // The current colour through RGB, each component × 255 rounded.
  TColor Color() const;
  // Nothing when the colour reads back the same; system colour constants are taken as they stand.
  void SetColor(TColor AValue);
  ZColors::THSV HSV() const { return FColor; }
  void SetHSV(const ZColors::THSV& AValue);
  void SetRGB(const ZColors::TRGBTriple& AValue);

 protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

 private:
  QWidget* BuildSVPage();
  QWidget* BuildHSPage();
  QWidget* BuildSlidersPage();
  QWidget* BuildCoordinatesPage();
  QWidget* BuildNamedColorsPage();
  QWidget* BuildEyedropperPage();
  QWidget* BuildSummary();
  // The swatch, the summary texts and the controls of the visible page.
  void UpdateControls();
  void FillNamedColorList();
  void NamedColorsPageShown();
  // Enter in a coordinate edit: the edit's group parsed and applied, or nothing when a text does not parse.
  void ApplyCoordinates(QLineEdit* AEdit);
  void StartEyedropper();
  void EndEyedropper();
  void ReadScreenPixel();

  ZColors::THSV FColor{0, 1, 1};
  QTabWidget* pcControls;
  QWidget *tsSVMap, *tsHSMap, *tsHSVSliders, *tsCoords, *tsNamedColors, *tsEyedropper;
  THueSelector* HueSelector1;
  TSVColorMap* SVColorMap1;
  THSColorMap* HSColorMap1;
  QSlider* tbHSMap;
  THueSelector* HueSelector2;
  TSaturationSelector* SaturationSelector1;
  TValueSelector* ValueSelector1;
  QLineEdit *eHue, *eSat, *eValue, *eRed, *eGreen, *eBlue, *eHex;
  QListWidget* lvNamedColors;
  QCommandLinkButton* btnEyedropper;
  QLabel* stEyedropper;
  TColorContainer* ColorContainer;
  QLabel *stHue, *stSaturation, *stValue, *stRed, *stGreen, *stBlue;
  QLabel* stConfirmEnter;
  QLineEdit* eNamedColorListFilter;
  QPushButton *btnOk, *btnCancel;
  QTimer *EyedropperTimer, *EyedropperAnimTimer;
  QAction* aEndEyedropper;
};

// TUxThemeFrm: the "UI Colour" dialog — a hue bar and a saturation–value map whose every change recolours the whole
// interface at once and is saved a moment later, with the colour's numbers in its status bar.
#pragma once

#include <QWidget>

#include "QBSysColors.h"

class QLabel;
class QMenu;
class QAction;
class THueSelector;
class TSVColorMap;

class TUxThemeFrm : public QWidget {
  Q_OBJECT
 public:
  // A tool window of AOwner that frees itself when closed. APixelsPerInch 0 takes the screen's.
  explicit TUxThemeFrm(QWidget* AOwner, int32_t APixelsPerInch = 0);
  ~TUxThemeFrm() override;

  // The colour the controls show: the bar's hue with the map's saturation and value.
  TColor CurColor() const;
  void UpdateStatusBar();

  void FormActivate();
  void HueSelectorChange();
  void SVColorMapChange();
  void mnuRestoreDefaultColorClick();

  // The dialogs open now, oldest first.
  static const std::vector<TUxThemeFrm*>& Instances();

  THueSelector* HueSelector = nullptr;
  TSVColorMap* SVColorMap = nullptr;
  QLabel* StatusBar = nullptr;
  QMenu* pmColorMap = nullptr;
  QAction* mnuRestoreDefaultColor = nullptr;

 protected:
  bool event(QEvent* AEvent) override;

 private:
  bool FNoUpdate = false;
  // Publishes the theme of CurColor and asks the main window to save it.
  void ApplyColor();
};

// Opens a new "UI Colour" dialog owned by AOwner, as the "UI colour" command does.
TUxThemeFrm* ShowUxThemeDialog(QWidget* AOwner);

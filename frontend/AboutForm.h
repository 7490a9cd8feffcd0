// TAboutFrm: the "About Quorbex" box — the product's name, the kernel's and the front end's versions, the build date,
// the copyright line and two web links beside the running progress wheel, which shows the time since the kernel
// started in the theme's colour.
#pragma once

#include <QDialog>

#include <functional>

#include "QBKernelDefs.h"
#include "QBString.h"

class QLabel;
class QWidget;
class TSProgressIndicator;

class TAboutFrm : public QDialog {
  Q_OBJECT
 public:
  // Hidden and filled; owned by AOwner (the main window), whose kernel's start time the wheel runs from.
  explicit TAboutFrm(QWidget* AOwner);

  void FormCreate();
  void FormResize();
  // A link label's click: an address opens through the desktop, anything else does nothing.
  void llWebQuorbexLinkClick(const QString& ALink);

  TSProgressIndicator* SProgressIndicator = nullptr;
  QWidget* ClientPanel = nullptr;
  QLabel* stCaption = nullptr;
  QLabel* stKernelVersion = nullptr;
  QLabel* stFrontEndVersion = nullptr;
  QLabel* stCopyright = nullptr;
  QLabel* llWebQuorbex = nullptr;
  QLabel* stBuildTime = nullptr;
  QLabel* llWebKestrane = nullptr;
  QLabel* llSpace = nullptr;

  // The front end's version the box shows (the executable's; tests replace it).
  static std::function<TVersion()> FrontEndVersion;
  // How an address is opened (the desktop's opener; tests and drivers replace it).
  static std::function<void(const QString& AUrl)> OpenUrl;

 protected:
  void resizeEvent(QResizeEvent* AEvent) override;

 private:
  void PlaceBottomRow();
};

// The about command: the box owned by AOwner, shown modally and freed.
void ShowAboutBox(QWidget* AOwner);

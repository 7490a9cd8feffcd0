// TUxThemeFrm: loading the theme's colour at each activation, publishing and saving each change, the status text.
#include "UxThemeForm.h"

#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>

#include "ClientDefs.h"
#include "ClientSettings.h"
#include "ColorBar.h"
#include "FormFader.h"
#include "HueSelector.h"
#include "MainForm.h"
#include "QtText.h"
#include "SVColorMap.h"
#include "UxPanel.h"
#include "UxThemeText.h"
#include "Zux.h"
#include "WinMgrForm.h"

namespace {

// The list does not own the dialogs: the constructor appends each one and the destructor takes it
// out.
std::vector<TUxThemeFrm*> GDialogs;

// The dialog's sizes are designed at 120 pixels per inch.
int32_t Designed(int32_t AValue, int32_t APixelsPerInch) { return MulDiv(AValue, APixelsPerInch, 120); }

ZColors::THSV HSVOf(TColor AColor) {
  const TColor c = ColorToRGB(AColor);
  // A TColor holds red in its lowest byte, then green, then blue. 0x0000FF therefore gives a red
  // of 1.0 with green and blue 0.
  return ZColors::RGBToHSV({(c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0});
}

}  // namespace

TUxThemeFrm::TUxThemeFrm(QWidget* AOwner, int32_t APixelsPerInch) : QWidget(AOwner, Qt::Tool) {
  const int32_t ppi = APixelsPerInch > 0 ? APixelsPerInch : ScreenPixelsPerInch();
  auto s = [ppi](int32_t AValue) { return Designed(AValue, ppi); };
  // Closing deletes the dialog, and the destructor then removes it from the list behind Instances.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("UI Colour"));
  // Dimmed like the other windows while a modal dialog runs.
  new TFormFader(this);
  new TWindowWatcher(this);
  QFont f(QStringLiteral("Segoe UI"));
  f.setPixelSize(s(13));
  setFont(f);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, ToQColor(ColorToRGB(clBtnFace)));
  setPalette(pal);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  HueSelector = new THueSelector(this);
  HueSelector->setFixedHeight(s(40));
  // The bar keeps full saturation and value and supplies only the hue; CurColor takes the other
  // two from the map.
  HueSelector->SetSaturation(1);
  HueSelector->SetValue(1);
  HueSelector->OnChange = [this] { HueSelectorChange(); };
  layout->addWidget(HueSelector);
  SVColorMap = new TSVColorMap(this);
  // A pure red to start with, replaced by the theme's colour when the dialog is first activated.
  SVColorMap->SetColor({0, 1, 1});
  SVColorMap->OnChange = [this] { SVColorMapChange(); };
  layout->addWidget(SVColorMap, 1);
  StatusBar = new QLabel(this);
  // At least the designed height, and never less than the text needs.
  StatusBar->setFixedHeight(std::max(s(19), QFontMetrics(f).height() + 4));
  StatusBar->setContentsMargins(s(4), 0, s(4), 0);
  StatusBar->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(StatusBar);

  pmColorMap = new QMenu(this);
  mnuRestoreDefaultColor = pmColorMap->addAction(QStringLiteral("Restore default colour"));
  mnuRestoreDefaultColor->setStatusTip(QStringLiteral("Resets the colour to the default Quorbex IDE colour."));
  connect(mnuRestoreDefaultColor, &QAction::triggered, this, [this] { mnuRestoreDefaultColorClick(); });
  connect(StatusBar, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& APos) { pmColorMap->popup(StatusBar->mapToGlobal(APos)); });

  // What the status bar needs beyond its designed height is added to the window, so the map does
  // not shrink. At 120 pixels per inch a bar of 22 gives a height of 154 + 22 - 19 = 157.
  resize(s(406), s(154) + StatusBar->height() - s(19));
  GDialogs.push_back(this);
}

TUxThemeFrm::~TUxThemeFrm() { std::erase(GDialogs, this); }

const std::vector<TUxThemeFrm*>& TUxThemeFrm::Instances() { return GDialogs; }

TColor TUxThemeFrm::CurColor() const {
  return HSVDrawColor({HueSelector->Hue(), SVColorMap->Saturation(), SVColorMap->Value()});
}

void TUxThemeFrm::UpdateStatusBar() {
  const QString point = QLocale::system().decimalPoint();
  // The hex text comes from the map's own colour, so the map must already have the bar's hue when
  // this runs. An empty decimal separator falls back to a point.
  StatusBar->setText(QString::fromStdU16String(
      ThemeStatusText(HueSelector->Hue(), SVColorMap->Saturation(), SVColorMap->Value(),
                      HSVDrawColor(SVColorMap->Color()), point.isEmpty() ? u'.' : point[0].unicode())));
}

bool TUxThemeFrm::event(QEvent* AEvent) {
  const bool result = QWidget::event(AEvent);
  // Loading at every activation picks up a theme that was changed elsewhere, for example in a
  // second dialog of this kind.
  if (AEvent->type() == QEvent::WindowActivate) FormActivate();
  return result;
}

void TUxThemeFrm::FormActivate() {
  // While the flag is set, both change handlers return at once, so loading the theme's colour into
  // the controls cannot publish and save it again. It is cleared on an exception too, or the
  // controls would stay dead.
  FNoUpdate = true;
  try {
    const ZColors::THSV hsv = HSVOf(TUx::CurrentTheme().ActiveCaptionColor);
    HueSelector->SetHue(hsv.hsvHue);
    SVColorMap->SetColor(hsv);
    UpdateStatusBar();
  } catch (...) {
    FNoUpdate = false;
    throw;
  }
  FNoUpdate = false;
}

void TUxThemeFrm::ApplyColor() {
  TUx::ThemeUpdate(TUxTheme(CurColor()));
  if (QuorbexMainForm) QuorbexMainForm->DelaySaveSettings(csUxColor);
}

void TUxThemeFrm::HueSelectorChange() {
  if (FNoUpdate) return;
  // CurColor reads the hue from the bar, so the new colour can be published before the map knows
  // it. SetHue must still come before UpdateStatusBar, which reads the map's colour.
  TUx::ThemeUpdate(TUxTheme(CurColor()));
  SVColorMap->SetHue(HueSelector->Hue());
  if (QuorbexMainForm) QuorbexMainForm->DelaySaveSettings(csUxColor);
  UpdateStatusBar();
}

void TUxThemeFrm::SVColorMapChange() {
  if (FNoUpdate) return;
  ApplyColor();
  UpdateStatusBar();
}

void TUxThemeFrm::mnuRestoreDefaultColorClick() {
  // Red 146 with green and blue 100 gives hue 0, saturation 46 / 146, about 0.32, and value 146 /
  // 255, about 0.57. The controls are set first because ApplyColor reads the colour back from
  // them.
  const ZColors::THSV hsv = ZColors::RGBToHSV({146 / 255.0, 100 / 255.0, 100 / 255.0});
  HueSelector->SetHue(hsv.hsvHue);
  SVColorMap->SetColor(hsv);
  ApplyColor();
  UpdateStatusBar();
}

TUxThemeFrm* ShowUxThemeDialog(QWidget* AOwner) {
  auto* dialog = new TUxThemeFrm(AOwner);
  // Over the middle of its owner, where a window manager's placement cannot be relied on.
  if (AOwner) {
    QRect r = dialog->frameGeometry();
    r.moveCenter(AOwner->window()->frameGeometry().center());
    dialog->move(r.topLeft());
  }
  dialog->show();
  dialog->activateWindow();
  // The pointer is valid only until the dialog closes, since closing deletes it.
  return dialog;
}

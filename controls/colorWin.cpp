// The colour selector form: its pages, keeping them in step with the current colour, the coordinate edits, the
// named colours and the eyedropper.
#include "colorWin.h"

#include <QAction>
#include <QApplication>
#include <QCommandLinkButton>
#include <QCursor>
#include <QGroupBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>

#include <cmath>

#include "ColorContainer.h"
#include "HSColorMap.h"
#include "HueSelector.h"
#include "QtText.h"
#include "SVColorMap.h"
#include "SaturationSelector.h"
#include "ValueSelector.h"
#include "qbcolors.h"

namespace {
// The pixel array runs blue, green, red, while a TColor keeps red in its lowest byte, so the order
// is reversed here: {0x10, 0x20, 0x30} becomes 0x102030, with red 0x30.
TColor PixelToColor(const std::array<uint8_t, 3>& APixel) {
  return static_cast<TColor>(APixel[2]) | (static_cast<TColor>(APixel[1]) << 8) |
         (static_cast<TColor>(APixel[0]) << 16);
}

// The counterpart for reading: the low byte is red and each byte is scaled to 0..1, so 0x0000FF
// gives {1, 0, 0}. Bits above the lowest 24 are dropped.
ZColors::TRGBTriple ColorToTriple(TColor AColor) {
  return {(AColor & 0xFF) / 255.0, ((AColor >> 8) & 0xFF) / 255.0, ((AColor >> 16) & 0xFF) / 255.0};
}

// Returns the pointer it was given, with its own type, so a widget can be created, named and
// stored in one expression.
template <typename T>
T* Named(T* AWidget, const char* AName) {
  AWidget->setObjectName(AName);
  return AWidget;
}

// A 16 × 16 image: a square inset by 4 pixels, filled with the colour and outlined in black, transparent outside.
QIcon NamedColorImage(TColor AColor) {
  QPixmap image(16, 16);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.fillRect(QRect(4, 4, 8, 8), ToQColor(AColor));
  p.setPen(Qt::black);
  // A one pixel pen draws the right and bottom edges at x + width and y + height, so a size of 7
  // puts the outline on pixels 4 to 11, the rim of the 8 × 8 square filled above.
  p.drawRect(QRect(4, 4, 7, 7));
  return QIcon(image);
}

// One hexadecimal byte of the text at the given position; false when it is empty or not hexadecimal.
bool HexPair(const QString& AText, int AAt, int& AByte) {
  // Near the end of the text mid returns fewer characters, so a lone last digit counts as the
  // whole byte: "A5" gives 10 × 16 + 5 = 165, but "F" gives 15. AByte may already have been
  // changed when false is returned.
  const QString pair = AText.mid(AAt, 2);
  if (pair.isEmpty()) return false;
  AByte = 0;
  for (QChar c : pair) {
    const int digit = QStringLiteral("0123456789ABCDEF").indexOf(c.toUpper());
    if (digit < 0) return false;
    AByte = AByte * 16 + digit;
  }
  return true;
}
}  // namespace

TcolorDlg::TcolorDlg(QWidget* AParent) : QDialog(AParent) {
  setWindowTitle("Colour Selector");
  pcControls = Named(new QTabWidget(this), "pcControls");
  tsSVMap = BuildSVPage();
  tsHSMap = BuildHSPage();
  tsHSVSliders = BuildSlidersPage();
  tsCoords = BuildCoordinatesPage();
  tsNamedColors = BuildNamedColorsPage();
  tsEyedropper = BuildEyedropperPage();
  pcControls->addTab(tsSVMap, "SV Map");
  pcControls->addTab(tsHSMap, "HS Map");
  pcControls->addTab(tsHSVSliders, "HSV Sliders");
  pcControls->addTab(tsCoords, "Coordinates");
  pcControls->addTab(tsNamedColors, "Named Colours");
  pcControls->addTab(tsEyedropper, "Eyedropper");

  stConfirmEnter = Named(new QLabel("Confirm the new value with Enter.", this), "stConfirmEnter");
  stConfirmEnter->hide();
  eNamedColorListFilter = Named(new QLineEdit(this), "eNamedColorListFilter");
  eNamedColorListFilter->setPlaceholderText("Filter");
  eNamedColorListFilter->setToolTip(
      "Filters the list of named colours (only colours whose name contain the typed text will show).");
  eNamedColorListFilter->setFocusPolicy(Qt::ClickFocus);
  eNamedColorListFilter->hide();
  connect(eNamedColorListFilter, &QLineEdit::textChanged, this, [this] { FillNamedColorList(); });
  // The first fill reads the filter edit and writes to the list, so it has to follow the creation
  // of both.
  FillNamedColorList();
  btnOk = Named(new QPushButton("OK", this), "btnOk");
  btnOk->setDefault(true);
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
  btnCancel = Named(new QPushButton("Cancel", this), "btnCancel");
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(stConfirmEnter);
  bottom->addWidget(eNamedColorListFilter);
  bottom->addStretch();
  bottom->addWidget(btnOk);
  bottom->addWidget(btnCancel);
  auto* top = new QHBoxLayout;
  top->addWidget(pcControls, 1);
  top->addWidget(BuildSummary());
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addLayout(bottom);

  EyedropperTimer = new QTimer(this);
  EyedropperTimer->setInterval(100);
  connect(EyedropperTimer, &QTimer::timeout, this, [this] { ReadScreenPixel(); });
  EyedropperAnimTimer = new QTimer(this);
  EyedropperAnimTimer->setInterval(1000);
  connect(EyedropperAnimTimer, &QTimer::timeout, this, [this] { stEyedropper->setVisible(!stEyedropper->isVisible()); });
  aEndEyedropper = Named(new QAction("Select the current colour", this), "aEndEyedropper");
  aEndEyedropper->setShortcut(Qt::Key_F9);
  aEndEyedropper->setShortcutContext(Qt::WindowShortcut);
  aEndEyedropper->setEnabled(false);
  connect(aEndEyedropper, &QAction::triggered, this, [this] { EndEyedropper(); });
  // The shortcut of an action works only once the action belongs to a widget; adding it to the
  // form makes F9 work while this window is active and the action is enabled.
  addAction(aEndEyedropper);

  // Connected only after everything is built: adding the first tab already emits currentChanged,
  // and UpdateControls would then use summary labels that BuildSummary had not yet created.
  connect(pcControls, &QTabWidget::currentChanged, this, [this] {
    const bool named = pcControls->currentWidget() == tsNamedColors;
    eNamedColorListFilter->setVisible(named);
    // A page that is not visible is not kept up to date, so the one just opened has to be loaded
    // with the current colour here.
    UpdateControls();
    if (named) NamedColorsPageShown();
  });
  resize(720, 400);
  UpdateControls();
}

QWidget* TcolorDlg::BuildSVPage() {
  auto* page = Named(new QWidget, "tsSVMap");
  HueSelector1 = Named(new THueSelector(page), "HueSelector1");
  HueSelector1->SetImmune(true);
  HueSelector1->setToolTip("Hue");
  HueSelector1->setFixedHeight(24);
  SVColorMap1 = Named(new TSVColorMap(page), "SVColorMap1");
  SVColorMap1->setToolTip("Saturation and value");
  // SetHSV passes the new hue on to the map through UpdateControls; repaint then draws the map at
  // once instead of waiting for the event loop.
  HueSelector1->OnChange = [this] {
    SetHSV(HueSelector1->Color());
    SVColorMap1->repaint();
  };
  SVColorMap1->OnChange = [this] { SetHSV(SVColorMap1->Color()); };
  auto* l = new QVBoxLayout(page);
  l->addWidget(HueSelector1);
  l->addWidget(SVColorMap1, 1);
  return page;
}

QWidget* TcolorDlg::BuildHSPage() {
  auto* page = Named(new QWidget, "tsHSMap");
  HSColorMap1 = Named(new THSColorMap(page), "HSColorMap1");
  HSColorMap1->setToolTip("Hue and saturation");
  HSColorMap1->OnChange = [this] { SetHSV(HSColorMap1->Color()); };
  tbHSMap = Named(new QSlider(Qt::Vertical, page), "tbHSMap");
  tbHSMap->setToolTip("Value");
  tbHSMap->setRange(0, 100);
  tbHSMap->setPageStep(10);
  tbHSMap->setTickPosition(QSlider::NoTicks);
  tbHSMap->setInvertedAppearance(true);  // the top is full value
  // Position 0 is full value and 100 is black, so position 25 gives (100 - 25) / 100 = 0.75. Hue
  // and saturation come from the map beside the slider, which UpdateControls loads whenever this
  // page is visible.
  connect(tbHSMap, &QSlider::valueChanged, this, [this](int APosition) {
    SetHSV({HSColorMap1->Hue(), HSColorMap1->Saturation(), (100 - APosition) / 100.0});
    HSColorMap1->repaint();
  });
  auto* l = new QHBoxLayout(page);
  l->addWidget(HSColorMap1, 1);
  l->addWidget(tbHSMap);
  return page;
}

QWidget* TcolorDlg::BuildSlidersPage() {
  auto* page = Named(new QWidget, "tsHSVSliders");
  HueSelector2 = Named(new THueSelector(page), "HueSelector2");
  SaturationSelector1 = Named(new TSaturationSelector(page), "SaturationSelector1");
  ValueSelector1 = Named(new TValueSelector(page), "ValueSelector1");
  auto* l = new QVBoxLayout(page);
  for (TColorBar* bar : std::initializer_list<TColorBar*>{HueSelector2, SaturationSelector1, ValueSelector1}) {
    bar->setFixedHeight(32);
    // The bar is captured by value, so each handler keeps its own bar after the loop has ended.
    // Each bar reports a complete HSV colour, not just its own component.
    bar->OnChange = [this, bar] { SetHSV(bar->Color()); };
    l->addWidget(bar);
  }
  l->addStretch();
  return page;
}

QWidget* TcolorDlg::BuildCoordinatesPage() {
  auto* page = Named(new QWidget, "tsCoords");
  auto edit = [this](QGridLayout* AGrid, int ARow, const char* ACaption, const char* AName) {
    auto* e = Named(new QLineEdit, AName);
    auto* label = new QLabel(ACaption);
    // Without a buddy the letter marked with & in the caption would not move the focus to the
    // edit.
    label->setBuddy(e);
    AGrid->addWidget(label, ARow, 0);
    AGrid->addWidget(e, ARow, 1);
    // The form sees the keys and focus changes of the edit first; eventFilter relies on this to
    // take Enter before the dialog does.
    e->installEventFilter(this);
    return e;
  };
  auto* hsv = new QGroupBox("HSV Coordinates", page);
  auto* hsvGrid = new QGridLayout(hsv);
  eHue = edit(hsvGrid, 0, "&Hue/°:", "eHue");
  eSat = edit(hsvGrid, 1, "&Saturation:", "eSat");
  eValue = edit(hsvGrid, 2, "&Value:", "eValue");
  auto* rgb = new QGroupBox("RGB Coordinates", page);
  auto* rgbGrid = new QGridLayout(rgb);
  eRed = edit(rgbGrid, 0, "&Red:", "eRed");
  eGreen = edit(rgbGrid, 1, "&Green:", "eGreen");
  eBlue = edit(rgbGrid, 2, "&Blue:", "eBlue");
  eHex = edit(rgbGrid, 3, "He&x:", "eHex");
  auto* l = new QHBoxLayout(page);
  l->addWidget(hsv, 0, Qt::AlignTop);
  l->addWidget(rgb, 0, Qt::AlignTop);
  return page;
}

QWidget* TcolorDlg::BuildNamedColorsPage() {
  auto* page = Named(new QWidget, "tsNamedColors");
  lvNamedColors = Named(new QListWidget(page), "lvNamedColors");
  lvNamedColors->setViewMode(QListView::ListMode);
  lvNamedColors->setFlow(QListView::TopToBottom);
  lvNamedColors->setWrapping(true);
  lvNamedColors->setResizeMode(QListView::Adjust);
  lvNamedColors->setIconSize(QSize(16, 16));
  lvNamedColors->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Each item carries its TColor in UserRole. An emptied selection leaves the current colour
  // alone.
  connect(lvNamedColors, &QListWidget::itemSelectionChanged, this, [this] {
    const QList<QListWidgetItem*> selected = lvNamedColors->selectedItems();
    if (!selected.isEmpty()) SetRGB(ColorToTriple(selected.front()->data(Qt::UserRole).toUInt()));
  });
  auto* l = new QVBoxLayout(page);
  l->addWidget(lvNamedColors);
  return page;
}

QWidget* TcolorDlg::BuildEyedropperPage() {
  auto* page = Named(new QWidget, "tsEyedropper");
  btnEyedropper = Named(new QCommandLinkButton("Pick a Colour", "Select the colour of any pixel on the screen.", page),
                        "btnEyedropper");
  stEyedropper = Named(new QLabel("Press F9 to select the current colour.", page), "stEyedropper");
  stEyedropper->setAlignment(Qt::AlignCenter);
  stEyedropper->hide();
  connect(btnEyedropper, &QCommandLinkButton::clicked, this, [this] { StartEyedropper(); });
  auto* l = new QVBoxLayout(page);
  l->addStretch();
  l->addWidget(btnEyedropper, 0, Qt::AlignCenter);
  l->addWidget(stEyedropper, 0, Qt::AlignCenter);
  l->addStretch();
  return page;
}

QWidget* TcolorDlg::BuildSummary() {
  auto* summary = Named(new QTabWidget(this), "pcSummary");
  auto* page = new QWidget;
  ColorContainer = Named(new TColorContainer(page), "ColorContainer");
  ColorContainer->setMinimumSize(120, 40);
  // Takes the addresses of the label members, so the helper can create the labels and store them
  // in the form. UpdateControls writes to all six, so it must not run before this.
  auto group = [page](const char* ACaption, std::initializer_list<std::pair<QLabel**, const char*>> ALabels) {
    auto* box = new QGroupBox(ACaption, page);
    auto* l = new QVBoxLayout(box);
    for (auto [field, name] : ALabels) {
      *field = Named(new QLabel(box), name);
      l->addWidget(*field);
    }
    return box;
  };
  auto* l = new QVBoxLayout(page);
  l->addWidget(ColorContainer);
  l->addWidget(group("HSV", {{&stHue, "stHue"}, {&stSaturation, "stSaturation"}, {&stValue, "stValue"}}));
  l->addWidget(group("RGB", {{&stRed, "stRed"}, {&stGreen, "stGreen"}, {&stBlue, "stBlue"}}));
  l->addStretch();
  summary->addTab(page, "Colour Data");
  return summary;
}

// Rounding to bytes makes many HSV colours read back as one TColor, so FColor is the exact value
// and this only a view of it.
TColor TcolorDlg::Color() const { return PixelToColor(ZColors::RGBToPixel(ZColors::HSVToRGB(FColor))); }

void TcolorDlg::SetColor(TColor AValue) {
  // Besides saving work, this keeps what a TColor cannot hold: with FColor at hue 200 and value 0,
  // setting black returns here and hue 200 survives, where a conversion from RGB could not recover
  // it.
  if (AValue == Color()) return;
  FColor = ZColors::RGBToHSV(ColorToTriple(AValue));
  UpdateControls();
}

void TcolorDlg::SetHSV(const ZColors::THSV& AValue) {
  // The pages' controls all report through here, directly or by way of SetRGB. A control that
  // reports back the colour it was just given ends here, so updating the controls cannot go round
  // in circles.
  if (ZColors::SameHSV(AValue, FColor)) return;
  FColor = AValue;
  UpdateControls();
}

void TcolorDlg::SetRGB(const ZColors::TRGBTriple& AValue) { SetHSV(ZColors::RGBToHSV(AValue)); }

void TcolorDlg::UpdateControls() {
  const ZColors::TRGBTriple rgb = ZColors::HSVToRGB(FColor);
  ColorContainer->SetColor(PixelToColor(ZColors::RGBToPixel(rgb)));
  // The default locale also parses the edits in ApplyCoordinates, so a decimal comma written here
  // is read back correctly.
  const QLocale locale;
  const QString texts[] = {locale.toString(FColor.hsvHue, 'f', 1),   locale.toString(FColor.hsvSaturation, 'f', 3),
                           locale.toString(FColor.hsvValue, 'f', 3), locale.toString(rgb.Red, 'f', 3),
                           locale.toString(rgb.Green, 'f', 3),       locale.toString(rgb.Blue, 'f', 3)};
  // Must stay in the order of the texts above; the coordinate edits below use the same order.
  QLabel* const labels[] = {stHue, stSaturation, stValue, stRed, stGreen, stBlue};
  for (int i = 0; i < 6; ++i) labels[i]->setText(texts[i]);

  QWidget* page = pcControls->currentWidget();
  if (page == tsSVMap) {
    HueSelector1->SetColor(FColor);
    SVColorMap1->SetColor(FColor);
  } else if (page == tsHSMap) {
    HSColorMap1->SetColor(FColor);
    // Without the blocker the rounded position would come back as a new colour: value 0.503 gives
    // position 50, whose handler would set the value to 0.5.
    const QSignalBlocker block(tbHSMap);
    tbHSMap->setValue(static_cast<int>(std::lround((1 - FColor.hsvValue) * 100)));
  } else if (page == tsHSVSliders) {
    HueSelector2->SetColor(FColor);
    SaturationSelector1->SetColor(FColor);
    ValueSelector1->SetColor(FColor);
  } else if (page == tsCoords) {
    QLineEdit* const edits[] = {eHue, eSat, eValue, eRed, eGreen, eBlue};
    for (int i = 0; i < 6; ++i) edits[i]->setText(texts[i]);
    // The first character is cut off because ApplyCoordinates expects the red digits at position
    // 0.
    eHex->setText(QStr(ColorToHex(ColorContainer->Color())).mid(1));
  }
}

void TcolorDlg::FillNamedColorList() {
  const QString filter = eNamedColorListFilter->text();
  // Clearing the list can drop a selection and refilling it must not look like a choice by the
  // user, so the list's own signals are held back until the function returns.
  const QSignalBlocker block(lvNamedColors);
  lvNamedColors->clear();
  for (const TNamedColor& c : NamedColors) {
    const QString name = QString::fromUtf16(c.Name);
    // An empty filter is contained in every name and so shows the full list; upper and lower case
    // count as different.
    if (!name.contains(filter, Qt::CaseSensitive)) continue;
    // Passing the list as parent appends the item and makes the list its owner; clear deletes it.
    auto* item = new QListWidgetItem(NamedColorImage(c.Color), name, lvNamedColors);
    item->setData(Qt::UserRole, static_cast<uint>(c.Color));
  }
}

void TcolorDlg::NamedColorsPageShown() {
  // Selecting the matching name must not call SetRGB, which would replace the exact HSV colour
  // with one computed from the rounded bytes.
  const QSignalBlocker block(lvNamedColors);
  lvNamedColors->clearSelection();
  const TColor current = Color();
  for (int i = 0; i < lvNamedColors->count(); ++i) {
    QListWidgetItem* item = lvNamedColors->item(i);
    // Only the first of several names with the same colour is selected. Without a match the list
    // stays unselected.
    if (item->data(Qt::UserRole).toUInt() != current) continue;
    lvNamedColors->setCurrentItem(item);
    item->setSelected(true);
    lvNamedColors->scrollToItem(item);
    break;
  }
}

bool TcolorDlg::eventFilter(QObject* AWatched, QEvent* AEvent) {
  auto* edit = qobject_cast<QLineEdit*>(AWatched);
  if (!edit) return QDialog::eventFilter(AWatched, AEvent);
  switch (AEvent->type()) {
    case QEvent::FocusIn:
      // While a coordinate edit has the focus, Enter confirms the typed value, so OK gives up its
      // default mark until the focus leaves.
      btnOk->setDefault(false);
      stConfirmEnter->show();
      break;
    case QEvent::FocusOut:
      stConfirmEnter->hide();
      btnOk->setDefault(true);
      break;
    case QEvent::KeyPress: {
      const int key = static_cast<QKeyEvent*>(AEvent)->key();
      if (key != Qt::Key_Return && key != Qt::Key_Enter) break;
      ApplyCoordinates(edit);
      // The texts may have been rewritten by UpdateControls; selecting all lets the next typing
      // replace the value.
      edit->selectAll();
      // Consuming the key keeps it from travelling on to the dialog, where Enter could press a
      // button.
      return true;
    }
    default:
      break;
  }
  return QDialog::eventFilter(AWatched, AEvent);
}

void TcolorDlg::ApplyCoordinates(QLineEdit* AEdit) {
  if (AEdit == eHex) {
    const QString text = eHex->text();
    int r, g, b;
    // The parts are used only when all three pairs parse, otherwise the colour stays. "3366FF"
    // gives 51, 102 and 255, hence {0.2, 0.4, 1}.
    if (HexPair(text, 0, r) && HexPair(text, 2, g) && HexPair(text, 4, b)) SetRGB({r / 255.0, g / 255.0, b / 255.0});
    return;
  }
  const bool hsv = AEdit == eHue || AEdit == eSat || AEdit == eValue;
  // The whole group is read, not just the edit in which Enter was pressed, so its neighbours count
  // with their displayed, rounded values: a hue of 200.04 shows as 200.0 and is applied as 200.
  QLineEdit* const group[3] = {hsv ? eHue : eRed, hsv ? eSat : eGreen, hsv ? eValue : eBlue};
  double v[3];
  const QLocale locale;
  for (int i = 0; i < 3; ++i) {
    bool ok = false;
    v[i] = locale.toDouble(group[i]->text(), &ok);
    // One text that does not parse leaves the colour and all the edits as they are.
    if (!ok) return;
  }
  if (hsv) SetHSV({v[0], v[1], v[2]});
  else SetRGB({v[0], v[1], v[2]});
}

// From here until EndEyedropper the colour under the cursor becomes the current colour ten times a
// second, and the blinking hint takes the place of the button.
void TcolorDlg::StartEyedropper() {
  btnEyedropper->hide();
  stEyedropper->show();
  aEndEyedropper->setEnabled(true);
  EyedropperTimer->start();
  EyedropperAnimTimer->start();
}

void TcolorDlg::EndEyedropper() {
  EyedropperTimer->stop();
  // Stopped before the hint is hidden, since a further tick would toggle it back into view. The
  // colour sampled last remains the current one.
  EyedropperAnimTimer->stop();
  aEndEyedropper->setEnabled(false);
  stEyedropper->hide();
  btnEyedropper->show();
}

void TcolorDlg::ReadScreenPixel() {
  const QPoint at = QCursor::pos();
  QScreen* screen = QGuiApplication::screenAt(at);
  if (!screen) return;
  // The cursor position is global but the grab counts from the corner of its screen: with a screen
  // starting at x = 1920, a cursor at 2000 reads column 80.
  const QPoint local = at - screen->geometry().topLeft();
  const QImage pixel = screen->grabWindow(0, local.x(), local.y(), 1, 1).toImage();
  // A failed grab skips this tick and keeps the last colour; the timer simply tries again.
  if (pixel.isNull()) return;
  const QColor c = pixel.pixelColor(0, 0);
  // While the cursor rests on one colour, SetHSV finds no change and the controls are not updated.
  SetRGB({c.redF(), c.greenF(), c.blueF()});
}

// Line ends: colour, kind from a list with a picture per shape, fill, size and aspect sliders.
#include "LineSettingsFrm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QSlider>

#include <algorithm>
#include <cmath>

#include "ColorContainer.h"
#include "ElementSettingsFrm.h"
#include "FrameFields.h"
#include "Line.h"
#include "QtText.h"

namespace {

// Bounds the names, the list's rows and the check in UpdateDrawable. A row number is used as the
// TLineEndMarker value and back, so names, rows and enumerators must keep the same order.
constexpr int kMarkerKinds = 9;

// A 24 × 24 picture of a line ending at the right in the marker kind.
QIcon MarkerIcon(int AKind) {
  QPixmap pixmap(24, 24);
  pixmap.fill(Qt::white);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1.5));
  p.drawLine(QPointF(2, 12), QPointF(18, 12));
  QPainterPath arrow;
  // An open path of two strokes meeting at the tip (20, 12). The plain arrow draws it as it
  // stands; the filled kinds close it first to get an outline with a base.
  arrow.moveTo(12, 6);
  arrow.lineTo(20, 12);
  arrow.lineTo(12, 18);
  switch (static_cast<TLineEndMarker>(AKind)) {
    case TLineEndMarker::lemNone: break;
    case TLineEndMarker::lemLineArrow: p.drawPath(arrow); break;
    case TLineEndMarker::lemSolidArrow:
      arrow.closeSubpath();
      p.setBrush(Qt::black);
      p.drawPath(arrow);
      break;
    case TLineEndMarker::lemSemiArrow:
      // The extra point at x = 15 lies between the base at 12 and the tip at 20, which gives the
      // filled head a notch at the back.
      arrow.lineTo(15, 12);
      arrow.closeSubpath();
      p.setBrush(Qt::black);
      p.drawPath(arrow);
      break;
    case TLineEndMarker::lemDisk:
      p.setBrush(Qt::black);
      p.drawEllipse(QPointF(18, 12), 4, 4);
      break;
    case TLineEndMarker::lemSquare:
      p.setBrush(Qt::black);
      p.drawRect(QRectF(14, 8, 8, 8));
      break;
    case TLineEndMarker::lemSquare2:
      p.setBrush(Qt::black);
      // The origin moves to the marker's centre before rotating, so the square turns about its own
      // middle; rotating first would swing it around the picture's corner.
      p.translate(18, 12);
      p.rotate(45);
      p.drawRect(QRectF(-4, -4, 8, 8));
      break;
    case TLineEndMarker::lemLine: p.drawLine(QPointF(18, 6), QPointF(18, 18)); break;
    case TLineEndMarker::lemBroken: p.drawLine(QPointF(15, 18), QPointF(21, 6)); break;
  }
  return QIcon(pixmap);
}

}  // namespace

TVis2D_LineEndSettingsFrm::TVis2D_LineEndSettingsFrm(QWidget* AOwner, TDrawable* ADrawable)
    : TDrawableOptionsFrm(AOwner, ADrawable) {
  setWindowTitle(QStr(u"Style"));
  QGridLayout* g = BuildFieldFrame(true, false);
  QWidget* p = g->parentWidget();
  ccColor = NewColorField(p);
  AddRow(g, u"&Colour:", ccColor);
  cbParentColor = NewCheck(p, u"S&ame as line");
  AddWide(g, cbParentColor);
  lvStyle = new QListWidget(p);
  lvStyle->setIconSize(QSize(24, 24));
  lvStyle->setMinimumHeight(120);
  static const char16_t* const names[kMarkerKinds] = {
      u"None", u"Arrow", u"Solid arrow", u"Semisolid arrow", u"Disk", u"Square", u"Perpendicular square",
      u"Line", u"Broken"};
  for (int i = 0; i < kMarkerKinds; ++i) lvStyle->addItem(new QListWidgetItem(MarkerIcon(i), QStr(names[i])));
  AddRow(g, u"S&tyle:", lvStyle);
  cbFilled = NewCheck(p, u"&Filled");
  AddWide(g, cbFilled);
  tbZoom = new QSlider(Qt::Horizontal, p);
  // Ranges and starting values are set before the signals are connected below, so they do not
  // reach UpdateDrawable.
  tbZoom->setRange(1, 7);
  tbZoom->setValue(4);
  AddRow(g, u"Si&ze:", tbZoom);
  tbAspect = new QSlider(Qt::Horizontal, p);
  // The five positions stand for heights of 1/3, 1, 5/3, 7/3 and 3 times the width, by
  // AspectSizeY.
  tbAspect->setRange(-1, 3);
  tbAspect->setValue(0);
  AddRow(g, u"Asp&ect:", tbAspect);

  auto apply = [this] { UpdateDrawable(); };
  ccColor->OnChange = apply;
  connect(cbParentColor, &QCheckBox::toggled, this, [this] {
    ccColor->setEnabled(!cbParentColor->isChecked());
    UpdateDrawable();
  });
  connect(lvStyle, &QListWidget::currentRowChanged, this, apply);
  connect(cbFilled, &QCheckBox::toggled, this, apply);
  connect(tbZoom, &QSlider::valueChanged, this, apply);
  connect(tbAspect, &QSlider::valueChanged, this, apply);
}

int TVis2D_LineEndSettingsFrm::AspectPosition(double ASizeX, double ASizeY) {
  // A zero or non-finite width has no aspect: the slider's middle.
  const double ratio = ASizeY / ASizeX;
  if (!std::isfinite(ratio)) return 0;
  // Inverts AspectSizeY: equal sizes give 0, a height three times the width gives 3, a third of it
  // gives -1. Ratios between positions go to the nearest, so 2 gives 1.5 and rounds to the even 2;
  // a ratio of 10 gives 13.5 and is limited to 3.
  return static_cast<int>(std::clamp(std::nearbyint((ratio - 1) * 3 / 2), -1.0, 3.0));
}

double TVis2D_LineEndSettingsFrm::AspectSizeY(int APosition, int ASize) {
  // Each step adds two thirds of the width: position 3 at size 4 gives (2 + 1) * 4 = 12.
  return (APosition * 2.0 / 3 + 1) * ASize;
}

void TVis2D_LineEndSettingsFrm::Initialize() {
  TDrawableOptionsFrm::Initialize();
  TLineEndMarkerDrawable& m = Edited<TLineEndMarkerDrawable>();
  NameLabel()->setText(QStr(m.Name()));
  ccColor->SetColor(m.Color());
  cbParentColor->setChecked(m.LineColor());
  // Set explicitly because toggled, whose handler does the same, is not emitted when the check box
  // already had this state.
  ccColor->setEnabled(!m.LineColor());
  lvStyle->setCurrentRow(static_cast<int>(m.Kind()));
  cbFilled->setChecked(m.Filled());
  // The slider holds whole sizes from 1 to 7: 2.5 rounds to the even 2, and 9 is held at 7 by the
  // range. A non-finite size shows the middle, 4, since it cannot be converted to an int.
  tbZoom->setValue(static_cast<int>(std::nearbyint(std::isfinite(m.SizeX()) ? m.SizeX() : 4)));
  tbAspect->setValue(AspectPosition(m.SizeX(), m.SizeY()));
}

void TVis2D_LineEndSettingsFrm::UpdateDrawable() {
  // Each setter in Initialize can emit a change signal that arrives here. Until FInitialized is
  // set, controls not yet filled would overwrite the marker.
  if (!FInitialized) return;
  TLineEndMarkerDrawable& m = Edited<TLineEndMarkerDrawable>();
  m.SetColor(ccColor->Color());
  m.SetLineColor(cbParentColor->isChecked());
  const int kind = lvStyle->currentRow();
  // A list without a current row reports -1, which is written as no marker.
  m.SetKind(kind >= 0 && kind < kMarkerKinds ? static_cast<TLineEndMarker>(kind) : TLineEndMarker::lemNone);
  m.SetFilled(cbFilled->isChecked());
  m.SetSizeX(tbZoom->value());
  // The height is computed anew from both sliders, so moving the size slider keeps the proportion:
  // at aspect 3, going from size 2 to 4 takes the height from 6 to 12.
  m.SetSizeY(AspectSizeY(tbAspect->value(), tbZoom->value()));
  TDrawableOptionsFrm::UpdateDrawable();
}

TVis2D_LineSettingsFrm::TVis2D_LineSettingsFrm(QWidget* AOwner, TDrawable* ADrawable)
    : TDrawableOptionsFrm(AOwner, ADrawable) {
  setWindowTitle(QStr(u"Line Settings"));
  // The edited line is already needed here, since each inner frame is created on a part of it: the
  // style and the two end markers.
  TLine& line = Edited<TLine>();
  QWidget* style = AddPage(u"&Line");
  QWidget* start = AddPage(u"&Start");
  QWidget* end = AddPage(u"&End");
  FStyle = Create<TVis2D_ElementSettingsFrm>(this, &line.Style());
  Embed(FStyle, style);
  FStart = Create<TVis2D_LineEndSettingsFrm>(this, &line.StartMarker());
  Embed(FStart, start);
  FEnd = Create<TVis2D_LineEndSettingsFrm>(this, &line.EndMarker());
  Embed(FEnd, end);
  // Comes after the pages are added, because front() needs at least one button; the frame opens on
  // the line's style.
  SetPage(FPageButtons.front());
}

void TVis2D_LineSettingsFrm::Initialize() {
  TDrawableOptionsFrm::Initialize();
  TLine& line = Edited<TLine>();
  // Right after construction the inner frames already show this line's parts and are left alone.
  // Once the frame edits another line, the addresses differ and each inner frame is moved to the
  // new line's part.
  if (FStyle->Drawable() != &line.Style()) FStyle->Reassign(&line.Style());
  if (FStart->Drawable() != &line.StartMarker()) FStart->Reassign(&line.StartMarker());
  if (FEnd->Drawable() != &line.EndMarker()) FEnd->Reassign(&line.EndMarker());
}

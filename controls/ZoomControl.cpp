// The zoom slider: layout in device pixels, the two scales, mouse and keyboard states, and its painting.
#include "ZoomControl.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QToolTip>

#include <algorithm>
#include <cmath>

#include "MultiInput.h"
#include "QtText.h"
#include "UxPanel.h"

namespace {
// Ties to even, as the default rounding mode does.
int32_t RoundEven(double X) { return static_cast<int32_t>(std::nearbyint(X)); }
}  // namespace

// Without mouse tracking Qt sends move events only while a button is held, so the hover states
// would never appear. WA_OpaquePaintEvent stops Qt from erasing the background, which obliges
// paintEvent to fill the whole rectangle first.
TZoomControl::TZoomControl(QWidget* AParent)
    : QWidget(AParent), FFont(QToolTip::font()), FColor(clBtnFace) {
  setMouseTracking(true);
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  Layout();
}

// Stores the level as given; the limits are applied by callers such as StepDown, StepUp and
// PositionToLevel. The early return also ends the recursion when an OnChange handler sets the same
// level again. OnChange comes last, so the handler finds the thumb and label already laid out for
// the new level.
void TZoomControl::SetZoomLevel(double AValue) {
  if (AValue == FZoomLevel) return;
  FZoomLevel = AValue;
  Layout();
  update();
  if (OnChange) OnChange(*this);
}

// Takes over a level from outside without calling OnChange, so an owner that mirrors its own zoom
// here gets no call back. It repaints at once instead of queueing an update.
void TZoomControl::UpdateZoomLevelSilently(int32_t AZoomLevel) {
  if (AZoomLevel == FZoomLevel) return;
  FZoomLevel = AZoomLevel;
  Layout();
  repaint();
}

// Each generated setter lays out again, because the thumb position, the label or the button places
// depend on the field. A changed limit neither moves FZoomLevel into the new range nor calls
// OnChange.
#define QB_ZOOM_SETTER(Name, Type, Field)  \
  void TZoomControl::Set##Name(Type AValue) { \
    if (AValue == Field) return;          \
    Field = AValue;                       \
    Layout();                             \
    update();                             \
  }
QB_ZOOM_SETTER(ZoomMin, double, FZoomMin)
QB_ZOOM_SETTER(ZoomMax, double, FZoomMax)
QB_ZOOM_SETTER(ButtonSize, int32_t, FButtonSize)
QB_ZOOM_SETTER(LabelWidth, int32_t, FLabelWidth)
QB_ZOOM_SETTER(LinearScale, bool, FLinearScale)
QB_ZOOM_SETTER(ShowLabel, bool, FShowLabel)
#undef QB_ZOOM_SETTER

void TZoomControl::SetLabelFont(const QFont& AValue) {
  // The label's height comes from the font metrics, so a new font needs a new layout and not just
  // a repaint.
  FFont = AValue;
  Layout();
  update();
}

void TZoomControl::SetColor(TColor AValue) {
  if (AValue == FColor) return;
  FColor = AValue;
  update();
}

// An amount of 0 stands for FStep. Only the lower limit is applied: with FZoomMin 10 and level 15,
// a step of 10 gives 10 and not 5.
void TZoomControl::StepDown(double AAmount) {
  SetZoomLevel(std::max(FZoomMin, FZoomLevel - (AAmount == 0 ? FStep : AAmount)));
}

void TZoomControl::StepUp(double AAmount) {
  SetZoomLevel(std::min(FZoomMax, FZoomLevel + (AAmount == 0 ? FStep : AAmount)));
}

// Maps a level to its place on the track, 0 at the left end and 1 at the right. The non-linear
// scale gives the first half to 0 to 100 and the second half to 100 to FZoomMax: with a maximum of
// 500, level 50 lies at 0.25 and level 300 at 0.5 + 200 / 800 = 0.75. That scale starts at 0 and
// not at FZoomMin.
double TZoomControl::LevelToFraction(double ALevel) const {
  if (FLinearScale) return (ALevel - FZoomMin) / (FZoomMax - FZoomMin);
  if (ALevel <= 100) return ALevel / 200;
  return 0.5 + (ALevel - 100) / (2 * (FZoomMax - 100));
}

// The inverse of LevelToFraction; a change to one scale must be made in both. With a track
// starting at 40, 200 wide, and a maximum of 500, X = 190 gives f = 0.75 and level 100 + 0.25 * 2
// * 400 = 300.
double TZoomControl::PositionToLevel(int32_t X) const {
  const double f = static_cast<double>(X - FTrackRect.Left) / FTrackRect.Width();
  double level;
  if (FLinearScale) level = FZoomMin + f * (FZoomMax - FZoomMin);
  else if (f <= 0.5) level = 200 * f;
  else level = 100 + (f - 0.5) * 2 * (FZoomMax - 100);
  // A drag can leave the track, so f may lie outside 0 to 1. The inner max keeps the upper bound
  // from falling below the lower one, for which std::clamp is undefined.
  return std::clamp(level, FZoomMin, std::max(FZoomMin, FZoomMax));
}

void TZoomControl::RefreshText() {
  // Only the text is rounded, the level keeps its fraction: 62.5 shows as 62%. The handler gets
  // this text as a default that it may replace.
  String text = Utf8ToUtf16(std::to_string(RoundEven(FZoomLevel))) + u"%";
  if (OnGetZoomLabel) OnGetZoomLabel(*this, FZoomLevel, text);
  FText = std::move(text);
}

// Derives every rectangle from the widget's size, the level and the options; painting and hit
// testing just read them. It must run after a change to any of these. Without a parent it leaves
// the rectangles as they were.
void TZoomControl::Layout() {
  if (!parentWidget()) return;
  const int32_t w = width(), h = height();
  FTextSize = FShowLabel ? FLabelWidth : 0;
  FVertSpace = 2;
  FHortzSpace = 2;
  FTrackHeight = 4;
  FThumbWidth = 16;
  // The left edge leaves 2 pixels after the minus button: with a label of 40 and buttons of 20,
  // the button spans 44 to 64 and the track starts at 40 + 20 + 6 = 66. The right edge meets the
  // plus button.
  FTrackRect = {FTextSize + FButtonSize + 2 * (FShowLabel ? 3 : 2), (h - FTrackHeight) / 2, w - FButtonSize - 2,
                (h + FTrackHeight) / 2};
  const double f = LevelToFraction(FZoomLevel);
  // A range of one point gives no fraction; the thumb then rests at the track's start.
  const int32_t offset = std::isfinite(f) ? RoundEven(FTrackRect.Width() * f) : 0;
  // The thumb is centred on the level's point, so at either end it reaches half its width past the
  // track and over the button there.
  const int32_t x0 = FTrackRect.Left + offset - FThumbWidth / 2;
  FThumbRect = {x0, FVertSpace, x0 + FThumbWidth, h - FVertSpace};
  if (FShowLabel) {
    RefreshText();
    const int32_t th = QFontMetrics(FFont).height();
    FLabelRect = {FHortzSpace, (h - th) / 2, FHortzSpace + FTextSize, (h + th) / 2};
  }
  const int32_t minusLeft = FShowLabel ? FLabelWidth + 4 : 2;
  FMinusRect = {minusLeft, (h - FButtonSize) / 2, minusLeft + FButtonSize, (h + FButtonSize) / 2};
  FPlusRect = {w - 2 - FButtonSize, (h - FButtonSize) / 2, w - 2, (h + FButtonSize) / 2};
}

TZoomControl::THit TZoomControl::HitTest(int32_t X, int32_t Y) const {
  // The order decides overlaps: the buttons win over a thumb that reaches across them, and the
  // thumb wins over the track. FLabelRect keeps its old value once the label is hidden, hence the
  // test of FShowLabel.
  if (FShowLabel && FLabelRect.Contains(X, Y)) return hLabel;
  if (FMinusRect.Contains(X, Y)) return hMinus;
  if (FPlusRect.Contains(X, Y)) return hPlus;
  if (FThumbRect.Contains(X, Y)) return hThumb;
  if (FTrackRect.Contains(X, Y)) return X < FThumbRect.Left ? hTrackLeft : hTrackRight;
  return hNone;
}

void TZoomControl::SetState(TState AValue) {
  if (AValue == FState) return;
  FState = AValue;
  update();
}

// Unlike SetState, this repaints at once and also looks after the tool tip, which is set only
// while the label is hovered and cleared on any other change of state made here.
void TZoomControl::SetHoverState(TState AValue) {
  if (AValue == FState) return;
  FState = AValue;
  repaint();
  if (FState == sLabelHover) {
    setToolTip(QStringLiteral("Click to set zoom level to 100 %.\r\nRight-click to set a custom zoom level."));
  } else {
    setToolTip(QString());
    QToolTip::hideText();
  }
}

void TZoomControl::SetFocusControl(TFocusControl AValue) {
  if (AValue == FFocusControl) return;
  FFocusControl = AValue;
  update();
}

bool TZoomControl::CustomLevelInput() {
  QWidget* owner = window();
  // With both converters set, the user edits a factor instead of a percentage, and the limits pass
  // through the same conversion. The level is first rounded to two decimals, so 33.3333 is offered
  // as the factor of 33.33.
  if (FactorToLevelFcn && LevelToFactorFcn) {
    double factor = LevelToFactorFcn(std::round(FZoomLevel * 100) / 100);
    if (!TMultiInputBox::FloatInputBox(owner, u"Zoom", u"Please enter the zoom level:", factor,
                                       LevelToFactorFcn(FZoomMin), LevelToFactorFcn(FZoomMax)))
      return false;
    SetZoomLevel(FactorToLevelFcn(factor));
    return true;
  }
  int32_t level = RoundEven(FZoomLevel);
  if (!TMultiInputBox::NumInputBox(owner, u"Zoom", u"Please enter the zoom level:", level, 10, 500)) return false;
  SetZoomLevel(level);
  return true;
}

bool TZoomControl::event(QEvent* AEvent) {
  // Tab and Shift+Tab move between the four parts inside the control instead of leaving it.
  if (AEvent->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(AEvent);
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
      // Returning true here keeps QWidget::event from using the key to move the focus to another
      // widget.
      keyPressEvent(k);
      return true;
    }
  }
  return QWidget::event(AEvent);
}

void TZoomControl::resizeEvent(QResizeEvent* AEvent) {
  QWidget::resizeEvent(AEvent);
  Layout();
}

void TZoomControl::mousePressEvent(QMouseEvent* AEvent) {
  // While this flag is set, mouseMoveEvent and leaveEvent leave the state alone, so the pressed
  // part is remembered until the release.
  FMouseDown = true;
  const QPoint p = AEvent->position().toPoint();
  switch (HitTest(p.x(), p.y())) {
    case hNone: SetState(sNull); break;
    case hLabel: SetState(sLabelDown); SetFocusControl(fcLabel); break;
    case hMinus: SetState(sMinusDown); SetFocusControl(fcMinus); break;
    case hTrackLeft:
    // A press on the track has no state of its own; mouseReleaseEvent does the step from sNull.
    case hTrackRight: SetState(sNull); SetFocusControl(fcTrackBar); break;
    case hThumb: SetState(sThumbDown); SetFocusControl(fcTrackBar); break;
    case hPlus: SetState(sPlusDown); SetFocusControl(fcPlus); break;
  }
}

void TZoomControl::mouseMoveEvent(QMouseEvent* AEvent) {
  const QPoint p = AEvent->position().toPoint();
  if (FState == sThumbDown) {
    // The thumb's centre follows the pointer wherever the thumb was grabbed, and OnChange runs for
    // each new level during the drag.
    SetZoomLevel(PositionToLevel(p.x()));
    return;
  }
  if (FMouseDown) return;
  switch (HitTest(p.x(), p.y())) {
    case hLabel: SetHoverState(sLabelHover); break;
    case hMinus: SetHoverState(sMinusHover); break;
    case hThumb: SetHoverState(sThumbHover); break;
    case hPlus: SetHoverState(sPlusHover); break;
    default: SetHoverState(sNull); break;
  }
}

void TZoomControl::mouseReleaseEvent(QMouseEvent* AEvent) {
  FMouseDown = false;
  const QPoint p = AEvent->position().toPoint();
  const THit hit = HitTest(p.x(), p.y());
  // A button or the label acts only if the release falls on the part that was pressed, so sliding
  // off cancels it. A track click moves one step towards the pointer rather than jumping there. A
  // thumb drag needs nothing more, as the moves have already set the level.
  switch (FState) {
    case sNull:
      if (hit == hTrackLeft) StepDown(FStep);
      else if (hit == hTrackRight) StepUp(FStep);
      break;
    case sMinusDown:
      if (hit == hMinus) StepDown(FStep);
      break;
    case sPlusDown:
      if (hit == hPlus) StepUp(FStep);
      break;
    case sLabelDown:
      if (hit == hLabel) {
        if (AEvent->button() == Qt::LeftButton) {
          SetZoomLevel(FInitialZoom);
        } else {
          // The state is reset before the dialog opens, so that the label doesn't stay drawn as
          // pressed behind it.
          SetHoverState(sNull);
          CustomLevelInput();
          return;
        }
      }
      break;
    default: break;
  }
  SetHoverState(sNull);
}

void TZoomControl::leaveEvent(QEvent* AEvent) {
  QWidget::leaveEvent(AEvent);
  if (!FMouseDown) SetHoverState(sNull);
}

void TZoomControl::keyPressEvent(QKeyEvent* AEvent) {
  // The base class marks the event as ignored, so it has to run before the accept calls below. A
  // key the track doesn't use returns without accept and passes on to the parent.
  QWidget::keyPressEvent(AEvent);
  const int key = AEvent->key();
  const bool shift = AEvent->modifiers() & Qt::ShiftModifier;
  const bool back = key == Qt::Key_Backtab || (key == Qt::Key_Tab && shift);
  if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
    // Both tables are indexed by the current part and rely on TFocusControl running label, minus,
    // track, plus: from the label, next gives minus and prev gives plus. A change to the enum's
    // order must be carried over here.
    static constexpr TFocusControl next[] = {fcMinus, fcTrackBar, fcPlus, fcLabel};
    static constexpr TFocusControl prev[] = {fcPlus, fcLabel, fcMinus, fcTrackBar};
    SetFocusControl(back ? prev[FFocusControl] : next[FFocusControl]);
    AEvent->accept();
    return;
  }
  switch (FFocusControl) {
    case fcLabel:
      if (key == Qt::Key_Space) CustomLevelInput();
      break;
    case fcMinus:
      if (key == Qt::Key_Space) StepDown(FStep);
      break;
    case fcPlus:
      if (key == Qt::Key_Space) StepUp(FStep);
      break;
    case fcTrackBar:
      switch (key) {
        case Qt::Key_Space:
        case Qt::Key_Delete: SetZoomLevel(FInitialZoom); break;
        case Qt::Key_PageUp: StepUp(FStep); break;
        case Qt::Key_PageDown: StepDown(FStep); break;
        case Qt::Key_Home: SetZoomLevel(FZoomMin); break;
        case Qt::Key_End: SetZoomLevel(FZoomMax); break;
        case Qt::Key_Left:
        case Qt::Key_Down: StepDown(1); break;
        case Qt::Key_Up:
        case Qt::Key_Right: StepUp(1); break;
        default: return;
      }
      break;
  }
  AEvent->accept();
}

void TZoomControl::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), ToQColor(FColor));
  QStyle* s = style();
  const bool focused = hasFocus();
  const QPalette pal = palette();

  // The track: a sunken groove.
  QStyleOptionFrame track;
  track.initFrom(this);
  track.rect = FTrackRect.ToQRect();
  track.state = QStyle::State_Sunken | QStyle::State_Enabled;
  track.lineWidth = 1;
  s->drawPrimitive(QStyle::PE_Frame, &track, &p, this);

  // The thumb: a block whose lower end points down, lighter when hot, darker when pressed.
  const bool thumbHot = FState == sThumbHover || (focused && FFocusControl == fcTrackBar);
  QColor face = pal.color(QPalette::Button);
  if (FState == sThumbDown) face = face.darker(130);
  else if (thumbHot) face = pal.color(QPalette::Highlight).lighter(150);
  // Taking a pixel off leaves the 16-pixel thumb 15 wide, so the tip has a middle column. The
  // slopes begin 15 / 2 = 7 rows above the bottom, and max keeps them from starting above the top
  // in a very low control.
  const QRect t = FThumbRect.ToQRect().adjusted(0, 0, -1, -1);
  const int tip = std::max(t.top(), t.bottom() - t.width() / 2);
  const QPolygon thumb({t.topLeft(), t.topRight(), QPoint(t.right(), tip), QPoint(t.center().x(), t.bottom()),
                        QPoint(t.left(), tip)});
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(pal.color(QPalette::Dark));
  p.setBrush(face);
  p.drawPolygon(thumb);

  p.setFont(FFont);
  if (FShowLabel) {
    const QRect around = FLabelRect.ToQRect().adjusted(-2, -2, 2, 2);
    if (FState == sLabelHover || FState == sLabelDown) {
      QStyleOptionFrame edge;
      edge.initFrom(this);
      edge.rect = around;
      edge.state = (FState == sLabelDown ? QStyle::State_Sunken : QStyle::State_Raised) | QStyle::State_Enabled;
      edge.lineWidth = 1;
      s->drawPrimitive(QStyle::PE_Frame, &edge, &p, this);
    }
    p.setPen(pal.color(QPalette::WindowText));
    p.drawText(FLabelRect.ToQRect(), Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, QStr(FText));
  }

  auto button = [&](const TRect& ARect, bool AHot, bool APressed, const QString& AText) {
    QStyleOptionButton b;
    b.initFrom(this);
    b.rect = ARect.ToQRect();
    // The state from initFrom is replaced because it describes the whole widget: its hover flag
    // would light both buttons at once.
    b.state = QStyle::State_Enabled | (APressed ? QStyle::State_Sunken : QStyle::State_Raised);
    if (AHot) b.state |= QStyle::State_MouseOver;
    b.state &= ~QStyle::State_HasFocus;
    s->drawControl(QStyle::CE_PushButtonBevel, &b, &p, this);
    p.setPen(pal.color(QPalette::ButtonText));
    p.drawText(b.rect, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, AText);
  };
  button(FMinusRect, FState == sMinusHover || (focused && FFocusControl == fcMinus), FState == sMinusDown,
         QString(QChar(0x2212)));
  button(FPlusRect, FState == sPlusHover || (focused && FFocusControl == fcPlus), FState == sPlusDown,
         QStringLiteral("+"));

  if (!focused) return;
  if (FFocusControl == fcLabel) {
    // The focused label gets a raised frame instead of a focus rectangle. While pressed it already
    // has the sunken frame drawn above, which this one would cover.
    if (FShowLabel && FState != sLabelDown) {
      QStyleOptionFrame edge;
      edge.initFrom(this);
      edge.rect = FLabelRect.ToQRect().adjusted(-2, -2, 2, 2);
      edge.state = QStyle::State_Raised | QStyle::State_Enabled;
      edge.lineWidth = 1;
      s->drawPrimitive(QStyle::PE_Frame, &edge, &p, this);
    }
    return;
  }
  QStyleOptionFocusRect fr;
  fr.initFrom(this);
  fr.rect = (FFocusControl == fcMinus ? FMinusRect : FFocusControl == fcPlus ? FPlusRect : FTrackRect).ToQRect();
  s->drawPrimitive(QStyle::PE_FrameFocusRect, &fr, &p, this);
}

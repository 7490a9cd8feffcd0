// The sound player control: painting, mouse, keys, the play request and the context menu.
#include "SndPlayer.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "ModalDialog.h"
#include "QtText.h"
#include "TableDialog.h"

namespace {

// Draws the sound player and turns mouse, key and menu input into calls on the playback model
// FModel. The model answers through the ISoundPlayerHost methods, which repaint the buttons, track
// and time, run the position timer and queue play requests. A play request travels as a posted
// event, so the sound starts from the event loop and not inside the call that asked for it.
// FCtlState holds the buttons' looks and changes through SetCtlState alone, while the geometry is
// computed anew from the current size by Layout().
const QEvent::Type RegisteredPlayRequest = static_cast<QEvent::Type>(QEvent::registerEventType());

class TPlayRequest : public QEvent {
 public:
  explicit TPlayRequest(uint32_t AHundredths) : QEvent(TSoundPlayer::PlayRequestEvent), Hundredths(AHundredths) {}
  const uint32_t Hundredths;
};

struct TLookColors {
  QColor Fill, Glyph;
};
// Indexed by TButtonState, so the rows must keep the order of that enum.
const TLookColors Looks[] = {
    {QColor(224, 224, 224), QColor(0, 0, 0)},  // bsNormal
    {QColor(208, 208, 208), QColor(0, 0, 0)},  // bsHot
    {QColor(224, 224, 224), QColor(0, 0, 0)},  // bsFocused
    {QColor(0, 0, 0), QColor(255, 255, 255)},  // bsDown
};

// The three channels are summed and compared with 381, three times 127: a grey of 127 counts as
// light, a grey of 126 (378) as dark.
bool IsDarkBackground(const QColor& AColor) { return AColor.red() + AColor.green() + AColor.blue() < 381; }

// The midpoint of each channel gives the dimmed look: a black glyph on the normal fill of 224
// becomes 112.
QColor BlendColors(const QColor& A, const QColor& B) {
  return QColor((A.red() + B.red()) / 2, (A.green() + B.green()) / 2, (A.blue() + B.blue()) / 2);
}

// TRect's right and bottom are exclusive, so the differences are the width and height QRect
// expects.
QRect QRectOf(const TRect& R) { return QRect(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top); }

// Hourglass for the scope, also when an exception leaves it.
struct TWaitCursor {
  // Qt stacks override cursors, so each one set here needs exactly one restore.
  TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

enum TGlyph { glPlay, glPause, glStop };

void DrawGlyph(QPainter& APainter, TGlyph AKind, const QRect& R, const QColor& AColor) {
  const int s = R.height();
  // A quarter of the height is left free on each side: a button 32 high gets a glyph of 16 by 16,
  // starting 8 pixels in.
  const QRect g = R.adjusted(s / 4, s / 4, -(s / 4), -(s / 4));
  // Exclusive right and bottom, as the layout's rectangles.
  const int left = g.left(), top = g.top(), right = g.left() + g.width(), bottom = g.top() + g.height();
  switch (AKind) {
    case glPlay: {
      // A triangle pointing right: the whole left edge and the middle of the right one.
      const QPoint corners[] = {{left, top}, {right, top + (bottom - top) / 2}, {left, bottom}};
      APainter.setPen(QPen(Qt::black, 1));
      APainter.setBrush(AColor);
      APainter.drawPolygon(corners, 3);
      break;
    }
    case glPause: {
      // For s = 32 the bars are 6 wide and the second starts 10 after the first, so together they
      // fill the 16 pixels of the glyph. The lower bound of 1 keeps the bars visible on tiny
      // buttons.
      const int w = std::max(3 * s / 16, 1);
      const int shift = static_cast<int>(std::lround(5.0 * s / 16));
      APainter.fillRect(QRect(left, top, w, bottom - top), AColor);
      APainter.fillRect(QRect(left + shift, top, w, bottom - top), AColor);
      break;
    }
    case glStop: APainter.fillRect(QRect(left, top, right - left, bottom - top), AColor); break;
  }
}

}  // namespace

// Relies on RegisteredPlayRequest standing earlier in this source file: statics of one file are
// initialised in order, and the reverse order would copy a zero.
const QEvent::Type TSoundPlayer::PlayRequestEvent = RegisteredPlayRequest;

TSoundPlayer::TSoundPlayer(QWidget* AParent) : QWidget(AParent), FModel(*this) {
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking, moves arrive only while a button is held and the hot look would not follow
  // the pointer.
  setMouseTracking(true);
  setAutoFillBackground(true);
  FTrackbarUpdater = new QTimer(this);
  // Ten updates a second match the tenths that the time text shows below one minute.
  FTrackbarUpdater->setInterval(100);
  connect(FTrackbarUpdater, &QTimer::timeout, this, [this] { FModel.UpdatePosition(); });
  FContextMenu = new QMenu(this);
  FmiSndInfo = FContextMenu->addAction(QStringLiteral("Audio metadata"));
  FmiSndInfo->setStatusTip(QStringLiteral("Displays the properties of the current waveform audio data."));
  connect(FmiSndInfo, &QAction::triggered, this, [this] { SndInfoClick(); });
  FmiSndSave = FContextMenu->addAction(QStringLiteral("Save as..."));
  FmiSndSave->setStatusTip(QStringLiteral("Saves the audio as a PCM WAV file."));
  connect(FmiSndSave, &QAction::triggered, this, [this] { SndSaveClick(); });
  // The items are enabled as the menu opens, so SetSound need not keep them up to date.
  connect(FContextMenu, &QMenu::aboutToShow, this, [this] {
    FmiSndInfo->setEnabled(FModel.HasSound());
    FmiSndSave->setEnabled(FModel.HasSound());
  });
  setFixedHeight(PreferredHeight());
  setMinimumWidth(TSoundPlayerLayout::MinWidth());
}

TSoundPlayer::~TSoundPlayer() {
  if (QWidget::mouseGrabber() == this) releaseMouse();
}

void TSoundPlayer::SetSound(const TQBSound& AValue) {
  FModel.SetSound(AValue);
  update();
}

// Tries the widest form first and falls back to the position alone. At 3.5 seconds of 65 the
// candidates are "3.5 / 1:05", "3.5/1:05" and "3.5"; the last is returned even if it does not fit,
// and PaintTimeText clips it.
QString TSoundPlayer::TimeText() const {
  const QString position = QStr(FormatTime(false, FModel.Position()));
  const QString duration = QStr(FormatTime(false, FModel.Duration()));
  const int room = QRectOf(Layout().TextRect()).width();
  const QFontMetrics metrics(font());
  for (const QString& text : {position + QStringLiteral(" / ") + duration, position + '/' + duration})
    if (metrics.horizontalAdvance(text) <= room) return text;
  return position;
}

// --- ISoundPlayerHost ---

void TSoundPlayer::PostPlayRequest(uint32_t AHundredths) {
  // The event must be on the heap, because postEvent takes ownership and Qt deletes it after
  // delivery.
  QCoreApplication::postEvent(this, new TPlayRequest(AHundredths));
}

void TSoundPlayer::StateChanged() {
  // Paints at once, where update() would wait for the next pass of the event loop.
  for (TButton b : {btnPlayPause, btnStop}) repaint(QRectOf(Layout().ButtonRect(b)));
}

void TSoundPlayer::PositionChanged() {
  const TSoundPlayerLayout l = Layout();
  // The hit rectangle is larger than the track and also covers the thumb, which sticks out above,
  // below and at the ends.
  update(QRectOf(l.TrackHitRect()));
  update(QRectOf(l.TextRect()));
}

void TSoundPlayer::SetUpdaterEnabled(bool AEnabled) {
  if (AEnabled) FTrackbarUpdater->start();
  else FTrackbarUpdater->stop();
}

bool TSoundPlayer::LeftButtonHeld() const {
  // The button counts only while this control has grabbed the mouse, as it does for a drag on the
  // track. The model uses this to hold back a restart until the drag is over.
  return (QApplication::mouseButtons() & Qt::LeftButton) && QWidget::mouseGrabber() == this;
}

void TSoundPlayer::ReleaseConfinement() {
  if (QWidget::mouseGrabber() == this) releaseMouse();
}

// --- Events ---

bool TSoundPlayer::event(QEvent* AEvent) {
  if (AEvent->type() == PlayRequestEvent) {
    const uint32_t hundredths = static_cast<TPlayRequest*>(AEvent)->Hundredths;
    // Playing may take a while to start; the cursor is restored even if DoPlay throws.
    TWaitCursor wait;
    FModel.DoPlay(hundredths);
    return true;
  }
  return QWidget::event(AEvent);
}

QColor TSoundPlayer::Foreground() const {
  // Black or white is picked against the actual background, then mixed halfway into it when the
  // control is disabled or has no sound.
  const QColor back = palette().color(backgroundRole());
  const QColor fore = IsDarkBackground(back) ? QColor(255, 255, 255) : QColor(0, 0, 0);
  return Dimmed() ? BlendColors(fore, back) : fore;
}

void TSoundPlayer::paintEvent(QPaintEvent*) {
  QPainter p(this);
  PaintButton(p, btnPlayPause);
  PaintButton(p, btnStop);
  PaintTrackbar(p);
  PaintTimeText(p);
}

void TSoundPlayer::PaintButton(QPainter& APainter, TButton AButton) {
  const TButtonState look = FCtlState.Buttons[AButton];
  const QColor fill = Looks[look].Fill;
  const QColor glyph = Dimmed() ? BlendColors(Looks[look].Glyph, fill) : Looks[look].Glyph;
  const TSoundPlayerLayout l = Layout();
  const QRect r = QRectOf(l.ButtonRect(AButton));
  APainter.fillRect(r, fill);
  if (look == bsFocused && FModel.HasSound()) {
    APainter.save();
    APainter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    APainter.setBrush(Qt::NoBrush);
    // A one-pixel pen draws the right and bottom lines just outside the rectangle, hence the -1 on
    // both.
    APainter.drawRect(QRectOf(l.FocusRect(AButton)).adjusted(0, 0, -1, -1));
    APainter.restore();
  }
  // The glyph shows what a click would do: pause while playing, play when stopped or paused.
  const TGlyph kind = AButton == btnStop ? glStop : FModel.State() == sndPlaying ? glPause : glPlay;
  DrawGlyph(APainter, kind, r, glyph);
}

void TSoundPlayer::PaintTrackbar(QPainter& APainter) {
  const TSoundPlayerLayout l = Layout();
  const QRect track = QRectOf(l.TrackRect());
  const QRect thumb = QRectOf(l.ThumbRect(FModel.Position(), FModel.Duration()));
  // A track no wider than two thumbs leaves no useful room to move in, so neither is drawn.
  if (track.width() <= 2 * thumb.width()) return;
  APainter.fillRect(track, Foreground());
  APainter.fillRect(thumb, Foreground());
}

void TSoundPlayer::PaintTimeText(QPainter& APainter) {
  const QRect r = QRectOf(Layout().TextRect());
  APainter.fillRect(r, palette().color(backgroundRole()));
  APainter.setFont(font());
  APainter.setPen(Foreground());
  // Keeps a text wider than its rectangle from running over its neighbours.
  APainter.setClipRect(r);
  APainter.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, TimeText());
  APainter.setClipping(false);
}

void TSoundPlayer::resizeEvent(QResizeEvent* AEvent) {
  QWidget::resizeEvent(AEvent);
  update();
}

void TSoundPlayer::changeEvent(QEvent* AEvent) {
  QWidget::changeEvent(AEvent);
  // Being enabled or not decides the dimmed colours, so the whole control is painted again.
  if (AEvent->type() == QEvent::EnabledChange) update();
}

// The look with no hover and no press: both buttons normal, except that the focus button is marked
// while the control has the keyboard focus.
TSoundPlayer::TCtlState TSoundPlayer::DefaultCtlState() const {
  TCtlState s;
  if (hasFocus()) s.Buttons[FFocusButton] = bsFocused;
  return s;
}

void TSoundPlayer::SetCtlState(const TCtlState& AState) {
  // The comparison needs the old state, so it comes before the assignment; only a button whose
  // look changed is repainted.
  for (TButton b : {btnPlayPause, btnStop})
    if (FCtlState.Buttons[b] != AState.Buttons[b]) update(QRectOf(Layout().ButtonRect(b)));
  FCtlState = AState;
}

// A button pressed and then left loses its down look and regains it when the pointer returns with
// the left button still held. Any other button under the pointer is shown hot.
void TSoundPlayer::HotTrack(const QPoint& APoint, bool ALeftHeld) {
  TCtlState s = DefaultCtlState();
  const int32_t b = Layout().ButtonAt(APoint.x(), APoint.y());
  if (b >= 0) s.Buttons[b] = b == FDownButton && ALeftHeld ? bsDown : bsHot;
  SetCtlState(s);
}

void TSoundPlayer::ButtonClick(TButton AButton) {
  if (!FModel.HasSound()) return;
  if (AButton == btnPlayPause) FModel.PlayPause();
  else FModel.Stop();
}

void TSoundPlayer::keyPressEvent(QKeyEvent* AEvent) {
  // Without a sound the keys go to the base class, which ignores them so that the parent gets
  // them.
  if (!FModel.HasSound()) return QWidget::keyPressEvent(AEvent);
  TCtlState s;
  switch (AEvent->key()) {
    case Qt::Key_Space:
      // A held Space repeats; the repeats are swallowed so that one press gives one click, made on
      // release.
      if (AEvent->isAutoRepeat()) break;
      s = DefaultCtlState();
      s.Buttons[FFocusButton] = bsDown;
      SetCtlState(s);
      break;
    // Page keys step one second. The model clamps the target, so a step past either end lands on
    // that end.
    case Qt::Key_PageUp: FModel.SetPosition(FModel.Position() - 1); break;
    case Qt::Key_PageDown: FModel.SetPosition(FModel.Position() + 1); break;
    case Qt::Key_End: FModel.SetPosition(FModel.Duration()); break;
    case Qt::Key_Home: FModel.SetPosition(0); break;
    case Qt::Key_Left:
    case Qt::Key_Right:
      // Two buttons: the previous one is the next one.
      FFocusButton = FFocusButton == btnPlayPause ? btnStop : btnPlayPause;
      SetCtlState(DefaultCtlState());
      break;
    default: return QWidget::keyPressEvent(AEvent);
  }
  AEvent->accept();
}

void TSoundPlayer::keyReleaseEvent(QKeyEvent* AEvent) {
  if (!FModel.HasSound() || AEvent->key() != Qt::Key_Space || AEvent->isAutoRepeat())
    return QWidget::keyReleaseEvent(AEvent);
  // The down look is taken off before the click, which may change the glyph.
  SetCtlState(DefaultCtlState());
  ButtonClick(FFocusButton);
}

void TSoundPlayer::mousePressEvent(QMouseEvent* AEvent) {
  FMovingTrackbar = false;
  if (!FModel.HasSound()) return;
  setFocus(Qt::MouseFocusReason);
  const QPoint at = AEvent->position().toPoint();
  const TSoundPlayerLayout l = Layout();
  TCtlState s;
  const int32_t b = l.ButtonAt(at.x(), at.y());
  if (b >= 0) {
    FFocusButton = static_cast<TButton>(b);
    if (AEvent->button() == Qt::LeftButton) {
      FDownButton = FFocusButton;
      s.Buttons[b] = bsDown;
    }
  }
  // Gives the focus look to the focus button unless it was just pressed, since a pressed button
  // already shows bsDown.
  if (s.Buttons[FFocusButton] == bsNormal && hasFocus()) s.Buttons[FFocusButton] = bsFocused;
  SetCtlState(s);
  if (AEvent->button() == Qt::LeftButton && QRectOf(l.TrackHitRect()).contains(at)) {
    // A press on the track seeks there at once; the moves that follow continue as a drag through
    // FMovingTrackbar.
    FModel.SetPosition(l.XToPosition(at.x(), FModel.Duration()));
    // The pointer cannot be confined here: the control keeps the mouse and clamps to the track instead.
    grabMouse();
    FMovingTrackbar = true;
  }
}

void TSoundPlayer::mouseMoveEvent(QMouseEvent* AEvent) {
  if (!FModel.HasSound()) return;
  const QPoint at = AEvent->position().toPoint();
  const bool leftHeld = AEvent->buttons() & Qt::LeftButton;
  if (leftHeld && FMovingTrackbar) {
    const TRect t = Layout().TrackRect();
    // Past the ends of the track the drag stays at the start or the end of the sound.
    FModel.SetPosition(Layout().XToPosition(std::clamp(at.x(), t.Left, t.Right), FModel.Duration()));
    return;
  }
  HotTrack(at, leftHeld);
}

void TSoundPlayer::mouseReleaseEvent(QMouseEvent* AEvent) {
  if (!FModel.HasSound()) return;
  const QPoint at = AEvent->position().toPoint();
  // On release, buttons() no longer contains the released button, so the button under the pointer
  // turns from down to hot.
  HotTrack(at, AEvent->buttons() & Qt::LeftButton);
  // Sliding off the button before letting go cancels the click.
  if (AEvent->button() == Qt::LeftButton && Layout().ButtonAt(at.x(), at.y()) == FDownButton)
    ButtonClick(FDownButton);
  ReleaseConfinement();
  FMovingTrackbar = false;
  // Resumes a playback that a seek during the drag had stopped, once the model is in the stopped
  // state.
  FModel.MouseReleased();
}

void TSoundPlayer::leaveEvent(QEvent* AEvent) {
  QWidget::leaveEvent(AEvent);
  SetCtlState(DefaultCtlState());
}

void TSoundPlayer::focusInEvent(QFocusEvent* AEvent) {
  QWidget::focusInEvent(AEvent);
  SetCtlState(DefaultCtlState());
}

void TSoundPlayer::focusOutEvent(QFocusEvent* AEvent) {
  QWidget::focusOutEvent(AEvent);
  SetCtlState(DefaultCtlState());
}

void TSoundPlayer::contextMenuEvent(QContextMenuEvent* AEvent) {
  // A menu opened by key has no pointer position to use, so it appears at the control's lower left
  // corner.
  const QPoint at = AEvent->reason() == QContextMenuEvent::Keyboard ? mapToGlobal(QPoint(0, height()))
                                                                     : AEvent->globalPos();
  FContextMenu->popup(at);
  AEvent->accept();
}

void TSoundPlayer::SndInfoClick() {
  if (!FModel.HasSound()) return;
  QWidget* parent = window();
  if (!parent) parent = QApplication::activeWindow();
  double peak;
  {
    // The inner scope ends the hourglass before the modal table opens.
    TWaitCursor wait;
    try {
      peak = FModel.Sound().MaxAmplitude();
    } catch (const ESoundException&) {
      // A sound whose peak cannot be computed still gets its table, with -1 in the last row.
      peak = -1;
    }
  }
  std::vector<String> names, values;
  for (const TMetadataRow& row : SoundMetadataRows(FModel.Sound(), peak)) {
    names.push_back(row.Name);
    values.push_back(row.Value);
  }
  TTableDialog::ShowTable(parent, u"Audio Metadata", names, values, mtCustom, 0, 0);
}

void TSoundPlayer::SndSaveClick() {
  if (!FModel.HasSound()) return;
  QFileDialog dialog(this, QStringLiteral("Save Audio"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(QStringLiteral("PCM Waveform Audio (*.wav)"));
  // A name typed without an extension gets one: "take" is saved as "take.wav".
  dialog.setDefaultSuffix(QStringLiteral("wav"));
  if (ShowModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  FModel.Sound().SaveToFile(FromQStr(dialog.selectedFiles().first()), wftAuto);
}

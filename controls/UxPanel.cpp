// The themed panel, splitter, bar and button: layout, painting, active-panel tracking, keys and actions.
#include "UxPanel.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QShortcutEvent>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <algorithm>
#include <memory>

#include "ClientDefs.h"
#include "QtText.h"
#include "ScreenDispatch.h"
#include "Zux.h"

namespace {
// Implements four themed widgets that paint themselves from the current theme: a captioned panel,
// a splitter, a bar and a button. Each class has a list of its live instances;
// InitializeUxPanelClasses makes the lists and registers theme callbacks that recolour the listed
// widgets. Widgets join in the constructor and leave in the destructor, so one built before
// initialization is not listed and misses theme changes. The panel caches a layout for its
// painting and follows the focus to show itself active. The button brings mouse, keyboard,
// shortcut and form keys together in one Click.
template <typename T>
std::unique_ptr<std::vector<T*>>& ClassList() {
  static std::unique_ptr<std::vector<T*>> list;
  return list;
}

// The empty vector stands in before initialization and after finalization, so loops over the
// instances simply do nothing then.
template <typename T>
const std::vector<T*>& ListOrEmpty() {
  static const std::vector<T*> none;
  return ClassList<T>() ? *ClassList<T>() : none;
}

template <typename T>
void Join(T* AControl) {
  if (ClassList<T>()) ClassList<T>()->push_back(AControl);
}

// The list is tested because a widget may outlive FinalizeUxPanelClasses; erasing a control that
// never joined changes nothing.
template <typename T>
void Leave(T* AControl) {
  if (ClassList<T>()) std::erase(*ClassList<T>(), AControl);
}

template <typename T>
void CreateClassList() {
  // A repeated call must neither replace a filled list nor register the callback a second time.
  if (ClassList<T>()) return;
  ClassList<T>() = std::make_unique<std::vector<T*>>();
  // The callback holds no pointer to the list: UxThemeUpdate looks it up when called, so it finds
  // an empty one after finalization.
  TUx::RegisterCallback([] { T::UxThemeUpdate(); });
}

// The area counts as inside itself, and null on either side gives false, as when no widget has the
// focus. isAncestorOf stops at window borders, so a dialog opened from the area is outside it.
bool Contains(const QWidget* AArea, const QWidget* AControl) {
  return AArea && AControl && (AArea == AControl || AArea->isAncestorOf(AControl));
}

// Right and bottom are exclusive edges: L 0 and R 22 fill the pixels 0 to 21. Empty or reversed
// rectangles draw nothing, which lets callers pass edges that meet.
void Fill(QPainter& P, int32_t L, int32_t T, int32_t R, int32_t B, TColor AColor) {
  if (R > L && B > T) P.fillRect(QRect(L, T, R - L, B - T), ToQColor(AColor));
}

// TUxButton is a plain QWidget, not a QAbstractButton, so both casts are needed; null gives false.
bool IsButton(const QWidget* W) { return qobject_cast<const QAbstractButton*>(W) || qobject_cast<const TUxButton*>(W); }
}  // namespace

void InitializeUxPanelClasses() {
  CreateClassList<TUxPanel>();
  CreateClassList<TUxSplitter>();
  CreateClassList<TUxClient>();
  CreateClassList<TUxButton>();
}

// Frees the lists, not the widgets in them.
void FinalizeUxPanelClasses() {
  ClassList<TUxButton>().reset();
  ClassList<TUxClient>().reset();
  ClassList<TUxSplitter>().reset();
  ClassList<TUxPanel>().reset();
}

// ---- TUxPanel

TUxPanel::TUxPanel(QWidget* AParent)
    : QWidget(AParent),
      FCaptionSize(DpiScale(22)),
      FCaptionColor(TUx::CurrentTheme().ActiveCaptionColor),
      FInactiveCaptionColor(TUx::CurrentTheme().InactiveCaptionColor),
      FBorderWidth(DpiScale(2)) {
  FCaptionFont.setFamily("Arial");
  // Qt does not clear the background with this attribute, so paintEvent has to cover the whole
  // panel itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Keeps the panel out of the Tab order; mousePressEvent still focuses it with setFocus, which
  // does not ask the policy.
  setFocusPolicy(Qt::NoFocus);
  // The application's signal is used because the focus moves among the panel's children, which the
  // panel's own focus events would not report.
  FFocusConnection = connect(qApp, &QApplication::focusChanged, this,
                             [this](QWidget* AOld, QWidget* ANow) { FocusChanged(AOld, ANow); });
  FStateConnection = connect(qApp, &QGuiApplication::applicationStateChanged, this,
                             [this](Qt::ApplicationState AState) { ApplicationStateChanged(AState); });
  Join(this);
  TScreenDispatcher::RegisterFormChangeProc(u"TUxPanel", &TUxPanel::FormChanged);
}

// The connections are cut here because Qt would cut them only in the QObject destructor. A focus
// change during the base destructors would otherwise call into a panel whose members are gone.
TUxPanel::~TUxPanel() {
  disconnect(FFocusConnection);
  disconnect(FStateConnection);
  Leave(this);
}

const std::vector<TUxPanel*>& TUxPanel::Instances() { return ListOrEmpty<TUxPanel>(); }

void TUxPanel::UxThemeUpdate() {
  const TUxTheme theme = TUx::CurrentTheme();
  // Replaces caption colours set by hand too; the setters skip the repaint where the colour stays
  // the same.
  for (TUxPanel* p : Instances()) {
    p->SetCaptionColor(theme.ActiveCaptionColor);
    p->SetInactiveCaptionColor(theme.InactiveCaptionColor);
  }
}

// The band's height follows from this size, so the layout and the contents margins have to be
// renewed before the repaint.
void TUxPanel::SetCaptionSize(int32_t AValue) {
  if (AValue == FCaptionSize) return;
  FCaptionSize = AValue;
  UpdateLayout();
  update();
}

void TUxPanel::SetCaptionColor(TColor AValue) {
  if (AValue == FCaptionColor) return;
  FCaptionColor = AValue;
  update();
}

void TUxPanel::SetInactiveCaptionColor(TColor AValue) {
  if (AValue == FInactiveCaptionColor) return;
  FInactiveCaptionColor = AValue;
  update();
}

void TUxPanel::SetAlignment(TAlignment AValue) {
  if (AValue == FAlignment) return;
  FAlignment = AValue;
  UpdateLayout();
  update();
}

void TUxPanel::SetBorderWidth(int32_t AValue) {
  if (AValue == FBorderWidth) return;
  FBorderWidth = AValue;
  UpdateLayout();
  update();
}

void TUxPanel::SetCaption(StringView AValue) {
  FCaption = String(AValue);
  UpdateLayout();
  update();
}

void TUxPanel::SetColor(TColor AValue) {
  FColor = AValue;
  update();
}

void TUxPanel::SetFontColor(TColor AValue) {
  FFontColor = AValue;
  update();
}

// Both the measuring in UpdateLayout and the painting use this text; measuring FCaption itself
// would give a wrong width, as capitals are usually wider.
String TUxPanel::DisplayCaption() const { return FromQStr(QLocale::system().toUpper(QStr(FCaption))); }

QFont TUxPanel::SizedCaptionFont() const {
  // The caption size is the font's cell height (ascent and descent), not its em size.
  QFont f = FCaptionFont;
  // Qt refuses pixel sizes of 0 or less.
  f.setPixelSize(std::max(1, FCaptionSize));
  // The cell grows nearly in step with the pixel size, so one correction is enough: when size 22
  // gives a cell of 25, 22 * 22 / 25 = 19.36 sets 19 pixels.
  const int cell = QFontMetrics(f).height();
  if (cell > 0 && cell != FCaptionSize)
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(double(FCaptionSize) * FCaptionSize / cell))));
  return f;
}

// Measures the caption and derives from it the band, the text's place and the free area that
// paintEvent reads. A setter that changes one of the inputs has to call this before update.
// Without a parent nothing is computed; changeEvent makes up for it once there is one.
void TUxPanel::UpdateLayout() {
  if (!parentWidget()) return;
  const QFont f = SizedCaptionFont();
  const QFontMetrics fm(f);
  // The internal leading, but never more than the room above the capitals: a family standing in for Arial may have a
  // taller internal leading than that room, and the band would cut the capitals' tops.
  const int capitals = -fm.tightBoundingRect(QStringLiteral("HO")).top();
  // y0 is the part cut off above the capitals and y1 the bottom of the band. With height 22, pixel
  // size 19, ascent 18, capitals 14 high and no leading, y0 is min(3, 4) = 3 and y1 is 18, so the
  // band is 15 high.
  y0 = std::max(0, std::min(fm.height() - f.pixelSize(), fm.ascent() - capitals));
  y1 = fm.ascent() - std::max(0, fm.leading());
  const int32_t H = y1 - y0;
  W = fm.horizontalAdvance(QStr(DisplayCaption()));
  Indent = fm.horizontalAdvance("XXXX");
  const int32_t CW = width(), CH = height();
  FCaptionRect = {0, 0, CW, H};
  // The indent is dropped when the text does not fit beside it. For a panel 200 wide and an indent
  // of 40, a text of 60 lies at 40 to 100 on the left, 100 to 160 on the right and 70 to 130
  // centred; a text of 180 lies at 0 to 180 or 20 to 200 without the indent.
  switch (FAlignment) {
    case taLeftJustify:
      FTextRect = W < CW - Indent ? TRect{Indent, 0, std::min(Indent + W, CW), H} : TRect{0, 0, std::min(W, CW), H};
      break;
    case taRightJustify:
      FTextRect = W < CW - Indent ? TRect{std::max(CW - Indent - W, 0), 0, CW - Indent, H}
                                  : TRect{std::max(CW - W, 0), 0, CW, H};
      break;
    case taCenter: FTextRect = {std::max((CW - W) / 2, 0), 0, std::min((CW + W) / 2, CW), H}; break;
  }
  FFreeArea = {FBorderWidth, H, CW - FBorderWidth, CH - FBorderWidth};
  // The same area as FFreeArea, given as margins so that a layout on the panel keeps the children
  // off the band and the borders.
  setContentsMargins(FBorderWidth, H, FBorderWidth, FBorderWidth);
}

void TUxPanel::paintEvent(QPaintEvent*) {
  // y1 stays 0 until a layout has run.
  if (y1 == 0) UpdateLayout();
  QPainter p(this);
  const int32_t CW = width(), CH = height(), H = y1 - y0, BW = FBorderWidth;
  const TColor band = FActivePanel ? FCaptionColor : FInactiveCaptionColor;
  // The band is filled on both sides of the caption only; the text's cell between them gets the
  // panel's own colour below.
  Fill(p, 0, 0, FTextRect.Left, H, band);
  Fill(p, FTextRect.Right, 0, CW, H, band);
  Fill(p, 0, H, BW, CH, band);
  Fill(p, CW - BW, H, CW, CH, band);
  Fill(p, 0, CH - BW, CW, CH, band);
  // The text cell starts y0 above the band and is cut at its bottom: the capitals exactly fill the band.
  const QRect cell(FTextRect.Left, FTextRect.Top - y0, FTextRect.Right - FTextRect.Left,
                   FTextRect.Bottom - FTextRect.Top + y0);
  if (!cell.isEmpty()) {
    p.fillRect(cell, ToQColor(FColor));
    const QFont f = SizedCaptionFont();
    p.setFont(f);
    // The caption takes the band's colour where that is readable on the panel's colour, and the
    // font colour otherwise.
    p.setPen(ToQColor(TUxTheme::Readable(ColorToRGB(band), ColorToRGB(FColor)) ? band : FFontColor));
    p.setClipRect(cell);
    // Whole when it fits as measured by the layout (the eliding measures fractions and would cut a fitting text).
    const QString caption = QStr(DisplayCaption());
    const QString text = W <= cell.width() ? caption : QFontMetrics(f).elidedText(caption, Qt::ElideRight, cell.width());
    p.drawText(cell, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    p.setClipping(false);
  }
  Fill(p, FFreeArea.Left, FFreeArea.Top, FFreeArea.Right, FFreeArea.Bottom, FColor);
}

void TUxPanel::resizeEvent(QResizeEvent* AEvent) {
  QWidget::resizeEvent(AEvent);
  UpdateLayout();
  update();
}

void TUxPanel::changeEvent(QEvent* AEvent) {
  QWidget::changeEvent(AEvent);
  // A panel built without a parent has no layout yet, so gaining one has to trigger it.
  if (AEvent->type() == QEvent::FontChange || AEvent->type() == QEvent::ParentChange) {
    UpdateLayout();
    update();
  }
}

void TUxPanel::mousePressEvent(QMouseEvent* AEvent) {
  // The window's own focus widget, not the application's: before the window is active there is none, and the control
  // that the click has just focused must keep it.
  if (isVisible() && isEnabled() && !Contains(this, window()->focusWidget())) setFocus(Qt::MouseFocusReason);
  QWidget::mousePressEvent(AEvent);
}

void TUxPanel::SetActive(bool AValue) {
  if (AValue == FActivePanel) return;
  FActivePanel = AValue;
  update();
}

// Reacts only when the focus crosses the panel's border; moving between two of its children
// changes nothing. A null ANow counts as outside.
void TUxPanel::FocusChanged(QWidget* AOld, QWidget* ANow) {
  const bool wasInside = Contains(this, AOld), isInside = Contains(this, ANow);
  if (isInside && !wasInside) SetActive(true);
  else if (wasInside && !isInside) SetActive(false);
}

void TUxPanel::ApplicationStateChanged(Qt::ApplicationState AState) {
  // On activation the state is worked out afresh from the present focus widget; any other
  // application state makes the panel inactive.
  SetActive(AState == Qt::ApplicationActive && Contains(this, QApplication::focusWidget()));
}

void TUxPanel::FormChanged() {
  // Loops over a copy, so a change to the list during the loop does not invalidate it.
  for (TUxPanel* p : std::vector<TUxPanel*>(Instances())) {
    const bool formActive = p->window() == QApplication::activeWindow();
    // Skips panels whose state already matches their window's. What is left is an active panel in
    // an inactive window, which is switched off, and an inactive one in the active window, which
    // is switched on if it holds the focus.
    if (formActive == p->FActivePanel) continue;
    p->FActivePanel = formActive && Contains(p, QApplication::focusWidget());
    p->update();
  }
}

// ---- TUxSplitter

namespace {
class TUxSplitterHandle : public QSplitterHandle {
 public:
  TUxSplitterHandle(Qt::Orientation AOrientation, TUxSplitter* AParent) : QSplitterHandle(AOrientation, AParent) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // The cast holds because TUxSplitter::createHandle is what makes these handles and passes
    // itself as parent.
    auto* owner = static_cast<TUxSplitter*>(splitter());
    p.fillRect(rect(), ToQColor(owner->Color()));
    // Runs after the fill, so the handler draws on top of the colour.
    if (owner->OnPaint) owner->OnPaint(*this, p);
  }
};
}  // namespace

TUxSplitter::TUxSplitter(Qt::Orientation AOrientation, QWidget* AParent)
    : QSplitter(AOrientation, AParent), FColor(TUx::CurrentTheme().InactiveCaptionColor) {
  Join(this);
}

TUxSplitter::~TUxSplitter() { Leave(this); }

const std::vector<TUxSplitter*>& TUxSplitter::Instances() { return ListOrEmpty<TUxSplitter>(); }

void TUxSplitter::UxThemeUpdate() {
  for (TUxSplitter* s : Instances()) s->SetColor(TUx::CurrentTheme().InactiveCaptionColor);
}

void TUxSplitter::SetColor(TColor AValue) {
  FColor = AValue;
  // The colour is painted by the handles, so they are repainted rather than the splitter.
  for (int i = 0; i < count(); ++i) handle(i)->update();
}

// QSplitter calls this for each widget it takes in; the handle belongs to the splitter as its
// parent.
QSplitterHandle* TUxSplitter::createHandle() { return new TUxSplitterHandle(orientation(), this); }

// ---- TUxClient

TUxClient::TUxClient(QWidget* AParent) : QWidget(AParent), FColor(TUx::CurrentTheme().InactiveCaptionColor) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  Join(this);
}

TUxClient::~TUxClient() { Leave(this); }

const std::vector<TUxClient*>& TUxClient::Instances() { return ListOrEmpty<TUxClient>(); }

void TUxClient::UxThemeUpdate() {
  for (TUxClient* c : Instances()) c->SetColor(TUx::CurrentTheme().InactiveCaptionColor);
}

void TUxClient::SetMousePassthrough(bool AValue) {
  // Not Qt's transparency for mouse events, which would take the controls on the bar along.
  FMousePassthrough = AValue;
}

bool TUxClient::event(QEvent* AEvent) {
  switch (AEvent->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
      // An ignored mouse event goes on to the parent widget, so the form can handle it. Controls
      // on the bar get their own events first and are not affected.
      if (FMousePassthrough) {
        AEvent->ignore();
        return false;
      }
      break;
    default:
      break;
  }
  return QWidget::event(AEvent);
}

void TUxClient::SetSizeGrip(bool AValue) {
  if (AValue == FSizeGrip) return;
  FSizeGrip = AValue;
  update();
}

void TUxClient::SetColor(TColor AValue) {
  FColor = AValue;
  update();
}

void TUxClient::SetCaption(StringView AValue) {
  FCaption = String(AValue);
  update();
}

// No grip where dragging could not resize the form: the bar is itself the window, or the form is
// maximized, full screen or of fixed size. Equal minimum and maximum sizes are what setFixedSize
// leaves behind.
bool TUxClient::SizeGripShown() const {
  const QWidget* form = window();
  if (!FSizeGrip || form == this || form->isMaximized() || form->isFullScreen()) return false;
  const bool fixed = form->minimumSize() == form->maximumSize() ||
                     form->windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint);
  return !fixed;
}

void TUxClient::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const bool grip = SizeGripShown();
  if (grip) FSizeGripSize = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  const int32_t CW = width(), CH = height(), gw = grip ? FSizeGripSize : 0;
  const TUxTheme theme = TUx::CurrentTheme();
  // Leaves out the grip's column, which the two polygons at the end cover.
  Fill(p, 0, 0, CW - gw, CH, FColor);
  if (!FCaption.empty()) {
    // The text starts after the visible children on the left.
    int32_t left = 0;
    // left grows from child to child: with one at 0 to 49 and the next at 50 to 89 it becomes 50,
    // then 90. One at 200 starts beyond it and is passed over. The 1 is added because QRect::right
    // is the last pixel inside.
    for (const QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (child->isVisible() && child->x() <= left) left = std::max(left, child->geometry().right() + 1);
    const QRect r(left, 0, std::max(0, CW - gw - left), CH);
    p.setFont(font());
    p.setPen(ToQColor(theme.InactiveCaptionTextColor()));
    const QString text = fontMetrics().elidedText(" " + QStr(FCaption), Qt::ElideRight, r.width());
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
  }
  if (grip) {
    const int32_t L = CW - FSizeGripSize, T = CH - FSizeGripSize, R = CW, B = CH;
    p.setPen(Qt::NoPen);
    p.setBrush(ToQColor(theme.ActiveCaptionColor));
    p.drawPolygon(QPolygon({QPoint(R, T), QPoint(R, B), QPoint(L, B)}));
    p.setBrush(ToQColor(theme.InactiveCaptionColor));
    // Fills the rest of the grip's column: the upper left half of the square and all above it.
    // With a bar 40 high and a grip of 17, T is 23, so this polygon covers the full width from 0
    // to 23 and then narrows along the diagonal.
    p.drawPolygon(QPolygon({QPoint(L, 0), QPoint(R, 0), QPoint(R, T), QPoint(L, B)}));
  }
}

// ---- TUxButtonActionLink and TUxButton

bool TUxButtonActionLink::IsCheckedLinked() const { return Action && FClient && FClient->Down() == FChecked; }

// The link is tested before FChecked changes, since it means that the button still shows the old
// state. With FChecked false and the button set down by hand, a change to true leaves the button
// alone; both then agree, and later changes are followed again.
void TUxButtonActionLink::SetChecked(bool AValue) {
  const bool linked = IsCheckedLinked();
  FChecked = AValue;
  if (linked) FClient->SetDown(AValue);
}

TUxButton::TUxButton(QWidget* AParent) : QWidget(AParent), FColor(TUx::CurrentTheme().InactiveCaptionColor) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_Hover);
  SetTabStop(true);
  FActionLink.AssignClient(this);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ANow) { FocusChanged(ANow); });
  Join(this);
}

TUxButton::~TUxButton() {
  if (FWatchedForm) FWatchedForm->removeEventFilter(this);
  Leave(this);
}

const std::vector<TUxButton*>& TUxButton::Instances() { return ListOrEmpty<TUxButton>(); }

void TUxButton::UxThemeUpdate() {
  for (TUxButton* b : Instances()) b->SetColor(TUx::CurrentTheme().InactiveCaptionColor);
}

void TUxButton::SetColor(TColor AValue) {
  FColor = AValue;
  update();
}

void TUxButton::SetCaption(StringView AValue) {
  // A caption set while an action is attached is marked as the button's own, so ActionChanged no
  // longer replaces it.
  FOwnCaption = FActionLink.Action != nullptr;
  ShowCaption(AValue);
}

void TUxButton::ShowCaption(StringView AValue) {
  FCaption = String(AValue);
  // The old shortcut is released first, or its key would go on reaching the button: after a change
  // from "&Save" to "&Open", Alt+S must no longer arrive. A caption without a mnemonic leaves the
  // id at 0.
  if (FShortcutId) releaseShortcut(FShortcutId);
  const QKeySequence mnemonic = QKeySequence::mnemonic(QStr(FCaption));
  FShortcutId = mnemonic.isEmpty() ? 0 : grabShortcut(mnemonic);
  update();
}

void TUxButton::SetDefault(bool AValue) {
  if (AValue == FDefault) return;
  FDefault = AValue;
  update();
}

void TUxButton::SetDown(bool AValue) {
  if (AValue == FDown) return;
  FDown = AValue;
  update();
}

// Drops the old action's changed and toggled connections, then takes text, enabled state and
// checked state from the new one. Null just detaches and leaves the button looking as it did.
void TUxButton::SetAction(QAction* AAction) {
  disconnect(FActionConnection);
  if (FActionLink.Action) disconnect(FActionLink.Action, &QAction::toggled, this, nullptr);
  FActionLink.Action = AAction;
  // Cleared before ActionChanged runs below, so the new action's text replaces even a caption set
  // by hand.
  FOwnCaption = false;
  if (!AAction) return;
  FActionConnection = connect(AAction, &QAction::changed, this, [this] { ActionChanged(); });
  FActionLink.ResetChecked(AAction->isChecked());
  connect(AAction, &QAction::toggled, this, [this](bool AChecked) { FActionLink.SetChecked(AChecked); });
  connect(AAction, &QObject::destroyed, this, [this] { FActionLink.Action = nullptr; });
  ActionChanged();
  // An action that is not checkable leaves the down state as it was.
  if (AAction->isCheckable()) SetDown(AAction->isChecked());
}

void TUxButton::ActionChanged() {
  QAction* a = FActionLink.Action;
  if (!a) return;
  // A caption set after the action stays.
  if (!FOwnCaption) ShowCaption(FromQStr(a->text()));
  // Unlike the caption, the enabled state follows the action at every change.
  setEnabled(a->isEnabled());
}

// A held mouse button counts only while the button is hot, and a held space key only while it has
// the focus.
bool TUxButton::Pressed() const {
  return isEnabled() && ((FMouseDown && FHot) || (hasFocus() && FSpaceDown));
}

// The common end of all ways to press the button. A modal result closes the dialog first, but done
// returns, so the action or handler still runs; an action takes the place of OnClick. The guarded
// pointer is there because a handler may delete the button.
void TUxButton::Click() {
  QPointer<TUxButton> self(this);
  if (auto* dialog = qobject_cast<QDialog*>(window()); dialog && dialog != static_cast<QWidget*>(this) &&
                                                           FModalResult != 0)
    dialog->done(FModalResult);
  if (FActionLink.Action) FActionLink.Action->trigger();
  else if (OnClick) OnClick();
  if (self) update();
}

QSize TUxButton::sizeHint() const {
  // Removes the mnemonic marks but keeps a doubled ampersand as one: "Save && E&xit" is measured
  // as "Save & Exit".
  const QString plain = QStr(FCaption).remove(QRegularExpression("&(?!&)"));
  const QFontMetrics m = fontMetrics();
  const int32_t pad = DpiScale(8);
  // At a scale of 1, a text 50 wide and 15 high gives 50 + 16 + 8 = 74 by max(15 + 8 + 2, 23) =
  // 25.
  return {m.horizontalAdvance(plain) + 2 * pad + 2 * DpiScale(4), std::max(m.height() + pad + 2, DpiScale(23))};
}

QSize TUxButton::minimumSizeHint() const {
  const QFontMetrics m = fontMetrics();
  return {m.horizontalAdvance(QLatin1Char('M')) + 2 * DpiScale(4), m.height() + DpiScale(4)};
}

void TUxButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const TUxTheme theme = TUx::CurrentTheme();
  TColor bg, fg;
  bool normal = false;
  // The order decides: disabled beats everything, and pressed has to come before hot and focused,
  // since a pressed button is also one of those and would not show the press.
  if (!isEnabled()) {
    bg = theme.InactiveCaptionColor;
    fg = theme.InactiveTextColor();
  } else if (Pressed()) {
    bg = theme.DownCaptionColor();
    fg = theme.DownCaptionTextColor();
  } else if (FHot || hasFocus() || FDown) {
    bg = theme.ActiveCaptionColor;
    fg = theme.ActiveCaptionTextColor();
  } else {
    bg = FColor;
    fg = theme.InactiveCaptionTextColor();
    normal = true;
  }
  p.fillRect(rect(), ToQColor(bg));
  p.setPen(ToQColor(fg));
  p.setFont(font());
  QString text = QStr(FCaption);
  const QString plain = QString(text).remove(QRegularExpression("&(?!&)"));
  // Measured without the mnemonic marks, which take no room when drawn.
  if (fontMetrics().horizontalAdvance(plain) > width()) text = fontMetrics().elidedText(plain, Qt::ElideRight, width());
  p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, text);
  const int32_t inset = DpiScale(4);
  // FActive means that Enter would click this button. The frame is left out in the other states,
  // which fill the button with colours of their own.
  if (normal && FActive) {
    const QColor frame = ToQColor(theme.ActiveCaptionColor);
    p.fillRect(0, 0, width(), inset, frame);
    p.fillRect(0, height() - inset, width(), inset, frame);
    p.fillRect(0, 0, inset, height(), frame);
    p.fillRect(width() - inset, 0, inset, height(), frame);
  }
  if (hasFocus()) {
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = rect().adjusted(inset, inset, -inset, -inset);
    option.backgroundColor = ToQColor(bg);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, this);
  }
}

// Enter clicks at once, while Space only arms the button, and keyReleaseEvent does the click.
// Other keys go to QWidget, which passes them up until the form's filters see them.
void TUxButton::keyPressEvent(QKeyEvent* AEvent) {
  switch (AEvent->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: Click(); break;
    case Qt::Key_Space:
      FSpaceDown = true;
      update();
      break;
    default: QWidget::keyPressEvent(AEvent);
  }
}

void TUxButton::keyReleaseEvent(QKeyEvent* AEvent) {
  // Holding Space produces repeated releases, each of which would otherwise click.
  if (AEvent->key() != Qt::Key_Space || AEvent->isAutoRepeat()) {
    QWidget::keyReleaseEvent(AEvent);
    return;
  }
  // Cleared before Click, so the button does not look pressed while a handler keeps a dialog open.
  FSpaceDown = false;
  QPointer<TUxButton> self(this);
  Click();
  if (self) update();
}

void TUxButton::mousePressEvent(QMouseEvent* AEvent) {
  QWidget::mousePressEvent(AEvent);
  if (AEvent->button() == Qt::LeftButton) {
    FMouseDown = true;
    // Pressed asks for both flags, so the press shows even if no enter event came before it.
    FHot = true;
  }
  if (TabStop() && CanFocus()) setFocus(Qt::MouseFocusReason);
  update();
  if (OnMouseDown) OnMouseDown(AEvent->button(), AEvent->modifiers(), AEvent->position().toPoint());
}

void TUxButton::mouseReleaseEvent(QMouseEvent* AEvent) {
  QWidget::mouseReleaseEvent(AEvent);
  // Worked out before FMouseDown is cleared. A release outside the button cancels the click.
  const bool click = AEvent->button() == Qt::LeftButton && FMouseDown && rect().contains(AEvent->position().toPoint());
  if (AEvent->button() == Qt::LeftButton) FMouseDown = false;
  QPointer<TUxButton> self(this);
  if (click) Click();
  // Click may have deleted the button; from here on its members are used again.
  if (!self) return;
  update();
  if (OnMouseUp) OnMouseUp(AEvent->button(), AEvent->modifiers(), AEvent->position().toPoint());
}

void TUxButton::enterEvent(QEnterEvent*) {
  FHot = true;
  update();
}

void TUxButton::leaveEvent(QEvent*) {
  FHot = false;
  update();
}

void TUxButton::focusInEvent(QFocusEvent* AEvent) {
  QWidget::focusInEvent(AEvent);
  update();
}

void TUxButton::focusOutEvent(QFocusEvent* AEvent) {
  QWidget::focusOutEvent(AEvent);
  // After losing the focus the button may not get the key's release; a flag left set would show it
  // pressed when the focus returns.
  FSpaceDown = false;
  update();
}

void TUxButton::changeEvent(QEvent* AEvent) {
  QWidget::changeEvent(AEvent);
  if (AEvent->type() == QEvent::EnabledChange) update();
  if (AEvent->type() == QEvent::ParentChange) WatchForm();
}

bool TUxButton::event(QEvent* AEvent) {
  // Needed beside ParentChange, which reaches only the widget that was moved: when a container is
  // moved to another form, its buttons learn of it on being shown.
  if (AEvent->type() == QEvent::Show) WatchForm();
  if (AEvent->type() == QEvent::Shortcut) {
    // The event counts as handled even when the button cannot take the focus and so does not
    // click.
    if (static_cast<QShortcutEvent*>(AEvent)->shortcutId() == FShortcutId && CanFocus()) Click();
    return true;
  }
  return QWidget::event(AEvent);
}

// Moves the event filter to the present form, so keys of a former one no longer click the button.
// A button that is its own window watches nothing and gets its keys directly.
void TUxButton::WatchForm() {
  QWidget* form = window() == this ? nullptr : window();
  if (form == FWatchedForm) return;
  if (FWatchedForm) FWatchedForm->removeEventFilter(this);
  FWatchedForm = form;
  if (form) form->installEventFilter(this);
}

bool TUxButton::DialogKey(int AKey, Qt::KeyboardModifiers AModifiers) {
  // The keypad modifier is not in the mask, so Enter on the keypad works like Return.
  if (AModifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) return false;
  if (!CanFocus()) return false;
  const bool enter = AKey == Qt::Key_Return || AKey == Qt::Key_Enter;
  // Enter belongs to another button that has the focus; in an edit field, or with no focus widget,
  // it goes to the default button. Escape below has no such condition on the focus.
  const bool byDefault = FDefault && enter && (hasFocus() || !IsButton(QApplication::focusWidget())) &&
                         window() == QApplication::activeWindow();
  const bool byCancel = FCancel && AKey == Qt::Key_Escape;
  if (!byDefault && !byCancel) return false;
  Click();
  return true;
}

bool TUxButton::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AWatched == FWatchedForm && AEvent->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(AEvent);
    // Returning true ends the event here, so neither the form nor another button's filter acts on
    // the same key.
    if (DialogKey(key->key(), key->modifiers())) return true;
  }
  return QWidget::eventFilter(AWatched, AEvent);
}

void TUxButton::FocusChanged(QWidget* ANow) {
  const bool active =
      FDefault && (ANow == this || !IsButton(ANow)) && window() == QApplication::activeWindow();
  if (active == FActive) return;
  FActive = active;
  update();
}

// The start menu of a bottom-bar button.
#include "StartMenuPopup.h"

#include <QPointer>

#include "QBTicks.h"

TPopupMenu::TPopupMenu(QWidget* AParent) : QMenu(AParent) {
  // Qt delivers the press that closes a popup to the widget beneath before the popup's loop returns, so the
  // closing time is taken when the menu hides: the button's mouse-down then finds it.
  connect(this, &QMenu::aboutToHide, this, [this] {
    if (Tag == StartMenuTag && FPopupComponent) FState.MenuClosed(Now());
  });
}

TPopupMenu::~TPopupMenu() = default;

uint64_t TPopupMenu::Now() const { return TickClock ? TickClock() : GetTickCount64(); }

void TPopupMenu::SetStartButton(TUxButton* AButton) {
  AutoPopup = false;
  Tag = StartMenuTag;
  FPopupComponent = AButton;
  if (!AButton) return;
  AButton->PopupMenu = this;
  QPointer<TUxButton> button(AButton);
  AButton->OnClick = [this, button] { StartButtonClick(button.data()); };
  AButton->OnMouseDown = [this](Qt::MouseButton, Qt::KeyboardModifiers, QPoint) { StartButtonMouseDown(); };
  AButton->OnMouseUp = [this](Qt::MouseButton, Qt::KeyboardModifiers, QPoint) { StartButtonMouseUp(); };
}

void TPopupMenu::Popup(int32_t X, int32_t Y) {
  if (Tag != StartMenuTag) {
    exec(QPoint(X, Y));
    return;
  }
  // aboutToShow (the menu's OnPopup) comes from Qt itself; the size is known only once the items are laid out.
  ensurePolished();
  const QSize size = sizeHint();
  TPopupAlignment align = Alignment;
  if (layoutDirection() == Qt::RightToLeft && align != paCenter) align = align == paLeft ? paRight : paLeft;
  const int32_t left = align == paLeft ? X : align == paRight ? X - size.width() : X - size.width() / 2;
  QPointer<TUxButton> button(FPopupComponent);
  // The button is drawn released again on every way out, an exception included.
  struct TDownGuard {
    QPointer<TUxButton>& Button;
    ~TDownGuard() {
      if (Button) Button->SetDown(false);
    }
  } guard{button};
  if (button) button->SetDown(true);
  exec(QPoint(left, Y - size.height()));
}

void TPopupMenu::StartButtonClick(QObject* ASender) {
  auto* control = qobject_cast<QWidget*>(ASender);
  if (!control) return;
  if (!FState.ClickOpens()) return;
  const QPoint origin = control->mapToGlobal(QPoint(0, 0));
  Popup(origin.x(), origin.y());
}

void TPopupMenu::StartButtonMouseDown() { FState.MouseDown(Now()); }

void TPopupMenu::StartButtonMouseUp() { FState.MouseUp(); }

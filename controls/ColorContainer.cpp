// The colour swatch's painting, its menu and its clipboard text.
#include "ColorContainer.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionFocusRect>

#include "ColorDialog.h"
#include "QBClipboardText.h"
#include "QtText.h"
#include "UxPanel.h"
#include "qbcolors.h"

// Shows one colour and lets the user change it by menu, dialog, clipboard or keyboard. These
// routes store the colour through SetColor, which repaints without telling anyone, and then fire
// OnChange themselves. The black and white entries stay silent when the colour is already the one
// shown, while an accepted dialog or a successful paste fires even for the same colour. The
// interactive flag gates mouse, keys and the swatch's own menu, but not a menu set by the caller.
TColorContainer::TColorContainer(QWidget* AParent) : QWidget(AParent), FPopupMenu(new QMenu(this)) {
  setFocusPolicy(Qt::NoFocus);
  connect(FPopupMenu->addAction("Black"), &QAction::triggered, this, [this] { ChooseColor(0x000000); });
  connect(FPopupMenu->addAction("White"), &QAction::triggered, this, [this] { ChooseColor(0xFFFFFF); });
  FPopupMenu->addSeparator();
  connect(FPopupMenu->addAction("Copy"), &QAction::triggered, this, [this] { CopyColor(); });
  connect(FPopupMenu->addAction("Paste"), &QAction::triggered, this, [this] { PasteColor(); });
}

void TColorContainer::SetColor(TColor AValue) {
  if (AValue == FColor) return;
  FColor = AValue;
  // Paints at once instead of queueing, so a visible swatch already shows the new colour when
  // OnChange runs.
  repaint();
}

void TColorContainer::SetInteractive(bool AValue) {
  if (AValue == FInteractive) return;
  FInteractive = AValue;
  setFocusPolicy(AValue ? Qt::StrongFocus : Qt::NoFocus);
  update();
}

void TColorContainer::ChooseColor(TColor AValue) {
  if (AValue == FColor) return;
  SetColor(AValue);
  if (OnChange) OnChange();
}

void TColorContainer::ShowDialog() {
  TColorDialog dialog;
  dialog.SetColor(FColor);
  if (!dialog.Execute()) return;
  SetColor(dialog.Color());
  if (OnChange) OnChange();
}

// Copies the plain hex form even when disabled, without the parentheses that Text() adds, so that
// PasteColor can read it back.
void TColorContainer::CopyColor() const { SetClipboardText(ColorToHex(FColor)); }

void TColorContainer::PasteColor() {
  String text;
  TColor c = 0;
  // The text is parsed only when the clipboard gave one, and c is used only after it parsed.
  if (!GetClipboardText(text) || !TryStrToColor(text, c)) return;
  SetColor(c);
  if (OnChange) OnChange();
}

String TColorContainer::Text() const {
  const String hex = ColorToHex(FColor);
  return isEnabled() ? hex : u"(" + hex + u")";
}

void TColorContainer::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const TColor fill = isEnabled() ? FColor : clBtnFace;
  p.fillRect(rect(), ToQColor(fill));
  const QRect inner = rect().adjusted(4, 4, -4, -4);
  // Chosen against the fill actually painted, which is the button face when disabled, not FColor.
  p.setPen(IsDarkColor(fill) ? Qt::white : Qt::black);
  p.setFont(font());
  p.drawText(inner, Qt::AlignCenter | Qt::TextSingleLine, QStr(Text()));
  if (hasFocus()) {
    QStyleOptionFocusRect option;
    option.initFrom(this);
    // Must follow initFrom, which sets the rectangle to the whole widget.
    option.rect = inner;
    option.backgroundColor = ToQColor(fill);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, this);
  }
}

void TColorContainer::mousePressEvent(QMouseEvent* AEvent) {
  QWidget::mousePressEvent(AEvent);
  if (!FInteractive || AEvent->button() != Qt::LeftButton) return;
  setFocus(Qt::MouseFocusReason);
  FPressed = true;
}

// A click is a press and a release inside the swatch.
void TColorContainer::mouseReleaseEvent(QMouseEvent* AEvent) {
  QWidget::mouseReleaseEvent(AEvent);
  const bool click = FPressed && AEvent->button() == Qt::LeftButton && rect().contains(AEvent->position().toPoint());
  // Cleared on the release of any button and before the dialog opens, so a press counts for one
  // click at most.
  FPressed = false;
  // The flag is asked again because it may have been switched off between press and release.
  if (click && FInteractive) ShowDialog();
}

void TColorContainer::keyPressEvent(QKeyEvent* AEvent) {
  if (FInteractive) {
    const Qt::KeyboardModifiers mods = AEvent->modifiers();
    // Space opens the dialog with Ctrl or Shift held too; only Alt is left to the base class. The
    // two shortcuts below need exactly Ctrl, so Ctrl+Shift+C is passed on.
    if (AEvent->key() == Qt::Key_Space && !(mods & Qt::AltModifier)) return ShowDialog();
    if (mods == Qt::ControlModifier && AEvent->key() == Qt::Key_C) return CopyColor();
    if (mods == Qt::ControlModifier && AEvent->key() == Qt::Key_V) return PasteColor();
  }
  QWidget::keyPressEvent(AEvent);
}

void TColorContainer::contextMenuEvent(QContextMenuEvent* AEvent) {
  // The caller's menu wins, even on a swatch that is not interactive. With no menu the base class
  // ignores the event, and it goes on to the parent.
  QMenu* menu = FUserMenu ? FUserMenu : FInteractive ? FPopupMenu : nullptr;
  if (!menu) return QWidget::contextMenuEvent(AEvent);
  // From the keyboard the pointer may be anywhere, so the menu opens at the swatch's lower left
  // corner.
  const QPoint at = AEvent->reason() == QContextMenuEvent::Keyboard ? mapToGlobal(rect().bottomLeft())
                                                                    : AEvent->globalPos();
  menu->popup(at);
}

void TColorContainer::focusInEvent(QFocusEvent* AEvent) {
  QWidget::focusInEvent(AEvent);
  // The focus frame is painted only while the swatch has the focus, so gaining or losing it needs
  // a repaint.
  update();
}

void TColorContainer::focusOutEvent(QFocusEvent* AEvent) {
  QWidget::focusOutEvent(AEvent);
  update();
}

void TColorContainer::changeEvent(QEvent* AEvent) {
  QWidget::changeEvent(AEvent);
  // The fill and the parentheses both depend on the enabled state.
  if (AEvent->type() == QEvent::EnabledChange) update();
}

// The options windows' helpers that need no engine.
#include <QResizeEvent>

#include "OptionsWindowFrameImpl.h"

namespace {

// The buttons are placed by fixed geometry without a layout, so the column itself must pass its
// width on to them.
class TButtonColumn : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void resizeEvent(QResizeEvent* AEvent) override {
    QWidget::resizeEvent(AEvent);
    for (QObject* o : children())
      if (auto* b = dynamic_cast<TDrawableButton*>(o)) b->resize(width(), b->height());
  }
};

}  // namespace

QWidget* NewOptionsButtonColumn(QWidget* AParent) { return new TButtonColumn(AParent); }

QWidget* FirstFocusableIn(QWidget* AFrame) {
  // The focus chain is a ring through the whole window, so the walk ends when it returns to
  // AFrame. Visibility is tested relative to AFrame, which may not be on screen yet.
  for (QWidget* w = AFrame->nextInFocusChain(); w && w != AFrame; w = w->nextInFocusChain())
    if (AFrame->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(AFrame) && w->isEnabled())
      return w;
  return nullptr;
}

TOptionsFrameSwitch::TOptionsFrameSwitch(QWidget* AClient) : FClient(AClient) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  FClient->setUpdatesEnabled(false);
}

TOptionsFrameSwitch::~TOptionsFrameSwitch() {
  FClient->setUpdatesEnabled(true);
  // An update request is ignored while updates are disabled, so it follows the call that enables
  // them.
  FClient->update();
  QApplication::restoreOverrideCursor();
}

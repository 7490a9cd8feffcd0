// The settings frames' scroll box: scrolls 120 pixels per wheel notch wherever the wheel turns inside it, except
// over a focused combo box, slider or scrolled list, and takes the focus when clicked.
#pragma once

#include <QScrollArea>

class TScrollBoxEx : public QScrollArea {
  Q_OBJECT
 public:
  explicit TScrollBoxEx(QWidget* AParent = nullptr);
  ~TScrollBoxEx() override;

 protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
  void mousePressEvent(QMouseEvent* AEvent) override;

 private:
  // The focused control keeps the wheel: it is under the mouse and is a combo box, a slider, or a list that shows
  // a scroll bar.
  static bool FocusedControlTakesWheel(const QPoint& AGlobalPos);
};

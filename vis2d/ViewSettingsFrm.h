// The settings frame of the visible rectangle: four bounds, "Apply" and four buttons that move the view.
#pragma once

#include "DrawableOptionsFrm.h"

class TFrameEdit;
class TFrameButton;

class TVis2D_ViewSettingsFrm : public TDrawableOptionsFrm {
  Q_OBJECT

 public:
  TVis2D_ViewSettingsFrm(QWidget* AOwner, TDrawable* ADrawable);
  void Initialize() override;
  void UpdateDrawable() override;

  QWidget* pnControls;
  TFrameEdit *eXmin, *eXmax, *eYmax, *eYmin;
  TFrameButton *btnApply, *btnRight, *btnLeft, *btnUp, *btnDown;

 protected:
  void resizeEvent(QResizeEvent* AEvent) override;
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

 private:
  // Moves the view by the given tenths of its spans, then shows the new bounds.
  void Move(int32_t ATenthsX, int32_t ATenthsY);
  void FocusChanged(QWidget* ANow);
};

// The zoom slider of the status bars: a label with the level, a minus button, a track with a thumb and a plus
// button, painted by the control itself; the level is a plain real whose meaning the owner gives.
#pragma once

#include <QFont>
#include <QWidget>

#include <cstdint>
#include <functional>

#include "QBString.h"
#include "QBSysColors.h"

using TZoomFunction = std::function<double(double)>;

class TZoomControl : public QWidget {
  Q_OBJECT
 public:
  enum TState : int32_t {
    sNull, sThumbHover, sMinusHover, sPlusHover, sThumbDown, sMinusDown, sPlusDown, sLabelHover, sLabelDown
  };
  enum TFocusControl : int32_t { fcLabel, fcMinus, fcTrackBar, fcPlus };
  // A rectangle of client pixels; Right and Bottom lie one past the last pixel, hit tests include them.
  struct TRect {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    int32_t Width() const { return Right - Left; }
    bool Contains(int32_t X, int32_t Y) const { return X >= Left && X <= Right && Y >= Top && Y <= Bottom; }
    QRect ToQRect() const { return QRect(Left, Top, Right - Left, Bottom - Top); }
  };
  // May replace the label text of the level.
  using TGetZoomLabelEvent = std::function<void(TZoomControl& ASender, double ALevel, String& AText)>;

  explicit TZoomControl(QWidget* AParent = nullptr);

  double ZoomLevel() const { return FZoomLevel; }
  void SetZoomLevel(double AValue);
  // Follows a zoom changed elsewhere without firing OnChange.
  void UpdateZoomLevelSilently(int32_t AZoomLevel);
  double InitialZoom() const { return FInitialZoom; }
  void SetInitialZoom(double AValue) { FInitialZoom = AValue; }
  double ZoomMin() const { return FZoomMin; }
  void SetZoomMin(double AValue);
  double ZoomMax() const { return FZoomMax; }
  void SetZoomMax(double AValue);
  int32_t ButtonSize() const { return FButtonSize; }
  void SetButtonSize(int32_t AValue);
  int32_t LabelWidth() const { return FLabelWidth; }
  void SetLabelWidth(int32_t AValue);
  bool LinearScale() const { return FLinearScale; }
  void SetLinearScale(bool AValue);
  bool ShowLabel() const { return FShowLabel; }
  void SetShowLabel(bool AValue);
  const QFont& LabelFont() const { return FFont; }
  void SetLabelFont(const QFont& AValue);
  int32_t Step() const { return FStep; }
  void SetStep(int32_t AValue) { FStep = AValue; }
  TColor Color() const { return FColor; }
  void SetColor(TColor AValue);
  bool TabStop() const { return focusPolicy() != Qt::NoFocus; }
  void SetTabStop(bool AValue) { setFocusPolicy(AValue ? Qt::StrongFocus : Qt::NoFocus); }

  std::function<void(TZoomControl&)> OnChange;
  TGetZoomLabelEvent OnGetZoomLabel;
  TZoomFunction FactorToLevelFcn, LevelToFactorFcn;

  // Amount 0 means Step; the result stays within ZoomMin and ZoomMax.
  void StepDown(double AAmount = 0);
  void StepUp(double AAmount = 0);
  // Asks the user for a level; true when confirmed.
  bool CustomLevelInput();

  TState State() const { return FState; }
  TFocusControl FocusControl() const { return FFocusControl; }
  const String& Text() const { return FText; }
  TRect TrackRect() const { return FTrackRect; }
  TRect ThumbRect() const { return FThumbRect; }
  TRect LabelRect() const { return FLabelRect; }
  TRect MinusRect() const { return FMinusRect; }
  TRect PlusRect() const { return FPlusRect; }

 protected:
  enum THit { hNone, hLabel, hMinus, hPlus, hThumb, hTrackLeft, hTrackRight };
  THit HitTest(int32_t X, int32_t Y) const;

  bool event(QEvent* AEvent) override;
  void paintEvent(QPaintEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;
  void mousePressEvent(QMouseEvent* AEvent) override;
  void mouseMoveEvent(QMouseEvent* AEvent) override;
  void mouseReleaseEvent(QMouseEvent* AEvent) override;
  void leaveEvent(QEvent* AEvent) override;
  void keyPressEvent(QKeyEvent* AEvent) override;

 private:
  void Layout();
  void RefreshText();
  double LevelToFraction(double ALevel) const;
  double PositionToLevel(int32_t X) const;
  void SetHoverState(TState AValue);
  void SetState(TState AValue);
  void SetFocusControl(TFocusControl AValue);

  TRect FTrackRect, FThumbRect, FLabelRect, FPlusRect, FMinusRect;
  int32_t FTextSize = 0;
  int32_t FButtonSize = 24;
  int32_t FVertSpace = 2, FHortzSpace = 2;
  int32_t FThumbWidth = 16;
  int32_t FTrackHeight = 4;
  double FZoomLevel = 100, FZoomMin = 0, FZoomMax = 500, FInitialZoom = 100;
  bool FShowLabel = true;
  QFont FFont;
  int32_t FStep = 10;
  bool FMouseDown = false;
  TState FState = sNull;
  TFocusControl FFocusControl = fcTrackBar;
  String FText;
  bool FLinearScale = false;
  int32_t FLabelWidth = 40;
  TColor FColor;
};

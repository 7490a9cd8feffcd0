// TSoundPlayer: the one-line audio player control — Play/Pause and Stop buttons, a track bar with a thumb and the
// time text — over its playback state, with the metadata box and saving as a WAV file in its menu.
#pragma once

#include <QEvent>
#include <QWidget>

#include "SndPlayerCore.h"

class QAction;
class QMenu;
class QTimer;

class TSoundPlayer : public QWidget, private ISoundPlayerHost {
  Q_OBJECT
 public:
  enum TButton : uint8_t { btnPlayPause, btnStop };
  enum TButtonState : uint8_t { bsNormal, bsHot, bsFocused, bsDown };
  struct TCtlState {
    TButtonState Buttons[2] = {bsNormal, bsNormal};
    friend bool operator==(const TCtlState&, const TCtlState&) = default;
  };

  explicit TSoundPlayer(QWidget* AParent = nullptr);
  ~TSoundPlayer() override;

  static int32_t PreferredHeight() { return TSoundPlayerLayout::PreferredHeight(); }

  const TQBSound& Sound() const { return FModel.Sound(); }
  // Keeps its own copy; raises "Cannot change audio source while the audio is still playing." unless stopped.
  void SetSound(const TQBSound& AValue);
  TSoundState State() const { return FModel.State(); }
  double Position() const { return FModel.Position(); }
  // A seek.
  void SetPosition(double AValue) { FModel.SetPosition(AValue); }
  const TSoundPlayerModel& Model() const { return FModel; }
  TCtlState CtlState() const { return FCtlState; }
  // The time text as painted at the current width.
  QString TimeText() const;

  void Play() { FModel.Play(); }
  void Pause() { FModel.Pause(); }
  void PlayPause() { FModel.PlayPause(); }
  void PlayFrom(double APosition) { FModel.PlayFrom(APosition); }
  void Stop() { FModel.Stop(); }

  QMenu* ContextMenu() const { return FContextMenu; }
  QAction* SndInfoItem() const { return FmiSndInfo; }
  QAction* SndSaveItem() const { return FmiSndSave; }

  // The play request's event type.
  static const QEvent::Type PlayRequestEvent;

 protected:
  bool event(QEvent* AEvent) override;
  void paintEvent(QPaintEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;
  void changeEvent(QEvent* AEvent) override;
  void keyPressEvent(QKeyEvent* AEvent) override;
  void keyReleaseEvent(QKeyEvent* AEvent) override;
  void mousePressEvent(QMouseEvent* AEvent) override;
  void mouseMoveEvent(QMouseEvent* AEvent) override;
  void mouseReleaseEvent(QMouseEvent* AEvent) override;
  void leaveEvent(QEvent* AEvent) override;
  void focusInEvent(QFocusEvent* AEvent) override;
  void focusOutEvent(QFocusEvent* AEvent) override;
  void contextMenuEvent(QContextMenuEvent* AEvent) override;

 private:
  // ISoundPlayerHost
  void PostPlayRequest(uint32_t AHundredths) override;
  void StateChanged() override;
  void PositionChanged() override;
  void SetUpdaterEnabled(bool AEnabled) override;
  bool LeftButtonHeld() const override;
  void ReleaseConfinement() override;

  TSoundPlayerLayout Layout() const { return TSoundPlayerLayout(width(), height()); }
  bool Dimmed() const { return !FModel.HasSound() || !isEnabled(); }
  QColor Foreground() const;
  TCtlState DefaultCtlState() const;
  void SetCtlState(const TCtlState& AState);
  void HotTrack(const QPoint& APoint, bool ALeftHeld);
  void ButtonClick(TButton AButton);
  void PaintButton(QPainter& APainter, TButton AButton);
  void PaintTrackbar(QPainter& APainter);
  void PaintTimeText(QPainter& APainter);
  void SndInfoClick();
  void SndSaveClick();

  TSoundPlayerModel FModel;
  TCtlState FCtlState;
  TButton FDownButton = btnPlayPause;
  TButton FFocusButton = btnPlayPause;
  QTimer* FTrackbarUpdater;
  bool FMovingTrackbar = false;
  QMenu* FContextMenu;
  QAction* FmiSndInfo;
  QAction* FmiSndSave;
};

// The progress wheel: thirty translucent ring segments turning while a job runs, a clock face of the elapsed
// running time around them, animated changes of size, speed and backdrop between the states, and the last
// running time as text after a stop.
#pragma once

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

#include "QBDateTime.h"
#include "QBString.h"
#include "QBSysColors.h"

class QTimer;

class TSProgressIndicator : public QWidget {
  Q_OBJECT
 public:
  enum TState : int32_t { sStopped, sRunning, sPausing, sPaused, sStopping, sFailureStopped };
  // Asks whether to draw the centre disc; AOpacity is the disc's opacity before the factor 0.75.
  using TGetBoolFloatFcn = std::function<bool(TSProgressIndicator& ASender, double& AOpacity)>;

  explicit TSProgressIndicator(QWidget* AParent = nullptr);

  TColor AccentColor() const { return FAccentColor; }
  void SetAccentColor(TColor AValue);
  // The background the wheel is painted on.
  TColor Color() const { return FColor; }
  void SetColor(TColor AValue);
  bool Filled() const { return FFilled; }
  void SetFilled(bool AValue);
  int64_t SavedSeconds() const { return FSavedSeconds; }
  void SetSavedSeconds(int64_t AValue);
  TState State() const { return FState; }
  void SetState(TState AValue);
  // The start of the current running stretch; 0 when not running.
  TDateTime StartTime() const { return FStartTime; }
  void SetStartTime(TDateTime AValue) { FStartTime = AValue; }
  TGetBoolFloatFcn OnDynGetFilled;

  void Start();
  void Pausing();
  void Pause();
  void Resume();
  void Stopping();
  void Stop();
  void FailureStop();
  void Restart();

  // "1 m 15 s 250 ms": the non-zero counts of days, hours, minutes and seconds, then the milliseconds when
  // there are neither days nor hours.
  static String DurationText(double ASeconds);

 protected:
  // One quantity moving linearly toward its target over 500 ms.
  struct TAnimated {
    double Value = 0, Old = 0, Target = 0;
    int64_t Begin = 0, End = 0;  // milliseconds of the animation clock
    // A changed target starts a new span from the current value.
    void SetTarget(double ATarget, int64_t ANow);
    double At(int64_t ANow) const;
    bool Moving() const { return Value != Target; }
  };
  struct TPartData {
    double RadiusScale = 0, Angle = 0, AngularSpeed = 0, Opacity = 0;
  };

  // The wall clock of the running time, and the steady clock of the animations (a clock change must not
  // freeze an animation); tests replace both.
  virtual TDateTime Now() const;
  virtual int64_t AnimationClock() const;
  // One animation step: the moving quantities advance, the parts turn.
  void Tick();

  void paintEvent(QPaintEvent* AEvent) override;
  void mouseReleaseEvent(QMouseEvent* AEvent) override;

  std::array<std::array<TPartData, 5>, 6> FPartDataArr{};
  QTimer* FAnimator;
  TDateTime FStartTime = 0;
  int64_t FSavedSeconds = 0;
  double FLastDurationSeconds = 0;
  TState FState = sStopped;
  TAnimated FZ, FSpeed, FOpacity;
  bool FFilled = false;
  TColor FAccentColor = 0x800000;
  TColor FColor;

 private:
  void SetTargets(double AZ, double ASpeed, double AOpacity);
  // Ends a running stretch: the last duration, unless the wheel was already stopped.
  void FinishRun();
  int64_t WholeSecondsSince(TDateTime AStart) const;
};

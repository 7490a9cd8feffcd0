// TFormFader: dims its window while a modal dialog runs — an overlay in the theme's colour over the window's client
// area — and the process-wide list of faders that the application's modal begin and end reach.
#pragma once

#include <QObject>
#include <QWidget>

#include <vector>

class TApplicationEvents;

// The overlay. The X server may have no compositor, so a translucent top-level window would not show: it is a child
// of its window, above the other children and transparent to the mouse.
class TShadowForm : public QWidget {
  Q_OBJECT
 public:
  explicit TShadowForm(QWidget* AOwner);
  QColor Color() const { return FColor; }
  void SetColor(const QColor& AColor);

 protected:
  void paintEvent(QPaintEvent* AEvent) override;

 private:
  QColor FColor;
};

class TFormFader : public QObject {
  Q_OBJECT
 public:
  // The overlay's alpha.
  static constexpr int AlphaBlendValue = 64;

  // AOwner is the window to dim (null: a fader that never dims); registered while the list exists.
  explicit TFormFader(QWidget* AOwner);
  ~TFormFader() override;

  // Shows the overlay over the owner's client area (less the main window's status bar while that shows) in the
  // theme's active caption colour; nothing for an owner that is no window, hidden or minimised.
  void Fade();
  void Unfade();
  bool Faded() const;
  QWidget* Owner() const { return FOwner; }
  TShadowForm* Shadow() const { return FShadow; }

  // The application's modal begin and end: every registered window dimmed, the active one's fader moved last; the
  // overlays removed last to first and the window that was active brought back.
  static void FaderModalBegin();
  static void FaderModalEnd();

 private:
  QWidget* FOwner;
  TShadowForm* FShadow = nullptr;
};

// The live faders in list order; null outside InitializeFormFader … FinalizeFormFader.
extern std::vector<TFormFader*>* FaderList;
// The application-events component carrying the two handlers; created before any window, so it is told last.
extern TApplicationEvents* FaderAppEvents;
// The main window was the active window when the last modal phase began.
extern bool MainFormWasActive;

// Once per process in every start mode, before any window; needs no window and no application object.
void InitializeFormFader();
void FinalizeFormFader();

// The base of the 3D settings frames: the edited drawable, filling the controls, writing them back, pointing the
// frame at another drawable, embedding frames in frames, pages, the Apply button, the frame classes by name and the
// modal settings window.
#pragma once

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "QBString.h"

class QDialog;
class QGridLayout;
class QStackedLayout;
class QVBoxLayout;
class TDrawable3D;
class TFrameButton;
class TFrameEdit;
class TScrollBoxEx;

class TDrawableOptionsFrm3D : public QWidget {
 public:
  // A frame of type F for ADrawable: the drawable is stored before the controls are built (so a frame's
  // constructor, which builds its sub-frames, already sees it), then the controls are filled and the frame counts
  // as initialised.
  template <class F>
  static F* Create(QWidget* AOwner, TDrawable3D* ADrawable) {
    std::unique_ptr<F> frame(new F(AOwner, ADrawable));
    frame->Start();
    return frame.release();
  }
  // The frame registered under AClassName (a drawable's OptionsFormClass), or nullptr.
  static TDrawableOptionsFrm3D* CreateByClassName(const String& AClassName, QWidget* AOwner,
                                                  TDrawable3D* ADrawable);

  TDrawable3D* Drawable() const { return FDrawable; }
  bool Initialized() const { return FInitialized; }
  // Fired after every complete write-back.
  std::function<void()> OnChange;

  // Fills the controls from Drawable; overrides call the base first.
  virtual void Initialize() {}
  // Writes the controls to Drawable; overrides do nothing until initialised and call the base last.
  virtual void UpdateDrawable();
  // The pending edits go to the previous drawable, then the controls are filled from ADrawable.
  void Reassign(TDrawable3D* ADrawable);

  // The frame's own "Apply" button (nullptr when it has none) and its page buttons.
  TFrameButton* ApplyButton() const { return FApply; }
  const std::vector<TFrameButton*>& PageButtons() const { return FPageButtons; }
  // Shows the button's page alone, pressed only that button, and focuses the page when the frame is visible.
  virtual void SetPage(TFrameButton* AButton);
  TFrameButton* CurrentPage() const { return FCurrentPage; }
  // Room for the whole content of the field scroll box, up to 1000 × 760 pixels (then it scrolls).
  QSize sizeHint() const override;

 protected:
  TDrawableOptionsFrm3D(QWidget* AOwner, TDrawable3D* ADrawable);
  TDrawable3D* FDrawable;
  bool FInitialized = false;
  TFrameButton* FApply = nullptr;
  // The frame is as large as its content (trimmed for embedding): no room is asked for beyond it.
  bool FFitsContent = false;

  // The fields' layout on the frame (or on a page panel): a scroll box with the fields in a grid, and, with
  // AWithApply, an "Apply" button (btnApply) below it that is the default button while the focus is inside.
  QGridLayout* BuildFieldFrame(bool AWithApply = true, QWidget* APanel = nullptr);
  TScrollBoxEx* ScrollBox() const { return FScrollBox; }
  QVBoxLayout* FrameLayout() const { return FLayout; }
  // A page button on the frame's tool bar and its panel (the button's tag); returns the panel.
  QWidget* AddPage(const String& ACaption, const char* AName);
  // Places a widget on the tool bar after the page buttons (an "Apply" button of the bar).
  void AddToPageBar(QWidget* AWidget);
  // The drawable as the frame's class; another class is the caller's error ("Invalid class typecast").
  template <class T>
  T& Edited() const {
    auto* d = dynamic_cast<T*>(FDrawable);
    if (!d) ThrowWrongClass();
    return *d;
  }
  [[noreturn]] static void ThrowWrongClass();

 public:
  // AFrame on APanel, without border, filling it.
  static void Embed(TDrawableOptionsFrm3D* AFrame, QWidget* APanel);

 private:
  void Start();
  void FocusChanged(QWidget* ANow);
  QVBoxLayout* FLayout = nullptr;
  TScrollBoxEx* FScrollBox = nullptr;
  QWidget* FPageBar = nullptr;
  QStackedLayout* FPages = nullptr;
  std::vector<TFrameButton*> FPageButtons;
  std::vector<QWidget*> FPagePanels;
  TFrameButton* FCurrentPage = nullptr;
};

// A control of a frame under its name (drivers and tests find the controls by it).
template <class W>
W* Named(W* AWidget, const char* AName) {
  AWidget->setObjectName(QString::fromLatin1(AName));
  return AWidget;
}

// A single-line edit field of the frames under its name, AWidth pixels wide unless its layout stretches it (the
// editor control alone would ask for far more).
TFrameEdit* NewField3D(QWidget* AParent, const char* AName, int AWidth = 120);

// The settings window of ADrawable as its ShowOptionsForm shows it, not yet shown: its frame filling a dialog
// captioned like the frame, owned by AParent or else by the window holding the drawable's view. nullptr when no
// frame class of that name exists.
std::unique_ptr<QDialog> NewSettingsWindow3D(TDrawable3D& ADrawable, QWidget* AParent);
// The frame inside a window made by NewSettingsWindow3D.
TDrawableOptionsFrm3D* SettingsWindowFrame3D(const QDialog& AWindow);
// Installs the modal settings window as the scene graph's settings service (once; the 3D view calls it).
void InstallDrawable3DOptionsFrames();

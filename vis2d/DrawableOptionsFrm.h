// The base of the 2D settings frames: the edited drawable, filling the controls, writing them back, pointing the
// frame at another drawable, embedding frames in frames, paging, the Apply button, and the frame classes by name.
#pragma once

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "QBString.h"

class TDrawable;
class TFrameButton;
class TScrollBoxEx;
class QGridLayout;
class QLabel;
class QStackedLayout;
class QVBoxLayout;

class TDrawableOptionsFrm : public QWidget {
  Q_OBJECT

 public:
  // A frame of type F for ADrawable: the drawable is stored before the controls are built, then the controls are
  // filled and the frame counts as initialised.
  template <class F>
  static F* Create(QWidget* AOwner, TDrawable* ADrawable) {
    std::unique_ptr<F> frame(new F(AOwner, ADrawable));
    frame->Start();
    return frame.release();
  }
  // The frame registered under AClassName (a drawable's OptionsFormClass), or nullptr.
  static TDrawableOptionsFrm* CreateByClassName(const String& AClassName, QWidget* AOwner, TDrawable* ADrawable);

  TDrawable* Drawable() const { return FDrawable; }
  bool Initialized() const { return FInitialized; }
  // Fired after every write-back.
  std::function<void()> OnChange;

  // Fills the controls from Drawable; overrides call the base first.
  virtual void Initialize() {}
  // Writes the controls to Drawable; overrides do nothing until initialised and call the base last.
  virtual void UpdateDrawable();
  // The pending edits go to the previous drawable, then the controls are filled from ADrawable.
  void Reassign(TDrawable* ADrawable);

  // The "Apply" button and the page buttons, for the host and for tests; nullptr when the frame has none.
  TFrameButton* ApplyButton() const { return FApply; }
  const std::vector<TFrameButton*>& PageButtons() const { return FPageButtons; }
  // Shows the page of the button (paged frames); frames with data pages refill them here.
  virtual void SetPage(TFrameButton* AButton);

 protected:
  TDrawableOptionsFrm(QWidget* AOwner, TDrawable* ADrawable);
  TDrawable* FDrawable;
  bool FInitialized = false;
  std::vector<TFrameButton*> FPageButtons;

  // The frame's layout: the name label on top, a scroll box with the fields in a grid, and an "Apply" button
  // that is the default button while the focus is inside the scroll box. Returns the grid.
  // With APanel (a page panel) the same inside that page; a frame has at most one "Apply" button.
  QGridLayout* BuildFieldFrame(bool AWithNameLabel, bool AWithApply = true, QWidget* APanel = nullptr);
  QLabel* NameLabel() const { return FNameLabel; }
  TScrollBoxEx* ScrollBox() const { return FScrollBox; }
  // A tool bar of page buttons above a panel per page; returns the page panel of the new button.
  QWidget* AddPage(const String& ACaption);
  // The drawable as the frame's class; another class is the caller's error ("Invalid class typecast").
  template <class T>
  T& Edited() const {
    auto* d = dynamic_cast<T*>(FDrawable);
    if (!d) ThrowWrongClass();
    return *d;
  }
  [[noreturn]] static void ThrowWrongClass();
  // AFrame on APanel, without border, filling it.
  static void Embed(TDrawableOptionsFrm* AFrame, QWidget* APanel);

 private:
  void Start();
  void FocusChanged(QWidget* AOld, QWidget* ANow);
  QVBoxLayout* FLayout = nullptr;
  QLabel* FNameLabel = nullptr;
  TScrollBoxEx* FScrollBox = nullptr;
  TFrameButton* FApply = nullptr;
  QWidget* FPageBar = nullptr;
  QStackedLayout* FPages = nullptr;
  std::vector<QWidget*> FPagePanels;
};

// Shows the registered frames in a modal window (the parent passed to ShowOptionsForm is a QWidget or nullptr) for TDrawable::ShowOptionsForm and its messages in the themed
// message box; installed once, by the diagram control.
void InstallDrawableOptionsFrames();

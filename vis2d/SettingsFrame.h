// The base of both engines' settings frames: the edited object, filling the controls and writing them back,
// pointing the frame at another object, the field grid in a scroll box with its "Apply" button, pages, embedding
// frames in frames, and the modal settings window. Each engine's frame base adds what names its drawable class.
#pragma once

#include <QWidget>

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "QBString.h"

class QDialog;
class QGridLayout;
class QLabel;
class QStackedLayout;
class QVBoxLayout;
class TFrameButton;
class TScrollBoxEx;
class TVisObj;

class TSettingsFrame : public QWidget {
 public:
  // A frame of type F for ADrawable: the drawable is stored before the controls are built (so a frame's
  // constructor, which builds its sub-frames, already sees it), then the controls are filled and the frame counts
  // as initialised.
  template <class F, class TDrawableT>
  static F* Create(QWidget* AOwner, TDrawableT* ADrawable) {
    std::unique_ptr<F> frame(new F(AOwner, ADrawable));
    frame->Start();
    return frame.release();
  }

  // The edited object; the engine's frame base answers it as its drawable class.
  TVisObj* EditedObject() const { return FObject; }
  bool Initialized() const { return FInitialized; }
  // Fired after every complete write-back.
  std::function<void()> OnChange;

  // Fills the controls from the edited object; overrides call the base first.
  virtual void Initialize() {}
  // Writes the controls to the edited object; overrides do nothing until initialised and call the base last.
  virtual void UpdateDrawable();

  // The frame's own "Apply" button (nullptr when it has none) and its page buttons.
  TFrameButton* ApplyButton() const { return FApply; }
  const std::vector<TFrameButton*>& PageButtons() const { return FPageButtons; }
  // Shows the button's page alone, pressed only that button, and focuses the page when the frame is visible.
  virtual void SetPage(TFrameButton* AButton);
  TFrameButton* CurrentPage() const { return FCurrentPage; }

 protected:
  TSettingsFrame(QWidget* AOwner, TVisObj* AObject);
  bool FInitialized = false;
  TFrameButton* FApply = nullptr;
  std::vector<TFrameButton*> FPageButtons;
  // The least height of the "Apply" and page buttons (0: their own).
  int FButtonMinHeight = 0;
  // Whether a page that takes no focus itself gets it when shown.
  bool FFocusAnyPage = true;

  // The pending edits go to the previous object, then the controls are filled from AObject.
  void ReassignObject(TVisObj* AObject);
  void SetEditedObject(TVisObj* AObject) { FObject = AObject; }
  // The fields' layout on the frame (or on a page panel): with AWithNameLabel a bold name label on top, a scroll
  // box with the fields in a grid, and with AWithApply an "Apply" button (btnApply) below it that is the default
  // button while the focus is inside the scroll box. Returns the grid; a frame has at most one "Apply" button.
  QGridLayout* BuildFieldGrid(bool AWithNameLabel, bool AWithApply, QWidget* APanel);
  QLabel* NameLabel() const { return FNameLabel; }
  TScrollBoxEx* ScrollBox() const { return FScrollBox; }
  QVBoxLayout* FrameLayout() const { return FLayout; }
  // A page button (named AName when given) on the tool bar above a panel per page; returns the page panel.
  QWidget* AddPage(const String& ACaption, const char* AName = nullptr);
  QWidget* PageBar() const { return FPageBar; }
  // AFrame on APanel (given a layout when it has none), without border, filling it; AWithoutMargins takes the
  // margins of the frame's own layout away.
  static void EmbedFrame(TSettingsFrame* AFrame, QWidget* APanel, bool AWithoutMargins);
  // The object as the frame's class; another class is the caller's error ("Invalid class typecast").
  template <class T, class TObject>
  static T& EditedAs(TObject* AObject) {
    auto* d = dynamic_cast<T*>(AObject);
    if (!d) ThrowWrongClass();
    return *d;
  }
  [[noreturn]] static void ThrowWrongClass();

 private:
  void Start();
  void FocusChanged(QWidget* ANow);
  TVisObj* FObject;
  QVBoxLayout* FLayout = nullptr;
  QLabel* FNameLabel = nullptr;
  TScrollBoxEx* FScrollBox = nullptr;
  QWidget* FPageBar = nullptr;
  QStackedLayout* FPages = nullptr;
  std::vector<QWidget*> FPagePanels;
  TFrameButton* FCurrentPage = nullptr;
};

// One engine's frame classes by name (a drawable's OptionsFormClass); TFrame is the engine's frame base.
template <class TFrame, class TDrawableT>
class TFrameClasses {
 public:
  using TFactory = TFrame* (*)(QWidget*, TDrawableT*);
  template <class F>
  static TFrame* Make(QWidget* AOwner, TDrawableT* ADrawable) {
    return TSettingsFrame::Create<F>(AOwner, ADrawable);
  }
  TFrameClasses(std::initializer_list<std::pair<const String, TFactory>> AClasses) : FClasses(AClasses) {}
  // nullptr for a name without a frame class.
  TFrame* Create(const String& AClassName, QWidget* AOwner, TDrawableT* ADrawable) const {
    const auto it = FClasses.find(AClassName);
    return it == FClasses.end() ? nullptr : it->second(AOwner, ADrawable);
  }

 private:
  std::map<String, TFactory> FClasses;
};

// The settings window: the frame AMake puts on it filling a dialog captioned like the frame, of the frame's size when
// it asks for one, owned by AParent or else by the window holding AControl. nullptr when AMake makes no frame.
std::unique_ptr<QDialog> NewSettingsWindow(QWidget* AParent, QWidget* AControl,
                                           const std::function<TSettingsFrame*(QWidget* AOwner)>& AMake);
// The frame inside a window made by NewSettingsWindow.
TSettingsFrame* SettingsWindowFrame(const QDialog& AWindow);
// The settings window shown modally, or, without a frame ("a class this build has no frame for is as good as none"),
// the message that the object has none.
void ShowSettingsWindow(std::unique_ptr<QDialog> AWindow);
// A settings service's message in the themed message box.
void ShowSettingsMessage(const String& AText);

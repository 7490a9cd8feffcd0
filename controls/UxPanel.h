// The themed controls: a panel framed in the accent colour with its caption cut into a title band that shows
// whether the focus is inside, a splitter, a bar with an optional size grip and a flat push or toggle button.
// Each class keeps a list of its live instances and recolours them when the theme changes.
#pragma once

#include <QFont>
#include <QMetaObject>
#include <QPointer>
#include <QSplitter>
#include <QWidget>

#include <functional>
#include <vector>

#include "QBGeometry.h"
#include "QBString.h"
#include "QBSysColors.h"

class QAction;
class QMenu;
class QPainter;

enum TAlignment : int32_t { taLeftJustify, taRightJustify, taCenter };

constexpr TColor clWindow = kSysColorFlag | COLOR_WINDOW;
constexpr TColor clWindowText = kSysColorFlag | COLOR_WINDOWTEXT;
constexpr TColor clBtnFace = kSysColorFlag | COLOR_BTNFACE;

class TUxPanel : public QWidget {
  Q_OBJECT
 public:
  explicit TUxPanel(QWidget* AParent = nullptr);
  ~TUxPanel() override;

  static void UxThemeUpdate();
  // The live panels; empty outside the controls unit's lifetime.
  static const std::vector<TUxPanel*>& Instances();

  int32_t CaptionSize() const { return FCaptionSize; }
  void SetCaptionSize(int32_t AValue);
  TColor CaptionColor() const { return FCaptionColor; }
  void SetCaptionColor(TColor AValue);
  TColor InactiveCaptionColor() const { return FInactiveCaptionColor; }
  void SetInactiveCaptionColor(TColor AValue);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment AValue);
  int32_t BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int32_t AValue);
  const String& Caption() const { return FCaption; }
  void SetCaption(StringView AValue);
  TColor Color() const { return FColor; }
  void SetColor(TColor AValue);
  // The colour of the caption when the band colour is not readable on the panel colour.
  TColor FontColor() const { return FFontColor; }
  void SetFontColor(TColor AValue);
  QFont& CaptionFont() { return FCaptionFont; }
  // The caption font at a cell height of CaptionSize, as the band shows it.
  QFont SizedCaptionFont() const;

  // The caption in upper case, as the band shows it.
  String DisplayCaption() const;
  TRect CaptionRect() const { return FCaptionRect; }
  TRect TextRect() const { return FTextRect; }
  TRect FreeArea() const { return FFreeArea; }
  // The focus is inside the panel (visual only: the band's colour).
  bool ActivePanel() const { return FActivePanel; }

  void UpdateLayout();

 protected:
  void paintEvent(QPaintEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;
  void changeEvent(QEvent* AEvent) override;
  void mousePressEvent(QMouseEvent* AEvent) override;

 private:
  void SetActive(bool AValue);
  void FocusChanged(QWidget* AOld, QWidget* ANow);
  void ApplicationStateChanged(Qt::ApplicationState AState);
  static void FormChanged();

  int32_t FCaptionSize;
  TColor FCaptionColor;
  TColor FInactiveCaptionColor;
  TAlignment FAlignment = taLeftJustify;
  int32_t y0 = 0, y1 = 0;
  int32_t W = 0, Indent = 0;
  TRect FCaptionRect, FTextRect, FFreeArea;
  int32_t FBorderWidth;
  bool FActivePanel = false;
  QFont FCaptionFont;
  String FCaption;
  TColor FColor = clWindow;
  TColor FFontColor = clWindowText;
  QMetaObject::Connection FFocusConnection, FStateConnection;
};

// A splitter in the theme's inactive caption colour.
class TUxSplitter : public QSplitter {
  Q_OBJECT
 public:
  explicit TUxSplitter(Qt::Orientation AOrientation = Qt::Horizontal, QWidget* AParent = nullptr);
  ~TUxSplitter() override;
  static void UxThemeUpdate();
  static const std::vector<TUxSplitter*>& Instances();
  TColor Color() const { return FColor; }
  void SetColor(TColor AValue);
  // Runs on each handle after it has filled its face with the colour.
  std::function<void(QSplitterHandle& AHandle, QPainter& APainter)> OnPaint;

 protected:
  QSplitterHandle* createHandle() override;

 private:
  TColor FColor;
};

// A coloured bar (tool bar, status bar) with an optional size grip.
class TUxClient : public QWidget {
  Q_OBJECT
 public:
  explicit TUxClient(QWidget* AParent = nullptr);
  ~TUxClient() override;
  static void UxThemeUpdate();
  static const std::vector<TUxClient*>& Instances();

  bool MousePassthrough() const { return FMousePassthrough; }
  // While on, the mouse goes to the window beneath: the bar's own presses, releases and moves are left to its
  // parent, while the controls on the bar still take theirs.
  void SetMousePassthrough(bool AValue);
  bool SizeGrip() const { return FSizeGrip; }
  void SetSizeGrip(bool AValue);
  // The grip's edge, measured when painted.
  int32_t SizeGripSize() const { return FSizeGripSize; }
  // The grip shows: on, inside a form that is neither maximised nor of fixed size.
  bool SizeGripShown() const;
  TColor Color() const { return FColor; }
  void SetColor(TColor AValue);
  const String& Caption() const { return FCaption; }
  void SetCaption(StringView AValue);

 protected:
  void paintEvent(QPaintEvent* AEvent) override;
  bool event(QEvent* AEvent) override;

 private:
  bool FMousePassthrough = false;
  bool FSizeGrip = false;
  int32_t FSizeGripSize = 0;
  TColor FColor;
  String FCaption;
};

class TUxButton;

// Keeps a button's Down state and its action's Checked state together: a change of the action reaches the button
// only while the button showed the action's state before it.
class TUxButtonActionLink {
 public:
  void AssignClient(TUxButton* AClient) { FClient = AClient; }
  bool IsCheckedLinked() const;
  void SetChecked(bool AValue);
  // The action's state as the link last saw it.
  void ResetChecked(bool AValue) { FChecked = AValue; }
  QAction* Action = nullptr;

 private:
  TUxButton* FClient = nullptr;
  bool FChecked = false;
};

// A flat push or toggle button that works with a QAction; Default answers Enter and Cancel answers Escape on its
// form.
class TUxButton : public QWidget {
  Q_OBJECT
 public:
  explicit TUxButton(QWidget* AParent = nullptr);
  ~TUxButton() override;
  static void UxThemeUpdate();
  static const std::vector<TUxButton*>& Instances();

  QAction* Action() const { return FActionLink.Action; }
  // The button shows the action's text (unless a caption is set afterwards), follows its enabled and checked
  // states and triggers it when clicked.
  void SetAction(QAction* AAction);
  bool Cancel() const { return FCancel; }
  void SetCancel(bool AValue) { FCancel = AValue; }
  bool Default() const { return FDefault; }
  void SetDefault(bool AValue);
  bool Down() const { return FDown; }
  void SetDown(bool AValue);
  int32_t ModalResult() const { return FModalResult; }
  void SetModalResult(int32_t AValue) { FModalResult = AValue; }
  const String& Caption() const { return FCaption; }
  void SetCaption(StringView AValue);
  bool TabStop() const { return focusPolicy() != Qt::NoFocus; }
  void SetTabStop(bool AValue) { setFocusPolicy(AValue ? Qt::StrongFocus : Qt::NoFocus); }
  TColor Color() const { return FColor; }
  void SetColor(TColor AValue);
  // Draws the default-button frame.
  bool ActiveFrame() const { return FActive; }
  bool Hot() const { return FHot; }
  // The pressed look: the left button held on it, or focused with Space held.
  bool Pressed() const;

  std::function<void()> OnClick;
  // Any mouse button: mouse-down, then on a left release over the button the click, then mouse-up (position in
  // the button's pixels).
  using TMouseEvent = std::function<void(Qt::MouseButton AButton, Qt::KeyboardModifiers AShift, QPoint APos)>;
  TMouseEvent OnMouseDown, OnMouseUp;
  // The menu that belongs to the button (a start menu sets itself here); not owned.
  QMenu* PopupMenu = nullptr;
  // Sets the form's modal result (a dialog ends with it), then runs the action or OnClick.
  void Click();
  // The caption in the button's font with room for the default frame and the focus rectangle, so that layouts
  // give the button a size.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* AEvent) override;
  void keyPressEvent(QKeyEvent* AEvent) override;
  void keyReleaseEvent(QKeyEvent* AEvent) override;
  void mousePressEvent(QMouseEvent* AEvent) override;
  void mouseReleaseEvent(QMouseEvent* AEvent) override;
  void enterEvent(QEnterEvent* AEvent) override;
  void leaveEvent(QEvent* AEvent) override;
  void focusInEvent(QFocusEvent* AEvent) override;
  void focusOutEvent(QFocusEvent* AEvent) override;
  void changeEvent(QEvent* AEvent) override;
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
  bool event(QEvent* AEvent) override;

 private:
  void FocusChanged(QWidget* ANow);
  void WatchForm();
  void ActionChanged();
  bool CanFocus() const { return isVisible() && isEnabled(); }
  bool DialogKey(int AKey, Qt::KeyboardModifiers AModifiers);
  void ShowCaption(StringView AValue);

  bool FActive = false;
  bool FHot = false;
  bool FDown = false;
  int32_t FModalResult = 0;
  bool FCancel = false;
  bool FDefault = false;
  bool FOwnCaption = false;
  bool FMouseDown = false;
  bool FSpaceDown = false;
  TColor FColor;
  String FCaption;
  TUxButtonActionLink FActionLink;
  QMetaObject::Connection FActionConnection;
  QPointer<QWidget> FWatchedForm;
  int FShortcutId = 0;
};

// The class lists and theme procedures, in the order panel, splitter, bar, button (freed in reverse).
void InitializeUxPanelClasses();
void FinalizeUxPanelClasses();

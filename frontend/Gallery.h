// The object windows through which every value shown outside the console is shown — a pixmap in an image viewer
// (or the main window's imaging panel), a sound in a player, a table in the table editor, any other value as text
// in one of five views — and ShowObject, which opens them.
#pragma once

#include <QWidget>

#include "QBObjectBase.h"

class QImage;
class QMenu;
class TQBTable;
class TImageViewerGUI;
class TQBKernel;
class TQBTableEditor;
class TSoundPlayer;
class TTextEditor;

// Shows the object (borrowed for the call: windows keep copies): a pixmap in the imaging panel (switching the console
// layout to the mixed one) or, with AInWindow, in a window of its own; a sound, a table or anything else always in
// a new window. A non-empty caption replaces the window's own. Null shows nothing. GUI thread only.
void ShowObject(const TQuorbexObject* AObject, const String& ACaption, bool AInWindow);
// A pixmap or a sound: the results the main window shows after printing them.
bool IsGalleryObject(const TQuorbexObject* AObject);
// The viewer of displayed pixmaps, null until the first one; it lives in the imaging panel.
TImageViewerGUI* ImagingViewer();
// Shows the image in that viewer, made on first use, as the panel's visible control; a console layout becomes the
// mixed one. False without a main window.
bool DisplayInImagingPanel(const QImage& AImage);

// The base of the object windows: a sizeable tool window of the main window, freed when closed, dimmed while a
// modal dialog runs.
class TQBOForm : public QWidget {
  Q_OBJECT
 public:
  explicit TQBOForm(QWidget* AOwner);

 protected:
  // A new caption reaches the window managers.
  void changeEvent(QEvent* AEvent) override;
  // The first show places the window, frame included, inside the work area.
  void showEvent(QShowEvent* AEvent) override;
  // Whose format options a text window uses; none of the windows ShowObject opens has one.
  TQBKernel* FKernel = nullptr;

 private:
  bool FPlaced = false;
};

class TSoundPlayerForm : public TQBOForm {
  Q_OBJECT
 public:
  explicit TSoundPlayerForm(QWidget* AOwner);
  TSoundPlayer* SoundPlayer;

 protected:
  void closeEvent(QCloseEvent* AEvent) override;
};

class TTextQBOForm : public TQBOForm {
  Q_OBJECT
 public:
  explicit TTextQBOForm(QWidget* AOwner);
  ~TTextQBOForm() override;

  // Keeps a clone and renders it in the pretty form.
  void SetObject(const TQuorbexObject& AValue);
  // Replaces the whole text by the view's and fits the window to it.
  void RenderAs(int32_t AViewType);
  int32_t ViewType() const { return FViewType; }
  QMenu* ContextMenu() const { return FContextMenu; }
  TTextEditor* Console;

 protected:
  void showEvent(QShowEvent* AEvent) override;
  void closeEvent(QCloseEvent* AEvent) override;
  void moveEvent(QMoveEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;

 private:
  TQBObjectPtr FObject;
  QMenu* FContextMenu;
  int32_t FViewType = 0;
};

class TPixmapForm : public TQBOForm {
  Q_OBJECT
 public:
  explicit TPixmapForm(QWidget* AOwner);
  TImageViewerGUI* ImageViewerGUI;
};

class TTableForm : public TQBOForm {
  Q_OBJECT
 public:
  explicit TTableForm(QWidget* AOwner);
  ~TTableForm() override;
  // The editor keeps its own copy.
  void SetTable(const TQBTable& ATable);
  TQBTableEditor* TableEditor;

 protected:
  void showEvent(QShowEvent* AEvent) override;
  bool event(QEvent* AEvent) override;

 private:
  // The client area for the table: its total extents, at most the work area.
  QSize FittedClientSize() const;
  bool FHasShown = false;
  // The frame the last placement assumed, checked while the window manager frames the window.
  QMargins FGuessedFrame;
  bool FFrameCheckPending = false;
};

// Swaplist's main window: the user's replacement-code list in an editor, saved on Apply or OK, a question before
// unsaved changes go, the hints in the status bar, the caret's line and the link to the list's folder.
#pragma once

#include <QWidget>

#include <functional>

#include "QBString.h"

class QLabel;
class QPushButton;
class QStatusBar;
class TApplicationEvents;
class TTextEditor;

// The user's application-data folder (XDG), without a trailing "/"; empty when there is none.
String GetAppDataFolder();
// The list file under it: + "/Kestrane/Swaplist/1.0/swaplist.dat"; empty for an empty folder. Never the
// machine-wide list (the main program's editors seed the user's list from it, this program does not).
String GetDataFileName();
// Fixed once by the window's creation: the list file and its folder with the trailing "/".
extern String DataFileName;
extern String DataFolder;

class TmainFrm : public QWidget {
  Q_OBJECT

 public:
  explicit TmainFrm(QWidget* AParent = nullptr);

  // The question before unsaved changes go (caption, text; true for Yes) and the shell's opening of the folder;
  // the window's own are a message box and the desktop, a driver puts its own in before the window is created.
  static std::function<bool(const String& ACaption, const String& AText)> AskQuestion;
  static std::function<void(const String& AFolder)> OpenFolder;

  TTextEditor* List() const { return mList; }
  QPushButton* ApplyButton() const { return btnApply; }
  QPushButton* OkButton() const { return btnOk; }
  QPushButton* CancelButton() const { return btnCancel; }
  QLabel* LinkLabel() const { return llFileName; }
  QStatusBar* StatusBar() const { return StatusBar1; }
  // The notice of a list read byte for byte (empty while there is none).
  QString EncodingNotice() const;
  // Panel 0's text, and whether the bar shows a hint instead (with that hint).
  QString StatusPanelText() const;
  bool SimplePanel() const { return FSimplePanel; }
  QString SimpleText() const { return FSimpleText; }

  void btnApplyClick();
  void btnOkClick();
  void btnCancelClick();
  // The link handler: opens DataFolder for the id "dfn" only.
  void llFileNameLinkClick(const QString& ALink);
  // The close query: true when the window may close.
  bool FormCloseQuery();

 protected:
  void closeEvent(QCloseEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;

 private:
  QLabel* lbInfo;
  QLabel* llFileName;
  QStatusBar* StatusBar1;
  QLabel* FPanel0;
  QPushButton *btnApply, *btnOk, *btnCancel;
  TApplicationEvents* ApplicationEvents1;
  TTextEditor* mList;
  bool FSimplePanel = false;
  QString FSimpleText;
  // The list file existed but could not be read: a save asks before it replaces what the user has there.
  bool FListUnread = false;
  // Shown while the list's bytes were not valid UTF-8 and were read byte for byte instead.
  QLabel* FEncodingNotice;

  void FormCreate();
  // False when nothing was written: the user kept an unread list.
  bool Save();
  void ApplicationEvents1Hint();
  void mListSelChange();
};

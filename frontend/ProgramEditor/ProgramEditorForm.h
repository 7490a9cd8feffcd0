// TProgramEditor: the window of one program file — its document, tool bar, tree pane, status bars, the six actions
// and the program menu; saving, the questions on closing, the tree pane's width rules, running the program on the
// main window's kernel.
#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

#include "QBString.h"

class IProgramEditorHost;
class ITextTarget;
class QAction;
class QLabel;
class QTimer;
class TApplicationEvents;
class TBackgroundParser;
class TEditorStatusBar;
class TMessageWindow;
struct TParseChannel;
struct TParseOutcome;
class TPopupMenu;
class TQuorbex3FormattingProcessor;
class TTextEditor;
class TUxButton;
class TUxClient;
class TUxSplitter;
class TZoomControl;

// Raised once for every new program the process creates, before its value names it; never lowered.
extern uint64_t NewProgramCounter;

// The caption of a document: its name without folder and extension (from the last dot on; a name without a dot
// stays whole), " *" while modified.
String ProgramCaption(const String& AFileName, bool AModified);
// The name the save question shows: without folder, with extension.
String ProgramFileTitle(const String& AFileName);
// The tree pane's width when it is shown in a window of client width AClientWidth: below 100 it becomes 150, and
// at least 150 pixels stay for the program.
int32_t TreeWidthOnShow(int32_t AClientWidth, int32_t AWidth);
// After a resize with the pane shown: -1 hides the pane (the window is narrower than 300), else the pane's width.
int32_t TreeWidthOnResize(int32_t AClientWidth, int32_t AWidth);

class TProgramEditor : public QWidget {
 public:
  // A new program for an empty AFileName, else the file loaded as UTF-8; a file that cannot be read makes the
  // constructor fail with the reading error. Owned by AOwner (a top-level window of its own); not shown.
  TProgramEditor(QWidget* AOwner, IProgramEditorHost* AHost, const String& AFileName);
  ~TProgramEditor() override;

  // The close question of a modified document: true when the window may close. Shows and focuses the window
  // first when it is hidden or not active.
  bool CloseQuery();
  bool Modified() const;
  String FileName() const;
  // Writes the program to its file, or asks for a name when it has none; true when it was written.
  bool Save();
  // Asks for a file name and writes the program there, right-trimmed; false when cancelled or not written.
  bool SaveAs();
  // Save as without the dialog: the program written to AFileName.
  bool SaveAsFile(const String& AFileName);
  // The Save-as dialog: the chosen path, or false when cancelled. Tests and drivers set their own.
  std::function<bool(QWidget* AOwner, String& AFileName)> AskSaveFileName;
  // The client width below which Show tree does nothing and the resize hides the pane.
  bool TreeShown() const;
  int32_t TreeWidth() const;
  int32_t ParseResult() const { return FParseResult; }

  // The components.
  TUxClient* UxClient1 = nullptr;
  TUxButton* btnSave = nullptr;
  TUxButton* btnSaveAs = nullptr;
  TUxButton* UxButton1 = nullptr;
  TUxButton* btnExecute = nullptr;
  TTextEditor* teProgram = nullptr;
  TUxSplitter* VSplitter = nullptr;
  TTextEditor* teAST = nullptr;
  TEditorStatusBar* sbProgram = nullptr;
  TZoomControl* zcProgram = nullptr;
  TUxClient* sbParser = nullptr;
  TUxButton* btnProgram = nullptr;
  // In the tool bar while the program's bytes were not valid UTF-8 and were read byte for byte instead.
  QLabel* lblEncoding = nullptr;
  TPopupMenu* ProgramMenu = nullptr;
  TQuorbex3FormattingProcessor* QBFP = nullptr;  // owned
  TApplicationEvents* ApplicationEvents = nullptr;
  QAction* aExecute = nullptr;
  QAction* aSaveAs = nullptr;
  QAction* aSave = nullptr;
  QAction* aAddIndent = nullptr;
  QAction* aRemoveIndent = nullptr;
  QAction* aShowAST = nullptr;

  // The syntax check: what the window shares with its parse thread, the thread, the tree text last received.
  TParseChannel& ParseChannel() { return *FChannel; }
  TBackgroundParser* BackgroundParser() const { return FBackgroundParser.get(); }
  // The tree pane's text (its lines joined with CR LF): the last tree or error text, shown or not.
  String AST() const;
  // Hands the current text to the parse thread and wakes it (the timer does so 500 ms after the last change).
  void RequestReparse();
  bool ReparseScheduled() const;
  // An outcome of the parse thread, on the GUI thread; OnParseResult hears of each one handled.
  void WMParseResult(uint32_t ACode, TParseOutcome& AOutcome);
  std::function<void(uint32_t ACode)> OnParseResult;

  // The typing aids: Ctrl+Enter never breaks a line; Ctrl+W closes through the close question; the chords, math
  // input's signs and Tab completion of the console.
  void teProgramKeyDown(uint16_t& AKey, Qt::KeyboardModifiers AShift);
  void teProgramKeyPress(char16_t& AKey, Qt::KeyboardModifiers AShift);

  void aExecuteExecute();
  void aShowASTExecute();
  // The status line of the syntax check: AIsHint writes the hint layer, which shows while it is not empty.
  void SetStatusText(const String& AText, bool AIsHint);
  String StatusText() const;
  void UpdateCaption();
  // Enabling of the actions: Execute while active with a checked program, the others but Show tree while active.
  void ActionListUpdate();

 protected:
  void showEvent(QShowEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;
  void closeEvent(QCloseEvent* AEvent) override;
  void changeEvent(QEvent* AEvent) override;
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

 private:
  IProgramEditorHost* FHost;
  std::unique_ptr<ITextTarget> FTextTarget;
  std::unique_ptr<TParseChannel> FChannel;
  std::unique_ptr<TMessageWindow> FParseWindow;
  std::unique_ptr<TBackgroundParser> FBackgroundParser;
  QTimer* FReparseTimer = nullptr;
  int32_t FParseResult = 0;
  String FStatusTextBase, FStatusTextPrio;
  int32_t FTreeWidth = 475;
  bool FSizeHooksSet = false;

  void CreateComponents();
  void CreateActions();
  void StartParser();
  void StopParser();
  void Teardown();
  void ScheduleReparse();
  void ReparseTimerTimer();
  // The square of the parser bar where its size grip is painted, in the bar's pixels (empty while none shows).
  bool InSizeGrip(const QPoint& APos) const;
  void FormCreate();
  // Swaps the outcome's lines into the pane, whether shown or hidden; the pane's previous lines go back into it.
  void SetAST(TParseOutcome& AOutcome);
  void ApplyTreeWidth(int32_t AWidth);
  void ModalBegin();
  void ModalEnd();
  bool WriteProgram(const String& AFileName, bool ATrimRight);
};

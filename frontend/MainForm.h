// TQuorbexMainForm: the program's main window — the kernel with the front end's handlers, the console and the
// panels around it, created through named start-up stages.
#pragma once

#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <memory>
#include <vector>

#include "ClientSettings.h"
#include "ConsoleInput.h"
#include "FrontEndPorts.h"
#include "KernelCommands.h"
#include "PanelSizing.h"
#include "QBKernel.h"
#include "QBKernelCommands.h"
#include "TextBuffers.h"

class IProgramEditorHost;
class QAction;
class TApplicationEvents;
class TMainFormCloseQuery;
class TMainFormClosing;
class TMainFormResizeView;
class TEditorCodeBlockConsole;
class TCodeBlocks;
class QMenu;
class QLabel;
class QTimer;
class TClientSettingsKeeper;
class TMainFormSettingsTarget;
class TQtTimer;
class TEditorConsole;
class TPopupMenu;
class TProgramEditor;
class TTextEditor;
class TUxButton;
class TUxClient;
class TUxPanel;
class TUxSplitter;
class TZoomControl;

enum TGUIMode : uint8_t { guiConsole, guiGallery, guiMixed };

class TQuorbexMainForm : public QWidget {
 public:
  // The creation stages run here. ADialogs shows their failures (none: the task dialogs); AExit ends the process
  // after a fatal one (none: at once, without clean-up, exit code 1).
  explicit TQuorbexMainForm(IStartupDialogs* ADialogs = nullptr, std::function<void(int)> AExit = nullptr);
  ~TQuorbexMainForm() override;

  TQBKernel* Kernel() const { return FKernel.get(); }
  TTextEditor* Console() const { return teConsole; }
  TGUIMode GUIMode() const { return FGUIMode; }
  bool MathInputMode() const { return FConsoleInput->MathInputMode; }
  // Also marks the setting for the delayed save when the value does not change.
  void SetMathInputMode(bool AValue);
  const TResizeModeData& ResizeModeData() const { return FResizeModeData; }
  TResizeModeTable& ResizeModes() const { return *FResizeModes; }
  TResizeMode ResizeMode() const { return FResizeMode; }
  // Starts, moves and ends the keyboard resize mode (nothing while another window is the active one).
  void SetResizeMode(TResizeMode AValue);
  // One arrow-key step of the part being resized.
  void ResizeModeStep(TResizeKey AKey);
  // The application lost activation: the mode ends where it is.
  void ApplicationEventsDeactivate();
  // The kernel's job road (null before the kernel exists).
  IJobKernel* JobKernel() const { return FJobKernel.get(); }
  // Jobs sent from the console whose output has not arrived yet.
  int32_t JobsInFlight() const { return FJobsInFlight; }

  // The kernel's handlers of commands and of finished jobs.
  TCmdRes KernelCommand(uint32_t ACommand, intptr_t AParam1, intptr_t AParam2, intptr_t AParam3, intptr_t AParam4);
  void KernelOutput(const TQBKernel::TWorkQueueItem& AWorkItem, const TQuorbexObject* AResult);
  // Replaces the command handler the kernel's commands reach (the front end's full set plugs in here).
  void SetCommandHandler(std::unique_ptr<TKernelCommands> AHandler);
  IConsole& ConsolePort() const;
  // The open text-buffer windows by buffer name; null before its creation stage.
  TTextBufferWindows* TextBufferWnds() const { return FTextBufferWnds.get(); }
  // A line the kernel has just appended to a named buffer: its window shows it (opening on the first line).
  void TextBufferAppend(const String& ABufferName, const String& ABufferText);
  // The kept settings: applied from the registry, written at once, or written about a second after the last
  // request (the timer restarts with each); the flush writes the pending ones.
  void LoadSettings(TClientSettings ASettings);
  void SaveSettings(TClientSettings ASettings);
  void DelaySaveSettings(TClientSettings ASettings);
  void DelaySaveSettingsTimerTimer();
  TClientSettings PendingSettings() const;
  // Loading found the settings key without "NotFirstRun".
  bool FirstRun() const;

  // The folder of the user's program files ("startup.prg", "exit.prg"); empty without an application-data folder.
  String StoragePath() const;
  // Evaluates a program file of that folder: queued like a console line (nil), or on this thread returning the
  // kernel's result. Nil when there is nothing to evaluate; read and syntax errors pass on.
  const TQuorbexObject* RunScriptFile(const String& AFileName, bool ASynchronous);
  // The first-run offer of the quick start guide; marks the first run done before it asks.
  void ShowWelcome();
  // The command line the start-up modes read (the program's own arguments unless replaced before the event loop).
  QStringList CommandLine;
  // The one way into the bottom bar; each CR LF becomes one blank. A status text shows at once; a hint shows over
  // it, and an empty hint brings the status text back.
  void SetStatusText(const String& AText, bool AIsHint);
  const String& StatusText() const { return FSBStatusText; }
  // What the bottom bar shows now.
  String BarText() const;
  // Fullscreen is the frame itself: none while fullscreen.
  bool IsFullscreen() const;
  // The modal begin and end of the application, before the faders hear of them; the warning the watch calls.
  void ApplicationEventsModalBegin();
  void ApplicationEventsModalEnd();
  void ShowModalityWarning();
  // The console's code blocks; the preparation of its context menu.
  TCodeBlocks& CodeBlocks() const { return *FCodeBlocks; }
  void teConsoleBeforeContextPopup();
  // A close asked for by a signal (SIGTERM, Ctrl+C in the terminal): nobody is at the window, so a running job and
  // the queue are aborted without a question and the window closes once the job's output has arrived.
  bool CloseBySignal();
  // The waiting dialog while the window waits for an aborted job; null otherwise.
  QWidget* QuittingWindow() const { return FQuittingWindow; }
  // The task window's refresh from the kernel's snapshot: a state report (0 … 4) or a queue notice (−1).
  void UpdateTasks(TExecStateEx AState, bool AError);
  // The task window into the task panel, borderless, filling it.
  void DockTaskWindow();
  // The identifier panel into its panel of the sidebar, refreshed from the kernel.
  void DockIdentWindow();
  // Posted: the layout changes on the event loop, one change per call in the order posted.
  void SetGUIMode(TGUIMode AValue);
  // The layout event with a raw value (one above 2 changes nothing when it arrives).
  void PostGUIMode(int32_t AValue);
  // The layout of the posted event; the window's resize handler.
  void ApplyGUIMode(int32_t AValue);
  void FormResize();
  // The sidebar's client height, from which the lower panels' sizes are measured.
  int32_t SidebarClientHeight() const;

  // A program editor owned by this window, shown and focused: a new program, or the file (whose reading error
  // passes on, no window left).
  TProgramEditor* NewProgram();
  TProgramEditor* OpenProgram(const String& AFileName);
  // The open program editors, oldest first.
  std::vector<TProgramEditor*> ProgramEditors() const;
  // Brings the diagram or scene that holds the visual object into view; false when the GUID names none.
  bool ShowVisual(const TGUID& AGUID);

  // The components.
  QAction* aNewProgram = nullptr;
  QAction* aOpenProgram = nullptr;
  QAction* aPrint = nullptr;
  QAction* aFullscreen = nullptr;
  QAction* aMixed = nullptr;
  QAction* aConsole = nullptr;
  QAction* aImaging = nullptr;
  QAction* aMaximizedView = nullptr;
  QAction* aResizePanels = nullptr;
  QAction* aNextPanel = nullptr;
  QAction* aHelp = nullptr;
  QAction* aGotoConsole = nullptr;
  QAction* aUxTheme = nullptr;
  QAction* aDocEd = nullptr;
  QAction* aDocHtmlCompile = nullptr;
  QAction* aOptions = nullptr;
  QAction* aWndMgr = nullptr;
  QAction* aAbout = nullptr;
  QAction* aVisObjMgr = nullptr;
  // The start menu's item of the full layout, which mirrors aMixed under the caption "Full UI".
  QAction* mnuFullUI = nullptr;
  QMenu* pmSplitters = nullptr;
  QAction* aFindInConsole = nullptr;
  QAction* aNextMatch = nullptr;
  QAction* aPrevMatch = nullptr;
  TUxClient* pnFind = nullptr;
  QLabel* lblFind = nullptr;
  TTextEditor* eFind = nullptr;
  TUxButton* btnMatchCase = nullptr;
  TUxButton* btnWholeWords = nullptr;
  TUxButton* btnFindPrev = nullptr;
  TUxButton* btnFindNext = nullptr;
  TUxButton* btnCloseFindBar = nullptr;
  // The console's matches of the last query.
  int32_t FindMatchCount() const;
  QAction* mnuNewCodeBlock = nullptr;
  QAction* mnuExecCodeBlock = nullptr;
  QAction* mnuRemoveCodeBlock = nullptr;
  QAction* mnuAutoSizePanel = nullptr;
  TApplicationEvents* ApplicationEvents = nullptr;
  TPopupMenu* QuorbexMenu = nullptr;
  TUxSplitter* VSplitter = nullptr;   // console | sidebar
  QWidget* Sidebar = nullptr;
  TUxSplitter* HSplitter = nullptr;   // the sidebar's panels, one above the other
  // The three dividers: console | sidebar, above the identifier panel, above the task panel.
  QWidget* VDivider() const;
  QWidget* HDivider(int32_t AIndex) const;
  TUxPanel* GalleryPanel = nullptr;
  TUxPanel* IdentPanel = nullptr;
  TUxPanel* TaskPanel = nullptr;
  TUxPanel* pnConsole = nullptr;
  TTextEditor* teConsole = nullptr;
  QWidget* ConsoleStatusBar = nullptr;
  std::vector<QLabel*> ConsoleStatusPanels;  // caret, overwrite, spacer
  QLabel* ConsoleStatusSimple = nullptr;     // the editor's notification, alone
  TZoomControl* ZoomControl = nullptr;
  // The console bar: the simple mode's text, or empty while the panels show.
  bool ConsoleStatusSimpleMode() const;
  // A double click on the console bar at x.
  void ConsoleStatusBarDblClick(int32_t AX);
  TUxClient* FrontEndStatusBar = nullptr;
  TUxButton* btnQuorbex = nullptr;

 protected:
  void showEvent(QShowEvent* AEvent) override;
  void closeEvent(QCloseEvent* AEvent) override;
  void moveEvent(QMoveEvent* AEvent) override;
  void contextMenuEvent(QContextMenuEvent* AEvent) override;
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
  bool event(QEvent* AEvent) override;
  void changeEvent(QEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;

 private:
  friend class TMainFormClosing;
  friend class TMainFormResizeView;
  std::function<void(int)> FExit;
  std::unique_ptr<TMainFormClosing> FClosingPort;
  std::unique_ptr<TMainFormCloseQuery> FCloseQuery;
  QPointer<QWidget> FQuittingWindow;
  // Closes under way, and a nested close (made while one runs) that was accepted.
  int32_t FCloseDepth = 0;
  bool FNestedCloseAccepted = false;
  bool FUnattendedClose = false;
  String FSBStatusText, FSBHintText;
  QRect FWindowedBoundsRect;
  TGUID FNoModalWarnings{};
  std::unique_ptr<IProgramEditorHost> FEditorHost;
  std::unique_ptr<IStartupDialogs> FOwnDialogs;
  std::unique_ptr<TEditorConsole> FConsole;
  std::unique_ptr<TConsoleInput> FConsoleInput;
  std::unique_ptr<IFrontEndCommands> FFrontEndCommands;
  std::unique_ptr<IKernelDialogs> FKernelDialogs;
  std::unique_ptr<TKernelCommands> FCommands;
  std::unique_ptr<TTextBufferWindows> FTextBufferWnds;
  std::unique_ptr<IJobKernel> FJobKernel;
  std::unique_ptr<TQBKernel> FKernel;
  std::unique_ptr<TEditorCodeBlockConsole> FCodeBlockConsole;
  std::unique_ptr<TCodeBlocks> FCodeBlocks;
  TResizeModeData FResizeModeData;
  std::unique_ptr<TMainFormResizeView> FResizeView;
  std::unique_ptr<TResizeModeTable> FResizeModes;
  TResizeMode FResizeMode = 0;
  QPoint FPreResizeModeCP;
  QPointer<QWidget> FPreResizeFocusCtl;
  // The splitter menu's entry; the last window activated (what stays the active form while the program is
  // inactive); a deactivation under way.
  TResizeMode FSplitterMenuTarget = 0;
  QPointer<QWindow> FScreenActiveForm;
  bool FDeactivating = false;
  TGUIMode FGUIMode = guiConsole;
  int32_t FJobsInFlight = 0;
  bool FShown = false;
  bool FHasActivated = false;
  std::unique_ptr<TMainFormSettingsTarget> FSettingsTarget;
  std::unique_ptr<TClientSettingsKeeper> FSettings;
  std::unique_ptr<TQtTimer> FDelaySaveSettingsTimer;

  void CreateComponents();
  void CreateApplicationEvents();
  // Once the close is accepted: the size hooks go, the pending settings are written.
  void FormClose();
  bool GripHit(const QPoint& ABarPoint) const;
  QRect FullscreenRect() const;
  void SetBorderless(bool AValue);
  void aFullscreenExecute();
  void SnapFullscreen();
  void CreateProgramActions();
  // The commands of no other unit and the start menu's items, once every action exists.
  void CreateCommandActions();
  // The check marks and enabled states, before the start menu opens and when the focus moves.
  void UpdateActions();
  // The text editor that has the program's focus, or null.
  static TTextEditor* ActiveTextEditor();
  void aNextPanelExecute();
  void aGotoConsoleExecute();
  void aOpenProgramExecute();
  // Creates the one window manager on first use and shows it with its list focused.
  void aWndMgrExecute();
  void aVisObjMgrExecute();
  void ConfigureConsole();
  void CreateKernel(IStartupDialogs& ADialogs);
  void CreateLayoutActions();
  void CreateCodeBlocks();
  void ConnectConsoleStatusBar();
  void LayoutConsoleStatusBar();
  void CreateFindBar(class QVBoxLayout* AConsoleLayout);
  void CreateFindActions();
  void UpdateFindActions();
  void RunFindQuery();
  // Enter in the find field: the next match, with Shift the previous one.
  void FindFieldKey(Qt::KeyboardModifiers AModifiers);
  bool FFindFromTop = false;
  void teConsoleSelChange();
  void CreateResizeModeData();
  void UpdateSizeLimits();
  bool ResizeModeKeyHook(QObject* AWatched, QEvent* AEvent);
  bool SplitterPaint(QWidget* ASplitter);
  void ShowSplitterMenu(TResizeMode ATarget, const QPoint& AGlobal);
  // Once, when the event loop runs: the command-line mode of the program's first parameter.
  void StartupTimerTimer();
  // Posted by the first activation: "startup.prg", then on a first run the welcome.
  void WMStartup();
};

// The main window, once its creation has begun; null before and after.
extern TQuorbexMainForm* QuorbexMainForm;

// TQuorbexMainForm: the program's main window — the kernel with the front end's handlers, the console and the
// panels around it, created through named start-up stages.
#pragma once

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "ClientSettings.h"
#include "ConsoleInput.h"
#include "FrontEndPorts.h"
#include "KernelCommands.h"
#include "QBKernel.h"
#include "QBKernelCommands.h"
#include "TextBuffers.h"

class IProgramEditorHost;
class QAction;
class QLabel;
class QTimer;
class TEditorConsole;
class TPopupMenu;
class TProgramEditor;
class TTextEditor;
class TUxButton;
class TUxClient;
class TUxPanel;
class TUxSplitter;

enum TGUIMode : uint8_t { guiConsole, guiGallery, guiMixed };

// One resizable part of the window: its splitter and panel, and its default size measured when asked.
struct TResizeModeDataItem {
  QWidget* Splitter = nullptr;
  QWidget* Panel = nullptr;
  int32_t SavedSize = 0;
  std::function<int32_t()> DefSize;
  bool Manual = false;
};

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
  void SetMathInputMode(bool AValue) { FConsoleInput->MathInputMode = AValue; }
  const std::vector<TResizeModeDataItem>& ResizeModeData() const { return FResizeModeData; }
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
  // Writes the settings about a second after the last request (the timer restarts with each); pending ones are
  // written when the window goes.
  void DelaySaveSettings(TClientSettings ASettings);
  // Line breaks become spaces. A status text is kept and shown in the status bar; a hint is shown over it while
  // it is not empty.
  void SetStatusText(const String& AText, bool AIsHint);
  const String& StatusText() const { return FStatusText; }
  // The task window's refresh from the kernel's snapshot: a state report (0 … 4) or a queue notice (−1).
  void UpdateTasks(TExecStateEx AState, bool AError);
  // The task window into the task panel, borderless, filling it.
  void DockTaskWindow();
  // The identifier panel into its panel of the sidebar, refreshed from the kernel.
  void DockIdentWindow();
  // Posted: the layout changes on the event loop.
  void SetGUIMode(TGUIMode AValue);

  // A program editor owned by this window, shown and focused: a new program, or the file (whose reading error
  // passes on, no window left).
  TProgramEditor* NewProgram();
  TProgramEditor* OpenProgram(const String& AFileName);
  // The open program editors, oldest first.
  std::vector<TProgramEditor*> ProgramEditors() const;

  // The components.
  QAction* aNewProgram = nullptr;
  QAction* aOpenProgram = nullptr;
  QAction* aPrint = nullptr;
  TPopupMenu* QuorbexMenu = nullptr;
  TUxSplitter* VSplitter = nullptr;   // console | sidebar
  QWidget* Sidebar = nullptr;
  TUxSplitter* HSplitter = nullptr;   // the sidebar's panels, one above the other
  TUxPanel* GalleryPanel = nullptr;
  TUxPanel* IdentPanel = nullptr;
  TUxPanel* TaskPanel = nullptr;
  TUxPanel* pnConsole = nullptr;
  TTextEditor* teConsole = nullptr;
  QWidget* ConsoleStatusBar = nullptr;
  std::vector<QLabel*> ConsoleStatusPanels;
  TUxClient* FrontEndStatusBar = nullptr;
  TUxButton* btnQuorbex = nullptr;

 protected:
  void showEvent(QShowEvent* AEvent) override;
  void closeEvent(QCloseEvent* AEvent) override;

 private:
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
  std::vector<TResizeModeDataItem> FResizeModeData;
  TGUIMode FGUIMode = guiConsole;
  int32_t FJobsInFlight = 0;
  bool FShown = false;
  QTimer* FSettingsTimer = nullptr;
  TClientSettings FPendingSettings = 0;
  String FStatusText, FHintText;

  void CreateComponents();
  void CreateProgramActions();
  void aOpenProgramExecute();
  void ConfigureConsole();
  void CreateKernel(IStartupDialogs& ADialogs);
  void ApplyGUIMode();
  // Once, when the event loop runs: the command-line mode of the program's first parameter.
  void StartupTimerTimer();
  void SaveSettings();
};

// The main window, once its creation has begun; null before and after.
extern TQuorbexMainForm* QuorbexMainForm;

// TQuorbexMainForm: creation stages, components, the kernel's handlers, the console's input road and the first show.
#include "MainForm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFontInfo>
#include <QUrl>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <unistd.h>

#include "ClientDefs.h"
#include "DocumentationPort.h"
#include "ClientVisualWindows.h"
#include "EditorConsole.h"
#include "EditorControlUnit.h"
#include "FormFader.h"
#include "FrontEndProps.h"
#include "Gallery.h"
#include "JobOutput.h"
#include "MainFormClose.h"
#include "MainFormConsole.h"
#include "MainFormLayout.h"
#include "MainFormSettings.h"
#include "ModalProtection.h"
#include "ProgramEditorForm.h"
#include "ProgramEditorHost.h"
#include "QBKnownFolders.h"
#include "QBModalLevel.h"
#include "QBRandom.h"
#include "QBRegistry.h"
#include "QBShellOpen.h"
#include "QtMessagePump.h"
#include "QtText.h"
#include "QtKernelDialogs.h"
#include "QtPlatformServices.h"
#include "QtStartupDialogs.h"
#include "QuorbexApplication.h"
#include "QBReferenceValues.h"
#include "IdentForm.h"
#include "IdentSearch.h"
#include "ModalDialog.h"
#include "TaskForm.h"
#include "TextBufWin.h"
#include "StartMenuPopup.h"
#include "StartupStages.h"
#include "TextEditor.h"
#include "UxThemeForm.h"
#include "VisForm.h"
#include "UxPanel.h"
#include "ZoomControl.h"
#include "AppIcon.h"
#include "Zux.h"
#include "WinMgrForm.h"

TQuorbexMainForm* QuorbexMainForm = nullptr;

namespace {

// The console's font: its height in pixels and the size in points its line classes take.
constexpr int32_t ConsoleFontPixels = 16;
constexpr int32_t ConsoleFontPoints = ConsoleFontPixels * 72 / 96;
constexpr TColor OutputColor = 0x808080;
constexpr TColor ErrorColor = 0x0000FF;
constexpr TColor DefaultThemeColor = 0x646492;
const String SeparatorClass = u"Separator";

// The characters after which console lines may wrap.
const String ConsoleWrapChars =
    u"\t \u1680\u2000\u2001\u2002\u2003\u2004\u2005\u2006\u2008\u2009\u200A\u205F\u3000\u180E\u200B\u200C\u200D"
    u"-\u00AD\u2010\u2013\u2014;:@?=>)]}";

// The kernel's job road as the console input sees it.
class TKernelJobs : public IJobKernel {
 public:
  TKernelJobs(TQBKernel& AKernel, int32_t& AInFlight) : FKernel(AKernel), FInFlight(AInFlight) {}
  bool EvaluateAsync(const String& AExpr) override {
    const TQBKernel::TWorkQueueItem item = FKernel.EvaluateAsync(AExpr);
    if (item.Kernel == nullptr) return false;
    ++FInFlight;
    return true;
  }
  bool AsyncRunning() const override { return FKernel.AsyncRunning(); }
  TFormatOptions FormatOptions() const override { return FKernel.FormatOptions(); }

 private:
  TQBKernel& FKernel;
  int32_t& FInFlight;
};

// The named family where it is installed, else the fallback the package list brings; a height in pixels given in
// points at 96 pixels per inch (the editor scales point sizes).
QFont FontOf(const char* AFamily, const char* AFallback, int32_t APixelHeight) {
  QFont f(AFamily);
  f.setPointSizeF(APixelHeight * 72.0 / 96.0);
  if (QFontInfo(f).family() != QString::fromLatin1(AFamily)) {
    f = QFont(AFallback);
    f.setPointSizeF(APixelHeight * 72.0 / 96.0);
  }
  return f;
}

// The main window's side of the kernel commands.
class TMainFormCommands : public IFrontEndCommands {
 public:
  explicit TMainFormCommands(TQuorbexMainForm& AForm) : FForm(AForm) {}

  void CloseMainWindow() override {
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    QTimer::singleShot(0, &FForm, [form = &FForm] { form->close(); });
  }
  // No shell: the kernel's own rules (an executable starts with an argument vector), documents and addresses
  // through the desktop.
  bool ShellOpen(const String& AFile, const String& AParams) override {
    return ::ShellOpen(AFile, AParams, [](const String& APathOrAddress) {
      const QString target = QString::fromStdU16String(APathOrAddress);
      const QUrl url = target.startsWith('/') ? QUrl::fromLocalFile(target) : QUrl(target);
      return QDesktopServices::openUrl(url);
    });
  }
  void ShowObject(const TQuorbexObject* AObject, const String& ACaption, bool AInWindow) override {
    ::ShowObject(AObject, ACaption, AInWindow);
  }
  void SaveObjectAs(const TQuorbexObject& AObject) override { AObject.SaveToFile(&FForm, String()); }
  // Raised from the GUI thread's queue, after the command has answered; the application's handler shows it.
  void QueueDelayedException(bool AClientException) override {
    QTimer::singleShot(0, &FForm, [AClientException] {
      const String text = TKernelCommands::DelayedExceptionText();
      if (AClientException) throw EClientException(text);
      throw Exception(text);
    });
  }
  void TextBufferAppend(const String& ABufferName, const String& AText) override {
    FForm.TextBufferAppend(ABufferName, AText);
  }
  void TextBufferCleared(const String& ABufferName) override {
    if (TTextBufferWindows* w = FForm.TextBufferWnds()) w->Cleared(ABufferName);
  }
  void TextBufferRemoved(const String& ABufferName) override {
    if (TTextBufferWindows* w = FForm.TextBufferWnds()) w->Removed(ABufferName);
  }
  TVisualTargetState& VisualTargets() override { return FVisuals.State(); }
  TQBObjectPtr TargetDiagramReference(bool AClear) override { return FVisuals.TargetDiagramReference(AClear); }
  TQBObjectPtr TargetSceneReference(bool AClear) override { return FVisuals.TargetSceneReference(AClear); }
  bool VisualCommand(uint32_t ACommand, intptr_t AParam1, intptr_t AParam2, intptr_t AParam3) override {
    return FVisuals.VisualCommand(ACommand, AParam1, AParam2, AParam3);
  }
  bool ShowVisual(const TGUID& AGUID) { return FVisuals.Objects().ClientShowVisual(AGUID); }
  // A printed reference brings its diagram or scene into view, the keyboard left with the console.
  void ShowResultObject(const TQuorbexObject* AResult) {
    const auto* ref = QBOCast<TQuorbexReference>(AResult);
    if (!ref) return;
    FWindows.ActivateShown = false;
    struct TRestore {
      bool& Flag;
      ~TRestore() { Flag = true; }
    } restore{FWindows.ActivateShown};
    FVisuals.Objects().ClientShowVisual(ref->GUID());
  }

 private:
  TQuorbexMainForm& FForm;
  TClientVisualWindows FWindows{TImagingPanel{FForm.GalleryPanel, &FForm, [form = &FForm] {
    if (form->GUIMode() == guiConsole) form->SetGUIMode(guiMixed);
  }}};
  TClientVisuals FVisuals{FWindows};
};

// What the program editors use of the main window.
class TMainFormEditorHost : public IProgramEditorHost {
 public:
  explicit TMainFormEditorHost(TQuorbexMainForm& AForm) : FForm(AForm) {}
  IJobKernel* JobKernel() const override { return FForm.JobKernel(); }
  String SearchIdentifier(QWidget* AOwner, const String& AFilter) override {
    TQBKernel* kernel = FForm.Kernel();
    return kernel ? ::SearchIdentifier(AOwner, *kernel, TQBKernel::AllIdentTypes, AFilter) : String();
  }
  bool MathInputMode() const override { return FForm.MathInputMode(); }
  QAction* NewProgramAction() const override { return FForm.aNewProgram; }
  QAction* OpenProgramAction() const override { return FForm.aOpenProgram; }
  QAction* PrintAction() const override { return FForm.aPrint; }
  // The window is dimmed while a modal dialog runs; the window watcher attaches here once the front end has it.
  void AttachWindowHelpers(QWidget& AForm) override { new TFormFader(&AForm); }

 private:
  TQuorbexMainForm& FForm;
};


}  // namespace

TQuorbexMainForm::TQuorbexMainForm(IStartupDialogs* ADialogs, std::function<void(int)> AExit) : QWidget(nullptr) {
  QuorbexMainForm = this;
  InstallApplicationIcon();
  if (!ADialogs) {
    FOwnDialogs = std::make_unique<TQtStartupDialogs>();
    ADialogs = FOwnDialogs.get();
  }
  if (!AExit) AExit = [](int ACode) { _exit(ACode); };
  FExit = AExit;
  FClosingPort = std::make_unique<TMainFormClosing>(*this);
  FCloseQuery = std::make_unique<TMainFormCloseQuery>(*FClosingPort);
  FEditorHost = std::make_unique<TMainFormEditorHost>(*this);
  CommandLine = QCoreApplication::arguments();
  FSettingsTarget = std::make_unique<TMainFormSettingsTarget>(*this);
  FSettings = std::make_unique<TClientSettingsKeeper>(*FSettingsTarget, TRegistryStore::Default());
  CreateProgramActions();
  CreateFindActions();
  CreateComponents();
  CreateApplicationEvents();
  CreateLayoutActions();
  CreateCommandActions();
  new TFormFader(this);
  new TWindowWatcher(this);
  FConsole = std::make_unique<TEditorConsole>(*teConsole);
  FConsoleInput = std::make_unique<TConsoleInput>(*FConsole);
  FFrontEndCommands = std::make_unique<TMainFormCommands>(*this);
  FKernelDialogs = std::make_unique<TQtKernelDialogs>();
  SetKernelDialogs(FKernelDialogs.get());
  FCommands = std::make_unique<TKernelCommands>(*FConsole, FFrontEndCommands.get());
  CreateCodeBlocks();

  IStartupDialogs& dialogs = *ADialogs;
  RunStartupStages(
      {
          {u"Randomizing...", [] { Randomize(); }},
          {u"Initializing resize mode data...", [this] { CreateResizeModeData(); }},
          {u"Creating settings saver timer...",
           [this] {
             FDelaySaveSettingsTimer = std::make_unique<TQtTimer>(1000);
             FSettings->SetTimer(FDelaySaveSettingsTimer.get());
             FDelaySaveSettingsTimer->SetEnabled(true);
           }},
          {u"Creating text buffer window dictionary...",
           [this] {
             FTextBufferWnds = std::make_unique<TTextBufferWindows>(
                 [this](const String& AName) { return FKernel->GetBufferText(AName); },
                 [this](const String& AName, const String& AText) -> ITextBufferView* {
                   auto* w = new TTextBufFrm(this, AName, AText, [this](const String& AClosed) {
                     if (FTextBufferWnds) FTextBufferWnds->WindowClosed(AClosed);
                   });
                   w->show();
                   return w;
                 });
           }},
          {u"Configuring the console...", [this] { ConfigureConsole(); }},
          {u"Registering ZUX callback...",
           [this] {
             TTextEditor* console = teConsole;
             TUx::RegisterCallback(console, [console] {
               console->RemoveClass(SeparatorClass);
               console->AddClass(MakeClassRecord(SeparatorClass, ConsoleFontPoints, TFontStyles{},
                                                 TUx::CurrentTheme().InactiveCaptionColor));
             });
           }},
          {u"Creating kernel...", [this, &dialogs] { CreateKernel(dialogs); }},
          {u"Starting kernel...", [this] { FKernel->Init(); }},
          {u"Applying default theme...",
           [] { TUx::ThemeUpdate(TUxTheme(DefaultThemeColor)); }},
          {u"Setting input mode...", [this] { SetMathInputMode(true); }},
          {u"Loading settings...",
           [this, &dialogs] {
             RunGuardedStep(u"Quorbex was unable to load application settings.",
                            [this] { LoadSettings(AllClientSettings); }, dialogs);
           }},
          {u"Setting up the IDE...",
           [this] {
             SetGUIMode(guiConsole);
             // Editors of windows created from now on take the themes and the replacement codes.
             EditorCreatedHook = [](TTextEditor* AEditor) {
               AEditor->SetSwaplist(true);
               AEditor->SetUseZuxThemes(true);
             };
             ModalWatch().OnModalWarning = [this] { ShowModalityWarning(); };
           }},
          {u"Done", nullptr},
      },
      dialogs, AExit);
  QTimer::singleShot(30, this, [this] { StartupTimerTimer(); });
}

TQuorbexMainForm::~TQuorbexMainForm() {
  // Children closing below (an object window with the focus) change the focus while this part is gone already.
  if (qApp) disconnect(qApp, nullptr, this, nullptr);
  ModalWatch().OnModalWarning = nullptr;
  // A setting asked for just before the end is not lost; a failed write must not stop the shutdown.
  try {
    if (FSettings->Pending() != 0) DelaySaveSettingsTimerTimer();
  } catch (const Exception&) {
  }
  FSettings->SetTimer(nullptr);
  FDelaySaveSettingsTimer.reset();
  // The program editors go first, without a further question, while the kernel they queue on still exists.
  for (TProgramEditor* e : ProgramEditors()) delete e;
  EditorCreatedHook = nullptr;
  // The buffer windows go with the window, without their close handlers.
  FTextBufferWnds.reset();
  // The visualisation windows go while the window is whole: one that is active at its end hands the activation
  // back, which reaches the window's actions.
  for (TVisFrm* v : findChildren<TVisFrm*>(Qt::FindDirectChildrenOnly)) delete v;
  if (KernelDialogs() == FKernelDialogs.get()) SetKernelDialogs(nullptr);
  if (FKernel) {
    TMessageWindow* w = FKernel->CallbackWindow();
    FConsoleInput->SetKernel(nullptr);
    FKernel.reset();
    UnregisterPumpedWindow(w);
  }
  FJobKernel.reset();
  if (QuorbexMainForm == this) QuorbexMainForm = nullptr;
}

void TQuorbexMainForm::CreateComponents() {
  setWindowTitle(QStringLiteral("Quorbex"));
  setMinimumSize(400, 400);
  resize(980, 725);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  setFont(FontOf("Segoe UI", "DejaVu Sans", 13));

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  VSplitter = new TUxSplitter(Qt::Horizontal, this);
  VSplitter->setHandleWidth(8);
  VSplitter->setChildrenCollapsible(false);
  outer->addWidget(VSplitter, 1);

  pnConsole = new TUxPanel(VSplitter);
  pnConsole->SetCaption(u"Console");
  pnConsole->SetCaptionSize(26);
  auto* consoleLayout = new QVBoxLayout(pnConsole);
  consoleLayout->setSpacing(0);
  teConsole = new TTextEditor(pnConsole);
  teConsole->setObjectName(QStringLiteral("teConsole"));
  consoleLayout->addWidget(teConsole, 1);

  ConsoleStatusBar = new QWidget(pnConsole);
  ConsoleStatusBar->setFixedHeight(24);
  // Its panels are clipped by a narrow console, as a status bar's are, rather than holding the console wide.
  ConsoleStatusBar->setMinimumWidth(1);
  ConsoleStatusBar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  // Panels 0 and 1 at the left, the spacer, the zoom slider over panel 3 at the right; the simple text covers all.
  // Placed by LayoutConsoleStatusBar, as a status bar places its panels: each keeps its width, and a narrow bar
  // cuts them at its right edge instead of squeezing one over the other.
  for (const char* text : {"", "INS", ""}) {
    auto* label = new QLabel(QString::fromLatin1(text), ConsoleStatusBar);
    label->setAlignment(Qt::AlignCenter);
    ConsoleStatusPanels.push_back(label);
  }
  ZoomControl = new TZoomControl(ConsoleStatusBar);
  ZoomControl->SetZoomMin(10);
  ZoomControl->SetZoomMax(500);
  ZoomControl->SetInitialZoom(100);
  ZoomControl->SetZoomLevel(100);
  ZoomControl->SetButtonSize(16);
  ConsoleStatusSimple = new QLabel(ConsoleStatusBar);
  ConsoleStatusSimple->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  ConsoleStatusSimple->hide();
  CreateFindBar(consoleLayout);
  consoleLayout->addWidget(ConsoleStatusBar);

  Sidebar = new QWidget(VSplitter);
  auto* sidebarLayout = new QVBoxLayout(Sidebar);
  sidebarLayout->setContentsMargins(0, 0, 0, 0);
  HSplitter = new TUxSplitter(Qt::Vertical, Sidebar);
  HSplitter->setHandleWidth(8);
  HSplitter->setChildrenCollapsible(false);
  sidebarLayout->addWidget(HSplitter);
  auto panel = [this](const char16_t* ACaption) {
    auto* p = new TUxPanel(HSplitter);
    p->SetCaption(ACaption);
    p->SetCaptionSize(26);
    p->SetAlignment(taRightJustify);
    return p;
  };
  GalleryPanel = panel(u"Imaging");
  IdentPanel = panel(u"Identifiers");
  TaskPanel = panel(u"Tasks");
  HSplitter->setStretchFactor(0, 1);
  HSplitter->setSizes({725 - 2 * 289 - 16, 289, 289});
  VSplitter->setStretchFactor(0, 1);
  VSplitter->setSizes({980 - 393 - 8, 393});

  FrontEndStatusBar = new TUxClient(this);
  FrontEndStatusBar->setFixedHeight(24);
  FrontEndStatusBar->SetSizeGrip(true);
  FrontEndStatusBar->SetMousePassthrough(true);
  auto* barLayout = new QHBoxLayout(FrontEndStatusBar);
  barLayout->setContentsMargins(0, 0, 0, 0);
  btnQuorbex = new TUxButton(FrontEndStatusBar);
  btnQuorbex->SetCaption(u"&Quorbex");
  btnQuorbex->setFixedWidth(100);
  btnQuorbex->SetTabStop(false);
  barLayout->addWidget(btnQuorbex);
  barLayout->addStretch(1);
  outer->addWidget(FrontEndStatusBar);

  QuorbexMenu = new TPopupMenu(this);
  QuorbexMenu->setObjectName(QStringLiteral("QuorbexMenu"));
  QuorbexMenu->SetStartButton(btnQuorbex);
}

void TQuorbexMainForm::CreateProgramActions() {
  auto action = [this](const char* ACaption, const char* AHint, QKeySequence AKey) {
    auto* a = new QAction(QString::fromUtf8(ACaption), this);
    a->setStatusTip(QString::fromUtf8(AHint));
    a->setShortcut(AKey);
    // The keys work in every window of the program, the program editors included.
    a->setShortcutContext(Qt::ApplicationShortcut);
    addAction(a);
    return a;
  };
  aNewProgram = action("New program", "Creates a new program editor window with an empty program.",
                       QKeySequence(Qt::CTRL | Qt::Key_N));
  aOpenProgram = action("Open program...", "Opens a program saved as a text file.", QKeySequence(Qt::CTRL | Qt::Key_O));
  aPrint = action("Print...", "Sends the selected text or the entire file to a printer.",
                  QKeySequence(Qt::CTRL | Qt::Key_P));
  connect(aNewProgram, &QAction::triggered, this, [this] { NewProgram(); });
  connect(aOpenProgram, &QAction::triggered, this, [this] { aOpenProgramExecute(); });
  connect(aPrint, &QAction::triggered, this, [] {
    TTextEditor* editor = ActiveTextEditor();
    if (!editor) return;
    QWidget* active = QApplication::activeWindow();
    editor->PrintGUI(active ? FromQStr(active->windowTitle()) : String(u"Quorbex"));
  });
  aPrint->setEnabled(false);
}

TProgramEditor* TQuorbexMainForm::NewProgram() { return OpenProgram(String()); }

TProgramEditor* TQuorbexMainForm::OpenProgram(const String& AFileName) {
  auto* editor = new TProgramEditor(this, FEditorHost.get(), AFileName);
  editor->show();
  editor->raise();
  editor->activateWindow();
  editor->teProgram->setFocus(Qt::OtherFocusReason);
  return editor;
}

std::vector<TProgramEditor*> TQuorbexMainForm::ProgramEditors() const {
  std::vector<TProgramEditor*> editors;
  for (QObject* child : children())
    if (auto* e = dynamic_cast<TProgramEditor*>(child)) editors.push_back(e);
  return editors;
}

bool TQuorbexMainForm::ShowVisual(const TGUID& AGUID) {
  return static_cast<TMainFormCommands&>(*FFrontEndCommands).ShowVisual(AGUID);
}

void TQuorbexMainForm::aOpenProgramExecute() {
  QFileDialog dialog(this);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  // The folder of the user's programs, made on the first run so that the dialog starts there.
  const String storage = StoragePath();
  if (!storage.empty()) {
    const QString folder = QStr(storage);
    if (QDir().mkpath(folder)) dialog.setDirectory(folder);
  }
  dialog.setNameFilters({QStringLiteral("Quorbex program (*.prg)"), QStringLiteral("All files (*)")});
  const bool accepted = ShowModal(dialog) == QDialog::Accepted;
  if (!accepted) return;
  // A file that cannot be read ends the loop; the application's handler shows its error.
  for (const QString& file : dialog.selectedFiles()) OpenProgram(FromQStr(file));
}

void TQuorbexMainForm::ConfigureConsole() {
  TTextEditor& c = *teConsole;
  c.SetBorderType(btNone);
  c.SetEditMode(emConsole);
  c.SetFont(FontOf("DejaVu Sans Mono", "DejaVu Sans Mono", ConsoleFontPixels));
  c.SetFallbackFonts({"Arial Unicode MS", "Lucida Sans Unicode", "DejaVu Sans Mono", "Consolas", "Segoe UI"});
  c.SetSwaplist(true);
  c.SetUseZuxThemes(true);
  c.SetCaretAfterEOL(false);
  c.SetErrorMessageOnReadOnlyError(false);
  c.SetLetterSpacing(0);
  c.SetLineSpacing(0);
  c.SetRulerWidth(0);
  c.SetWrapAt(ConsoleWrapChars);
  c.OnCliGetPromptClass = [](void*, String& AClassName) { TConsoleInput::GetPromptClass(AClassName); };
  c.OnCliInput = [this](void*, String& AInput, bool& NewPrompt) { FConsoleInput->CliInput(AInput, NewPrompt); };
  c.OnKeyPress = [this](void*, char16_t& AKey, Qt::KeyboardModifiers AModifiers) {
    const bool ctrlShift = (AModifiers & Qt::ControlModifier) && (AModifiers & Qt::ShiftModifier);
    FConsoleInput->KeyPress(AKey, ctrlShift);
  };

  ConnectConsoleStatusBar();

  c.TextFile()->UseLineClasses = true;
  const TColor fontColor = c.ForegroundColor();
  c.AddClass(MakeClassRecord(PromptClass, ConsoleFontPoints, TFontStyles{}, fontColor));
  c.AddClass(MakeClassRecord(OutputClass, ConsoleFontPoints, TFontStyles{}, OutputColor));
  c.AddClass(MakeClassRecord(ErrorClass, ConsoleFontPoints, TFontStyles{}, ErrorColor));
  c.AddClass(MakeClassRecord(SeparatorClass, ConsoleFontPoints, TFontStyles{},
                             TUx::CurrentTheme().InactiveCaptionColor));
  c.CliNewPrompt();
  c.SetMarginLeft(20);
}

void TQuorbexMainForm::CreateKernel(IStartupDialogs& ADialogs) {
  FKernel = std::make_unique<TQBKernel>();
  RegisterPumpedWindow(FKernel->CallbackWindow());
  FKernel->SetOnCommand([this](uint32_t ACommand, intptr_t AParam1, intptr_t AParam2, intptr_t AParam3,
                               intptr_t AParam4) { return KernelCommand(ACommand, AParam1, AParam2, AParam3, AParam4); });
  FKernel->SetOnOutput([this](const TQBKernel::TWorkQueueItem& AWorkItem, const TQuorbexObject* AResult) {
    KernelOutput(AWorkItem, AResult);
  });
  FKernel->SetOnQueueChanged([this](TQBKernel*, TExecStateEx AState, bool AError) { UpdateTasks(AState, AError); });
  FKernel->SetSaveHistResults(true);
  FJobKernel = std::make_unique<TKernelJobs>(*FKernel, FJobsInFlight);
  FConsoleInput->SetKernel(FJobKernel.get());
  FConsoleInput->SearchIdentifier = [this](const String& AFilter) {
    const String choice = SearchIdentifier(this, *FKernel, TQBKernel::AllIdentTypes, AFilter);
    // Typing goes on in the console once the pop-up has gone.
    activateWindow();
    teConsole->setFocus(Qt::OtherFocusReason);
    return choice;
  };
  RunGuardedStep(
      u"Quorbex was unable to create the front-end property store.",
      [this] { FKernel->PropStore()->AddSubstore(std::make_unique<TFrontEndProperties>(this)); }, ADialogs);
}

TCmdRes TQuorbexMainForm::KernelCommand(uint32_t ACommand, intptr_t AParam1, intptr_t AParam2, intptr_t AParam3,
                                        intptr_t AParam4) {
  if (!FKernel) return TCmdRes::Unhandled();
  RequireMainThread();
  return FCommands->Execute(ACommand, AParam1, AParam2, AParam3, AParam4);
}

void TQuorbexMainForm::KernelOutput(const TQBKernel::TWorkQueueItem&, const TQuorbexObject* AResult) {
  if (!FKernel) return;
  RequireMainThread();
  if (FJobsInFlight > 0) --FJobsInFlight;
  // Also when printing raised: the panel refreshes and a window waiting for this job closes.
  auto afterOutput = [this] {
    if (IdentFrm) IdentFrm->UpdateIdents(FKernel.get());
    FCloseQuery->JobOutputHandled();
  };
  try {
    // An executed code block ends before its result is printed.
    FCodeBlocks->JobOutput();
    // A pixmap or a sound result is shown after its text; a printed reference brings its diagram or scene into
    // view.
    PrintJobResult(*FConsole, AResult, FKernel->FormatOptions(), [this](const TQuorbexObject* AShown) {
      if (IsGalleryObject(AShown))
        ShowObject(AShown, String(), false);
      else
        static_cast<TMainFormCommands&>(*FFrontEndCommands).ShowResultObject(AShown);
    });
  } catch (...) {
    afterOutput();
    throw;
  }
  afterOutput();
}

void TQuorbexMainForm::SetCommandHandler(std::unique_ptr<TKernelCommands> AHandler) {
  if (AHandler) FCommands = std::move(AHandler);
}

IConsole& TQuorbexMainForm::ConsolePort() const { return *FConsole; }

void TQuorbexMainForm::TextBufferAppend(const String& ABufferName, const String& ABufferText) {
  RequireMainThread();
  if (FTextBufferWnds) FTextBufferWnds->Append(ABufferName, ABufferText);
}

void TQuorbexMainForm::UpdateTasks(TExecStateEx AState, bool AError) {
  if (TaskFrm && FKernel) TaskFrm->UpdateTasks(FKernel->WorkQueue(), FKernel.get(), AState, AError);
}

void TQuorbexMainForm::DockTaskWindow() {
  if (!TaskFrm) return;
  auto* layout = TaskPanel->layout();
  if (!layout) {
    layout = new QVBoxLayout(TaskPanel);
    layout->setContentsMargins(0, 0, 0, 0);
  }
  TaskFrm->setParent(TaskPanel, Qt::Widget);
  layout->addWidget(TaskFrm);
  TaskFrm->show();
  TaskFrm->teTasks->SetSizeHooks();
}

void TQuorbexMainForm::showEvent(QShowEvent* AEvent) {
  QWidget::showEvent(AEvent);
  if (FShown) return;
  FShown = true;
  teConsole->SetSizeHooks();
  teConsole->setFocus(Qt::OtherFocusReason);
  // The identifier window stays undocked until the full layout is first applied.
  DockTaskWindow();
  UpdateTasks(QueueChangedState, false);
}

// TProgramEditor: components, construction, caption, saving, the close question, the tree pane and Execute.
#include "ProgramEditorForm.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <sys/stat.h>

#include <QApplication>
#include <QLabel>

#include "ApplicationEvents.h"
#include "BackgroundParser.h"
#include "EditorStatusBar.h"
#include "FrontEndPorts.h"
#include "ProgramEditorHost.h"
#include "QBAllocator.h"
#include "QBKnownFolders.h"
#include "QBMessageWindow.h"
#include "ModalDialog.h"
#include "QtMessagePump.h"
#include "QtText.h"
#include "Quorbex3FormattingProcessor.h"
#include "StartMenuPopup.h"
#include "TDMB.h"
#include "TextEditor.h"
#include "TouchedBuffers.h"
#include "TypingAids.h"
#include "UxPanel.h"
#include "ZoomControl.h"

uint64_t NewProgramCounter = 0;

namespace {

constexpr int32_t ClientWidth = 1057, ClientHeight = 593;
// Below this client width the tree pane is not shown; this much room always stays for the program.
constexpr int32_t MinTreeClientWidth = 300, MinProgramWidth = 150;
constexpr int32_t SplitterWidth = 8;
const QStringList EditorFallbackFonts = {"Arial Unicode MS", "Lucida Sans Unicode", "DejaVu Sans Mono", "Consolas",
                                         "Segoe UI"};

// The named family where it is installed, else the fallback; a height in pixels as points at 96 pixels per inch.
QFont FontOf(const char* AFamily, const char* AFallback, int32_t APixelHeight) {
  QFont f(AFamily);
  f.setPointSizeF(APixelHeight * 72.0 / 96.0);
  if (QFontInfo(f).family() != QString::fromLatin1(AFamily)) {
    f = QFont(AFallback);
    f.setPointSizeF(APixelHeight * 72.0 / 96.0);
  }
  return f;
}

String FileNameOnly(const String& AFileName) {
  const size_t slash = AFileName.find_last_of(u'/');
  return slash == String::npos ? AFileName : AFileName.substr(slash + 1);
}

bool NamesExistingFile(const String& AFileName) {
  struct stat st {};
  return !AFileName.empty() && ::stat(Utf16ToUtf8(AFileName).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool HasTrailingBlanks(const TTextEditor& AEditor) {
  for (int32_t i = 0; i < AEditor.LineCount(); ++i) {
    const String line = AEditor.GetLine(i);
    if (!line.empty() && line.back() <= u' ') return true;
  }
  return false;
}

// The Save-as dialog of a program: the program folder, program files first, "prg" added, replacing asked.
bool AskProgramFileName(QWidget* AOwner, String& AFileName) {
  QFileDialog dialog(AOwner);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  const QString folder = QStr(UserAppDataFolder() + u"/Kestrane/Quorbex");
  if (QDir(folder).exists()) dialog.setDirectory(folder);
  dialog.setNameFilters({QStringLiteral("Quorbex program (*.prg)"), QStringLiteral("All files (*)")});
  dialog.setDefaultSuffix(QStringLiteral("prg"));
  const bool accepted = ShowModal(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
  if (accepted) AFileName = FromQStr(dialog.selectedFiles().first());
  return accepted;
}

TUxButton* ToolButton(QWidget* AParent, QAction* AAction) {
  auto* b = new TUxButton(AParent);
  b->SetAction(AAction);
  b->setFixedSize(100, 25);
  b->SetTabStop(false);
  return b;
}

// The program text as the typing aids see it.
class TProgramText : public ITextTarget {
 public:
  explicit TProgramText(TTextEditor& AEditor) : FEditor(AEditor) {}
  String GetLine(int32_t Index) const override { return FEditor.GetLine(Index); }
  TPoint CaretPos() const override { return FEditor.CaretPos(); }
  void SetCaretPos(const TPoint& Value) override { FEditor.SetCaretPos(Value); }
  TPoint SelEndPos() const override { return FEditor.SelEndPos(); }
  void SetSelEndPos(const TPoint& Value) override { FEditor.SetSelEndPos(Value); }
  int32_t SelLength() const override { return FEditor.SelLength(); }
  char16_t GetCharBeforeCaret() const override { return FEditor.GetCharBeforeCaret(); }
  bool GetWordBoundary(int32_t& StartPos, int32_t& EndPos) const override {
    return FEditor.GetWordBoundary(StartPos, EndPos);
  }
  void InsertText(const String& AText) override { FEditor.InsertText(AText); }
  void SurroundText(const String& APrefix, const String& APostfix) override { FEditor.SurroundText(APrefix, APostfix); }
  void ReplaceText(const TPoint& AFrom, const TPoint& ATo, const String& AText) override {
    // The range selected and typed over: one undo step.
    FEditor.TypeTimerEnd();  // the typing before is its own step, with the caret where it was
    FEditor.SetCaretPos(ATo);
    FEditor.SetSelEndPos(AFrom);
    FEditor.InsertText(AText);
  }

 private:
  TTextEditor& FEditor;
};

}  // namespace

String ProgramCaption(const String& AFileName, bool AModified) {
  String name = FileNameOnly(AFileName);
  const size_t dot = name.find_last_of(u'.');
  if (dot != String::npos) name.resize(dot);
  return AModified ? name + u" *" : name;
}

String ProgramFileTitle(const String& AFileName) { return FileNameOnly(AFileName); }

int32_t TreeWidthOnShow(int32_t AClientWidth, int32_t AWidth) {
  if (AWidth < 100) AWidth = 150;
  if (AClientWidth - AWidth < MinProgramWidth) AWidth = AClientWidth - MinProgramWidth;
  return AWidth;
}

int32_t TreeWidthOnResize(int32_t AClientWidth, int32_t AWidth) {
  if (AClientWidth - AWidth >= MinProgramWidth) return AWidth;
  return AClientWidth < MinTreeClientWidth ? -1 : AClientWidth - MinProgramWidth;
}

TProgramEditor::TProgramEditor(QWidget* AOwner, IProgramEditorHost* AHost, const String& AFileName)
    : QWidget(AOwner, Qt::Window), FHost(AHost) {
  setAttribute(Qt::WA_DeleteOnClose);
  AskSaveFileName = AskProgramFileName;
  CreateActions();
  CreateComponents();
  try {
    StartParser();
    if (AFileName.empty()) {
      ++NewProgramCounter;
      teProgram->NewFile();
      teProgram->TextFile()->FileName = u"New program " + Utf8ToUtf16(std::to_string(NewProgramCounter));
    } else {
      teProgram->LoadFromFile(AFileName, TEncoding::UTF8());
      // Bytes that are no UTF-8 are kept as they are; the user is told how the file is read and written.
      lblEncoding->setVisible(teProgram->TextFile()->EncodingFallback);
    }
  } catch (...) {
    // The half-built window goes by the same steps as a finished one; the error reaches the creator.
    Teardown();
    throw;
  }
  UpdateCaption();
  FormCreate();
}

TProgramEditor::~TProgramEditor() {
  // The tree was built on the parser's thread, in that thread's heap.
  BeginReturningFreeMemory();
  Teardown();
  // Once the documents below have gone too (after this destructor), what they held goes back to the system.
  QTimer::singleShot(0, qApp, [] {
    ReleaseTouchedBuffers();
    ReturnFreeMemory();
  });
}

void TProgramEditor::StartParser() {
  FChannel = std::make_unique<TParseChannel>();
  // The window that receives the outcomes exists on the GUI thread before the thread sends its first one.
  FParseWindow = std::make_unique<TMessageWindow>(u"TProgramEditor", u"", [this](TMessageWindow&, const TMessage& M) {
    if (M.Msg != WM_PARSERESULT) return intptr_t(0);
    // The thread's outcome is swapped in, not copied: a long program's tree is millions of lines.
    TParseOutcome none;
    auto* outcome = reinterpret_cast<TParseOutcome*>(M.LParam);
    WMParseResult(static_cast<uint32_t>(M.WParam), outcome ? *outcome : none);
    return intptr_t(0);
  });
  FChannel->Window = FParseWindow.get();
  RegisterPumpedWindow(FParseWindow.get());
  FBackgroundParser = std::make_unique<TBackgroundParser>(this);
  FReparseTimer = new QTimer(this);
  FReparseTimer->setInterval(500);
  FReparseTimer->setSingleShot(true);
  connect(FReparseTimer, &QTimer::timeout, this, [this] { ReparseTimerTimer(); });
  teProgram->OnChange = [this](void*) { ScheduleReparse(); };
}

void TProgramEditor::StopParser() {
  // No request after this; the thread is told to stop and woken, and while it finishes a pass its outcome is
  // still handled here: it may be waiting inside a send.
  delete FReparseTimer;
  FReparseTimer = nullptr;
  if (teProgram) teProgram->OnChange = nullptr;
  if (FBackgroundParser) {
    FBackgroundParser->Terminate();
    FChannel->ReparseEvent.SetEvent();
    while (!FBackgroundParser->Finished()) {
      FParseWindow->ProcessMessages();
      FParseWindow->WaitForMessage(10);
    }
    FParseWindow->ProcessMessages();
    FBackgroundParser.reset();
  }
  if (FParseWindow) {
    UnregisterPumpedWindow(FParseWindow.get());
    FParseWindow.reset();
  }
  FChannel.reset();
}

void TProgramEditor::Teardown() {
  StopParser();
  // The colouring outlives no editor that uses it: the controls are destroyed only after this.
  if (teProgram) teProgram->SetFormattingProcessor(nullptr);
  delete QBFP;
  QBFP = nullptr;
}

void TProgramEditor::CreateActions() {
  auto action = [this](const char* ACaption, const char* AHint, QList<QKeySequence> AKeys) {
    auto* a = new QAction(QString::fromUtf8(ACaption), this);
    a->setStatusTip(QString::fromUtf8(AHint));
    a->setToolTip(QString::fromUtf8(AHint));
    a->setShortcuts(AKeys);
    a->setShortcutContext(Qt::WindowShortcut);
    addAction(a);
    return a;
  };
  aExecute = action("Execute", "Executes this program.",
                    {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
  aSaveAs = action("Save as...", "Saves the program using a new file name.", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)});
  aSave = action("Save", "Saves the program using its current file name.", {QKeySequence(Qt::CTRL | Qt::Key_S)});
  aAddIndent = action("Indent", "Indents the selected lines.", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Space)});
  aRemoveIndent =
      action("Unindent", "Unindents the selected lines.", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backspace)});
  aShowAST = action("Show &tree", "Shows or hides the program's tree-form view.", {});
  aShowAST->setCheckable(true);
  connect(aExecute, &QAction::triggered, this, [this] { aExecuteExecute(); });
  connect(aSave, &QAction::triggered, this, [this] { Save(); });
  connect(aSaveAs, &QAction::triggered, this, [this] { SaveAs(); });
  connect(aAddIndent, &QAction::triggered, this, [this] { teProgram->AddIndent(); });
  connect(aRemoveIndent, &QAction::triggered, this, [this] { teProgram->RemoveIndent(); });
  connect(aShowAST, &QAction::triggered, this, [this] { aShowASTExecute(); });
}

void TProgramEditor::CreateComponents() {
  setWindowTitle(QStringLiteral("Program Editor"));
  resize(ClientWidth, ClientHeight);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  setFont(FontOf("Segoe UI", "DejaVu Sans", 13));

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  // The window may be narrower than its bars: they are cut off at the right, as the tree pane's rules expect.
  outer->setSizeConstraint(QLayout::SetNoConstraint);

  UxClient1 = new TUxClient(this);
  UxClient1->setFixedHeight(31);
  auto* bar = new QHBoxLayout(UxClient1);
  bar->setContentsMargins(3, 3, 3, 3);
  bar->setSpacing(6);
  btnSave = ToolButton(UxClient1, aSave);
  btnSaveAs = ToolButton(UxClient1, aSaveAs);
  UxButton1 = ToolButton(UxClient1, aShowAST);
  btnExecute = ToolButton(UxClient1, aExecute);
  bar->addWidget(btnSave);
  bar->addWidget(btnSaveAs);
  lblEncoding = new QLabel(QStringLiteral("Not valid UTF-8: read and saved byte for byte as Windows-1252."), UxClient1);
  lblEncoding->setObjectName(QStringLiteral("lblEncoding"));
  lblEncoding->hide();
  bar->addSpacing(12);
  bar->addWidget(lblEncoding);
  bar->addStretch(1);
  bar->addWidget(UxButton1);
  bar->addWidget(btnExecute);
  outer->addWidget(UxClient1);

  VSplitter = new TUxSplitter(Qt::Horizontal, this);
  VSplitter->setHandleWidth(SplitterWidth);
  VSplitter->SetColor(0xDABDA6);  // RGB (166, 189, 218)
  VSplitter->setChildrenCollapsible(false);
  outer->addWidget(VSplitter, 1);

  teProgram = new TTextEditor(VSplitter);
  teProgram->setObjectName(QStringLiteral("teProgram"));
  teProgram->setMinimumWidth(0);
  teProgram->SetBorderType(btNone);
  teProgram->SetUseZuxThemes(true);
  teProgram->SetFont(FontOf("DejaVu Sans Mono", "DejaVu Sans Mono", 16));
  teProgram->SetFallbackFonts(EditorFallbackFonts);
  teProgram->SetLineHighlight(true);
  teProgram->SetSwaplist(true);
  teProgram->SetCaretAfterEOL(false);
  teProgram->SetMarginLeft(70);
  teProgram->SetRulerFont(FontOf("Segoe UI", "DejaVu Sans", 13));
  QBFP = new TQuorbex3FormattingProcessor();
  teProgram->SetFormattingProcessor(QBFP);
  teProgram->OnModified = [this](void*) { UpdateCaption(); };
  FTextTarget = std::make_unique<TProgramText>(*teProgram);
  teProgram->OnKeyDown = [this](void*, uint16_t& AKey, Qt::KeyboardModifiers AShift) { teProgramKeyDown(AKey, AShift); };
  teProgram->OnKeyPress = [this](void*, char16_t& AKey, Qt::KeyboardModifiers AShift) {
    teProgramKeyPress(AKey, AShift);
  };

  teAST = new TTextEditor(VSplitter);
  teAST->setObjectName(QStringLiteral("teAST"));
  teAST->setMinimumWidth(100);
  teAST->SetBorderType(btNone);
  teAST->SetFont(FontOf("DejaVu Sans Mono", "DejaVu Sans Mono", 13));
  teAST->SetFallbackFonts(EditorFallbackFonts);
  teAST->SetMarginLeft(0);
  teAST->SetRulerWidth(0);
  teAST->SetWantTab(false);
  teAST->SetWantReturn(false);
  teAST->SetErrorMessageOnReadOnlyError(false);
  teAST->hide();
  VSplitter->setStretchFactor(0, 1);
  VSplitter->setStretchFactor(1, 0);
  // The user's drag sets the pane's width that the rules start from.
  connect(VSplitter, &QSplitter::splitterMoved, this, [this] {
    if (teAST->isVisible()) FTreeWidth = VSplitter->sizes().value(1, FTreeWidth);
  });

  sbProgram = new TEditorStatusBar(this);
  sbProgram->setObjectName(QStringLiteral("sbProgram"));
  outer->addWidget(sbProgram);

  zcProgram = new TZoomControl(this);
  zcProgram->setObjectName(QStringLiteral("zcProgram"));
  zcProgram->SetInitialZoom(100);
  zcProgram->SetZoomMin(10);
  zcProgram->SetZoomMax(500);
  zcProgram->SetZoomLevel(100);
  zcProgram->SetButtonSize(16);
  zcProgram->SetLabelFont(FontOf("Segoe UI", "DejaVu Sans", 11));
  zcProgram->hide();
  sbProgram->Bind(teProgram, zcProgram);

  sbParser = new TUxClient(this);
  sbParser->setObjectName(QStringLiteral("sbParser"));
  sbParser->setFixedHeight(24);
  sbParser->SetMousePassthrough(true);
  sbParser->SetSizeGrip(true);
  // The bar leaves its mouse to the window; only the grip's square resizes it.
  sbParser->setMouseTracking(true);
  sbParser->installEventFilter(this);
  auto* parserBar = new QHBoxLayout(sbParser);
  parserBar->setContentsMargins(0, 0, 0, 0);
  btnProgram = new TUxButton(sbParser);
  btnProgram->setObjectName(QStringLiteral("btnProgram"));
  btnProgram->SetCaption(u"&Program");
  btnProgram->setFixedSize(100, 24);
  btnProgram->SetTabStop(false);
  parserBar->addWidget(btnProgram);
  parserBar->addStretch(1);
  outer->addWidget(sbParser);

  ProgramMenu = new TPopupMenu(this);
  ProgramMenu->setObjectName(QStringLiteral("ProgramMenu"));
  if (FHost && FHost->NewProgramAction()) ProgramMenu->addAction(FHost->NewProgramAction());
  if (FHost && FHost->OpenProgramAction()) ProgramMenu->addAction(FHost->OpenProgramAction());
  ProgramMenu->addSeparator();
  ProgramMenu->addAction(aSave);
  ProgramMenu->addAction(aSaveAs);
  ProgramMenu->addSeparator();
  if (FHost && FHost->PrintAction()) {
    ProgramMenu->addAction(FHost->PrintAction());
    ProgramMenu->addSeparator();
  }
  ProgramMenu->addAction(aShowAST);
  ProgramMenu->addAction(aExecute);

  ApplicationEvents = new TApplicationEvents(this);
  ApplicationEvents->OnHint = [this](TApplicationEvents&) { SetStatusText(FromQStr(TApplicationEvents::Hint()), true); };
  // Every modal dialog of the application, this window's own questions included.
  ApplicationEvents->OnModalBegin = [this](TApplicationEvents&) { ModalBegin(); };
  ApplicationEvents->OnModalEnd = [this](TApplicationEvents&) { ModalEnd(); };
  ActionListUpdate();
}

void TProgramEditor::FormCreate() {
  if (FHost) FHost->AttachWindowHelpers(*this);
  sbProgram->UpdatePosition();
  ProgramMenu->SetStartButton(btnProgram);
}

bool TProgramEditor::Modified() const { return teProgram->TextFile()->FileModified; }

String TProgramEditor::FileName() const { return teProgram->TextFile()->FileName; }

void TProgramEditor::UpdateCaption() { setWindowTitle(QStr(ProgramCaption(FileName(), Modified()))); }

void TProgramEditor::ActionListUpdate() {
  const bool active = isActiveWindow();
  aExecute->setEnabled(active && FParseResult == 0);
  for (QAction* a : {aSave, aSaveAs, aAddIndent, aRemoveIndent}) a->setEnabled(active);
  aShowAST->setChecked(TreeShown());
}

void TProgramEditor::aExecuteExecute() {
  IJobKernel* kernel = FHost ? FHost->JobKernel() : nullptr;
  if (!kernel) return;
  // Queued behind whatever runs; the result is printed in the console like that of a console line.
  kernel->EvaluateAsync(teProgram->PlainText());
}

bool TProgramEditor::WriteProgram(const String& AFileName, bool ATrimRight) {
  String reason;
  try {
    teProgram->SaveToFile(AFileName, ATrimRight);
    return true;
  } catch (const Exception& e) {
    reason = e.Message();
  } catch (const std::exception& e) {
    reason = Utf8ToUtf16(e.what());
  }
  // The old file is left as it was (the writer renames a finished temporary file over it).
  MsgBox(u"").TextFmt(u"The program could not be saved to \"%s\".", {AFileName}).Details(reason).Error().Execute(this);
  return false;
}

bool TProgramEditor::Save() {
  const String name = FileName();
  if (!NamesExistingFile(name)) return SaveAs();
  const bool written = WriteProgram(name, false);
  UpdateCaption();
  return written;
}

bool TProgramEditor::SaveAs() {
  String name;
  if (!AskSaveFileName || !AskSaveFileName(this, name)) return false;
  return SaveAsFile(name);
}

bool TProgramEditor::SaveAsFile(const String& AFileName) {
  // The document is trimmed like the file, as one step the user can undo, so what is shown is what was saved.
  if (HasTrailingBlanks(*teProgram)) teProgram->TrimRight();
  const bool written = WriteProgram(AFileName, true);
  UpdateCaption();
  return written;
}

bool TProgramEditor::CloseQuery() {
  if (!Modified()) return true;
  if (!isVisible() || !isActiveWindow()) {
    show();
    raise();
    activateWindow();
    if (teProgram->isEnabled()) teProgram->setFocus(Qt::OtherFocusReason);
  }
  const int32_t answer = MsgBox(u"")
                             .TextFmt(u"Do you want to save the changes made to \"%s\"?", {ProgramFileTitle(FileName())})
                             .YesNoCancel()
                             .Execute(this);
  if (answer == mrYes) return Save();
  return answer == mrNo;
}

void TProgramEditor::closeEvent(QCloseEvent* AEvent) {
  if (!CloseQuery()) {
    AEvent->ignore();
    return;
  }
  // A balloon tip showing in either text control is hidden first; the next request closes.
  bool keepOpen = false;
  for (TTextEditor* e : {teProgram, teAST})
    if (e->BalloonVisible()) {
      e->HideBalloon();
      keepOpen = true;
    }
  if (keepOpen) {
    AEvent->ignore();
    return;
  }
  if (FSizeHooksSet) {
    teAST->RemoveSizeHooks();
    teProgram->RemoveSizeHooks();
    FSizeHooksSet = false;
  }
  AEvent->accept();
}

void TProgramEditor::showEvent(QShowEvent* AEvent) {
  QWidget::showEvent(AEvent);
  // The zoom slider sits on the status bar's last panel.
  sbProgram->PlaceZoomControl();
  if (!FSizeHooksSet) {
    teProgram->SetSizeHooks();
    teAST->SetSizeHooks();
    FSizeHooksSet = true;
  }
}

void TProgramEditor::resizeEvent(QResizeEvent* AEvent) {
  QWidget::resizeEvent(AEvent);
  if (!TreeShown() || width() - FTreeWidth >= MinProgramWidth) return;
  const int32_t w = TreeWidthOnResize(width(), FTreeWidth);
  if (w < 0) {
    aShowASTExecute();
    ActionListUpdate();
  } else {
    ApplyTreeWidth(w);
  }
}

void TProgramEditor::changeEvent(QEvent* AEvent) {
  QWidget::changeEvent(AEvent);
  if (AEvent->type() == QEvent::ActivationChange) ActionListUpdate();
}

void TProgramEditor::ModalBegin() {
  btnProgram->setEnabled(false);
  sbParser->SetSizeGrip(false);
}

void TProgramEditor::ModalEnd() {
  sbParser->SetSizeGrip(true);
  btnProgram->setEnabled(true);
}

bool TProgramEditor::TreeShown() const { return !teAST->isHidden(); }

int32_t TProgramEditor::TreeWidth() const { return FTreeWidth; }

void TProgramEditor::ApplyTreeWidth(int32_t AWidth) {
  FTreeWidth = AWidth;
  VSplitter->setSizes({std::max(width() - AWidth - SplitterWidth, 0), AWidth});
}

void TProgramEditor::aShowASTExecute() {
  if (!TreeShown() && width() < MinTreeClientWidth) {
    aShowAST->setChecked(false);
    return;
  }
  // The pane holds the last tree or error text whether shown or not: showing it shows that at once.
  teAST->setVisible(!TreeShown());
  if (TreeShown()) ApplyTreeWidth(TreeWidthOnShow(width(), FTreeWidth));
  aShowAST->setChecked(TreeShown());
}

void TProgramEditor::SetAST(TParseOutcome& AOutcome) {
  teAST->SetEditMode(emText);
  // No undo step: the pane is never edited, and a snapshot of a long program's tree would be hundreds of MB.
  teAST->TextFile()->ReplaceLines(AOutcome.Lines, AOutcome.Classes);
  teAST->SetEditMode(emReadOnly);
  teAST->TextFile()->GotoSOF(false);
  teAST->TextFile()->StrictReadOnly = true;
  teAST->SetMarginLeft(12);
}

String TProgramEditor::AST() const { return teAST->TextFile()->PlainText(); }

void TProgramEditor::SetStatusText(const String& AText, bool AIsHint) {
  (AIsHint ? FStatusTextPrio : FStatusTextBase) = AText;
  sbParser->SetCaption(StatusText());
}

String TProgramEditor::StatusText() const { return FStatusTextPrio.empty() ? FStatusTextBase : FStatusTextPrio; }

void TProgramEditor::ScheduleReparse() {
  if (FReparseTimer) FReparseTimer->start();
}

bool TProgramEditor::ReparseScheduled() const { return FReparseTimer && FReparseTimer->isActive(); }

void TProgramEditor::ReparseTimerTimer() {
  FReparseTimer->stop();
  RequestReparse();
}

void TProgramEditor::RequestReparse() {
  if (!FChannel) return;
  {
    std::lock_guard<std::mutex> g(FChannel->ExpressionStringCS);
    // Into the buffer of the text before: a long program's text needs no fresh memory at each request.
    String& text = FChannel->ExpressionString;
    text.clear();
    const size_t length = teProgram->TextFile()->PlainTextLength();
    if (text.capacity() < length) text.reserve(length + length / 8);  // room for the typing to come
    teProgram->TextFile()->AppendPlainText(text);
  }
  FChannel->ReparseEvent.SetEvent();
}

void TProgramEditor::WMParseResult(uint32_t ACode, TParseOutcome& AOutcome) {
  FParseResult = static_cast<int32_t>(ACode);
  switch (ACode) {
    case pcParsed:
      SetStatusText(u"Syntax OK", false);
      SetAST(AOutcome);
      break;
    case pcEmpty:
      SetStatusText(String(), false);
      SetAST(AOutcome);
      break;
    case pcError:
      SetStatusText(u"Syntax error: " + AOutcome.Text, false);
      SetAST(AOutcome);
      break;
    default:
      break;
  }
  ActionListUpdate();
  if (OnParseResult) OnParseResult(ACode);
}

bool TProgramEditor::InSizeGrip(const QPoint& APos) const {
  if (isMaximized() || !sbParser->SizeGripShown()) return false;
  const int32_t g = sbParser->SizeGripSize();
  return g > 0 && APos.x() >= sbParser->width() - g && APos.x() < sbParser->width() && APos.y() >= sbParser->height() - g &&
         APos.y() < sbParser->height();
}

bool TProgramEditor::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AWatched == sbParser) {
    if (AEvent->type() == QEvent::MouseMove) {
      const bool grip = InSizeGrip(static_cast<QMouseEvent*>(AEvent)->position().toPoint());
      if (grip) sbParser->setCursor(Qt::SizeFDiagCursor);
      else sbParser->unsetCursor();
    } else if (AEvent->type() == QEvent::MouseButtonPress) {
      auto* m = static_cast<QMouseEvent*>(AEvent);
      if (m->button() == Qt::LeftButton && InSizeGrip(m->position().toPoint()) && windowHandle()) {
        windowHandle()->startSystemResize(Qt::BottomEdge | Qt::RightEdge);
        return true;
      }
    }
  }
  return QWidget::eventFilter(AWatched, AEvent);
}

void TProgramEditor::teProgramKeyDown(uint16_t& AKey, Qt::KeyboardModifiers AShift) {
  // Ctrl+Enter is Execute's: when Execute is disabled it does nothing, and never breaks the line.
  const Qt::KeyboardModifiers held = AShift & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  if (AKey == VK_RETURN && held == Qt::ControlModifier) AKey = 0;
}

void TProgramEditor::teProgramKeyPress(char16_t& AKey, Qt::KeyboardModifiers AShift) {
  if (AKey == 23) {  // Ctrl+W, with or without Shift
    close();
    return;
  }
  const bool ctrlShift = (AShift & Qt::ControlModifier) && (AShift & Qt::ShiftModifier);
  TTypingAids::KeyPress(*FTextTarget, AKey, ctrlShift, FHost && FHost->MathInputMode(), [this](const String& AFilter) {
    if (!FHost) return String();
    const String choice = FHost->SearchIdentifier(this, AFilter);
    // Typing goes on in the program once the pop-up has gone.
    activateWindow();
    teProgram->setFocus(Qt::OtherFocusReason);
    return choice;
  });
}

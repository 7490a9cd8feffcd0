// TQuorbexMainForm: the console's code blocks — the editor behind them, their keys, the three items of the
// console's menu and their visibility.
#include "MainFormConsole.h"

#include <algorithm>

#include <QAction>
#include <QLabel>

#include "EditorStatusText.h"
#include "MainForm.h"
#include "MultiInput.h"
#include "QtText.h"
#include "TDMB.h"
#include "TextEditor.h"
#include "ZoomControl.h"

// Joins the code-block logic to the console editor: the port's methods hand their calls on to the
// TTextEditor, and the main window builds the block object, its menu items and its key handler
// around that port. Keys, selection changes and the context menu go from the editor into
// FCodeBlocks, which acts back on the same editor. The second half keeps the status bar in step:
// editor callbacks fill the panels, while the slider and double clicks change the editor.
// CreateCodeBlocks has to run before a selection change arrives, because teConsoleSelChange uses
// FCodeBlocks unchecked.
int32_t TEditorCodeBlockConsole::LineCount() const { return FEditor.LineCount(); }
String TEditorCodeBlockConsole::GetLine(int32_t AIndex) const { return FEditor.GetLine(AIndex); }
void TEditorCodeBlockConsole::SetLine(int32_t AIndex, const String& AText) { FEditor.SetLine(AIndex, AText); }
void TEditorCodeBlockConsole::SetClass(int32_t AIndex, const String& AClass) { FEditor.SetClass(AIndex, AClass); }
void TEditorCodeBlockConsole::AddLine(const String& AText, const String& AClass) { FEditor.AddLine(AText, AClass); }
void TEditorCodeBlockConsole::Return() { FEditor.Return(); }
void TEditorCodeBlockConsole::SelectLines(int32_t AFrom, int32_t ATo) { FEditor.SelectLines(AFrom, ATo); }
void TEditorCodeBlockConsole::TruncateFileAt(int32_t ALine, int32_t ACol) { FEditor.TruncateFileAt(ALine, ACol); }
void TEditorCodeBlockConsole::ClearUndoHistory() { FEditor.ClearUndoHistory(); }
// Any value other than Text and Console ends as read-only, so a mode added to TBlockEditMode locks
// the editor until it gets a branch here.
void TEditorCodeBlockConsole::SetEditMode(TBlockEditMode AMode) {
  FEditor.SetEditMode(AMode == TBlockEditMode::Text ? emText : AMode == TBlockEditMode::Console ? emConsole : emReadOnly);
}
void TEditorCodeBlockConsole::GotoEOF() { FEditor.TextFile()->GotoEOF(); }
TPoint TEditorCodeBlockConsole::CaretPos() const { return FEditor.CaretPos(); }
TPoint TEditorCodeBlockConsole::SelEndPos() const { return FEditor.SelEndPos(); }

void TQuorbexMainForm::CreateCodeBlocks() {
  FCodeBlockConsole = std::make_unique<TEditorCodeBlockConsole>(*teConsole);
  TCodeBlockPorts ports;
  // Looked up through the window at the time of the call, so a kernel that is missing or replaced
  // later is seen correctly.
  ports.JobRunning = [this] { return FKernel && FKernel->AsyncRunning(); };
  ports.EvaluateAsync = [this](const String& AText) {
    if (FJobKernel) FJobKernel->EvaluateAsync(AText);
  };
  // Just an explicit Yes discards the block; a No or any other outcome keeps it.
  ports.AskDiscard = [] { return MsgBox(u"Do you want to discard the code block?").YesNo().Execute(nullptr) == mrYes; };
  FCodeBlocks = std::make_unique<TCodeBlocks>(*FCodeBlockConsole, std::move(ports));

  // The part of a caption after the tab is display text in the menu's shortcut column. No shortcut
  // is set on these actions; their keys arrive through OnKeyDown below.
  auto item = [this](const char* ACaption, const char* AHint, void (TCodeBlocks::*AOperation)()) {
    auto* a = new QAction(QString::fromUtf8(ACaption), this);
    a->setStatusTip(QString::fromUtf8(AHint));
    connect(a, &QAction::triggered, this, [this, AOperation] { (FCodeBlocks.get()->*AOperation)(); });
    return a;
  };
  auto* separator = new QAction(this);
  separator->setSeparator(true);
  mnuNewCodeBlock = item("New code block\tShift+Enter",
                         "Creates a new code block in which a multi-line expression can be entered.",
                         &TCodeBlocks::NewCodeBlock);
  mnuExecCodeBlock = item("Execute code block\tCtrl+Enter", "Executes the code block.", &TCodeBlocks::ExecuteCodeBlock);
  mnuRemoveCodeBlock = item("Remove code block\tShift+Esc",
                            "Removes this code block, discarding its contents, and restores the single-line prompt.",
                            &TCodeBlocks::DiscardCodeBlock);
  for (QAction* a : {separator, mnuNewCodeBlock, mnuExecCodeBlock, mnuRemoveCodeBlock}) teConsole->AddMenuItem(a);

  teConsole->OnKeyDown = [this](void*, uint16_t& AKey, Qt::KeyboardModifiers AModifiers) {
    if (!FKernel) return;
    const bool ctrl = AModifiers & Qt::ControlModifier, shift = AModifiers & Qt::ShiftModifier;
    // Ctrl+Shift+Enter gives ctrl and shift but not onlyCtrl. The mask leaves out the keypad flag,
    // so Ctrl with the keypad's Enter still counts as Ctrl alone.
    const bool onlyCtrl = (AModifiers & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) == Qt::ControlModifier;
    if (FCodeBlocks->KeyDown(AKey, ctrl, shift, onlyCtrl)) AKey = 0;
  };
  teConsole->OnBeforeContextPopup = [this](void*) { teConsoleBeforeContextPopup(); };
}

// Runs just before the menu opens, so the items match the caret's place at that moment; without a
// kernel they keep their last visibility.
void TQuorbexMainForm::teConsoleBeforeContextPopup() {
  if (!FKernel) return;
  const TCodeBlockMenu m = FCodeBlocks->MenuVisibility();
  mnuNewCodeBlock->setVisible(m.NewBlock);
  mnuExecCodeBlock->setVisible(m.ExecuteBlock);
  mnuRemoveCodeBlock->setVisible(m.RemoveBlock);
}

// ---- The console's status bar

namespace {
// The widths of the caret panel, the overwrite panel and the zoom slider's panel.
constexpr int32_t Panel0 = 220, Panel1 = 50, Panel3 = 200;
}  // namespace

// A bar 1000 wide puts the slider at max(270, 800) = 800 and leaves 530 for panel 2. At 400 the
// slider starts at 270, panel 2 shrinks to 0 and the slider's last 70 pixels are cut.
void TQuorbexMainForm::LayoutConsoleStatusBar() {
  const int32_t w = ConsoleStatusBar->width(), h = ConsoleStatusBar->height();
  ConsoleStatusPanels[0]->setGeometry(0, 0, Panel0, h);
  ConsoleStatusPanels[1]->setGeometry(Panel0, 0, Panel1, h);
  // The slider keeps to the right edge while there is room, else follows panel 1 and is cut by the bar's edge.
  const int32_t zoomLeft = std::max(Panel0 + Panel1, w - Panel3);
  ConsoleStatusPanels[2]->setGeometry(Panel0 + Panel1, 0, zoomLeft - Panel0 - Panel1, h);
  ZoomControl->setGeometry(zoomLeft, 0, Panel3, h);
  ConsoleStatusSimple->setGeometry(0, 0, w, h);
}

void TQuorbexMainForm::ConnectConsoleStatusBar() {
  TTextEditor& c = *teConsole;
  c.OnSelChange = [this](void*) { teConsoleSelChange(); };
  c.OnOverwriteChange = [this](void*) {
    ConsoleStatusPanels[1]->setText(teConsole->Overwrite() ? QStringLiteral("OVER") : QStringLiteral("INS"));
    DelaySaveSettings(csConsoleOverwrite);
  };
  c.OnZoomChange = [this](void*) {
    // The silent update is used because the slider's OnChange sets the editor's zoom in turn.
    ZoomControl->UpdateZoomLevelSilently(teConsole->Zoom());
    DelaySaveSettings(csConsoleZoom);
  };
  ZoomControl->OnChange = [this](TZoomControl& ASender) { teConsole->SetZoom(ZoomOfLevel(ASender.ZoomLevel())); };
  // A non-empty text covers the bar, an empty one brings the panels back. The hidden panels go on
  // receiving their texts, so they are current when they return.
  c.OnSimpleNotification = [this](void*, uint32_t, const String& AText) {
    const bool simple = !AText.empty();
    ConsoleStatusSimple->setText(QStr(AText));
    for (QLabel* p : ConsoleStatusPanels) p->setVisible(!simple);
    ZoomControl->setVisible(!simple);
    ConsoleStatusSimple->setVisible(simple);
  };
  ConsoleStatusBar->installEventFilter(this);
  // The first layout is made by hand, since the filter sees just the events that come after it is
  // installed.
  LayoutConsoleStatusBar();
}

void TQuorbexMainForm::teConsoleSelChange() {
  const TTextEditor& c = *teConsole;
  ConsoleStatusPanels[0]->setText(QStr(CaretPositionText(c.CaretPos(), c.SelEndPos(), c.SelStart(), c.SelLength())));
  FCodeBlocks->SelChange();
}

// Asked relative to the bar, so the answer also holds while the window itself is not visible.
bool TQuorbexMainForm::ConsoleStatusSimpleMode() const { return ConsoleStatusSimple->isVisibleTo(ConsoleStatusBar); }

void TQuorbexMainForm::ConsoleStatusBarDblClick(int32_t AX) {
  // The panels' places count also while the simple text covers them.
  if (AX >= 0 && AX <= Panel0) {
    // The editor counts lines from 0 and the box from 1: a caret at Y 41 is offered as 42, and an
    // answer of 42 goes back as 41, at column 0.
    int32_t line = teConsole->CaretPos().Y + 1;
    if (TMultiInputBox::NumInputBox(this, u"Go to", u"Please enter a line number to go to:", line, 1,
                                    teConsole->LineCount()))
      teConsole->SetCaretPos(TPoint{0, line - 1});
  } else if (AX > Panel0 && AX <= Panel0 + Panel1) {
    // The panel's text is not set here; that is the work of the OnOverwriteChange handler.
    teConsole->SetOverwrite(!teConsole->Overwrite());
  }
}

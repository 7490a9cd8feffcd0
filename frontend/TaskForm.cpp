// TTaskFrm: the list rebuilt from each notice, the menu's visibility, the commands, the balloon, the wheel's flash.
#include "TaskForm.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>

#include "ClientDefs.h"
#include "MainForm.h"
#include "QBKernelChannel.h"
#include "QBTicks.h"
#include "QtText.h"
#include "SProgressIndicator.h"
#include "TextEditor.h"
#include "UxPanel.h"
#include "Zux.h"

// The state of each report, for whoever listens to debug output (nobody by default).
Q_LOGGING_CATEGORY(lcTaskState, "quorbex.tasks", QtWarningMsg)

TTaskFrm* TaskFrm = nullptr;

namespace {

QFont PixelFont(const char* AFamily, int32_t APixels) {
  QFont f(QString::fromLatin1(AFamily));
  f.setPointSizeF(APixels * 72.0 / 96.0);
  return f;
}

// The size in points a line class takes from the editor's font.
int32_t PointSizeOf(const QFont& AFont) {
  // Qt reports −1 as the point size of a font that was set in pixels; the next line then converts
  // the pixel size, with 1 point as the least.
  if (AFont.pointSize() > 0) return AFont.pointSize();
  return std::max(1, static_cast<int32_t>(std::lround(AFont.pixelSize() * 72.0 / 96.0)));
}

}  // namespace

// Builds the widgets, the menu and the two line classes in code and leaves the window hidden. The
// widgets are children of the window or of Panel1, so Qt destroys them with it.
TTaskFrm::TTaskFrm(QWidget* AOwner, int32_t APixelsPerInch)
    : QWidget(AOwner, Qt::Window), TickCount([] { return GetTickCount64(); }),
      FPixelsPerInch(APixelsPerInch > 0 ? APixelsPerInch : ScreenPixelsPerInch()) {
  setObjectName(QStringLiteral("TaskFrm"));
  setWindowTitle(QStringLiteral("Tasks"));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  setFont(PixelFont("Segoe UI", 13));
  resize(850, 405);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  outer->addLayout(row, 1);
  ProgressWheel = new TSProgressIndicator(this);
  ProgressWheel->SetFilled(false);
  ProgressWheel->SetSavedSeconds(0);
  ProgressWheel->OnDynGetFilled = [this](TSProgressIndicator&, double& AOpacity) {
    return ProgressWheelDynGetFilled(AOpacity);
  };
  row->addWidget(ProgressWheel);
  Panel1 = new QWidget(this);
  auto* panelLayout = new QVBoxLayout(Panel1);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  row->addWidget(Panel1, 1);
  teTasks = new TTextEditor(Panel1);
  teTasks->setObjectName(QStringLiteral("teTasks"));
  panelLayout->addWidget(teTasks);
  teTasks->SetBorderType(btNone);
  teTasks->SetEditMode(emReadOnly);
  teTasks->SetListBoxMode(true);
  teTasks->SetListBoxSelection(false);
  teTasks->SetUseZuxThemes(true);
  teTasks->SetFont(PixelFont("DejaVu Sans Mono", 13));
  teTasks->SetFallbackFonts({"Arial Unicode MS", "Lucida Sans Unicode", "DejaVu Sans Mono", "Consolas", "Segoe UI"});
  teTasks->SetRulerFont(PixelFont("Tahoma", 13));
  teTasks->SetRulerWidth(0);
  teTasks->SetMarginRight(0);
  teTasks->SetMarginTop(0);
  teTasks->SetMarginBottom(0);
  teTasks->SetMatchBrackets(false);
  teTasks->SetErrorMessageOnReadOnlyError(false);
  teTasks->OnListBoxSelect = [this](void*) { teTasksListBoxSelect(); };
  teTasks->OnBeforeContextPopup = [this](void*) { teTasksBeforeContextPopup(); };
  // The filter sees the editor's key presses before the editor does, which is how Del becomes a
  // command in eventFilter.
  teTasks->installEventFilter(this);
  StatusBar = new QLabel(this);
  StatusBar->setFixedHeight(24);
  StatusBar->setContentsMargins(4, 0, 4, 0);
  outer->addWidget(StatusBar);

  pmTasks = new QMenu(this);
  // Every command item goes through this helper. Passing the window as the connection's context
  // ends the connection with the window. Qt shows caption text after a tab in the shortcut column
  // without binding a key, so "Del" in a caption is display only.
  auto item = [this](const char* ACaption, const char* AHint, void (TTaskFrm::*AClick)()) {
    QAction* a = pmTasks->addAction(QString::fromUtf8(ACaption));
    a->setStatusTip(QString::fromUtf8(AHint));
    connect(a, &QAction::triggered, this, [this, AClick] { (this->*AClick)(); });
    return a;
  };
  N1 = pmTasks->addSeparator();
  mnuPause = item("Pause", "Pauses all computations.", &TTaskFrm::mnuPauseClick);
  mnuResume = item("Resume", "Resumes computation.", &TTaskFrm::mnuResumeClick);
  N2 = pmTasks->addSeparator();
  mnuAbort = item("Abort\tDel", "Aborts this computation.", &TTaskFrm::AbortSelected);
  mnuRemove = item("Remove\tDel", "Removes this job from the queue.", &TTaskFrm::AbortSelected);
  mnuSelChWarning = pmTasks->addAction(QStringLiteral("(Selection was changed.)"));
  mnuSelChWarning->setEnabled(false);
  mnuRemoveAll = item("Remove all", "Aborts the current computation and removes all queued jobs.",
                      &TTaskFrm::mnuRemoveAllClick);

  // FormCreate.
  const int32_t points = PointSizeOf(teTasks->Font());
  // The class names are the link to TTaskList::LinesOf, whose lines carry one of these two names
  // each.
  teTasks->AddClass(MakeClassRecord(ActiveTaskClass, points, TFontStyles{fsBold}, clWindowText));
  teTasks->AddClass(MakeClassRecord(QueuedTaskClass, points, TFontStyles{fsItalic}, 0x808080));
  teTasks->SetMarginLeft(DpiScale(8, FPixelsPerInch));
  teTasks->AddMenuItems(pmTasks);
  teTasks->SetListBoxHideSelection(true);
  teTasks->SetLineHighlight(false);
  TUx::RegisterCallback(ProgressWheel,
                        [this] { ProgressWheel->SetAccentColor(TUx::CurrentTheme().ActiveCaptionColor); });
  hide();
  // The first window created becomes the global one; a further instance does not replace it.
  if (!TaskFrm) TaskFrm = this;
}

TTaskFrm::~TTaskFrm() {
  // Only the window that the global points to may clear it, so destroying a second instance leaves
  // the first one reachable.
  if (TaskFrm == this) TaskFrm = nullptr;
}

void TTaskFrm::showEvent(QShowEvent* AEvent) {
  QWidget::showEvent(AEvent);
  // The console's font is fetched at each showing, so a change made while this window was hidden
  // is picked up then.
  if (QuorbexMainForm && QuorbexMainForm->teConsole) teTasks->SetFont(QuorbexMainForm->teConsole->Font());
}

void TTaskFrm::resizeEvent(QResizeEvent* AEvent) {
  QWidget::resizeEvent(AEvent);
  // Square until the scaled 250 pixels.
  ProgressWheel->setFixedWidth(std::min(DpiScale(250, FPixelsPerInch), ProgressWheel->height()));
}

bool TTaskFrm::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AWatched == teTasks && AEvent->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(AEvent)->key() == Qt::Key_Delete) {
    AbortSelected();
    // Returning true consumes the key, so the editor never handles Del itself.
    return true;
  }
  return QWidget::eventFilter(AWatched, AEvent);
}

// The order of the steps matters. The selected line is read, the text is rebuilt, and only then
// does FLogic.Refresh compare the job at the old line of its stored snapshot with the job at the
// new line of ATasks. Refresh also replaces that snapshot, so until it runs FLogic still describes
// the previous list.
void TTaskFrm::UpdateTasks(const std::vector<TQBKernel::TWorkQueueItem>& ATasks, TQBKernel* AKernel,
                           TExecStateEx AState, bool AError) {
  // Must be read before NewFile empties the editor; afterwards the index belongs to the new lines.
  const int32_t before = teTasks->ListBoxItemIndex();
  // Read once, so that the line texts and Refresh work from the same state even if the kernel
  // moves on in between.
  const std::optional<TExecState> kernelState =
      AKernel ? std::optional<TExecState>(AKernel->State()) : std::nullopt;
  const std::optional<int32_t> state = TTaskList::EffectiveState(AState, kernelState);
  // A queue notice without a kernel has no state to show, so the list, the menu and both status
  // texts stay as they are.
  if (!state) return;
  // The lines first, so that the selection rule sees the rebuilt list's selection.
  const std::vector<TTaskLine> lines = TTaskList::LinesOf(ATasks, *state);
  teTasks->BeginVisualUpdate();
  try {
    teTasks->BeginAddLine();
    try {
      teTasks->NewFile();
      for (const TTaskLine& l : lines) teTasks->AddLine(l.Text, l.ClassName);
    } catch (...) {
      // Both Begin calls are closed on the exception path as well, the inner one first; otherwise
      // the editor would be left inside an open update.
      teTasks->EndAddLine();
      throw;
    }
    teTasks->EndAddLine();
  } catch (...) {
    teTasks->EndVisualUpdate(true);
    throw;
  }
  teTasks->EndVisualUpdate(true);
  // The casts to TTaskWheel here and back to TState below depend on both enumerations having the
  // same values in the same order.
  const TTaskList::TRefresh r = FLogic.Refresh(ATasks, kernelState, AState, AError,
                                               static_cast<TTaskWheel>(ProgressWheel->State()), before,
                                               teTasks->ListBoxItemIndex());
  ApplyMenu();
  if (QuorbexMainForm) QuorbexMainForm->SetStatusText(r.StateName, false);
  StatusBar->setText(QString::fromStdU16String(r.CountText));
  // For a queue notice Wheel is empty: with AState −1 and a running kernel the list and the texts
  // change, but the wheel keeps its state.
  if (r.Wheel) {
    ProgressWheel->SetState(static_cast<TSProgressIndicator::TState>(*r.Wheel));
    qCDebug(lcTaskState) << QString::fromStdU16String(r.StateName);
  }
}

void TTaskFrm::ApplyMenu() {
  const TTaskMenu& m = FLogic.Menu();
  mnuPause->setVisible(m.Pause);
  mnuResume->setVisible(m.Resume);
  mnuAbort->setVisible(m.Abort);
  mnuRemove->setVisible(m.Remove);
  mnuRemoveAll->setVisible(m.RemoveAll);
  mnuSelChWarning->setVisible(m.SelChWarning);
}

// Works the menu out again just before it opens, with the kernel's state at this moment. Refresh
// does not touch the visibility of Pause and Resume, so these two are settled here. A selection
// warning left by a refresh is cleared here too.
void TTaskFrm::teTasksBeforeContextPopup() {
  TQBKernel* k = FLogic.FirstKernel();
  FLogic.BeforePopup(teTasks->ListBoxItemIndex(), k ? std::optional<TExecState>(k->State()) : std::nullopt);
  ApplyMenu();
}

void TTaskFrm::mnuPauseClick() {
  // FirstKernel is null for an empty list, and the command then does nothing; Resume and Remove
  // all follow the same pattern.
  if (TQBKernel* k = FLogic.FirstKernel()) k->Pause();
}

void TTaskFrm::mnuResumeClick() {
  if (TQBKernel* k = FLogic.FirstKernel()) k->Resume();
}

void TTaskFrm::mnuRemoveAllClick() {
  if (TQBKernel* k = FLogic.FirstKernel()) k->AbortAll();
}

// Serves Abort, Remove and the Del key. The job is passed on by its UID and not by its line, so a
// queue that has moved since the last refresh does not turn the command on another job.
void TTaskFrm::AbortSelected() {
  // The job of the last refresh: the kernel copes with one that has ended since.
  if (const TQBKernel::TWorkQueueItem* job = FLogic.JobAt(teTasks->ListBoxItemIndex()); job && job->Kernel)
    job->Kernel->AbortJob(job->UID);
}

void TTaskFrm::teTasksListBoxSelect() {
  // The "(No tasks)" line has no job behind it, so selecting it shows no balloon.
  if (const TQBKernel::TWorkQueueItem* job = FLogic.JobAt(teTasks->ListBoxItemIndex()))
    teTasks->ShowBalloon(u"Job Details", job->ToString(), bikInfo, bpCaretPos, teTasks->CaretPos());
}

// The wheel calls this through OnDynGetFilled. When the flash is over the result is false and
// AOpacity keeps the caller's value.
bool TTaskFrm::ProgressWheelDynGetFilled(double& AOpacity) {
  const std::optional<double> opacity = TTaskList::FlashOpacity(TickCount(), LastKernelSendTick.load());
  if (opacity) AOpacity = *opacity;
  return opacity.has_value();
}

// The "Windows" window, the window watcher and the class-level reports.
#include "WinMgrForm.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "ApplicationEvents.h"
#include "ClientDefs.h"
#include "FormFader.h"
#include "FormRegistry.h"
#include "FrontEndProps.h"
#include "ListViewEx.h"
#include "QBException.h"
#include "QtText.h"
#include "ScreenDispatch.h"
#include "VisForm.h"

// Keeps a list of the registered windows and lets the user go to, close or discard the selected
// ones. A TWindowWatcher, a child of the window it watches, reports that window when it is made
// and when it goes. TWndMgr's static calls hand such reports to WndMgrList, and a listener turns
// them into row changes in its manager. Each row points to a TFormRef held in FRefs, which must
// live as long as the row uses it. Menu, keys and double-click lead to the same three actions,
// whose handlers read the selection afresh.
QPointer<TWndMgr> WndMgr;

namespace {

// A left-pointing triangle for the third column, whose caption is empty.
const char16_t* const ActiveMarker = u"\u25C0";

// The list of managers reaches a manager's operations through this.
class TWndMgrListener : public IWndMgr {
 public:
  // Keeps a plain reference, so the listener must leave WndMgrList before its manager goes; the
  // manager's destructor does that first.
  explicit TWndMgrListener(TWndMgr& AManager) : FManager(AManager) {}
  void FormAdded(QWidget* AForm) override { FManager.AddForm(AForm); }
  void FormDestroyed(QWidget* AForm) override { FManager.RemoveForm(AForm); }
  void CaptionChanged(QWidget* AForm) override { FManager.UpdateFormCaption(AForm); }
  void ActiveFormChanged() override { FManager.UpdateActiveFormIndicator(); }
  void FormListChanged() override { FManager.UpdateList(); }

 private:
  TWndMgr& FManager;
};

QWidget* CheckedForm(QWidget* AOwner) {
  // A widget passes if it is a top-level window or counts as a form, as a docked one can; null or
  // another child widget raises the exception.
  if (!AOwner || !(AOwner->isWindow() || IsForm(AOwner))) throw Exception(u"Owner must be a form.");
  return AOwner;
}

}  // namespace

TWndMgr::TWndMgr(QWidget* AOwner) : QWidget(AOwner, Qt::Window), FListener(std::make_unique<TWndMgrListener>(*this)) {
  setWindowTitle(QStringLiteral("Windows"));
  QFont f(QStringLiteral("Segoe UI"));
  f.setPixelSize(DpiScale(12));
  setFont(f);
  resize(DpiScale(628), DpiScale(272));

  lvForms = new TListViewEx(this);
  lvForms->setObjectName(QStringLiteral("lvForms"));
  lvForms->SetViewStyle(vsReport);
  lvForms->SetMultiSelect(true);
  lvForms->AddColumn(u"Name", DpiScale(300));
  lvForms->AddColumn(u"Type", DpiScale(200));
  lvForms->AddColumn(u"", DpiScale(50));
  lvForms->View()->setFrameShape(QFrame::NoFrame);
  lvForms->OnSelCntChange = [this] {
    lvFormsSelCntChange();
    UpdateActions();
  };
  // Keys reach the view and double-clicks its viewport, so both are watched.
  lvForms->View()->installEventFilter(this);
  lvForms->View()->viewport()->installEventFilter(this);
  lvForms->View()->setContextMenuPolicy(Qt::CustomContextMenu);

  sbForms = new QLabel(this);
  sbForms->setObjectName(QStringLiteral("sbForms"));
  sbForms->setFixedHeight(DpiScale(19));
  sbForms->setContentsMargins(DpiScale(4), 0, DpiScale(4), 0);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(lvForms);
  layout->addWidget(sbForms);

  // Takes the action member by reference and fills it in; the new action belongs to this window.
  auto action = [this](QAction*& AAction, const char* AName, const char* ACaption, const char* AHint) {
    AAction = new QAction(QString::fromUtf8(ACaption), this);
    AAction->setObjectName(QString::fromLatin1(AName));
    AAction->setStatusTip(QString::fromUtf8(AHint));
  };
  action(aClose, "aClose", "Close", "Closes the selected window(s).");
  action(aGoTo, "aGoTo", "Go to", "Displays and gives focus to the selected window.");
  action(aDiscard, "aDiscard", "Discard", "Closes and discards the selected window(s).");
  connect(aGoTo, &QAction::triggered, this, [this] { aGoToExecute(); });
  connect(aClose, &QAction::triggered, this, [this] { aCloseExecute(); });
  connect(aDiscard, &QAction::triggered, this, [this] { aDiscardExecute(); });

  PopupMenu = new QMenu(this);
  PopupMenu->addAction(aGoTo);
  PopupMenu->setDefaultAction(aGoTo);
  PopupMenu->addAction(aClose);
  // Its own caption shows "Del" as the item's key.
  QAction* discardItem = PopupMenu->addAction(QStringLiteral("Discard\tDel"));
  discardItem->setObjectName(QStringLiteral("DiscardDel1"));
  discardItem->setStatusTip(aDiscard->statusTip());
  // The item is an action of its own, so clicks are forwarded to aDiscard, and the next connection
  // copies aDiscard's enabled state back whenever it changes.
  connect(discardItem, &QAction::triggered, aDiscard, &QAction::trigger);
  connect(aDiscard, &QAction::changed, discardItem, [this, discardItem] { discardItem->setEnabled(aDiscard->isEnabled()); });
  connect(PopupMenu, &QMenu::aboutToShow, this, [this] { UpdateActions(); });
  connect(lvForms->View(), &QWidget::customContextMenuRequested, this, [this](const QPoint& APos) {
    PopupMenu->popup(lvForms->View()->viewport()->mapToGlobal(APos));
  });

  ApplicationEvents = new TApplicationEvents(this);
  ApplicationEvents->OnHint = [this](TApplicationEvents&) { ApplicationEventsHint(); };

  // Joins only now, since a notice works on the list view at once, and before the watcher below,
  // so that this manager also hears of its own window.
  WndMgrList::Add(*FListener);
  FFader = new TFormFader(this);
  new TWindowWatcher(this);
  // One procedure for every manager, bound to none of them.
  TScreenDispatcher::RegisterFormChangeProc(u"Quorbex.TWndMgr", [] { TWndMgr::ActiveFormChanged(); });
  UpdateActions();
}

TWndMgr::~TWndMgr() {
  // The window's own watcher is a child and reports only later, in the base destructor, when FRefs
  // is already gone. Leaving the list first keeps that report away from this manager.
  WndMgrList::Remove(*FListener);
  // The children go next, the list and the status bar among them: nothing may reach back into this window then.
  lvForms->OnSelCntChange = nullptr;
  ApplicationEvents->OnHint = nullptr;
}

// These static calls need no manager: they pass the news to WndMgrList, so they can be made before
// the first manager exists.
void TWndMgr::FormAdded(QWidget* AForm) { WndMgrList::FormAdded(AForm); }
void TWndMgr::FormDestroyed(QWidget* AForm) { WndMgrList::FormDestroyed(AForm); }
void TWndMgr::CaptionChanged(QWidget* AForm) { WndMgrList::CaptionChanged(AForm); }
void TWndMgr::ActiveFormChanged() { WndMgrList::ActiveFormChanged(); }
void TWndMgr::FormListChanged() { WndMgrList::FormListChanged(); }

void TWndMgr::showEvent(QShowEvent* AEvent) {
  QWidget::showEvent(AEvent);
  // Shown by the program, not restored by the window system.
  if (!AEvent->spontaneous()) FormShow();
}

void TWndMgr::FormShow() { UpdateList(); }

// Builds every row again from the registered windows. On an exception the update is closed before
// the exception goes on, and the rows added so far stay unsorted.
void TWndMgr::UpdateList() {
  lvForms->BeginUpdate();
  try {
    // Rows go before their references; the other order would leave rows pointing at freed memory.
    lvForms->ClearItems();
    FRefs.clear();
    for (QWidget* f : RegisteredForms()) AddFormItem(f);
  } catch (...) {
    lvForms->EndUpdate();
    throw;
  }
  lvForms->EndUpdate();
  lvForms->EnableSorting({});
  if (lvForms->SortColumn() == -1) lvForms->SetSortColumn(0);
  SortRows();
  lvFormsSelCntChange();
  UpdateActions();
}

void TWndMgr::AddFormItem(QWidget* AForm) {
  if (!AForm) return;
  // The row's Data will be the bare address of this reference. Holding it through unique_ptr keeps
  // that address fixed while the vector grows.
  FRefs.push_back(std::make_unique<TFormRef>(TFormRef{AForm}));
  TListItem item;
  item.Caption = FromQStr(AForm->windowTitle());
  // The type comes first and the active marker second; the marker starts empty and is set by
  // UpdateActiveFormIndicator.
  item.SubItems = {WindowTypeName(AForm), String()};
  item.Data = FRefs.back().get();
  lvForms->AddItem(std::move(item));
}

void TWndMgr::AddForm(QWidget* AForm) {
  // Drops a row the form may already have, so a second report does not list it twice.
  RemoveForm(AForm);
  AddFormItem(AForm);
  SortRows();
  // A watcher made in a base class's constructor reports the window before its own class is complete.
  QTimer::singleShot(0, this, [this] { RefreshTypes(); });
}

void TWndMgr::RemoveForm(QWidget* AForm) {
  if (!AForm) return;
  // Runs backwards because deleting a row moves the later ones up by one.
  for (int32_t i = lvForms->ItemCount() - 1; i >= 0; --i)
    if (RowForm(i) == AForm) lvForms->DeleteItem(i);
  // Follows the deletions, since a reference may go only when no row points to it.
  DropUnusedRefs();
}

// Copies the item, changes its caption and sets it back, which keeps its type, marker and Data.
// The sort follows because the caption may be the sort key.
void TWndMgr::UpdateFormCaption(QWidget* AForm) {
  if (AForm)
    for (int32_t i = 0; i < lvForms->ItemCount(); ++i)
      if (RowForm(i) == AForm) {
        TListItem item = lvForms->Item(i);
        item.Caption = FromQStr(AForm->windowTitle());
        lvForms->SetItem(i, std::move(item));
      }
  SortRows();
}

// Compares each row's form with Qt's active window. That is a top-level window, so a form docked
// inside another gets no marker.
void TWndMgr::UpdateActiveFormIndicator() {
  const QWidget* active = QApplication::activeWindow();
  for (int32_t i = 0; i < lvForms->ItemCount(); ++i) {
    TListItem item = lvForms->Item(i);
    const QWidget* form = RowForm(i);
    const String marker = form && form == active ? String(ActiveMarker) : String();
    if (item.SubItems.size() < 2) item.SubItems.resize(2);
    // Rows that are already right are not written again; a switch between two listed windows
    // rewrites just those two.
    if (item.SubItems[1] == marker) continue;
    item.SubItems[1] = marker;
    lvForms->SetItem(i, std::move(item));
  }
}

// Runs from the event loop after AddForm, when the constructors have finished and the type name is
// final. It corrects every row, so several pending calls do no harm.
void TWndMgr::RefreshTypes() {
  for (int32_t i = 0; i < lvForms->ItemCount(); ++i) {
    const QWidget* form = RowForm(i);
    TListItem item = lvForms->Item(i);
    if (!form || item.SubItems.empty()) continue;
    const String type = WindowTypeName(form);
    if (item.SubItems[0] == type) continue;
    item.SubItems[0] = type;
    lvForms->SetItem(i, std::move(item));
  }
}

// Gathers the references the remaining rows point to and erases the others from FRefs.
void TWndMgr::DropUnusedRefs() {
  std::vector<const TFormRef*> used;
  for (int32_t i = 0; i < lvForms->ItemCount(); ++i) used.push_back(static_cast<const TFormRef*>(lvForms->Data(i)));
  std::erase_if(FRefs, [&used](const std::unique_ptr<TFormRef>& ARef) {
    return std::find(used.begin(), used.end(), ARef.get()) == used.end();
  });
}

void TWndMgr::SortRows() { lvForms->Sort(lvForms->SortColumn(), lvForms->SortAscending()); }

// Null for a row without a reference and for one whose form has gone, so callers test the result.
QWidget* TWndMgr::RowForm(int32_t AIndex) const {
  const auto* ref = static_cast<const TFormRef*>(lvForms->Data(AIndex));
  return ref ? ref->Form.data() : nullptr;
}

// A row can lag behind reality, so a form counts only if its reference still holds and it is
// registered now.
std::vector<QWidget*> TWndMgr::GetSelectedForms() const {
  std::vector<QWidget*> forms;
  const QList<QWidget*> alive = RegisteredForms();
  for (int32_t i : lvForms->GetSelectedIndicesFast())
    if (QWidget* f = RowForm(i); f && alive.contains(f)) forms.push_back(f);
  return forms;
}

// One row may be selected while its form has gone; the list is then empty and the result null.
QWidget* TWndMgr::GetSelectedForm() const {
  if (lvForms->SelCount() != 1) return nullptr;
  const std::vector<QWidget*> forms = GetSelectedForms();
  return forms.size() == 1 ? forms.front() : nullptr;
}

void TWndMgr::lvFormsSelCntChange() {
  sbForms->setText(QStringLiteral("%1 window(s), %2 selected").arg(lvForms->ItemCount()).arg(lvForms->SelCount()));
}

void TWndMgr::ApplicationEventsHint() {
  const QString hint = TApplicationEvents::Hint();
  if (hint.isEmpty()) lvFormsSelCntChange();
  else sbForms->setText(hint);
}

// Go to needs exactly one row, while Close and Discard take one or more.
void TWndMgr::UpdateActions() {
  const int32_t selected = lvForms->SelCount();
  aGoTo->setEnabled(selected == 1);
  aClose->setEnabled(selected >= 1);
  aDiscard->setEnabled(selected >= 1);
}

void TWndMgr::aGoToExecute() {
  QWidget* form = GetSelectedForm();
  if (!form) return;
  // show() alone would leave a minimized window minimized.
  if (form->isMinimized()) form->showNormal();
  else form->show();
  // For a docked form this is the window around it, which has to come to the front in its place.
  QWidget* window = form->window();
  window->raise();
  window->activateWindow();
  // Focus is set last, and only where the form can take it.
  if (form->isVisible() && form->isEnabled()) form->setFocus(Qt::OtherFocusReason);
}

void TWndMgr::aCloseExecute() {
  // Guarded pointers, because closing one window may free another that is still waiting in the
  // list; its pointer then reads null and is skipped.
  std::vector<QPointer<QWidget>> forms;
  for (QWidget* f : GetSelectedForms()) forms.emplace_back(f);
  // A docked form is the window it is docked in's business.
  for (const QPointer<QWidget>& f : forms)
    if (f && f->isWindow()) f->close();
}

void TWndMgr::aDiscardExecute() {
  std::vector<QPointer<QWidget>> forms;
  for (QWidget* f : GetSelectedForms()) forms.emplace_back(f);
  // Deleting a window also deletes the windows it owns, so each pointer is tested at its turn.
  for (const QPointer<QWidget>& f : forms) {
    if (!f || !f->isWindow()) continue;
    // A visualisation window's close only hides it; discarding frees it with its diagram or scene.
    if (qobject_cast<TVisFrm*>(f.data())) delete f.data();
    else f->close();
  }
}

// Enter and a double-click go to the one selected window, and Delete discards all selected ones.
// The event is then passed on, so the list still handles it.
bool TWndMgr::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AWatched == lvForms->View() && AEvent->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(AEvent)->key();
    // The menu may not have opened since the last change, so the enabled states are renewed before
    // an action is triggered.
    UpdateActions();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && lvForms->SelCount() == 1) aGoTo->trigger();
    else if (key == Qt::Key_Delete && lvForms->SelCount() >= 1) aDiscard->trigger();
  } else if (AWatched == lvForms->View()->viewport() && AEvent->type() == QEvent::MouseButtonDblClick) {
    UpdateActions();
    if (lvForms->SelCount() == 1) aGoTo->trigger();
  }
  return QWidget::eventFilter(AWatched, AEvent);
}

// The owner is checked before the base class is built, so a bad one raises the exception without
// any report. As a child of the form, the watcher is freed with it and needs no delete.
TWindowWatcher::TWindowWatcher(QWidget* AOwner) : QObject(CheckedForm(AOwner)), FForm(AOwner) {
  TWndMgr::FormAdded(FForm);
}

// Runs while the form is being destroyed, so a listener should use the pointer only to find the
// row, not to call the form.
TWindowWatcher::~TWindowWatcher() { TWndMgr::FormDestroyed(FForm); }

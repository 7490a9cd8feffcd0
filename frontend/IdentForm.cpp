// TIdentFrm: the owner-data list over the rows of the last refresh, the popup's items and their commands.
#include "IdentForm.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTreeView>
#include <QVBoxLayout>

#include "ListViewEx.h"
#include "MainForm.h"
#include "MultiInput.h"
#include "QBClipboardText.h"
#include "QBFailures.h"
#include "QBFormat.h"
#include "QtText.h"
#include "TDMB.h"
#include "TableDialog.h"
#include "TaskDialog.h"
#include "TextEditor.h"

// The panel lists the rows of its last refresh and runs commands on the selected ones.
// UpdateIdents remembers the kernel and replaces FIdents; the list asks OnData for its texts, so a
// list index is also an index into FIdents. Commands on a value look it up again by name under the
// store lock, while delete and rename evaluate a command text and then refresh. The first panel
// created registers itself in this pointer.
TIdentFrm* IdentFrm = nullptr;

namespace {

QFont PixelFont(const char* AFamily, int32_t APixels) {
  QFont f(QString::fromLatin1(AFamily));
  f.setPointSizeF(APixels * 72.0 / 96.0);
  return f;
}

void Information(const String& AText) { MsgBox(AText).Info().Execute(nullptr); }

}  // namespace

TIdentFrm::TIdentFrm(QWidget* AOwner) : QWidget(AOwner, Qt::Window) {
  setObjectName(QStringLiteral("IdentFrm"));
  setWindowTitle(QStringLiteral("Identifiers"));
  setFont(PixelFont("Segoe UI", 13));
  resize(850, 405);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  lvIdents = new TListViewEx(this);
  lvIdents->setObjectName(QStringLiteral("lvIdents"));
  lvIdents->SetViewStyle(vsReport);
  lvIdents->SetOwnerData(true);
  lvIdents->SetMultiSelect(true);
  lvIdents->AddColumn(u"Name", 120);
  lvIdents->AddColumn(u"Type", 120);
  lvIdents->AddColumn(u"Value", 50, true);
  if (QHeaderView* h = lvIdents->Header()) h->hide();
  lvIdents->OnData = [this](int32_t AIndex, TListItem& AItem) {
    // UpdateIdents replaces FIdents before it sets the new count, so the list can briefly count
    // more rows than exist. Such a row is left unfilled.
    if (AIndex < 0 || static_cast<size_t>(AIndex) >= FIdents.size()) return;
    const TIdentRowTexts t = IdentRowTexts(FIdents[static_cast<size_t>(AIndex)]);
    AItem.Caption = t.Name;
    AItem.SubItems = {t.Type, t.Value};
  };
  layout->addWidget(lvIdents, 1);
  StatusBar = new QLabel(this);
  StatusBar->setFixedHeight(24);
  StatusBar->setContentsMargins(4, 0, 4, 0);
  layout->addWidget(StatusBar);

  pmIdents = new QMenu(this);
  // Adds one entry and connects its click with the panel as context, so the connection ends with
  // the panel.
  auto item = [this](QMenu* AMenu, const char* ACaption, const char* AHint, std::function<void()> AClick) {
    QAction* a = AMenu->addAction(QString::fromUtf8(ACaption));
    a->setStatusTip(QString::fromUtf8(AHint));
    if (AClick) connect(a, &QAction::triggered, this, std::move(AClick));
    return a;
  };
  mnuOpen = item(pmIdents, "Open", "Opens this variable in a new window.", [this] { OpenSelected(); });
  QFont bold = mnuOpen->font();
  bold.setBold(true);
  mnuOpen->setFont(bold);
  mnuInsert = item(pmIdents, "Insert", "Inserts the identifier at the console's caret (replacing any selection).",
                   [this] { mnuInsertClick(); });
  pmIdents->addSeparator();
  // The part after the tab is only displayed as a key hint; the key itself is handled in
  // eventFilter.
  mnuDelete = item(pmIdents, "Delete\tDel", "Deletes the selected variable(s).", [this] { DeleteSelected(); });
  mnuRename = item(pmIdents, "Rename...\tF2", "Renames the currently selected variable.", [this] { mnuRenameClick(); });
  QMenu* copyMenu = pmIdents->addMenu(QStringLiteral("Copy value"));
  smnuCopyValue = copyMenu->menuAction();
  const struct {
    const char* Caption;
    const char* Hint;
  } forms[] = {
      {"Default form\tCtrl+C", "Copies the value to clipboard using the default format."},
      {"Pretty form", "Copies the value as a multiline string."},
      {"Single line", "Copies the value as a single-line string."},
      {"Truncated single line",
       "Copies the value as a single-line string with an upper bound on the string's length."},
      {"Input form", "Copies the value in input form."},
      {"Unformatted", "Copies the value to clipboard in a simple form suitable for storage and exchange."},
  };
  // The tag is both the index into forms and the format number CopyValue switches on, so the order
  // of the table must match that switch. Separators before 1 and 5 set the default and the
  // unformatted entries apart from the four between them.
  for (int32_t tag = 0; tag < 6; ++tag) {
    if (tag == 1 || tag == 5) copyMenu->addSeparator();
    QAction* a = item(copyMenu, forms[tag].Caption, forms[tag].Hint, [this, tag] { CopyValue(tag); });
    a->setData(tag);
    CopyValueItems.push_back(a);
  }
  mnuCopyName = item(pmIdents, "Copy name", "Copies the name of the identifier to clipboard.", [this] { mnuCopyNameClick(); });
  mnuSaveAs = item(pmIdents, "Save as...\tCtrl+S", "Saves the variable to a file.", [this] { mnuSaveAsClick(); });
  pmIdents->addSeparator();
  auto toggle = [&](const char* ACaption, const char* AHint, bool AOn) {
    // A click sends triggered, but setChecked does not, so the initial states set below start no
    // refresh while later toggles are still null. FKernel is read at the click, not now.
    QAction* a = item(pmIdents, ACaption, AHint, [this] { UpdateIdents(FKernel); });
    a->setCheckable(true);
    a->setChecked(AOn);
    return a;
  };
  mnuShowVariables = toggle("Show variables", "Displays variables in the list.", true);
  mnuShowKernelFunctions = toggle("Show functions", "Displays kernel functions in the list.", false);
  mnuShowOperators = toggle("Show operators", "Displays operators in the list.", false);
  pmIdents->addSeparator();
  mnuHideSystem = toggle("Hide system symbols", "Hides fundamental system symbols.", true);
  connect(pmIdents, &QMenu::aboutToShow, this, [this] { pmIdentsPopup(); });

  QAbstractItemView* view = lvIdents->View();
  view->setContextMenuPolicy(Qt::CustomContextMenu);
  // A scroll area reports the position in viewport coordinates, so the viewport has to do the
  // mapping to the screen.
  connect(view, &QWidget::customContextMenuRequested, this,
          [this, view](const QPoint& APos) { pmIdents->popup(view->viewport()->mapToGlobal(APos)); });
  connect(view, &QAbstractItemView::doubleClicked, this, [this] { OpenSelected(); });
  // Key presses go to the view, not to the panel; the filter sees them before the view does.
  view->installEventFilter(this);
  hide();
  if (!IdentFrm) IdentFrm = this;
}

TIdentFrm::~TIdentFrm() {
  // A second panel that goes away leaves the registered one in place.
  if (IdentFrm == this) IdentFrm = nullptr;
}

void TIdentFrm::UpdateIdents(TQBKernel* AKernel) {
  FKernel = AKernel;
  // A null kernel keeps the rows on display, but the commands that need a kernel then do nothing.
  if (!FKernel) return;
  std::optional<TIdentRows> rows =
      ReadIdents(*FKernel,
                 IdentKinds(mnuShowVariables->isChecked(), mnuShowKernelFunctions->isChecked(),
                            mnuShowOperators->isChecked()),
                 mnuHideSystem->isChecked());
  if (!rows) return;
  // From here on, row pointers obtained from SingleSelection or SingleVariable before the refresh
  // are invalid.
  FIdents = std::move(*rows);
  lvIdents->SetItemCount(static_cast<int32_t>(FIdents.size()));
  // Texts can change while the number of rows stays the same, so the view is repainted in any
  // case.
  lvIdents->View()->viewport()->update();
  lvIdents->AdjustColumns();
  StatusBar->setText(QString::fromStdU16String(IdentCountText(FIdents.size())));
}

std::vector<int32_t> TIdentFrm::GetSelectedIndices() const { return lvIdents->GetSelectedIndicesFast(); }

// Focus and selection can differ: a Ctrl+click that deselects a row leaves the focus on it, and
// the commands must then act on the row that is still selected.
int32_t TIdentFrm::ItemIndex() const {
  const QModelIndex current = lvIdents->View()->currentIndex();
  const int32_t row = current.isValid() ? current.row() : -1;
  // The item index is the focused row when it is selected, else the first selected one.
  return row >= 0 && lvIdents->Selected(row) ? row : lvIdents->SelectedIndex();
}

// The result points into FIdents and holds only until the next refresh; code that opens a dialog
// or runs a callback copies what it needs first.
const TQBKernel::TIdentInfo* TIdentFrm::SingleVariable() const {
  return SingleVariableSelection(FIdents, GetSelectedIndices(), ItemIndex());
}

// Runs each time the menu is about to show. The keys bypass these states, so every command tests
// the selection again for itself.
void TIdentFrm::pmIdentsPopup() {
  const TIdentMenuEnabling e = IdentMenuEnabling(FIdents, GetSelectedIndices(), ItemIndex());
  mnuOpen->setEnabled(e.Open);
  mnuRename->setEnabled(e.Rename);
  mnuSaveAs->setEnabled(e.SaveAs);
  for (QAction* a : CopyValueItems) a->setEnabled(e.CopyValue);
  mnuInsert->setEnabled(e.Insert);
  mnuCopyName->setEnabled(e.CopyName);
  mnuDelete->setEnabled(e.Delete);
}

bool TIdentFrm::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AWatched == lvIdents->View() && AEvent->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(AEvent);
    const bool ctrl = key->modifiers() & Qt::ControlModifier;
    switch (key->key()) {
      case Qt::Key_Return:
      // Returning true ends the key here, so the view does not act on it as well.
      case Qt::Key_Enter: OpenSelected(); return true;
      case Qt::Key_Delete: DeleteSelected(); return true;
      case Qt::Key_F2: mnuRenameClick(); return true;
      case Qt::Key_C:
        // Without Ctrl the letter goes on to the view, which can use it for its keyboard search.
        if (ctrl) {
          CopyValue(0);
          return true;
        }
        break;
      case Qt::Key_S:
        if (ctrl) {
          mnuSaveAsClick();
          return true;
        }
        break;
      default: break;
    }
  }
  return QWidget::eventFilter(AWatched, AEvent);
}

void TIdentFrm::WithSelectedValue(const std::function<void(const TQBKernel::TIdentInfo&, TQuorbexObject&)>& AAction) {
  const TQBKernel::TIdentInfo* row = SingleVariable();
  if (!row || !FKernel) return;
  // A copy, because a refresh during the action would replace FIdents and leave row dangling.
  const TQBKernel::TIdentInfo chosen = *row;
  TQBKernel::TLockInfo lock;
  FKernel->LockObjStore(lock);
  // Declared only after the lock is taken, so its destructor pairs with that lock on a normal
  // return, on a missing variable and on an exception from the lookup or the action.
  struct TUnlock {
    TQBKernel& Kernel;
    TQBKernel::TLockInfo& Lock;
    ~TUnlock() { Kernel.UnlockObjStore(Lock); }
  } unlock{*FKernel, lock};
  // The row carries only texts, so the value is fetched anew by name; a null result skips the
  // action. The reference is protected by the lock only until AAction returns.
  if (TQuorbexObject* v = FKernel->GetVariableRef(chosen.Name, TQBKernel::VariableRefKey)) AAction(chosen, *v);
}

void TIdentFrm::OpenSelected() {
  WithSelectedValue([this](const TQBKernel::TIdentInfo& ARow, TQuorbexObject& AValue) {
    // Calling an empty std::function would throw, so without a handler opening does nothing.
    if (OnShowObject) OnShowObject(AValue, ARow.Name);
  });
}

void TIdentFrm::mnuInsertClick() {
  // Functions and operators can be inserted too, hence the selection test that accepts any kind of
  // row.
  const TQBKernel::TIdentInfo* row = SingleSelection(FIdents, GetSelectedIndices(), ItemIndex());
  if (!row || !QuorbexMainForm || !QuorbexMainForm->teConsole) return;
  TTextEditor& console = *QuorbexMainForm->teConsole;
  // Into the input line, never into earlier output.
  if (console.EditMode() == emConsole && console.CaretPos().Y != console.LineCount() - 1)
    console.TextFile()->GotoEOF(false);
  console.InsertText(row->Name);
}

void TIdentFrm::DeleteSelected() {
  if (!FKernel) return;
  const std::vector<int32_t> selected = GetSelectedIndices();
  if (selected.empty()) return;
  // The plan drops functions, operators and protected variables, so a mixed selection still
  // deletes what it can.
  const TIdentDeletePlan plan = PlanDelete(FIdents, selected);
  if (plan.Abort) return;
  if (plan.Names.empty()) {
    // The message is empty when the selection held only functions or operators; then nothing is
    // shown at all.
    if (!plan.ProtectedMessage.empty()) Information(plan.ProtectedMessage);
    return;
  }
  // Any answer other than Yes, closing the box included, leaves the variables alone.
  if (TTableDialog::ShowTable(QuorbexMainForm, u"Quorbex", u"Do you want to delete these variables?", plan.Names,
                              plan.Previews, {mrYes, mrNo}, {u"&Yes", u"&No"}, mrYes, mrNo, mtConfirmation, 0,
                              0) != mrYes)
    return;
  const String command = DeleteCommandText(plan.Names);
  if (command.empty()) return;
  const TQuorbexObject* result = FKernel->Evaluate(command);
  // A failed command comes back as a result object, not as an exception; it is turned into one
  // here, and the refresh below is then skipped.
  if (IsFailure(result)) throw Exception(static_cast<const TQuorbexFailure*>(result)->FailureReason());
  UpdateIdents(FKernel);
}

void TIdentFrm::mnuRenameClick() {
  const TQBKernel::TIdentInfo* row = SingleVariable();
  if (!row || !FKernel) return;
  // The menu leaves Rename enabled for protected variables, so this is where the user learns why
  // it is refused.
  if (IsProtected(*row)) {
    Information(u"The selected variable is protected and cannot be renamed.");
    return;
  }
  // Copied before the input box opens: while it is open a refresh can replace FIdents, and row
  // would no longer be valid.
  const String oldName = row->Name;
  String newName = oldName;
  if (!TMultiInputBox::TextInputBoxEx(window(), u"Quorbex", u"Please enter the name of the variable:", newName,
                                      ecNormal, [](const String& AText) { return IsValidIdent(AText); }) ||
      newName == oldName)
    return;
  // Gives a plain message for the usual case. The command tests the name again when it runs, as a
  // variable may have appeared in the meantime.
  if (FKernel->VariableExists(newName)) {
    MsgBox(u"").TextFmt(u"There already exists a variable named \"%s\".", {newName}).Info().Execute(nullptr);
    return;
  }
  const TQuorbexObject* result = FKernel->Evaluate(RenameCommandText(oldName, newName));
  if (IsFailure(result)) throw Exception(static_cast<const TQuorbexFailure*>(result)->FailureReason());
  UpdateIdents(FKernel);
}

void TIdentFrm::CopyValue(int32_t AFormat) {
  if (AFormat < 0 || AFormat > 5) return;
  // The action runs only when FKernel is set, so the cases below may use it unchecked. Only forms
  // 1 and 2 pass on the kernel's format options.
  WithSelectedValue([this, AFormat](const TQBKernel::TIdentInfo&, TQuorbexObject& AValue) {
    switch (AFormat) {
      case 0: AValue.CopyToClipboard(); break;
      case 1: SetClipboardText(AValue.GetAsMultilineText(FKernel->FormatOptions())); break;
      case 2: SetClipboardText(AValue.GetAsSingleLineText(FKernel->FormatOptions())); break;
      case 3: SetClipboardText(AValue.ToPreviewString()); break;
      case 4: SetClipboardText(AValue.ToInputString()); break;
      case 5: SetClipboardText(AValue.ToString()); break;
    }
  });
}

void TIdentFrm::mnuCopyNameClick() {
  // A name needs neither kernel nor lock, so this works for every kind of row.
  if (const TQBKernel::TIdentInfo* row = SingleSelection(FIdents, GetSelectedIndices(), ItemIndex()))
    SetClipboardText(row->Name);
}

void TIdentFrm::mnuSaveAsClick() {
  // The whole save runs inside the store lock, because AValue refers to the kernel's own value.
  WithSelectedValue([](const TQBKernel::TIdentInfo& ARow, TQuorbexObject& AValue) {
    AValue.SaveToFile(static_cast<void*>(QuorbexMainForm), ARow.Name);
  });
}

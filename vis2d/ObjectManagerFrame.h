// The object manager of both engines: a frame over an object list, a row per listed drawable with its visibility as
// the check box, and the commands that show, hide, delete and reorder them and edit their metadata, by menu, keys
// and double click. TFrameBase is the engine's frame base, TDrawableT its drawable, TListT its object list; an
// engine's frame instantiates it explicitly in its unit, where its drawables are complete types.
#pragma once

#include <QAbstractItemView>
#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QVBoxLayout>

#include <functional>
#include <utility>
#include <vector>

#include "ListViewEx.h"
#include "ObjectMetadataFrm.h"
#include "QtText.h"

// The character a key press types: its text, else Ctrl+letter as the control code and Backspace as 8.
char16_t ObjectManagerCharCode(const QKeyEvent* AEvent);

// Each row carries its drawable's pointer in Data, so a command goes from the row to the drawable
// and then to the list, and commands that change texts or order end in Initialize, which makes the
// rows anew. Menu items, keys and double clicks do not trigger an action directly: they pass
// through Run, which brings the enabled states up to date first. The check box is the path by
// which visibility reaches a drawable.
template <class TFrameBase, class TDrawableT, class TListT>
class TObjectManagerFrame : public TFrameBase {
 public:
  // One row per listed drawable in list order; the single selected drawable stays selected.
  void Initialize() override;

  TListViewEx* ListView;
  // These actions hold the handlers and the enabled states; the menu shows separate items that
  // mirror them.
  QAction *aMeta, *aShow, *aHide, *aDelete, *aMoveUp, *aMoveDown;
  QMenu* PopupMenu;

  // The actions' enabled states after the selection.
  void UpdateActions();

 protected:
  TObjectManagerFrame(QWidget* AOwner, TDrawableT* ADrawable);
  // Whether the list's drawable has a row.
  virtual bool Listed(const TDrawableT* ADrawable) const { return true; }
  // The command Delete on the selected rows.
  virtual void DeleteSelected() = 0;
  // Gives nullptr for a row outside the list, such as the index that stands for no selection.
  TDrawableT* RowDrawable(int32_t ARow) const;
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;

 private:
  // Runs the action when it is enabled for the current selection.
  void Run(QAction* AAction);
  void SetMetadata();
  void SetSelectedVisible(bool AValue);
  void Move(bool AUp);
};

template <class TFrameBase, class TDrawableT, class TListT>
TObjectManagerFrame<TFrameBase, TDrawableT, TListT>::TObjectManagerFrame(QWidget* AOwner, TDrawableT* ADrawable)
    : TFrameBase(AOwner, ADrawable) {
  this->setWindowTitle(QStr(u"Object Manager"));
  this->setMinimumSize(317, 128);
  this->resize(651, 368);
  this->FrameLayout()->setContentsMargins(0, 0, 0, 0);

  ListView = new TListViewEx(this);
  ListView->setObjectName(QStringLiteral("lvObjects"));
  ListView->SetViewStyle(vsReport);
  ListView->SetCheckboxes(true);
  ListView->SetMultiSelect(true);
  ListView->AddColumn(u"Type", 100);
  ListView->AddColumn(u"Title", 100);
  ListView->AddColumn(u"Description", 100, true);
  ListView->View()->setFrameShape(QFrame::NoFrame);
  this->FrameLayout()->addWidget(ListView);
  // This handler is the one place in the template that writes visibility to a drawable.
  // SetSelectedVisible only sets check boxes and depends on it.
  ListView->OnItemChecked = [this](int32_t ARow) {
    if (TDrawableT* d = RowDrawable(ARow)) d->SetVisible(ListView->Checked(ARow));
  };
  ListView->OnSelCntChange = [this] { UpdateActions(); };
  // Both filters are needed: key presses go to the view itself, mouse events to its viewport.
  ListView->View()->installEventFilter(this);
  ListView->View()->viewport()->installEventFilter(this);

  auto action = [this](StringView ACaption, StringView AHint, const char* AName, std::function<void()> AHandler) {
    auto* a = new QAction(QStr(ACaption), this);
    a->setObjectName(QString::fromLatin1(AName));
    a->setStatusTip(QStr(AHint));
    a->setToolTip(QStr(AHint));
    QObject::connect(a, &QAction::triggered, this, std::move(AHandler));
    return a;
  };
  aMeta = action(u"Set metadata...", u"Lets you change the object's metadata.", "aMeta", [this] { SetMetadata(); });
  aShow = action(u"Show", u"Shows the selected objects.", "aShow", [this] { SetSelectedVisible(true); });
  aHide = action(u"Hide", u"Hides the selected objects.", "aHide", [this] { SetSelectedVisible(false); });
  aDelete = action(u"Delete", u"Deletes the selected objects.", "aDelete", [this] { DeleteSelected(); });
  aMoveUp = action(u"Move up", u"Moves the selected item one step up in the list.", "aMoveUp", [this] { Move(true); });
  aMoveDown = action(u"Move down", u"Moves the selected item one step down in the list.", "aMoveDown",
                     [this] { Move(false); });

  // The menu's items name the keys; they follow their actions' enabled states.
  PopupMenu = new QMenu(this);
  // The text after the tab is only shown as a key hint and registers no shortcut; eventFilter
  // handles the keys. A pair without an action stands for a separator.
  const std::pair<QAction*, const char16_t*> items[] = {
      {aMeta, u"Set metadata..."}, {nullptr, nullptr},         {aShow, u"Show\tCtrl+S"},
      {aHide, u"Hide\tCtrl+H"},    {nullptr, nullptr},         {aDelete, u"Delete\tDel"},
      {nullptr, nullptr},          {aMoveUp, u"Move up\tCtrl+Up"}, {aMoveDown, u"Move down\tCtrl+Down"},
  };
  for (const auto& [a, caption] : items) {
    if (!a) {
      PopupMenu->addSeparator();
      continue;
    }
    QAction* item = PopupMenu->addAction(QStr(caption));
    item->setStatusTip(a->statusTip());
    item->setEnabled(a->isEnabled());
    // The item is the connection's context, so the link ends with the item. Later calls of
    // UpdateActions reach the menu through this signal.
    QObject::connect(a, &QAction::changed, item, [a, item] { item->setEnabled(a->isEnabled()); });
    // The item calls Run instead of triggering the action, so the state is checked again at the
    // moment of the click.
    QObject::connect(item, &QAction::triggered, a, [this, a] { Run(a); });
    if (a == aMeta) PopupMenu->setDefaultAction(item);
  }
  ListView->View()->setContextMenuPolicy(Qt::CustomContextMenu);
  // For a scroll area the position comes in viewport coordinates, so the viewport must map it, not
  // the view.
  QObject::connect(ListView->View(), &QWidget::customContextMenuRequested, this, [this](const QPoint& APos) {
    UpdateActions();
    PopupMenu->popup(ListView->View()->viewport()->mapToGlobal(APos));
  });
  // With nothing selected this disables all six actions, and the menu items follow.
  UpdateActions();
}

template <class TFrameBase, class TDrawableT, class TListT>
void TObjectManagerFrame<TFrameBase, TDrawableT, TListT>::Initialize() {
  TFrameBase::Initialize();
  TListT& list = this->template Edited<TListT>();
  // The selection must be read before ClearItems drops the rows. The pointer is only compared
  // later, never dereferenced, so its drawable need not exist any more. With no row or several
  // rows selected nothing is kept.
  TDrawableT* kept = ListView->SelCount() == 1 ? RowDrawable(ListView->SelectedIndex()) : nullptr;
  ListView->ClearItems();
  ListView->BeginUpdate();
  for (int32_t i = 0; i < list.ItemCount(); ++i) {
    TDrawableT* d = list.GetItem(i);
    // Skipped drawables make row numbers differ from list indexes: in a list A, B, C with B
    // unlisted, C has index 2 but row 1. Code that starts from a row must therefore use
    // RowDrawable, not GetItem.
    if (!Listed(d)) continue;
    TListItem item{d->Name(), {d->Title(), d->Description()}};
    item.Checked = d->Visible();
    item.Data = d;
    ListView->AddItem(std::move(item));
  }
  ListView->EndUpdate();
  for (int32_t i = 0; kept && i < ListView->ItemCount(); ++i)
    if (RowDrawable(i) == kept) {
      ListView->SetSelected(i, true);
      // The current index moves too, so that arrow keys continue from the kept row; NoUpdate
      // leaves the selection just set as it is.
      ListView->View()->selectionModel()->setCurrentIndex(ListView->View()->model()->index(i, 0),
                                                           QItemSelectionModel::NoUpdate);
    }
  ListView->AdjustColumns();
  UpdateActions();
}

template <class TFrameBase, class TDrawableT, class TListT>
TDrawableT* TObjectManagerFrame<TFrameBase, TDrawableT, TListT>::RowDrawable(int32_t ARow) const {
  // Initialize stored a TDrawableT pointer in Data, and the cast back has to name the same type.
  return ARow >= 0 && ARow < ListView->ItemCount() ? static_cast<TDrawableT*>(ListView->Data(ARow)) : nullptr;
}

template <class TFrameBase, class TDrawableT, class TListT>
void TObjectManagerFrame<TFrameBase, TDrawableT, TListT>::UpdateActions() {
  // With three rows and only row 0 selected, Move up is off and Move down is on; on row 2 it is
  // the reverse. With a single row both are off. Show, Hide and Delete accept several rows, the
  // others need exactly one.
  const int32_t n = ListView->SelCount(), row = ListView->SelectedIndex();
  aMeta->setEnabled(n == 1);
  for (QAction* a : {aShow, aHide, aDelete}) a->setEnabled(n > 0);
  aMoveUp->setEnabled(n == 1 && row > 0);
  aMoveDown->setEnabled(n == 1 && row < ListView->ItemCount() - 1);
}

template <class TFrameBase, class TDrawableT, class TListT>
void TObjectManagerFrame<TFrameBase, TDrawableT, TListT>::Run(QAction* AAction) {
  // The states are refreshed first because the test below relies on them, whichever way the
  // command was given.
  UpdateActions();
  if (AAction->isEnabled()) AAction->trigger();
}

template <class TFrameBase, class TDrawableT, class TListT>
void TObjectManagerFrame<TFrameBase, TDrawableT, TListT>::SetMetadata() {
  if (ListView->SelCount() != 1) return;
  // The rows hold copies of the title and description made by Initialize, so they are rebuilt
  // after OK; Cancel leaves them alone.
  if (EditObjectMetadata(this, RowDrawable(ListView->SelectedIndex()))) Initialize();
}

template <class TFrameBase, class TDrawableT, class TListT>
void TObjectManagerFrame<TFrameBase, TDrawableT, TListT>::SetSelectedVisible(bool AValue) {
  for (int32_t row : ListView->GetSelectedIndicesFast()) ListView->SetChecked(row, AValue);
}

template <class TFrameBase, class TDrawableT, class TListT>
void TObjectManagerFrame<TFrameBase, TDrawableT, TListT>::Move(bool AUp) {
  if (ListView->SelCount() != 1) return;
  const int32_t row = ListView->SelectedIndex();
  // The first row has no neighbour above and the last none below; past this test both RowDrawable
  // calls below name an existing row.
  if (AUp ? row <= 0 : row >= ListView->ItemCount() - 1) return;
  // Drawables without a row may lie between two rows, so the drawable moves until it has passed its neighbour row.
  TListT& list = this->template Edited<TListT>();
  TDrawableT* moved = RowDrawable(row);
  TDrawableT* neighbour = RowDrawable(AUp ? row - 1 : row + 1);
  // Take the list A, x, B where x has no row, and B moves up: index 2 is above 0, so the order
  // becomes A, B, x; index 1 is still above 0, so it becomes B, A, x, and 0 against 1 ends the
  // loop. Every MoveUp or MoveDown must change the order, or the loop would not end.
  while (AUp ? list.IndexOf(moved) > list.IndexOf(neighbour) : list.IndexOf(moved) < list.IndexOf(neighbour)) {
    if (AUp)
      list.MoveUp(moved);
    else
      list.MoveDown(moved);
  }
  // One row is selected here, so Initialize keeps the selection on the moved drawable in its new
  // row.
  Initialize();
}

template <class TFrameBase, class TDrawableT, class TListT>
bool TObjectManagerFrame<TFrameBase, TDrawableT, TListT>::eventFilter(QObject* AWatched, QEvent* AEvent) {
  // False lets the view handle the double click as well, after the command has run.
  if (AEvent->type() == QEvent::MouseButtonDblClick && AWatched == ListView->View()->viewport()) {
    if (ListView->SelCount() == 1) Run(aMeta);
    return false;
  }
  if (AEvent->type() != QEvent::KeyPress || AWatched != ListView->View()) return false;
  auto* key = static_cast<QKeyEvent*>(AEvent);
  const bool ctrl = key->modifiers() & Qt::ControlModifier;
  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Without a single selected row the key is left to the view. Delete, in contrast, is
      // consumed even when its action is disabled.
      if (ListView->SelCount() != 1) return false;
      Run(aMeta);
      return true;
    case Qt::Key_Delete: Run(aDelete); return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
      // Arrow keys without Ctrl stay with the view, which moves the selection by them.
      if (!ctrl) return false;
      Run(key->key() == Qt::Key_Up ? aMoveUp : aMoveDown);
      return true;
    default: break;
  }
  // Ctrl+H gives 8 as H is the eighth letter, and Ctrl+S gives 19. Backspace gives 8 too, so it
  // also hides the selected objects.
  switch (ObjectManagerCharCode(key)) {
    case 8: Run(aHide); return true;
    case 19: Run(aShow); return true;
    default: return false;
  }
}

template <class TFrameBase, class TDrawableT, class TListT>
void TObjectManagerFrame<TFrameBase, TDrawableT, TListT>::resizeEvent(QResizeEvent* AEvent) {
  TFrameBase::resizeEvent(AEvent);
  // The columns are fitted again after the base has handled the new size.
  ListView->AdjustColumns();
}

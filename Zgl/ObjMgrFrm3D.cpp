// The object manager works on the rows' objects directly: a check box is the object's visibility, and every
// command that removes, reorders or renames objects refills the rows, so no row outlives its object.
#include "ObjMgrFrm3D.h"

#include <QAbstractItemView>
#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QVBoxLayout>

#include <functional>
#include <utility>
#include <vector>

#include "Drawable3D.h"
#include "ListViewEx.h"
#include "ObjectMetadataFrm.h"
#include "QtText.h"
#include "ZglError.h"

namespace {

// The character a key press types: its text, else Ctrl+letter as the control code and Backspace as 8.
char16_t CharCode(const QKeyEvent* AEvent) {
  const QString text = AEvent->text();
  if (text.size() == 1) return text[0].unicode();
  const int key = AEvent->key();
  if ((AEvent->modifiers() & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
    return static_cast<char16_t>(key - Qt::Key_A + 1);
  return key == Qt::Key_Backspace ? 8 : 0;
}

}  // namespace

TVis3D_DrawableListSettingsFrm::TVis3D_DrawableListSettingsFrm(QWidget* AOwner, TDrawable3D* ADrawable)
    : TDrawableOptionsFrm3D(AOwner, ADrawable) {
  setWindowTitle(QStr(u"Object Manager"));
  setMinimumSize(317, 128);
  resize(651, 368);
  FrameLayout()->setContentsMargins(0, 0, 0, 0);

  ListView = Named(new TListViewEx(this), "lvObjects");
  ListView->SetViewStyle(vsReport);
  ListView->SetCheckboxes(true);
  ListView->SetMultiSelect(true);
  ListView->AddColumn(u"Type", 100);
  ListView->AddColumn(u"Title", 100);
  ListView->AddColumn(u"Description", 100, true);
  ListView->View()->setFrameShape(QFrame::NoFrame);
  FrameLayout()->addWidget(ListView);
  ListView->OnItemChecked = [this](int32_t ARow) {
    if (TDrawable3D* d = RowDrawable(ARow)) d->SetVisible(ListView->Checked(ARow));
  };
  ListView->OnSelCntChange = [this] { UpdateActions(); };
  ListView->View()->installEventFilter(this);
  ListView->View()->viewport()->installEventFilter(this);

  auto action = [this](StringView ACaption, StringView AHint, const char* AName, std::function<void()> AHandler) {
    auto* a = Named(new QAction(QStr(ACaption), this), AName);
    a->setStatusTip(QStr(AHint));
    a->setToolTip(QStr(AHint));
    connect(a, &QAction::triggered, this, std::move(AHandler));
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
    connect(a, &QAction::changed, item, [a, item] { item->setEnabled(a->isEnabled()); });
    connect(item, &QAction::triggered, a, [this, a] { Run(a); });
    if (a == aMeta) PopupMenu->setDefaultAction(item);
  }
  ListView->View()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ListView->View(), &QWidget::customContextMenuRequested, this, [this](const QPoint& APos) {
    UpdateActions();
    PopupMenu->popup(ListView->View()->viewport()->mapToGlobal(APos));
  });
  UpdateActions();
}

void TVis3D_DrawableListSettingsFrm::Initialize() {
  TDrawableOptionsFrm3D::Initialize();
  auto& list = Edited<TDrawableList3D>();
  TDrawable3D* kept = ListView->SelCount() == 1 ? RowDrawable(ListView->SelectedIndex()) : nullptr;
  ListView->ClearItems();
  ListView->BeginUpdate();
  for (int32_t i = 0; i < list.ItemCount(); ++i) {
    TDrawable3D* d = list.GetItem(i);
    if (d->Parent()) continue;
    TListItem item{d->Name(), {d->Title(), d->Description()}};
    item.Checked = d->Visible();
    item.Data = d;
    ListView->AddItem(std::move(item));
  }
  ListView->EndUpdate();
  for (int32_t i = 0; kept && i < ListView->ItemCount(); ++i)
    if (RowDrawable(i) == kept) {
      ListView->SetSelected(i, true);
      ListView->View()->selectionModel()->setCurrentIndex(ListView->View()->model()->index(i, 0),
                                                           QItemSelectionModel::NoUpdate);
    }
  ListView->AdjustColumns();
  UpdateActions();
}

TDrawable3D* TVis3D_DrawableListSettingsFrm::RowDrawable(int32_t ARow) const {
  return ARow >= 0 && ARow < ListView->ItemCount() ? static_cast<TDrawable3D*>(ListView->Data(ARow)) : nullptr;
}

void TVis3D_DrawableListSettingsFrm::UpdateActions() {
  const int32_t n = ListView->SelCount(), row = ListView->SelectedIndex();
  aMeta->setEnabled(n == 1);
  for (QAction* a : {aShow, aHide, aDelete}) a->setEnabled(n > 0);
  aMoveUp->setEnabled(n == 1 && row > 0);
  aMoveDown->setEnabled(n == 1 && row < ListView->ItemCount() - 1);
}

void TVis3D_DrawableListSettingsFrm::Run(QAction* AAction) {
  UpdateActions();
  if (AAction->isEnabled()) AAction->trigger();
}

void TVis3D_DrawableListSettingsFrm::SetMetadata() {
  if (ListView->SelCount() != 1) return;
  if (EditObjectMetadata(this, RowDrawable(ListView->SelectedIndex()))) Initialize();
}

void TVis3D_DrawableListSettingsFrm::SetSelectedVisible(bool AValue) {
  for (int32_t row : ListView->GetSelectedIndicesFast()) ListView->SetChecked(row, AValue);
}

void TVis3D_DrawableListSettingsFrm::DeleteSelected() {
  TSceneHost* ctl = FDrawable->Control();
  std::vector<TDrawable3D*> doomed;
  for (int32_t row : ListView->GetSelectedIndicesFast()) doomed.push_back(RowDrawable(row));
  if (doomed.empty() || !ctl) return;
  // The rows point at the objects: they are rebuilt before anything is reported, so none outlives its object.
  bool skipped = false;
  try {
    for (TDrawable3D* d : doomed) {
      if (d->Protected) {
        skipped = true;
        continue;
      }
      ctl->RemoveObject(d);
    }
  } catch (...) {
    Initialize();
    throw;
  }
  Initialize();
  if (skipped) throw EZglError(u"Cannot remove protected object.");
}

void TVis3D_DrawableListSettingsFrm::Move(bool AUp) {
  if (ListView->SelCount() != 1) return;
  const int32_t row = ListView->SelectedIndex();
  if (AUp ? row <= 0 : row >= ListView->ItemCount() - 1) return;
  // The rows are the top-level objects only; children listed nowhere may lie between two rows, so the object
  // moves until it has passed its neighbour row.
  auto& list = Edited<TDrawableList3D>();
  TDrawable3D* moved = RowDrawable(row);
  TDrawable3D* neighbour = RowDrawable(AUp ? row - 1 : row + 1);
  while (AUp ? list.IndexOf(moved) > list.IndexOf(neighbour) : list.IndexOf(moved) < list.IndexOf(neighbour)) {
    if (AUp)
      list.MoveUp(moved);
    else
      list.MoveDown(moved);
  }
  Initialize();
}

bool TVis3D_DrawableListSettingsFrm::eventFilter(QObject* AWatched, QEvent* AEvent) {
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
      if (ListView->SelCount() != 1) return false;
      Run(aMeta);
      return true;
    case Qt::Key_Delete: Run(aDelete); return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
      if (!ctrl) return false;
      Run(key->key() == Qt::Key_Up ? aMoveUp : aMoveDown);
      return true;
    default: break;
  }
  switch (CharCode(key)) {
    case 8: Run(aHide); return true;
    case 19: Run(aShow); return true;
    default: return false;
  }
}

void TVis3D_DrawableListSettingsFrm::resizeEvent(QResizeEvent* AEvent) {
  TDrawableOptionsFrm3D::resizeEvent(AEvent);
  ListView->AdjustColumns();
}

// TVisMgr: the visual-object manager. The registries' change hook only restarts the refresh timer, since it runs
// inside the objects' constructors and destructors; the list, the registries and the objects are read from the timer.
#include "VisMgrForm.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>
#include <vector>

#include "ApplicationEvents.h"
#include "ClientDefs.h"
#include "Drawable.h"
#include "Drawable3D.h"
#include "FormFader.h"
#include "ListViewEx.h"
#include "ObjectMetadataFrm.h"
#include "QBFormat.h"
#include "QtText.h"
#include "SceneHost.h"
#include "WindowWatcher.h"
#include "ZglError.h"

// Keeps a table of the registered 2D and 3D objects in step with their registries and runs
// commands on the selected rows. A change notice reaches ObjectsChanged through the process-wide
// hook and restarts a 500 ms timer while the window is visible; the timeout runs RefreshList,
// which rebuilds the whole table. Commands turn a row's GUID text back into an object at the
// moment of use, so a row may outlive its object. The menu, the keys and the double-click end in
// the same command methods.
TVisMgr* VisMgr = nullptr;

namespace {

// The GUID column: the fourth sub-item, never shown.
constexpr size_t GUIDSubItem = 3;

// The value 0 to 15 of one hex digit, such as 11 for both b and B; -1 makes ReadGUID reject the
// text.
int HexDigit(char16_t C) {
  if (C >= u'0' && C <= u'9') return C - u'0';
  if (C >= u'a' && C <= u'f') return C - u'a' + 10;
  if (C >= u'A' && C <= u'F') return C - u'A' + 10;
  return -1;
}

// The registry form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", either letter case; false for anything else.
bool ReadGUID(StringView AText, TGUID& AGUID) {
  // 32 digits, four dashes and two braces make 38 characters. With the length settled first, no
  // index below can run past the end.
  if (AText.size() != 38 || AText.front() != u'{' || AText.back() != u'}') return false;
  uint8_t bytes[16];
  size_t pos = 1;
  for (int i = 0; i < 16; ++i) {
    // Dashes precede bytes 4, 6, 8 and 10, which puts them at positions 9, 14, 19 and 24.
    if (i == 4 || i == 6 || i == 8 || i == 10) {
      if (AText[pos++] != u'-') return false;
    }
    const int hi = HexDigit(AText[pos]), lo = HexDigit(AText[pos + 1]);
    if (hi < 0 || lo < 0) return false;
    // The first digit is the high half: "3F" gives 3 << 4 | 15 = 63.
    bytes[i] = static_cast<uint8_t>(hi << 4 | lo);
    pos += 2;
  }
  // The bytes are in text order, so the first three fields are put together with the most
  // significant byte first, whatever the machine's byte order: a text starting "{00000102-" gives
  // D1 = 258. AGUID is written only after the whole text has been accepted.
  AGUID.D1 = uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
  AGUID.D2 = static_cast<uint16_t>(bytes[4] << 8 | bytes[5]);
  AGUID.D3 = static_cast<uint16_t>(bytes[6] << 8 | bytes[7]);
  for (int i = 0; i < 8; ++i) AGUID.D4[i] = bytes[8 + i];
  return true;
}

// The row's GUID text, empty for a row without one.
String RowGUIDText(const TListItem& AItem) {
  return AItem.SubItems.size() > GUIDSubItem ? AItem.SubItems[GUIDSubItem] : String();
}

// RowObject and RemoveCommand both come through here. A null result is an ordinary answer for an
// object that has gone since the last rebuild, so callers must test for it.
TVisObj* ResolveGUIDText(const String& AText) {
  TGUID guid;
  if (AText.empty() || !ReadGUID(AText, guid) || guid == TGUID()) return nullptr;
  TDrawable* d = nullptr;
  if (TDrawable::TryGetDrawableByGUID(guid, d)) return d;
  TDrawable3D* d3 = nullptr;
  if (TDrawable3D::TryGetDrawableByGUID(guid, d3)) return d3;
  return nullptr;
}

// The hourglass for the length of a command, the default cursor again on every way out.
class TBusyCursor {
 public:
  // Qt stacks override cursors, so this push needs exactly one matching pop; a copy of the guard
  // would pop twice, hence no copying.
  TBusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TBusyCursor() { QGuiApplication::restoreOverrideCursor(); }
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;
};

// Qt silently substitutes a missing font family, so the family it resolved is compared with the
// one asked for, and the fallback is taken when they differ.
QFont PixelFont(const char* AFamily, const char* AFallback, int32_t APixelHeight) {
  QFont f(QString::fromLatin1(AFamily));
  if (QFontInfo(f).family() != QString::fromLatin1(AFamily)) f = QFont(QString::fromLatin1(AFallback));
  f.setPixelSize(APixelHeight);
  return f;
}

}  // namespace

// Goes by dynamic type, so descendants of either class get the same text as the class itself.
String ObjectKindText(const TVisObj& AObject) {
  if (dynamic_cast<const TDrawable*>(&AObject)) return u"2D object";
  if (dynamic_cast<const TDrawable3D*>(&AObject)) return u"3D object";
  return u"object";
}

String StripClassPrefix(const String& AClassName) {
  return !AClassName.empty() && AClassName.front() == u'T' ? AClassName.substr(1) : AClassName;
}

TVisObj* RowObject(const TListItem& AItem) {
  if (AItem.SubItems.size() <= GUIDSubItem) return nullptr;
  return ResolveGUIDText(AItem.SubItems[GUIDSubItem]);
}

// The list, status bar, timer and menu come first, and the change hook comes near the end: a
// notice restarts the timer, which must exist by then. The widgets, the timer and the menu are
// children of this window and are freed with it.
TVisMgr::TVisMgr(QWidget* AOwner, std::function<bool(const TGUID&)> AShowVisual)
    : QWidget(AOwner, Qt::Window), FShowVisual(std::move(AShowVisual)) {
  setObjectName(QStringLiteral("VisMgr"));
  setWindowTitle(QStringLiteral("Visualization Objects"));
  setFont(PixelFont("Segoe UI", "DejaVu Sans", DpiScale(12)));
  resize(DpiScale(852), DpiScale(412));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  lvItems = new TListViewEx(this);
  lvItems->setObjectName(QStringLiteral("lvItems"));
  lvItems->SetViewStyle(vsReport);
  lvItems->SetMultiSelect(true);
  // These columns show the caption and sub-items 0 to 2. The GUID in sub-item 3 stays out of sight
  // because it has no column; a fifth column would reveal it.
  for (const char16_t* caption : {u"Name", u"Type", u"Title", u"Description"})
    lvItems->AddColumn(caption, DpiScale(200));
  lvItems->View()->setFrameShape(QFrame::NoFrame);
  lvItems->View()->setEditTriggers(QAbstractItemView::NoEditTriggers);
  layout->addWidget(lvItems, 1);
  sbStatus = new QStatusBar(this);
  sbStatus->setObjectName(QStringLiteral("sbStatus"));
  sbStatus->setFixedHeight(DpiScale(19));
  layout->addWidget(sbStatus);

  RefreshTimer = new QTimer(this);
  RefreshTimer->setInterval(500);
  // Never early: a burst's rebuild comes a full interval after its last change.
  RefreshTimer->setTimerType(Qt::PreciseTimer);
  // The timer would repeat, so it is stopped first. Stopping it after RefreshList instead would
  // cancel an interval started by a change during the rebuild.
  connect(RefreshTimer, &QTimer::timeout, this, [this] {
    RefreshTimer->stop();
    RefreshList();
  });

  pmItems = new QMenu(this);
  pmItems->setObjectName(QStringLiteral("pmItems"));
  auto item = [this](const char16_t* ACaption, const char16_t* AHint, void (TVisMgr::*ACommand)()) {
    QAction* a = pmItems->addAction(QStr(ACaption));
    a->setStatusTip(QStr(AHint));
    connect(a, &QAction::triggered, this, [this, ACommand] { (this->*ACommand)(); });
    return a;
  };
  mnuShow = item(u"Show", u"Displays the object.", &TVisMgr::ShowCommand);
  pmItems->setDefaultAction(mnuShow);
  pmItems->addSeparator();
  mnuSettings = item(u"Settings", u"Lets you change the object's settings.", &TVisMgr::SettingsCommand);
  mnuMetadata = item(u"Set metadata...", u"Lets you change the object's metadata.", &TVisMgr::MetadataCommand);
  pmItems->addSeparator();
  // The tab puts "Del" in the menu's shortcut column without creating a shortcut; the key itself
  // is handled in eventFilter.
  mnuRemove = item(u"Remove\tDel", u"Removes the selected objects (custom top-level objects only).",
                   &TVisMgr::RemoveCommand);
  connect(pmItems, &QMenu::aboutToShow, this, [this] { pmItemsPopup(); });
  lvItems->View()->setContextMenuPolicy(Qt::CustomContextMenu);
  // For a scroll area Qt gives this position in viewport coordinates, so the viewport does the
  // mapping.
  connect(lvItems->View(), &QWidget::customContextMenuRequested, this, [this](const QPoint& APos) {
    pmItems->popup(lvItems->View()->viewport()->mapToGlobal(APos));
  });

  lvItems->OnSelCntChange = [this] { UpdateStatus(); };
  // Key presses arrive at the view and mouse events at its viewport, so the filter sits on both.
  lvItems->View()->installEventFilter(this);
  lvItems->View()->viewport()->installEventFilter(this);

  ApplicationEvents = new TApplicationEvents(this);
  // An empty hint brings back the counts that a hint text had replaced.
  ApplicationEvents->OnHint = [this](TApplicationEvents&) {
    const QString hint = TApplicationEvents::Hint();
    if (hint.isEmpty()) UpdateStatus();
    else sbStatus->showMessage(hint);
  };

  new TFormFader(this);
  new TWindowWatcher(this);
  VisObjectsChanged() = [this](void*) { ObjectsChanged(); };
  VisMgr = this;
  UpdateStatus();
}

TVisMgr::~TVisMgr() {
  // The hook's lambda holds this window's address; left in place, the next change notice would
  // call into a destroyed window.
  VisObjectsChanged() = nullptr;
  if (VisMgr == this) VisMgr = nullptr;
}

// Refills the list between BeginUpdate and EndRefresh. An exception also passes through EndRefresh
// before it goes on, so the update opened here is closed on both paths. The count rises at the
// start and so includes a rebuild that fails.
void TVisMgr::RefreshList() {
  ++FRefreshCount;
  lvItems->BeginUpdate();
  try {
    lvItems->ClearItems();
    const auto add = [this](const TVisObj& AObject) {
      // The order of the sub-items is fixed: type, title, description, then the GUID where
      // GUIDSubItem expects it. A 2D object of class TAxis gets the type "2D object > Axis".
      lvItems->AddItem(TListItem{AObject.Name(),
                                 {ObjectKindText(AObject) + u" > " + StripClassPrefix(AObject.ClassName()),
                                  AObject.Title(), AObject.Description(), GUIDToString(AObject.GUID())}});
    };
    for (const TGUID& guid : TDrawable::RegisteredGUIDs()) {
      TDrawable* d = nullptr;
      if (TDrawable::TryGetDrawableByGUID(guid, d)) add(*d);
    }
    for (const TGUID& guid : TDrawable3D::RegisteredGUIDs()) {
      TDrawable3D* d = nullptr;
      if (TDrawable3D::TryGetDrawableByGUID(guid, d)) add(*d);
    }
  } catch (...) {
    // What was listed is still shown, sorted and counted.
    EndRefresh();
    throw;
  }
  EndRefresh();
}

void TVisMgr::EndRefresh() {
  lvItems->EndUpdate();
  lvItems->EnableSorting({});
  // -1 stands for no sort column yet, so the first rebuild picks the name and later ones keep the
  // column and direction in use.
  if (lvItems->SortColumn() == -1) lvItems->SetSortColumn(0);
  lvItems->Sort(lvItems->SortColumn(), lvItems->SortAscending());
  UpdateStatus();
}

void TVisMgr::ScheduleRefresh() { RestartTimer(RefreshTimer); }

void TVisMgr::ObjectsChanged() {
  // A hidden window can ignore changes because showEvent schedules a full rebuild.
  if (isVisible()) ScheduleRefresh();
}

// The pointer is good only while the object lives; the commands use it at once and keep none.
TVisObj* TVisMgr::GetSelectedObject() const {
  if (lvItems->SelCount() != 1) return nullptr;
  const int32_t row = lvItems->SelectedIndex();
  return row >= 0 ? RowObject(lvItems->Item(row)) : nullptr;
}

void TVisMgr::ShowCommand() {
  // An empty FShowVisual would throw when called, so it is tested along with the object.
  if (TVisObj* o = GetSelectedObject(); o && FShowVisual) FShowVisual(o->GUID());
}

void TVisMgr::SettingsCommand() {
  if (TVisObj* o = GetSelectedObject()) o->ShowOptionsForm(static_cast<QWidget*>(this));
}

void TVisMgr::MetadataCommand() {
  // On OK the dialog tells the change hook, which schedules the rebuild that shows the new texts.
  if (TVisObj* o = GetSelectedObject()) EditObjectMetadata(this, o);
}

// Works in two passes: the GUID texts of all selected rows are copied first, then the objects are
// removed one by one, so the second pass no longer depends on the rows or the selection.
void TVisMgr::RemoveCommand() {
  const TBusyCursor busy;
  std::vector<String> guids;
  for (int32_t row : lvItems->GetSelectedIndicesFast())
    if (String text = RowGUIDText(lvItems->Item(row)); !text.empty()) guids.push_back(std::move(text));
  // Each GUID is resolved at its turn: an earlier removal may have freed its object (a descendant of one removed).
  for (const String& text : guids) {
    // If a parent and its child are both selected and removing the parent frees the child, the
    // child's text resolves to null, both casts give null and its turn passes without effect.
    TVisObj* o = ResolveGUIDText(text);
    if (auto* d = dynamic_cast<TDrawable*>(o)) {
      // An object that is in no control is left alone.
      if (d->Control()) d->Control()->RemoveObject(d);
    } else if (auto* d3 = dynamic_cast<TDrawable3D*>(o)) {
      try {
        if (d3->Control()) d3->Control()->RemoveObject(d3);
      } catch (const EZglError&) {
        // A protected object or a child: the scene refuses, and the object stays listed.
      }
    }
  }
}

// Show, Settings and metadata need exactly one row, the same rule as in GetSelectedObject. Keys
// and double-clicks bypass these states, so the commands check the selection themselves.
void TVisMgr::pmItemsPopup() {
  const int32_t n = lvItems->SelCount();
  for (QAction* a : {mnuShow, mnuSettings, mnuMetadata}) a->setEnabled(n == 1);
  mnuRemove->setEnabled(n > 0);
}

void TVisMgr::UpdateStatus() {
  sbStatus->showMessage(QStr(Format(u"%d object(s), %d selected", lvItems->ItemCount(), lvItems->SelCount())));
}

void TVisMgr::showEvent(QShowEvent* AEvent) {
  QWidget::showEvent(AEvent);
  // Centred over the owner on the first show only, so a position the user chose survives hiding.
  // The frame rectangle is used on both sides because move() places the frame's corner, not the
  // client area's.
  if (!FPlaced && parentWidget()) {
    FPlaced = true;
    QRect r = frameGeometry();
    r.moveCenter(parentWidget()->frameGeometry().center());
    move(r.topLeft());
  }
  ScheduleRefresh();
}

// Runs the command first and then passes the event on. A double-click acts on the selection, not
// on the row under the pointer, so with none or several rows selected it does nothing.
bool TVisMgr::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AWatched == lvItems->View()->viewport() && AEvent->type() == QEvent::MouseButtonDblClick) {
    ShowCommand();
  } else if (AWatched == lvItems->View() && AEvent->type() == QEvent::KeyPress) {
    // The modifiers are not looked at, and the key goes on to the list.
    switch (static_cast<QKeyEvent*>(AEvent)->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter: ShowCommand(); break;
      case Qt::Key_Delete: RemoveCommand(); break;
      default: break;
    }
  }
  return QWidget::eventFilter(AWatched, AEvent);
}

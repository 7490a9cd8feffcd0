// qbfe-probe's commands for the visual-object manager: open, dump, select, key, menu, metadata, shot, and the screen
// points of a row and of an open menu's item for drivers that click.
#include "qbfe-probe-vismgr.h"
#include "qbfe-probe-point.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <iostream>

#include "FrameFields.h"
#include "ListViewEx.h"
#include "MainForm.h"
#include "ObjectMetadataFrm.h"
#include "QtText.h"
#include "VisMgrForm.h"

namespace {

// Drives the visual-object manager from one-line text commands. VisMgrCommand splits off the first
// word, then either triggers the main window's action, searches the shown menus, or works on the
// window that the global VisMgr points to. The helpers above it print the rows, list the item menu
// and fill in the metadata dialog. Results are tagged lines on standard output; a failure is a
// line on standard error and sets ACode to 1.
void Fail(const std::string& AText, int& ACode) {
  std::cerr << "qbfe-probe: vismgr " << AText << '\n';
  ACode = 1;
}

void Dump(TVisMgr& AMgr) {
  std::cout << "vismgr|" << AMgr.sbStatus->currentMessage().toStdString() << '\n';
  TListViewEx& list = *AMgr.lvItems;
  for (int32_t i = 0; i < list.ItemCount(); ++i) {
    const TListItem item = list.Item(i);
    std::cout << "vmrow|" << Utf16ToUtf8(item.Caption);
    // Three cells are printed for each row, empty where the item has fewer, so a reader can count
    // on the fields: a caption A with the one cell X gives vmrow|A|X||.
    for (size_t s = 0; s < 3; ++s) std::cout << '|' << (s < item.SubItems.size() ? Utf16ToUtf8(item.SubItems[s]) : "");
    std::cout << '\n';
  }
  std::cout.flush();
}

// The menu's items as it opens, then closed again.
void Menu(TVisMgr& AMgr) {
  QMenu& menu = *AMgr.pmItems;
  // Listing waits for aboutToShow so that slots connected to it earlier have already run. The
  // single-shot connection goes after one opening; otherwise each menu command would add another
  // listing.
  QObject::connect(&menu, &QMenu::aboutToShow, &menu, [&menu] {
    for (QAction* a : menu.actions()) {
      if (a->isSeparator()) continue;
      std::cout << "item|" << a->text().section('\t', 0, 0).toStdString() << '|' << (a->isEnabled() ? "on" : "off")
                << '\n';
    }
    std::cout.flush();
  }, Qt::SingleShotConnection);
  QAbstractItemView& view = *AMgr.lvItems->View();
  menu.popup(view.viewport()->mapToGlobal(view.viewport()->rect().center()));
  // popup() returns at once, so the hide is queued and runs in the next pass of the event loop.
  QTimer::singleShot(0, &menu, [&menu] { menu.hide(); });
}

// The metadata dialog, once it is up, gets the texts and OK.
void Metadata(TVisMgr& AMgr, const QString& AArgs, int& ACode) {
  // Only the first bar separates: A|B|C gives the title A and the description B|C.
  const QString title = AArgs.section('|', 0, 0), description = AArgs.section('|', 1);
  bool answered = false;
  QTimer poll;
  // The timer ticks inside the loop of the dialog that MetadataCommand runs. The references stay
  // valid because the timer is a local and ends with this call.
  QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
    auto* dialog = qobject_cast<TObjectMetadataFrm*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    dialog->teTitle->SetText(FromQStr(title));
    dialog->teDescr->SetText(FromQStr(description));
    answered = true;
    dialog->accept();
  });
  poll.start(20);
  AMgr.MetadataCommand();
  if (!answered) Fail("metadata: no dialog opened", ACode);
}

// The screen point of the item with the caption (up to its tab) in a shown pop-up menu.
bool MenuItemPoint(const QString& ACaption, QPoint& APoint) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* menu = qobject_cast<QMenu*>(w);
    if (!menu || !menu->isVisible()) continue;
    for (QAction* a : menu->actions())
      if (!a->isSeparator() && a->text().section('\t', 0, 0) == ACaption) {
        APoint = menu->mapToGlobal(menu->actionGeometry(a).center());
        return true;
      }
  }
  return false;
}

}  // namespace

void VisMgrCommand(TQuorbexMainForm& AForm, const QString& AArgs, int& ACode) {
  const QString sub = AArgs.section(' ', 0, 0), rest = AArgs.section(' ', 1).trimmed();
  if (sub.isEmpty()) {
    AForm.aVisObjMgr->trigger();
    return;
  }
  if (sub == "menupoint") {
    // Nothing while no shown menu has the item, so that a driver can poll until it opens.
    if (QPoint p; MenuItemPoint(rest, p)) std::cout << "menupoint|" << p.x() << ',' << p.y() << std::endl;
    return;
  }
  TVisMgr* mgr = VisMgr;
  if (!mgr) return Fail("no manager window", ACode);
  if (sub == "dump") {
    Dump(*mgr);
  } else if (sub == "select") {
    TListViewEx& list = *mgr->lvItems;
    // The old selection goes first. Rows count from 1, so "2, 5" selects the indexes 1 and 4; a
    // word that is no number becomes 0, then row -1, and is refused.
    for (int32_t i = 0; i < list.ItemCount(); ++i) list.SetSelected(i, false);
    for (const QString& n : rest.split(',', Qt::SkipEmptyParts)) {
      const int row = n.trimmed().toInt() - 1;
      if (row < 0 || row >= list.ItemCount()) return Fail("select: no row " + n.toStdString(), ACode);
      list.SetSelected(row, true);
    }
  } else if (sub == "key") {
    const Qt::Key key = rest == "Enter" ? Qt::Key_Return : rest == "Delete" ? Qt::Key_Delete : Qt::Key_unknown;
    if (key == Qt::Key_unknown) return Fail("key: Enter or Delete", ACode);
    QTest::keyClick(mgr->lvItems->View(), key);
  } else if (sub == "rowpoint") {
    QAbstractItemView& view = *mgr->lvItems->View();
    // The model gives an invalid index for a row outside the list, so 0 and a number past the end
    // both fail here.
    const QModelIndex index = view.model()->index(rest.toInt() - 1, 0);
    if (!index.isValid()) return Fail("rowpoint: no row " + rest.toStdString(), ACode);
    PrintClickPoint("vmpoint", *view.viewport(), view.visualRect(index).center());
  } else if (sub == "menu") {
    Menu(*mgr);
  } else if (sub == "metadata") {
    Metadata(*mgr, rest, ACode);
  } else if (sub == "shot") {
    if (!mgr->grab().save(rest, "PNG")) Fail("shot: cannot write " + rest.toStdString(), ACode);
  } else {
    Fail("unknown command " + sub.toStdString(), ACode);
  }
}

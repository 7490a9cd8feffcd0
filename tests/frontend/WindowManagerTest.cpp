// The window manager: the watcher's reports and its owner check, the rows a rebuild makes and the ones the reports
// keep, the marker, Go to, Close and Discard with docked, visualisation and destroyed windows, the status text, the
// keys; and the main window's command that opens the one manager.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <new>
#include <string>
#include <vector>

#include "ApplicationEvents.h"
#include "ListViewEx.h"
#include "MainForm.h"
#include "QBException.h"
#include "QtText.h"
#include "UxThemeForm.h"
#include "VisForm.h"
#include "WinMgrForm.h"

namespace {

class TRecorder : public IWndMgr {
 public:
  std::vector<std::string> Heard;
  void FormAdded(QWidget* AForm) override { Heard.push_back("added " + AForm->windowTitle().toStdString()); }
  void FormDestroyed(QWidget*) override { Heard.push_back("destroyed"); }
  void CaptionChanged(QWidget* AForm) override { Heard.push_back("caption " + AForm->windowTitle().toStdString()); }
  void ActiveFormChanged() override {}
  void FormListChanged() override { Heard.push_back("list"); }
};

TEST(WindowManager, TheWatcherReportsItsWindowToEveryManager) {
  TRecorder first, second;
  WndMgrList::Add(first);
  WndMgrList::Add(second);
  {
    QWidget form;
    form.setWindowTitle(QStringLiteral("F"));
    new TWindowWatcher(&form);
    form.setWindowTitle(QStringLiteral("G"));
    TWndMgr::CaptionChanged(&form);
    WndMgrList::Remove(second);
    TWndMgr::FormListChanged();
  }
  WndMgrList::Remove(first);
  EXPECT_EQ(first.Heard, (std::vector<std::string>{"added F", "caption G", "list", "destroyed"}));
  EXPECT_EQ(second.Heard, (std::vector<std::string>{"added F", "caption G"}));
}

TEST(WindowManager, TheWatcherNeedsAForm) {
  TRecorder recorder;
  WndMgrList::Add(recorder);
  QWidget form;
  auto* child = new QWidget(&form);
  for (QWidget* owner : {static_cast<QWidget*>(nullptr), child}) {
    try {
      TWindowWatcher watcher(owner);
      ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), u"Owner must be a form.");
    }
  }
  WndMgrList::Remove(recorder);
  EXPECT_TRUE(recorder.Heard.empty());
}

// A manager of its own, shown over an owner window; a few windows to list.
class WindowManagerTest : public ::testing::Test {
 protected:
  QWidget Owner;
  TWndMgr* Mgr = nullptr;

  void SetUp() override {
    Owner.setWindowTitle(QStringLiteral("Owner"));
    Mgr = new TWndMgr(&Owner);
  }
  void TearDown() override { delete Mgr; }

  void Show() {
    Mgr->show();
    QApplication::processEvents();
  }
  int Row(const QWidget* AForm) const {
    for (int i = 0; i < Mgr->lvForms->ItemCount(); ++i)
      if (Mgr->RowForm(i) == AForm) return i;
    return -1;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (int i = 0; i < Mgr->lvForms->ItemCount(); ++i) names.push_back(Utf16ToUtf8(Mgr->lvForms->Item(i).Caption));
    return names;
  }
  // In the list's own text order by the column.
  bool SortedBy(int AColumn, bool AAscending = true) const {
    for (int i = 1; i < Mgr->lvForms->ItemCount(); ++i) {
      const int r = CompareColumnTexts(csmText, Utf8ToUtf16(Cell(i - 1, AColumn)), Utf8ToUtf16(Cell(i, AColumn)));
      if (AAscending ? r > 0 : r < 0) return false;
    }
    return true;
  }
  std::string Cell(int ARow, int AColumn) const {
    const TListItem item = Mgr->lvForms->Item(ARow);
    return Utf16ToUtf8(AColumn == 0 ? item.Caption : item.SubItems.at(AColumn - 1));
  }
  void SelectOnly(const QWidget* AForm) {
    for (int i = 0; i < Mgr->lvForms->ItemCount(); ++i) Mgr->lvForms->SetSelected(i, Mgr->RowForm(i) == AForm);
  }
  void Key(Qt::Key AKey) {
    QTest::keyClick(Mgr->lvForms->View(), AKey);
    QApplication::processEvents();
  }
};

// A rebuild lists every form, the manager and hidden windows included, the fader's overlay not, Name ascending;
// no marker until the active window changes.
TEST_F(WindowManagerTest, ARebuildListsTheFormsByNameWithoutMarker) {
  QWidget hidden(nullptr, Qt::Window);
  hidden.setWindowTitle(QStringLiteral("Aardvark"));
  QWidget shown(nullptr, Qt::Window);
  shown.setWindowTitle(QStringLiteral("Zebra"));
  shown.show();
  Show();
  // The manager's own activation arrives after its show's rebuild; once it has, a rebuild sees no change to come.
  Mgr->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Mgr));
  QApplication::processEvents();
  Mgr->UpdateList();
  EXPECT_TRUE(SortedBy(0));
  ASSERT_GE(Row(Mgr), 0);
  EXPECT_EQ(Cell(Row(Mgr), 0), "Windows");
  EXPECT_EQ(Cell(Row(Mgr), 1), "window manager");
  EXPECT_GE(Row(&hidden), 0);
  EXPECT_EQ(Cell(Row(&shown), 1), "form");
  for (int i = 0; i < Mgr->lvForms->ItemCount(); ++i) {
    EXPECT_EQ(Cell(i, 2), "") << i;
    EXPECT_STRNE(Mgr->RowForm(i)->metaObject()->className(), "TShadowForm");
  }
  EXPECT_EQ(Mgr->sbForms->text(), QStringLiteral("%1 window(s), 0 selected").arg(Mgr->lvForms->ItemCount()));

  shown.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&shown));
  QApplication::processEvents();
  EXPECT_EQ(Cell(Row(&shown), 2), "\u25C0");
  EXPECT_EQ(Cell(Row(Mgr), 2), "");
}

// Between rebuilds the rows follow the reports: a watched window comes and goes, a reported caption shows and is
// sorted; an unreported one waits for the next rebuild, an empty caption is an empty name.
TEST_F(WindowManagerTest, TheRowsFollowTheReports) {
  Show();
  const int before = Mgr->lvForms->ItemCount();
  auto* watched = new QWidget(nullptr, Qt::Window);
  watched->setWindowTitle(QStringLiteral("Aaa first"));
  new TWindowWatcher(watched);
  EXPECT_EQ(Mgr->lvForms->ItemCount(), before + 1);
  EXPECT_TRUE(SortedBy(0));
  watched->setWindowTitle(QStringLiteral("Zzz last"));
  EXPECT_EQ(Cell(Row(watched), 0), "Aaa first") << "not reported yet";
  TWndMgr::CaptionChanged(watched);
  EXPECT_EQ(Cell(Row(watched), 0), "Zzz last");
  EXPECT_TRUE(SortedBy(0)) << "sorted again";
  watched->setWindowTitle(QString());
  Mgr->hide();
  Show();
  EXPECT_EQ(Cell(Row(watched), 0), "");
  // Adding by itself leaves the count text as it was.
  const QString status = Mgr->sbForms->text();
  auto* another = new QWidget(nullptr, Qt::Window);
  new TWindowWatcher(another);
  EXPECT_EQ(Mgr->sbForms->text(), status);
  delete watched;
  delete another;
  EXPECT_EQ(Row(watched), -1);
  EXPECT_EQ(Mgr->lvForms->ItemCount(), before);
}

// A window destroyed without a watcher keeps its row until the next rebuild, and that row never acts, not even when
// a new window takes the same address.
TEST_F(WindowManagerTest, ARowOfADestroyedWindowNeverActs) {
  alignas(QWidget) unsigned char place[sizeof(QWidget)];
  auto* gone = new (place) QWidget(nullptr, Qt::Window);
  gone->setWindowTitle(QStringLiteral("Gone"));
  Show();
  const int row = Row(gone);
  ASSERT_GE(row, 0);
  gone->~QWidget();
  auto* successor = new (place) QWidget(nullptr, Qt::Window);
  successor->setWindowTitle(QStringLiteral("Successor"));
  ASSERT_EQ(static_cast<void*>(successor), static_cast<void*>(place));
  EXPECT_EQ(Cell(row, 0), "Gone");
  Mgr->lvForms->SetSelected(row, true);
  EXPECT_TRUE(Mgr->GetSelectedForms().empty());
  EXPECT_EQ(Mgr->GetSelectedForm(), nullptr);
  Mgr->UpdateActions();
  Mgr->aGoTo->trigger();
  Mgr->aDiscard->trigger();
  EXPECT_FALSE(successor->isVisible());
  successor->~QWidget();
}

// Close and Discard leave docked forms alone; Discard frees a visualisation window, Close hides it and its row stays;
// both hide the manager for its own row; Delete discards, Enter goes to the one selected window.
TEST_F(WindowManagerTest, CloseDiscardAndTheKeys) {
  QWidget host(nullptr, Qt::Window);
  host.setWindowTitle(QStringLiteral("Host"));
  // A form class docked into the host as the main window docks its panels.
  auto* docked = new TUxThemeFrm(&host);
  docked->setParent(&host, Qt::Widget);
  host.show();
  auto* closed = new TVisFrm(nullptr);
  closed->setWindowTitle(QStringLiteral("Closed"));
  QPointer<TVisFrm> discarded = new TVisFrm(nullptr);
  discarded->setWindowTitle(QStringLiteral("Discarded"));
  closed->show();
  discarded->show();
  Show();
  ASSERT_GE(Row(docked), 0);

  for (QAction* a : {Mgr->aClose, Mgr->aDiscard}) {
    SelectOnly(docked);
    Mgr->UpdateActions();
    a->trigger();
    EXPECT_TRUE(docked->isVisible()) << a->text().toStdString();
  }
  SelectOnly(closed);
  Mgr->UpdateActions();
  Mgr->aClose->trigger();
  EXPECT_FALSE(closed->isVisible());
  EXPECT_GE(Row(closed), 0);
  SelectOnly(discarded);
  Mgr->lvForms->View()->setFocus();
  Key(Qt::Key_Delete);
  EXPECT_TRUE(discarded.isNull());

  SelectOnly(closed);
  Key(Qt::Key_Return);
  EXPECT_TRUE(closed->isVisible()) << "Enter goes to it";
  SelectOnly(Mgr);
  Mgr->aClose->trigger();
  EXPECT_FALSE(Mgr->isVisible());
  Show();
  SelectOnly(Mgr);
  Mgr->UpdateActions();
  Mgr->aDiscard->trigger();
  EXPECT_FALSE(Mgr->isVisible());
  delete closed;
}

TEST_F(WindowManagerTest, TheActionsFollowTheSelection) {
  QWidget a(nullptr, Qt::Window), b(nullptr, Qt::Window);
  Show();
  struct TCase {
    std::vector<const QWidget*> Selected;
    bool GoTo, CloseDiscard;
  } cases[] = {{{}, false, false}, {{&a}, true, true}, {{&a, &b}, false, true}};
  for (const TCase& c : cases) {
    for (int i = 0; i < Mgr->lvForms->ItemCount(); ++i)
      Mgr->lvForms->SetSelected(i, std::find(c.Selected.begin(), c.Selected.end(), Mgr->RowForm(i)) != c.Selected.end());
    EXPECT_EQ(Mgr->aGoTo->isEnabled(), c.GoTo) << c.Selected.size();
    EXPECT_EQ(Mgr->aClose->isEnabled(), c.CloseDiscard) << c.Selected.size();
    EXPECT_EQ(Mgr->aDiscard->isEnabled(), c.CloseDiscard) << c.Selected.size();
    EXPECT_EQ(Mgr->sbForms->text(),
              QStringLiteral("%1 window(s), %2 selected").arg(Mgr->lvForms->ItemCount()).arg(c.Selected.size()));
  }
  EXPECT_EQ(Mgr->PopupMenu->defaultAction(), Mgr->aGoTo);
  EXPECT_EQ(Mgr->PopupMenu->actions().at(2)->text(), "Discard\tDel");
}

// Any hint of the application shows in the status bar while it lasts; the empty hint brings the count back.
TEST_F(WindowManagerTest, HintsReplaceTheCount) {
  Show();
  const QString count = Mgr->sbForms->text();
  TApplicationEvents::SetHint(QStringLiteral("Somewhere else."));
  EXPECT_EQ(Mgr->sbForms->text(), "Somewhere else.");
  TApplicationEvents::SetHint(QString());
  EXPECT_EQ(Mgr->sbForms->text(), count);
}

// Sorted by the marker column, a moved marker does not reorder; a rebuild after the user sorted by Type descending
// keeps that order.
TEST_F(WindowManagerTest, TheChosenOrderStays) {
  QWidget a(nullptr, Qt::Window);
  a.setWindowTitle(QStringLiteral("A"));
  a.show();
  Show();
  QHeaderView& header = *Mgr->lvForms->Header();
  auto clickHeader = [&](int AColumn) {
    const int x = header.sectionViewportPosition(AColumn) + header.sectionSize(AColumn) / 2;
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, QPoint(x, header.height() / 2));
  };
  clickHeader(1);
  clickHeader(1);
  EXPECT_EQ(Mgr->lvForms->SortColumn(), 1);
  EXPECT_FALSE(Mgr->lvForms->SortAscending());
  Mgr->hide();
  Show();
  EXPECT_EQ(Mgr->lvForms->SortColumn(), 1);
  EXPECT_FALSE(Mgr->lvForms->SortAscending());
  EXPECT_TRUE(SortedBy(1, false));

  clickHeader(2);
  const std::vector<std::string> order = Names();
  a.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&a));
  QApplication::processEvents();
  EXPECT_EQ(Names(), order);
}

struct TNoDialogs : IStartupDialogs {
  void Fatal(const String&, const String&) override {}
  void Info(const String&, const String&) override {}
};

// The main window's command: one manager, shown with its list focused, Name first; the main window's row follows
// its caption; a second command while it is visible does not rebuild.
TEST(WindowManagerCommand, OneManagerShownWithItsListFocused) {
  TNoDialogs dialogs;
  auto form = std::make_unique<TQuorbexMainForm>(&dialogs, [](int ACode) { FAIL() << "exit " << ACode; });
  form->show();
  QApplication::processEvents();
  form->aWndMgr->trigger();
  TWndMgr* mgr = WndMgr;
  ASSERT_NE(mgr, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(mgr));
  // The focus follows the activation's events.
  EXPECT_TRUE(QTest::qWaitFor([mgr] { return mgr->lvForms->View()->hasFocus(); }));
  EXPECT_EQ(mgr->lvForms->SortColumn(), 0);
  EXPECT_TRUE(mgr->lvForms->SortAscending());
  auto rowOf = [mgr](const QWidget* AForm) {
    for (int i = 0; i < mgr->lvForms->ItemCount(); ++i)
      if (mgr->RowForm(i) == AForm) return i;
    return -1;
  };
  ASSERT_GE(rowOf(form.get()), 0);
  EXPECT_EQ(mgr->lvForms->Item(rowOf(form.get())).SubItems[0], u"main window");
  form->setWindowTitle(QStringLiteral("Quorbex renamed"));
  EXPECT_EQ(mgr->lvForms->Item(rowOf(form.get())).Caption, u"Quorbex renamed");

  QWidget unwatched(nullptr, Qt::Window);
  form->aWndMgr->trigger();
  EXPECT_EQ(WndMgr, mgr);
  EXPECT_EQ(rowOf(&unwatched), -1) << "visible: not rebuilt";
  mgr->close();
  form->aWndMgr->trigger();
  EXPECT_EQ(WndMgr, mgr);
  EXPECT_GE(rowOf(&unwatched), 0) << "shown again: rebuilt";
  form.reset();
  EXPECT_TRUE(WndMgr.isNull()) << "it went with the main window";
}

}  // namespace

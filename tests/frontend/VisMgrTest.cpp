// The visual-object manager: its row texts and lookup without a window; offscreen, the scheduling of rebuilds by the
// change hook, the sort that survives them, the commands on the selection (removal with the controls' refusals and
// errors, metadata, show), the menu's states and hints.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

#include "ApplicationEvents.h"
#include "Axes.h"
#include "Drawable.h"
#include "Drawable3D.h"
#include "FrameFields.h"
#include "ListViewEx.h"
#include "ObjectMetadataFrm.h"
#include "QtText.h"
#include "SceneHost.h"
#include "View2D.h"
#include "VisMgrForm.h"

namespace {

// A plain visual object of neither engine.
class TPlainVisObj : public TVisObj {};

// A 3D object whose GL clean-up fails with an ordinary error, as a broken object would.
class TFailingDrawable3D : public TDrawable3D {
 public:
  using TDrawable3D::TDrawable3D;
  // Reached by a removal while the scene host has a context; the exception then comes out of the
  // middle of the command.
  void FreeGLResources() override { throw Exception(u"broken"); }
};

// A 2D object that records the parents its settings window is asked for.
class TSettingsProbe : public TDrawable {
 public:
  using TDrawable::TDrawable;
  // Only records the parent and opens nothing, so a test can compare the pointers and needs no
  // window to close.
  void ShowOptionsForm(void* AParent) override { Parents.push_back(AParent); }
  std::vector<void*> Parents;
};

// A 2D object whose class name cannot be read.
class TUnnamedClass : public TDrawable {
 public:
  using TDrawable::TDrawable;
  // Throws while a rebuild reads the row's texts, which breaks the rebuild off partway.
  String ClassName() const override { throw Exception(u"no name"); }
};

// The GUID text is the fourth sub-item, index 3, where RowObject looks for it; the other texts are
// filler.
TListItem Row(const String& AGUIDText) { return TListItem{u"n", {u"t", u"ti", u"d", AGUIDText}}; }

String LowerGUIDText(const TGUID& AGUID) {
  String s = GUIDToString(AGUID);
  for (char16_t& c : s)
    if (c >= u'A' && c <= u'F') c = static_cast<char16_t>(c - u'A' + u'a');
  return s;
}

TEST(VisMgrTexts, KindAndClassName) {
  THeadlessDiagramHost diagram;
  THeadlessSceneHost scene;
  const TPlainVisObj plain;
  EXPECT_EQ(ObjectKindText(diagram.Diagram()), u"2D object");
  EXPECT_EQ(ObjectKindText(scene.Scene()), u"3D object");
  EXPECT_EQ(ObjectKindText(plain), u"object");
  // One leading capital T is removed and no more: "TT" keeps its second letter, "tScene" stays
  // whole, and "T" alone becomes empty.
  const struct {
    const char16_t* In;
    const char16_t* Out;
  } names[] = {{u"TDiagram", u"Diagram"}, {u"T", u""}, {u"", u""}, {u"Diagram", u"Diagram"},
               {u"tScene", u"tScene"},    {u"TT", u"T"}};
  for (const auto& n : names) EXPECT_EQ(StripClassPrefix(n.In), n.Out) << Utf16ToUtf8(n.In);
}

TEST(VisMgrTexts, RowLookup) {
  THeadlessDiagramHost diagram;
  THeadlessSceneHost scene;
  TGUID gone;
  {
    const TDrawable temporary(&diagram, &diagram.View());
    // The GUID is copied out before the object ends with this block. It stays well formed but no
    // longer belongs to a registered object.
    gone = temporary.GUID();
  }
  TListItem shortRow = Row(GUIDToString(diagram.Diagram().GUID()));
  // Leaves three sub-items, so the GUID column is missing altogether. The lookup must give null
  // here and not read past the end.
  shortRow.SubItems.pop_back();
  const struct {
    const char* Case;
    TListItem Item;
    const TVisObj* Expected;
  } rows[] = {
      {"2D object", Row(GUIDToString(diagram.Axes().GUID())), &diagram.Axes()},
      {"3D object", Row(GUIDToString(scene.Scene().GUID())), &scene.Scene()},
      {"lower-case digits", Row(LowerGUIDText(diagram.Diagram().GUID())), &diagram.Diagram()},
      {"three sub-items", shortRow, nullptr},
      {"empty GUID text", Row(u""), nullptr},
      {"all-zero GUID", Row(u"{00000000-0000-0000-0000-000000000000}"), nullptr},
      {"no braces", Row(GUIDToString(diagram.Diagram().GUID()).substr(1, 36)), nullptr},
      {"not hexadecimal", Row(u"{0000000G-0000-0000-0000-000000000000}"), nullptr},
      {"misplaced hyphen", Row(u"{00000000-00000-000-0000-000000000000}"), nullptr},
      {"object gone", Row(GUIDToString(gone)), nullptr},
  };
  // A malformed text gives null just like an unknown GUID; an exception from the lookup would fail
  // the test.
  for (const auto& r : rows) EXPECT_EQ(RowObject(r.Item), r.Expected) << r.Case;
}

class VisMgrWindow : public ::testing::Test {
 protected:
  // Declared first and so destroyed last: the manager is constructed with this widget as its owner
  // and must be gone before it.
  QWidget Owner;
  // The GUIDs handed to the manager's show callback, in the order of the calls.
  std::vector<TGUID> Shown;
  std::unique_ptr<TVisMgr> Mgr;
  // Declared after the window, so the objects go first and their notices still reach it.
  std::unique_ptr<THeadlessDiagramHost> Diagram = std::make_unique<THeadlessDiagramHost>();
  std::unique_ptr<THeadlessSceneHost> Scene = std::make_unique<THeadlessSceneHost>();

  void SetUp() override {
    Owner.resize(300, 200);
    Owner.show();
    Mgr = std::make_unique<TVisMgr>(&Owner, [this](const TGUID& AGUID) {
      Shown.push_back(AGUID);
      return true;
    });
  }
  void TearDown() override {
    // The hosts' objects are freed while the manager still exists, so their change notices run
    // through a live hook; the manager goes last.
    Scene.reset();
    Diagram.reset();
    Mgr.reset();
  }

  TListViewEx& List() const { return *Mgr->lvItems; }
  QString Status() const { return Mgr->sbStatus->currentMessage(); }
  // Waits until the rebuilds reach the count (or 10 s have passed).
  bool WaitForRefresh(int32_t ACount) {
    QElapsedTimer t;
    t.start();
    while (Mgr->RefreshCount() < ACount && t.elapsed() < 10000) QTest::qWait(5);
    // Equality, not "at least": a surplus rebuild fails the wait just as a timeout does.
    return Mgr->RefreshCount() == ACount;
  }
  // Shows the window and waits for the rebuild its showing schedules.
  void ShowAndRefresh() {
    // Read before show(), so the rebuild that the showing schedules is the one waited for.
    const int32_t before = Mgr->RefreshCount();
    Mgr->show();
    ASSERT_TRUE(WaitForRefresh(before + 1));
  }
  // Finds the row by object identity, because sorting decides the row numbers. The result holds
  // until the next rebuild or sort; -1 means the object is not listed, and a row whose object is
  // gone matches nothing.
  int32_t RowOf(const TVisObj& AObject) const {
    for (int32_t i = 0; i < List().ItemCount(); ++i)
      if (RowObject(List().Item(i)) == &AObject) return i;
    return -1;
  }
  // Replaces the selection. An object without a row fails the test, but the ASSERT leaves only
  // this helper: the caller goes on with whatever was selected so far.
  void Select(std::initializer_list<const TVisObj*> AObjects) {
    for (int32_t i = 0; i < List().ItemCount(); ++i) List().SetSelected(i, false);
    for (const TVisObj* o : AObjects) {
      const int32_t row = RowOf(*o);
      ASSERT_GE(row, 0);
      List().SetSelected(row, true);
    }
  }
  // Asks both registries by GUID, so it can be called for objects already freed without touching a
  // dangling pointer.
  static bool Alive(const TGUID& AGUID) {
    TDrawable* d = nullptr;
    TDrawable3D* d3 = nullptr;
    return TDrawable::TryGetDrawableByGUID(AGUID, d) || TDrawable3D::TryGetDrawableByGUID(AGUID, d3);
  }
  // The scene takes ownership; the returned pointer is borrowed and dangles once the object is
  // removed.
  TDrawable3D* AddObject3D(const String& AName) {
    TDrawable3D* o = Scene->AddObject(std::make_unique<TDrawable3D>(Scene.get()));
    o->SetName(AName);
    return o;
  }
};

TEST_F(VisMgrWindow, TheHookIsTheWindowsWhileItExists) {
  EXPECT_TRUE(static_cast<bool>(VisObjectsChanged()));
  EXPECT_EQ(VisMgr, Mgr.get());
  Mgr.reset();
  EXPECT_FALSE(static_cast<bool>(VisObjectsChanged()));
  EXPECT_EQ(VisMgr, nullptr);
  // Objects made and freed afterwards reach nobody.
  const TDrawable later(Diagram.get(), &Diagram->View());
}

TEST_F(VisMgrWindow, ARebuildListsEveryObjectSortedByName) {
  // The hosts' objects exist already, but the list stays empty until the first rebuild.
  EXPECT_EQ(Status(), "0 object(s), 0 selected");
  Diagram->Diagram().SetName(u"b");
  Diagram->Axes().SetName(u"C");
  Scene->Scene().SetName(u"a");
  ShowAndRefresh();
  // The expected number comes from both registries, so the hosts' other parts count as well as the
  // three objects named above.
  const size_t count = TDrawable::RegisteredCount() + static_cast<size_t>(TDrawable3D::RegisteredCount());
  ASSERT_EQ(static_cast<size_t>(List().ItemCount()), count);
  EXPECT_EQ(Status(), QStr(Format(u"%d object(s), 0 selected", static_cast<int32_t>(count))));
  for (int32_t i = 1; i < List().ItemCount(); ++i)
    EXPECT_LE(CompareColumnTexts(csmText, List().Item(i - 1).Caption, List().Item(i).Caption), 0) << i;
  EXPECT_EQ(List().SortColumn(), 0);
  EXPECT_TRUE(List().SortAscending());
  const TListItem diagram = List().Item(RowOf(Diagram->Diagram()));
  EXPECT_EQ(diagram.Caption, u"b");
  EXPECT_EQ(diagram.SubItems[0], u"2D object > Diagram");
  EXPECT_EQ(diagram.SubItems[3], GUIDToString(Diagram->Diagram().GUID()));
  EXPECT_EQ(List().Item(RowOf(Scene->Scene())).SubItems[0], u"3D object > Scene");
  // The header is clickable from the first rebuild on.
  EXPECT_TRUE(List().Header()->sectionsClickable());
}

TEST_F(VisMgrWindow, AFailedRebuildStillEndsSortedAndCounted) {
  auto broken = std::make_unique<TUnnamedClass>(Diagram.get(), &Diagram->View());
  // The error reaches the caller, yet the checks below want the update closed, sorting back on and
  // the status text counted.
  EXPECT_THROW(Mgr->RefreshList(), Exception);
  EXPECT_FALSE(List().Updating());
  EXPECT_TRUE(List().SortingEnabled());
  EXPECT_EQ(List().SortColumn(), 0);
  // Compared with the list's own count, since the number of rows added before the failure depends
  // on the order of the objects.
  EXPECT_EQ(Status(), QStr(Format(u"%d object(s), 0 selected", List().ItemCount())));
  // With the failing object gone from the registry, the next rebuild can run to its end.
  broken.reset();
  Mgr->RefreshList();
  EXPECT_GT(List().ItemCount(), 0);
}

TEST_F(VisMgrWindow, ABurstOfChangesGivesOneRebuildAfterItsLast) {
  ShowAndRefresh();
  const int32_t before = Mgr->RefreshCount();
  std::vector<std::unique_ptr<TDrawable>> made;
  QElapsedTimer sinceLast;
  // Twenty changes about 100 ms apart span some 1900 ms, far more than the 500 ms delay. A timer
  // that was not restarted by each change would fire in the middle and break the count check in
  // the loop.
  for (int i = 0; i < 20; ++i) {
    if (i > 0) {
      QTest::qWait(100);
      // The changes are meant to come faster than the interval; a machine too busy to keep that proves nothing.
      if (sinceLast.elapsed() >= 450) GTEST_SKIP() << "a gap of " << sinceLast.elapsed() << " ms between changes";
    }
    made.push_back(std::make_unique<TDrawable>(Diagram.get(), &Diagram->View()));
    // Restarted after each change, so after the loop it measures the time from the last one.
    sinceLast.start();
    ASSERT_EQ(Mgr->RefreshCount(), before) << i;
    ASSERT_TRUE(Mgr->RefreshTimer->isActive());
  }
  ASSERT_TRUE(WaitForRefresh(before + 1));
  EXPECT_GE(sinceLast.elapsed(), 500);
  EXPECT_FALSE(Mgr->RefreshTimer->isActive()) << "nothing more scheduled";
  EXPECT_GE(RowOf(*made.back()), 0);
}

TEST_F(VisMgrWindow, ChangesWhileHiddenWaitForTheShow) {
  ShowAndRefresh();
  Mgr->hide();
  const int32_t before = Mgr->RefreshCount();
  const TDrawable hidden(Diagram.get(), &Diagram->View());
  EXPECT_FALSE(Mgr->RefreshTimer->isActive());
  // The list still shows the state before hide(): the change scheduled no rebuild, and the new
  // object has no row yet.
  EXPECT_EQ(RowOf(hidden), -1);
  // Started before show(), so the check below proves that a showing also waits out the full delay
  // instead of rebuilding at once.
  QElapsedTimer t;
  t.start();
  Mgr->show();
  ASSERT_TRUE(WaitForRefresh(before + 1));
  EXPECT_GE(t.elapsed(), 500);
  EXPECT_GE(RowOf(hidden), 0);
  EXPECT_FALSE(Mgr->RefreshTimer->isActive());
}

TEST_F(VisMgrWindow, TheUsersSortSurvivesARebuildAndTheSelectionDoesNot) {
  const char16_t* titles[] = {u"beta", u"Alpha", u"gamma"};
  std::vector<std::unique_ptr<TDrawable>> made;
  for (const char16_t* title : titles) {
    made.push_back(std::make_unique<TDrawable>(Diagram.get(), &Diagram->View()));
    made.back()->SetTitle(title);
  }
  ShowAndRefresh();
  // Two clicks on "Title": ascending, then descending.
  QHeaderView& header = *List().Header();
  for (int click = 0; click < 2; ++click)
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {},
                      QPoint(header.sectionViewportPosition(2) + 20, header.height() / 2));
  // Column 0 is the caption, so column 2 is SubItems[1], the title, which the checks below read.
  ASSERT_EQ(List().SortColumn(), 2);
  ASSERT_FALSE(List().SortAscending());
  List().SetSelected(0, true);
  const int32_t before = Mgr->RefreshCount();
  // Its creation schedules the rebuild. It has no title, so in descending order it comes below the
  // three titled objects and leaves rows 0 to 2 to them.
  const TDrawable another(Diagram.get(), &Diagram->View());
  ASSERT_TRUE(WaitForRefresh(before + 1));
  EXPECT_EQ(List().SortColumn(), 2);
  EXPECT_FALSE(List().SortAscending());
  EXPECT_EQ(header.sortIndicatorSection(), 2);
  EXPECT_EQ(header.sortIndicatorOrder(), Qt::DescendingOrder);
  EXPECT_EQ(List().Item(0).SubItems[1], u"gamma");
  EXPECT_EQ(List().Item(1).SubItems[1], u"beta");
  EXPECT_EQ(List().Item(2).SubItems[1], u"Alpha");
  EXPECT_EQ(List().SelCount(), 0);
  EXPECT_TRUE(Status().endsWith(", 0 selected"));
}

TEST_F(VisMgrWindow, RemoveLeavesWhatTheControlsKeep) {
  // A diagram's added object goes, its own parts stay; a free 3D object goes with its descendants, a protected one
  // and the scene stay; no message.
  TDrawable* added = nullptr;
  {
    auto d = std::make_unique<TDrawable>(Diagram.get(), &Diagram->View());
    // Borrowed before the host takes ownership, since d is empty after the move.
    added = d.get();
    Diagram->AddObject(std::move(d));
  }
  TDrawable3D* free3D = AddObject3D(u"free");
  TDrawable3D* grandchild = free3D->AddChild({u"TDrawable3D", [](TSceneHost* H) {
                                               return std::make_unique<TDrawable3D>(H);
                                             }});
  TDrawable3D* guarded = AddObject3D(u"guarded");
  guarded->Protected = true;
  // Copied now because the removal frees these objects, after which their pointers must not be
  // used.
  const TGUID addedGUID = added->GUID(), freeGUID = free3D->GUID(), childGUID = grandchild->GUID();
  ShowAndRefresh();
  // Takes in the child's row along with its parent's, and the rows of objects that must refuse to
  // go.
  List().SelectAll();
  Mgr->RemoveCommand();
  EXPECT_FALSE(Alive(addedGUID));
  EXPECT_FALSE(Alive(freeGUID));
  EXPECT_FALSE(Alive(childGUID));
  for (const TVisObj* kept : std::initializer_list<const TVisObj*>{&Diagram->Diagram(), &Diagram->Axes(),
                                                                   &Diagram->View(), guarded, &Scene->Scene()})
    EXPECT_TRUE(Alive(kept->GUID())) << Utf16ToUtf8(kept->ClassName());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // A null override cursor means that the command left no wait cursor behind.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  // The rows go with the rebuild the removals scheduled; the refused ones stay listed.
  ASSERT_TRUE(Mgr->RefreshTimer->isActive());
  // The argument is evaluated before the wait begins, so this waits for exactly one further
  // rebuild.
  ASSERT_TRUE(WaitForRefresh(Mgr->RefreshCount() + 1));
  EXPECT_GE(RowOf(*guarded), 0);
  EXPECT_EQ(List().ItemCount(),
            static_cast<int32_t>(TDrawable::RegisteredCount()) + TDrawable3D::RegisteredCount());
}

TEST_F(VisMgrWindow, AParentAndItsChildGoTogetherInEitherRowOrder) {
  // The digits in the names set the row order: "1 child" sorts above "2 parent", and "1 parent"
  // above "2 child". With the parent first, the child is already freed when its own row is
  // reached, and the command has to cope with that.
  for (const bool childFirst : {true, false}) {
    TDrawable3D* parent = AddObject3D(childFirst ? u"2 parent" : u"1 parent");
    TDrawable3D* child = parent->AddChild({u"TDrawable3D", [](TSceneHost* H) {
                                             return std::make_unique<TDrawable3D>(H);
                                           }});
    child->SetName(childFirst ? u"1 child" : u"2 child");
    const TGUID parentGUID = parent->GUID(), childGUID = child->GUID();
    Mgr->RefreshList();
    Select({parent, child});
    // Confirms that the names really produced the intended order; otherwise both passes could test
    // the same case.
    ASSERT_EQ(RowOf(*child) < RowOf(*parent), childFirst);
    Mgr->RemoveCommand();
    EXPECT_FALSE(Alive(parentGUID)) << childFirst;
    EXPECT_FALSE(Alive(childGUID)) << childFirst;
  }
}

TEST_F(VisMgrWindow, AnOrdinaryErrorEndsRemoveAndPassesOn) {
  // With a context, removing an object goes through FreeGLResources, where the failing one throws.
  Scene->Context = true;
  TDrawable3D* broken = Scene->AddObject(std::make_unique<TFailingDrawable3D>(Scene.get()));
  // The names sort the broken object above the other, so the error comes while a selected object
  // is still waiting to be removed.
  broken->SetName(u"1");
  TDrawable3D* after = AddObject3D(u"2");
  Mgr->RefreshList();
  // Without a context the broken object can be freed at the end.
  struct TNoContext {
    THeadlessSceneHost& Host;
    // Runs when the test body is left, also by a failed ASSERT, and so before TearDown frees the
    // scene.
    ~TNoContext() { Host.Context = false; }
  } restore{*Scene};
  Select({broken, after});
  EXPECT_THROW(Mgr->RemoveCommand(), Exception);
  // The cursor has to be restored on the way out of the exception too.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(Alive(broken->GUID()));
  EXPECT_TRUE(Alive(after->GUID())) << "the objects after the error stay";
}

TEST_F(VisMgrWindow, CommandsOfOneObjectNeedExactlyOneLiveRow) {
  auto extra = std::make_unique<TSettingsProbe>(Diagram.get(), &Diagram->View());
  Mgr->RefreshList();
  // Counts the modal windows the timer below had to close. The timer keeps an unexpected dialog
  // from blocking the test, and the count, checked at the end, reports it.
  int modals = 0;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&modals] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      ++modals;
      w->close();
    }
  });
  closer.start(20);
  // Two rows: Enter (with Shift too), Show and Settings do nothing.
  Select({&Diagram->Diagram(), extra.get()});
  QTest::keyClick(List().View(), Qt::Key_Return, Qt::ShiftModifier);
  Mgr->ShowCommand();
  Mgr->SettingsCommand();
  EXPECT_TRUE(Shown.empty());
  EXPECT_TRUE(extra->Parents.empty());
  // One row: the settings window's parent is the manager.
  Select({extra.get()});
  Mgr->SettingsCommand();
  // The parent travels as void*, so the expected address is taken from a QWidget*; the address of
  // the derived object need not be the same.
  EXPECT_EQ(extra->Parents, std::vector<void*>{static_cast<QWidget*>(Mgr.get())});
  // One row: Enter and the double-click show its object.
  Select({extra.get()});
  QTest::keyClick(List().View(), Qt::Key_Return);
  // visualRect is in viewport coordinates, which is why the double-click goes to the viewport and
  // not to the view.
  const QRect cell = List().View()->visualRect(List().View()->model()->index(RowOf(*extra), 0));
  QTest::mouseDClick(List().View()->viewport(), Qt::LeftButton, {}, cell.center());
  ASSERT_EQ(Shown.size(), 2u);
  EXPECT_EQ(Shown[0], extra->GUID());
  EXPECT_EQ(Shown[1], extra->GUID());
  // Its object gone since the rebuild: nothing is shown, nothing opens, Ctrl+Delete skips it.
  Select({extra.get()});
  // The manager was not shown in this test, so no rebuild follows: the row stays selected while
  // its GUID no longer leads to an object.
  extra.reset();
  Mgr->ShowCommand();
  Mgr->MetadataCommand();
  Mgr->SettingsCommand();
  QTest::keyClick(List().View(), Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(Shown.size(), 2u);
  EXPECT_EQ(modals, 0);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(VisMgrWindow, MetadataOnOKShowsAfterTheRebuildAndCancelSchedulesNothing) {
  auto object = std::make_unique<TDrawable>(Diagram.get(), &Diagram->View());
  ShowAndRefresh();
  // Cancel comes first, while the title is still empty; after an OK the check for an unchanged
  // title could not hold.
  for (const bool ok : {false, true}) {
    Select({object.get()});
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [ok] {
      auto* dialog = qobject_cast<TObjectMetadataFrm*>(QApplication::activeModalWidget());
      if (!dialog) return;
      // The texts are entered in both passes, so a cancel has to discard real input.
      dialog->teTitle->SetText(u"T1");
      dialog->teDescr->SetText(u"D1");
      if (ok) dialog->accept();
      else dialog->reject();
    });
    // Started before the command, which does not return until its dialog is closed. The timer
    // repeats, so ticks before the dialog is up do nothing.
    answer.start(10);
    // Taken before the command, because an OK schedules a rebuild that must be counted from here.
    const int32_t before = Mgr->RefreshCount();
    Mgr->MetadataCommand();
    EXPECT_EQ(Mgr->RefreshTimer->isActive(), ok);
    if (!ok) {
      EXPECT_EQ(object->Title(), u"");
      continue;
    }
    ASSERT_TRUE(WaitForRefresh(before + 1));
    const TListItem row = List().Item(RowOf(*object));
    EXPECT_EQ(row.SubItems[1], u"T1");
    EXPECT_EQ(row.SubItems[2], u"D1");
  }
}

TEST_F(VisMgrWindow, TheMenuFollowsTheSelectionAndItsHintsShowInTheStatusBar) {
  auto a = std::make_unique<TDrawable>(Diagram.get(), &Diagram->View());
  ShowAndRefresh();
  const struct {
    std::vector<const TVisObj*> Selected;
    // One: the commands for a single object are enabled, which takes exactly one selected row.
    // Remove: enabled from one row upwards.
    bool One, Remove;
  } cases[] = {{{}, false, false}, {{a.get()}, true, true}, {{a.get(), &Diagram->Diagram()}, false, true}};
  for (const auto& c : cases) {
    for (int32_t i = 0; i < List().ItemCount(); ++i) List().SetSelected(i, false);
    for (const TVisObj* o : c.Selected) List().SetSelected(RowOf(*o), true);
    // Called directly, so the item states are brought up to date without opening the menu.
    Mgr->pmItemsPopup();
    for (QAction* item : {Mgr->mnuShow, Mgr->mnuSettings, Mgr->mnuMetadata})
      EXPECT_EQ(item->isEnabled(), c.One) << c.Selected.size() << ' ' << item->text().toStdString();
    EXPECT_EQ(Mgr->mnuRemove->isEnabled(), c.Remove) << c.Selected.size();
  }
  // The last case's two rows are still selected here and stay so for the hint check at the end.
  EXPECT_EQ(Status(), QStr(Format(u"%d object(s), 2 selected", List().ItemCount())));
  EXPECT_EQ(Mgr->mnuRemove->text(), "Remove\tDel");
  EXPECT_EQ(Mgr->pmItems->defaultAction(), Mgr->mnuShow);

  // Highlighting "Remove" in the open menu shows its hint; closing the menu brings the count back.
  Mgr->pmItems->popup(Mgr->mapToGlobal(QPoint(20, 20)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Mgr->pmItems));
  // Highlights the item without triggering it, so the hint appears and nothing is removed.
  Mgr->pmItems->setActiveAction(Mgr->mnuRemove);
  EXPECT_EQ(Status(), "Removes the selected objects (custom top-level objects only).");
  Mgr->pmItems->hide();
  QApplication::processEvents();
  EXPECT_EQ(Status(), QStr(Format(u"%d object(s), 2 selected", List().ItemCount())));
}

}  // namespace

// The main window's layouts and panel sizing offscreen: the posted layout change, the parts each layout shows, the
// docking of the identifier window, the limits, the F5 toggle; the keyboard resize mode with its keys, clicks and
// deactivation, and the dividers' "Auto-size".
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "IdentForm.h"
#include "MainForm.h"
#include "MainFormFixture.h"
#include "ProbeRunner.h"
#include "TaskForm.h"
#include "TextEditor.h"
#include "UxPanel.h"

namespace {

// Drives the main window through its console, gallery and mixed layouts and through the keyboard
// mode that resizes its panels. A layout change is posted, not made inside the call, so the tests
// go through Apply, which runs the event loop before anything is read. Sizes and the flags for
// parts sized by hand sit in one table, where entry 1 is the sidebar's width, 2 the identifier
// panel's height and 3 the task panel's height. PanelSizingGuiTest begins in the mixed layout, the
// one in which the resize mode can start. The last test instead sends a script to a probe and
// reads its printed lines and a screenshot.
class GUIModeTest : public TMainFormFixture {
 protected:
  void SetUp() override {
    NewForm(false);
    // The pointer is not kept, because the tests reach this window through the global IdentFrm.
    new TIdentFrm(Form.get());
    new TTaskFrm(Form.get());
    Form->resize(980, 725);
    ActivateForm();
    QApplication::processEvents();
  }
  // Also works for the layout already in force: posting it again applies it again, which the test
  // of reposting relies on.
  void Apply(TGUIMode AMode) {
    Form->SetGUIMode(AMode);
    QApplication::processEvents();
  }
  TResizeModeTable& T() { return Form->ResizeModes(); }
  int SidebarWidth() { return Form->Sidebar->width(); }
};

TEST_F(GUIModeTest, TheChangeIsPostedAndTwoPostsApplyInOrder) {
  EXPECT_EQ(Form->GUIMode(), guiConsole);
  EXPECT_FALSE(Form->Sidebar->isVisible());
  Form->SetGUIMode(guiMixed);
  EXPECT_EQ(Form->GUIMode(), guiConsole) << "never inside the call";
  EXPECT_NE(IdentFrm->parentWidget(), Form->IdentPanel) << "undocked until the full layout is first applied";
  // Posted while the first change is still waiting. Docking is a trace that the full layout
  // leaves, so finding it afterwards shows that this post did not replace the first.
  Form->SetGUIMode(guiGallery);
  QApplication::processEvents();
  // The full layout ran first (it docked the identifier window), then the imaging layout.
  EXPECT_EQ(Form->GUIMode(), guiGallery);
  EXPECT_EQ(IdentFrm->parentWidget(), Form->IdentPanel);
  EXPECT_TRUE(Form->aImaging->isChecked());
  EXPECT_FALSE(Form->aMixed->isChecked());
}

TEST_F(GUIModeTest, EachLayoutShowsItsParts) {
  Apply(guiMixed);
  EXPECT_TRUE(Form->pnConsole->isVisible());
  EXPECT_TRUE(Form->VDivider()->isVisible());
  for (QWidget* w : {Form->Sidebar, static_cast<QWidget*>(Form->GalleryPanel), static_cast<QWidget*>(Form->IdentPanel),
                     static_cast<QWidget*>(Form->TaskPanel)})
    EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(Form->teConsole->hasFocus());
  // The automatic sizes are fixed shares: half the window's width for the sidebar, then a third
  // and a fifth of the sidebar's height. A width of 980 gives 490, and a height of 600 would give
  // 200 and 120.
  EXPECT_EQ(SidebarWidth(), Form->width() / 2);
  EXPECT_EQ(Form->IdentPanel->height(), Form->SidebarClientHeight() / 3);
  EXPECT_EQ(Form->TaskPanel->height(), Form->SidebarClientHeight() / 5);
  // The order: console, divider, sidebar; imaging, divider, identifiers, divider, tasks.
  EXPECT_LT(Form->pnConsole->x(), Form->VDivider()->x());
  EXPECT_LT(Form->VDivider()->x(), Form->Sidebar->x());
  EXPECT_LT(Form->GalleryPanel->y(), Form->HDivider(1)->y());
  EXPECT_LT(Form->HDivider(1)->y(), Form->IdentPanel->y());
  EXPECT_LT(Form->IdentPanel->y(), Form->HDivider(2)->y());
  EXPECT_LT(Form->HDivider(2)->y(), Form->TaskPanel->y());

  Apply(guiGallery);
  EXPECT_FALSE(Form->pnConsole->isVisible());
  EXPECT_FALSE(Form->IdentPanel->isVisible());
  EXPECT_FALSE(Form->TaskPanel->isVisible());
  EXPECT_EQ(SidebarWidth(), Form->width()) << "the imaging panel fills the window";
  Apply(guiConsole);
  EXPECT_FALSE(Form->Sidebar->isVisible());
  EXPECT_TRUE(Form->teConsole->hasFocus());
}

TEST_F(GUIModeTest, AValueAboveTwoChangesNothing) {
  Apply(guiMixed);
  // 300 serves as a marker: the part is still automatic, so applying the layout again would put it
  // back to half the width.
  T().SetSize(1, 300);
  // Takes a raw number, which lets the test send a value that is none of the layouts.
  Form->PostGUIMode(3);
  QApplication::processEvents();
  EXPECT_EQ(Form->GUIMode(), guiMixed);
  EXPECT_EQ(SidebarWidth(), 300) << "not even the sizes are applied again";
}

TEST_F(GUIModeTest, RepostingTheFullLayoutDocksAgainAndResetsAutomaticSizes) {
  Apply(guiMixed);
  T().SetSize(1, 300);
  // Undoes the docking by making the window a top-level one, so that only a second docking can
  // satisfy the check below.
  IdentFrm->setParent(nullptr);
  Apply(guiMixed);
  EXPECT_EQ(IdentFrm->parentWidget(), Form->IdentPanel);
  EXPECT_EQ(SidebarWidth(), Form->width() / 2);
  // A part sized by hand keeps its size.
  T().SetSize(1, 300);
  // The flag keeps the layout from restoring half the width, and SaveSize then records the 300
  // that the part is to keep.
  T().SetManual(1, true);
  T().SaveSize(1);
  Apply(guiMixed);
  EXPECT_EQ(SidebarWidth(), 300);
}

TEST_F(GUIModeTest, TheLimitsOfTheFullAndImagingLayouts) {
  Apply(guiMixed);
  T().SetSize(1, 20);
  EXPECT_EQ(SidebarWidth(), 100);
  T().SetSize(1, 5000);
  // Leaves the console at least 100 pixels: in a window 980 wide, a request for 5000 ends at 880.
  EXPECT_EQ(SidebarWidth(), Form->width() - 100);
  T().SetSize(2, 10);
  EXPECT_EQ(Form->IdentPanel->height(), 100);
  T().SetSize(3, 5000);
  // Only an upper bound is checked, because the imaging and identifier panels and two dividers
  // share this height.
  EXPECT_LE(Form->TaskPanel->height(), Form->SidebarClientHeight() - 100);
  // The imaging layout lets the sidebar fill the window.
  Apply(guiGallery);
  EXPECT_EQ(SidebarWidth(), Form->width());
}

TEST_F(GUIModeTest, F5TogglesConsoleAndImagingAndLeavesTheFullLayoutForTheConsole) {
  EXPECT_EQ(Form->aMaximizedView->shortcut(), QKeySequence(Qt::Key_F5));
  EXPECT_EQ(Form->aMixed->shortcut(), QKeySequence(Qt::Key_F4));
  // Pairs of the layout before F5 and the one after it. The toggle never leads to the full layout,
  // it only leaves it.
  const std::pair<TGUIMode, TGUIMode> cases[] = {{guiConsole, guiGallery}, {guiGallery, guiConsole}, {guiMixed, guiConsole}};
  for (const auto& [from, to] : cases) {
    Apply(from);
    Form->aMaximizedView->trigger();
    QApplication::processEvents();
    EXPECT_EQ(Form->GUIMode(), to) << from;
  }
}

class PanelSizingGuiTest : public GUIModeTest {
 protected:
  void SetUp() override {
    GUIModeTest::SetUp();
    // A fatal assertion in the base SetUp returns from that function alone, so the failure has to
    // be asked for before the form is used.
    if (HasFailure()) return;
    Apply(guiMixed);
  }
  void Key(Qt::Key AKey, Qt::KeyboardModifiers AMods = Qt::NoModifier) {
    // During the resize mode no widget has the focus, and keys then go to the form itself.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : Form.get();
    QTest::keyClick(target, AKey, AMods);
  }
};

TEST_F(PanelSizingGuiTest, F8OutsideTheFullLayoutDoesNothing) {
  for (TGUIMode m : {guiConsole, guiGallery}) {
    Apply(m);
    Form->aResizePanels->trigger();
    EXPECT_EQ(Form->ResizeMode(), 0) << m;
  }
}

TEST_F(PanelSizingGuiTest, F8WalksTheDividersWithTheirHintsAndGivesTheFocusBack) {
  EXPECT_EQ(Form->aResizePanels->shortcut(), QKeySequence(Qt::Key_F8));
  ASSERT_TRUE(Form->teConsole->hasFocus());
  const char* hints[] = {"Use the left and right arrow keys to resize the panels.",
                         "Use the up and down arrow keys to resize the panels.",
                         "Use the up and down arrow keys to resize the panels."};
  // The mode's number is also the table entry of the divider being moved; 0 means that the mode is
  // off.
  for (int m = 1; m <= 3; ++m) {
    Form->aResizePanels->trigger();
    ASSERT_EQ(Form->ResizeMode(), m);
    EXPECT_EQ(Utf16ToUtf8(Form->BarText()), hints[m - 1]);
    QWidget* divider = T().Item(m).Splitter;
    EXPECT_EQ(QCursor::pos(), divider->mapToGlobal(divider->rect().center()));
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
  }
  // The fourth press finds no further divider, ends the mode and returns the focus taken away by
  // the first.
  Form->aResizePanels->trigger();
  EXPECT_EQ(Form->ResizeMode(), 0);
  EXPECT_TRUE(Form->teConsole->hasFocus());
  // The second and third hints are the same text, so this shows that the last hint has left the
  // status bar.
  EXPECT_NE(Utf16ToUtf8(Form->BarText()), hints[1]);
}

TEST_F(PanelSizingGuiTest, EscapeReturnsToTheSizeAtEntryAndEnterKeepsTheSteps) {
  const int start = SidebarWidth();
  Form->aResizePanels->trigger();
  Key(Qt::Key_Left);
  Key(Qt::Key_Left);
  // The sidebar lies to the right of its divider, so Left widens it, by 16 pixels a step: from 490
  // to 522 after two.
  EXPECT_EQ(SidebarWidth(), start + 2 * 16);
  Key(Qt::Key_Escape);
  EXPECT_EQ(Form->ResizeMode(), 0);
  EXPECT_EQ(SidebarWidth(), start);
  EXPECT_TRUE(T().Item(1).Manual) << "a part stepped stays sized by hand";
  // Escape without a step leaves an automatic part automatic.
  Form->aResizePanels->trigger();
  Form->aResizePanels->trigger();  // the identifier panel
  Key(Qt::Key_Escape);
  EXPECT_FALSE(T().Item(2).Manual);
  // Down lowers the identifier panel; Enter keeps it. Left across its direction changes nothing.
  const int ident = Form->IdentPanel->height();
  Form->aResizePanels->trigger();
  Form->aResizePanels->trigger();
  // Moves the divider above the identifier panel down, which takes 16 pixels from that panel's
  // height.
  Key(Qt::Key_Down);
  Key(Qt::Key_Left);
  Key(Qt::Key_Return);
  EXPECT_EQ(Form->ResizeMode(), 0);
  EXPECT_EQ(Form->IdentPanel->height(), ident - 16);
}

TEST_F(PanelSizingGuiTest, LettersAltAndALeftClickEndTheModeAndGoOnARightClickDoesNot) {
  Form->aResizePanels->trigger();
  QTest::keyClick(Form.get(), Qt::Key_A);
  EXPECT_EQ(Form->ResizeMode(), 0);
  // The key goes on: F5 ends the mode and reaches its command.
  Form->aResizePanels->trigger();
  QTest::keyClick(Form.get(), Qt::Key_F5);
  EXPECT_EQ(Form->ResizeMode(), 0);
  QApplication::processEvents();
  EXPECT_EQ(Form->GUIMode(), guiConsole);
  // F5 has just left the full layout, and outside it F8 would not start the mode again.
  Apply(guiMixed);

  // F10 goes on to the console options, whose dialog is closed as it opens.
  QTimer closeDialogs;
  // A modal dialog runs its own event loop inside the key click, so the click returns only once
  // the dialog is closed. Timers still fire in that loop, which lets this one close it.
  QObject::connect(&closeDialogs, &QTimer::timeout, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  closeDialogs.start(10);
  for (const auto& [key, mods] : {std::pair{Qt::Key_X, Qt::AltModifier}, std::pair{Qt::Key_F10, Qt::NoModifier}}) {
    Form->aResizePanels->trigger();
    QTest::keyClick(Form.get(), key, mods);
    EXPECT_EQ(Form->ResizeMode(), 0) << key;
  }
  closeDialogs.stop();
  // The dialogs may have taken the activation, and a deactivated window ends the resize mode, so
  // the form must be active before the next F8.
  Form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));

  Form->aResizePanels->trigger();
  QTest::mouseClick(Form->GalleryPanel, Qt::RightButton);
  EXPECT_EQ(Form->ResizeMode(), 1);
  QTest::mouseClick(Form->GalleryPanel, Qt::LeftButton);
  EXPECT_EQ(Form->ResizeMode(), 0);
}

TEST_F(PanelSizingGuiTest, DeactivationEndsTheModeWithoutMovingTheCursorBack) {
  // Puts the cursor at a known place away from the divider, so that a move back on leaving the
  // mode would show.
  QCursor::setPos(Form->mapToGlobal(QPoint(10, 10)));
  Form->aResizePanels->trigger();
  const QPoint onDivider = QCursor::pos();
  // The handler is called directly, so the test does not depend on another window taking the
  // activation.
  Form->ApplicationEventsDeactivate();
  EXPECT_EQ(Form->ResizeMode(), 0);
  EXPECT_EQ(QCursor::pos(), onDivider);
  EXPECT_EQ(QApplication::focusWidget(), nullptr) << "the focus is not given back";
}

TEST_F(PanelSizingGuiTest, AutoSizeOnTheVerticalDividerGivesHalfTheWidthAtOnce) {
  T().SetSize(1, 300);
  T().SetManual(1, true);
  // Queued before the signal is emitted, because the menu opens inside the emit and holds it until
  // closed. The timer fires in the menu's event loop.
  QTimer::singleShot(0, [this] {
    EXPECT_FALSE(Form->mnuAutoSizePanel->isChecked()) << "sized by hand when the menu opens";
    Form->mnuAutoSizePanel->trigger();
    // Triggering an action from code does not close the menu; without this the emit below would
    // not return.
    Form->pmSplitters->close();
  });
  emit Form->VDivider()->customContextMenuRequested(QPoint(2, 2));
  EXPECT_FALSE(T().Item(1).Manual);
  EXPECT_EQ(SidebarWidth(), Form->width() / 2);
}

TEST_F(PanelSizingGuiTest, DraggingADividerSizesItsPartByHand) {
  QList<int> sizes = Form->VSplitter->sizes();
  // Moves 40 pixels from the console to the sidebar and keeps the sum, as a drag of the divider
  // would.
  sizes[0] -= 40;
  sizes[1] += 40;
  Form->VSplitter->setSizes(sizes);
  // setSizes does not send this signal, so it is emitted by hand to reach the code that handles a
  // drag.
  emit Form->VSplitter->splitterMoved(sizes[0], 1);
  EXPECT_TRUE(T().Item(1).Manual);
  EXPECT_EQ(T().Item(1).SavedSize, SidebarWidth());
  // The window's resize keeps it; the automatic panels follow the sidebar's height.
  const int width = SidebarWidth();
  // At a width of 1100 an automatic sidebar would become 550 wide, so an unchanged width shows
  // that the size set by hand holds.
  Form->resize(1100, 800);
  QApplication::processEvents();
  EXPECT_EQ(SidebarWidth(), width);
  EXPECT_EQ(Form->IdentPanel->height(), Form->SidebarClientHeight() / 3);
}

class GUIModeProbeShot : public TProbeShot {};

// On the X display through the probe: the full layout's sizes, the resize mode's hint, highlight and steps, the
// walk of F8, a raw layout value above 2 and F5.
TEST_F(GUIModeProbeShot, TheFullLayoutAndTheKeyboardResizeMode) {
  // The order of the commands fixes the indexes used below. "layout" prints at the start, after
  // Left, after Escape, after the raw value and after each of the two F5 keys. "resizemode" prints
  // after the first F8, after Escape and after four more F8 keys. The waits give posted layout
  // changes time to run.
  const QStringList out = Probe(QString("key F4\nwait 50\nlayout\nkey F8\nstatus\nresizemode\nshot %1\nfkey Left\nlayout\nfkey Escape\n"
                  "layout\nresizemode\nkey F8\nresizemode\nkey F8\nresizemode\nkey F8\nresizemode\nkey F8\nresizemode\n"
                  "postmode 3\nwait 50\nlayout\nkey F5\nwait 50\nlayout\nkey F5\nwait 50\nlayout\n")
                                           .arg(Home.filePath("resize.png")));
  QStringList layouts, modes, dividers;
  QString status;
  for (const QString& l : out) {
    if (l.startsWith("layout|")) layouts << l;
    if (l.startsWith("resizemode|")) modes << l.mid(11);
    if (l.startsWith("divider|1|")) dividers << l.mid(10);
    if (l.startsWith("status|")) status = l;
  }
  ASSERT_EQ(layouts.size(), 6);
  const QStringList full = layouts[0].split('|');
  ASSERT_EQ(full.size(), 8);
  // Fields 6 and 7 are the whole width and height of which fields 3 to 5 are shares; the count
  // asserted above keeps the indexes in range.
  const int client = full[6].toInt(), height = full[7].toInt();
  EXPECT_EQ(full[1], "mixed");
  EXPECT_EQ(full[3].toInt(), client / 2);
  EXPECT_EQ(full[4].toInt(), height / 3);
  EXPECT_EQ(full[5].toInt(), height / 5);
  EXPECT_EQ(status, "status|Use the left and right arrow keys to resize the panels.");
  EXPECT_EQ(modes, (QStringList{"1", "0", "1", "2", "3", "0"}));
  EXPECT_EQ(layouts[1].split('|')[3].toInt(), client / 2 + 16) << "twice the divider's width";
  EXPECT_EQ(layouts[2], layouts[0]) << "Escape restores the width";
  EXPECT_EQ(layouts[3], layouts[0]) << "a raw value of 3 changes nothing";
  EXPECT_TRUE(layouts[4].startsWith("layout|console|"));
  EXPECT_TRUE(layouts[5].startsWith("layout|gallery|"));
  // The vertical divider being resized shows the theme's colour.
  const QImage shot(Home.filePath("resize.png"));
  ASSERT_FALSE(shot.isNull());
  // Without a divider line value(0) gives an empty string, which splits into one part, so the
  // assertion below stops the test before the parts are read.
  const QStringList r = dividers.value(0).split(',');
  ASSERT_EQ(r.size(), 4);
  // The four numbers are left, top, width and height: "100,0,8,600" would give the point (104,
  // 300).
  const QPoint centre(r[0].toInt() + r[2].toInt() / 2, r[1].toInt() + r[3].toInt() / 2);
  EXPECT_EQ(shot.pixelColor(centre).name().toStdString(), "#926464");
}

}  // namespace

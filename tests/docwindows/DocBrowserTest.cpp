// The documentation browser offscreen on a fixture folder: the window list and the current window, navigation
// and history, links and application commands, the index and search panels and the Go to mode.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <filesystem>
#include <memory>

#include "DocView.h"
#include "DocViewPort.h"
#include "FrontEndProps.h"
#include "EditorSupport.h"
#include "QtText.h"
#include "QBDocPack.h"
#include "TextEditor.h"
#include "UxPanel.h"
#include "WindowWatcher.h"
#include "EditorStatusBar.h"

namespace {

class DocBrowser : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qbdocwin-XXXXXX";
    FDir = mkdtemp(pattern);
    TQBDoc::SetDocFolder(Utf8ToUtf16(FDir));
    for (const char16_t* name : {u"Quorbex", u"A", u"B", u"C", u"sin", u"Sine", u"arcsin", u"cos", u"exp", u"+"})
      TQBDoc::WriteTopic(name, String(u"\u00A7 ") + name + u"\r\nThe topic " + name + u".", {},
                         TQBDoc::TopicFileName(name, false));
    WriteTopicIndex();
    TQBDoc::BuildFullTextIndex();
    FOpened.clear();
    DocOpenUrl = [this](const String& AUrl) { FOpened.push_back(AUrl); };
  }
  void TearDown() override {
    DestroyDocWindows();
    TQBDoc::SetDocFolder(String());
    std::filesystem::remove_all(FDir);
  }
  static std::vector<String> Lines(TTextEditor* AList) {
    std::vector<String> lines;
    for (int32_t i = 0; i < AList->LineCount(); ++i)
      if (!(AList->LineCount() == 1 && AList->GetLine(0).empty())) lines.push_back(AList->GetLine(i));
    return lines;
  }
  static void Type(TTextEditor* AEditor, const QString& AText) { QTest::keyClicks(AEditor, AText); }
  static void Press(QWidget* AWidget, Qt::Key AKey) { QTest::keyClick(AWidget, AKey); }
  static TDocFrm* Shown(TDocFrm* AWindow) {
    AWindow->show();
    AWindow->activateWindow();
    QApplication::setActiveWindow(AWindow);
    EXPECT_TRUE(QTest::qWaitForWindowActive(AWindow));
    return AWindow;
  }
  std::string FDir;
  std::vector<String> FOpened;
};

TEST_F(DocBrowser, TheCurrentWindowFollowsConstructionActivationAndDestruction) {
  auto* a = new TDocFrm(u"A", sbNone);
  auto* b = new TDocFrm(u"B", sbNone);
  auto* c = new TDocFrm(u"C", sbNone);
  EXPECT_EQ(DocWindows, (std::vector<TDocFrm*>{a, b, c}));
  EXPECT_EQ(CurrentDocWindow, c);
  Shown(a);
  EXPECT_EQ(CurrentDocWindow, a);
  // The last window of the list takes over, not the one activated before.
  delete a;
  EXPECT_EQ(CurrentDocWindow, c);
  delete c;
  EXPECT_EQ(CurrentDocWindow, b);

  // A window that cannot show its topic is gone again; the last window stays current.
  Shown(b);
  auto* d = new TDocFrm(u"C", sbNone);
  try {
    new TDocFrm(u"Nope", sbIndex);
    FAIL() << "no error";
  } catch (const EDocException& e) {
    EXPECT_EQ(e.Message(), u"Topic \"Nope\" not found.");
  }
  EXPECT_EQ(DocWindows, (std::vector<TDocFrm*>{b, d}));
  EXPECT_EQ(CurrentDocWindow, d);
}

TEST_F(DocBrowser, OpeningTopics) {
  OpenTopic(u" \t\r\n", false);
  OpenTopicWindow(u"", sbIndex);
  EXPECT_TRUE(DocWindows.empty());

  OpenTopic(u"A", false);
  ASSERT_EQ(DocWindows.size(), 1u);
  TDocFrm* first = DocWindows[0];
  EXPECT_EQ(first->windowTitle(), QStringLiteral("A"));
  EXPECT_EQ(first->Sidebar(), sbNone);
  EXPECT_FALSE(first->pnSidebar->isVisibleTo(first));
  OpenTopic(u"B", false);
  OpenTopic(u"  B ", false);
  EXPECT_EQ(DocWindows.size(), 1u);
  EXPECT_EQ(first->History().Entries(), (std::vector<String>{u"A", u"B"}));

  // Context help for a word without a topic: a new window on the home topic with the index.
  ShowHelpTopic(u"Nope", false);
  ASSERT_EQ(DocWindows.size(), 2u);
  TDocFrm* home = DocWindows[1];
  EXPECT_EQ(home->windowTitle(), QStringLiteral("Quorbex"));
  EXPECT_EQ(home->Sidebar(), sbIndex);
  EXPECT_TRUE(home->pnIndex->isVisibleTo(home));
  EXPECT_FALSE(home->pnSearch->isVisibleTo(home));
  EXPECT_EQ(CurrentDocWindow, home);
  EXPECT_EQ(first->Topic(), u"B");
  ShowHelpTopic(u"cos", false);
  EXPECT_EQ(DocWindows.size(), 2u);
  EXPECT_EQ(home->Topic(), u"cos");
  OpenTopic(u"A", true);
  EXPECT_EQ(DocWindows.size(), 3u);
  EXPECT_EQ(CurrentDocWindow->History().Entries(), (std::vector<String>{u"A"}));
}

TEST_F(DocBrowser, AMissingFolderOpensNoWindow) {
  TQBDoc::SetDocFolder(Utf8ToUtf16(FDir + "/gone"));
  try {
    ShowHelpTopic(u"x", false);
    FAIL() << "no error";
  } catch (const EDocException& e) {
    EXPECT_EQ(e.Message(), u"Documentation not installed.");
  }
  EXPECT_TRUE(DocWindows.empty());
  EXPECT_EQ(CurrentDocWindow, nullptr);
}

TEST_F(DocBrowser, NavigationAndTheHistory) {
  TDocFrm w(u"A", sbIndex);
  for (const char16_t* t : {u"B", u"C"}) w.Navigate(t);
  w.Back();
  EXPECT_EQ(w.Topic(), u"B");
  EXPECT_EQ(w.lbIndex->GetLine(w.lbIndex->ListBoxItemIndex()), u"B");

  // The history menu: newest first, the entry on display marked.
  w.PopulateHistoryMenu();
  const QList<QAction*> items = w.pmHistory->actions();
  ASSERT_EQ(items.size(), 3);
  const char* captions[] = {"C", "B", "A"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(items[i]->text().toStdString(), captions[i]);
    EXPECT_EQ(items[i]->data().toInt(), 2 - i);
    EXPECT_EQ(items[i]->isChecked(), i == 1);
  }
  items[2]->trigger();
  EXPECT_EQ(w.Topic(), u"A");
  EXPECT_EQ(w.History().Count(), 3);
  w.UpdateActions();
  EXPECT_FALSE(w.aBack->isEnabled());
  EXPECT_TRUE(w.aForward->isEnabled());

  // The topic on display, blanks around it or not, is no new visit: the entries after it stay and its find marks
  // too.
  w.teDocView->Find(MakeFindQuery(u"topic", false, false, false));
  ASSERT_GT(w.teDocView->TextFile()->FindCount(), 0);
  w.Navigate(u"  A \t");
  EXPECT_EQ(w.History().Count(), 3);
  EXPECT_GT(w.teDocView->TextFile()->FindCount(), 0);
  w.Navigate(u"sin");
  EXPECT_EQ(w.History().Entries(), (std::vector<String>{u"A", u"sin"}));
  EXPECT_EQ(w.teDocView->TextFile()->FindCount(), 0);

  // A topic without archive leaves page, caption and history.
  EXPECT_THROW(w.Navigate(u"Nope"), EDocException);
  EXPECT_EQ(w.windowTitle(), QStringLiteral("sin"));
  EXPECT_EQ(w.History().Count(), 2);

  // Home is a visit; it is disabled while the home topic shows, not for another letter case.
  w.aHome->trigger();
  EXPECT_EQ(w.History().Entries(), (std::vector<String>{u"A", u"sin", u"Quorbex"}));
  w.UpdateActions();
  EXPECT_FALSE(w.aHome->isEnabled());
}

TEST_F(DocBrowser, LinksAndApplicationCommands) {
  auto* w = new TDocFrm(u"A", sbIndex);
  w->HyperlinkClick(u"B", false);
  w->HyperlinkClick(u"HTTP://example.org", true);
  w->HyperlinkClick(u"www.example.org", false);
  EXPECT_EQ(FOpened, (std::vector<String>{u"HTTP://example.org", u"http://www.example.org"}));
  EXPECT_EQ(w->History().Entries(), (std::vector<String>{u"A", u"B"}));
  w->HyperlinkClick(u"C", true);
  ASSERT_EQ(DocWindows.size(), 2u);
  EXPECT_EQ(CurrentDocWindow->History().Entries(), (std::vector<String>{u"C"}));
  EXPECT_EQ(w->History().Count(), 2);

  // Browser keys count in the viewer only; elsewhere they go on.
  QKeyEvent back(QEvent::KeyPress, Qt::Key_Back, Qt::NoModifier);
  QApplication::sendEvent(w->lbIndex, &back);
  EXPECT_FALSE(w->AppCommand(w->lbIndex, TDocFrm::acBack));
  EXPECT_EQ(w->Topic(), u"B");
  QApplication::sendEvent(w->teDocView, &back);
  EXPECT_EQ(w->Topic(), u"A");
  EXPECT_TRUE(w->AppCommand(w->teDocView, TDocFrm::acForward));
  EXPECT_EQ(w->Topic(), u"B");
  EXPECT_FALSE(w->AppCommand(w->teDocView, 4));
  EXPECT_TRUE(w->AppCommand(w->teDocView->viewport(), TDocFrm::acHome));
  EXPECT_EQ(w->History().Entries(), (std::vector<String>{u"A", u"B", u"Quorbex"}));
  // The viewer's own back and forward items mirror the actions.
  w->UpdateActions();
  EXPECT_TRUE(w->NavRequestEnabled(279, false));
  EXPECT_FALSE(w->NavRequestEnabled(280, false));
  EXPECT_TRUE(w->NavRequestEnabled(281, false));
  w->NavRequest(279);
  EXPECT_EQ(w->Topic(), u"B");
}

TEST_F(DocBrowser, TheIndexFilter) {
  TDocFrm* w = Shown(new TDocFrm(u"A", sbIndex));
  const std::vector<String> all = Lines(w->lbIndex);
  EXPECT_EQ(all, TQBDoc::GetTopics());
  EXPECT_EQ(w->lbIndex->ListBoxItemIndex(), 0);

  Type(w->teIndexFilter, QStringLiteral("  SIN "));
  const std::vector<String> sin = {u"Sine", u"arcsin", u"sin"};
  std::vector<String> sorted = Lines(w->lbIndex);
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, sin);
  // After a refill nothing is selected; Return on a text with a trailing blank finds no line.
  EXPECT_EQ(w->lbIndex->ListBoxItemIndex(), -1);
  Press(w->teIndexFilter, Qt::Key_Return);
  EXPECT_EQ(w->Topic(), u"A");
  w->teIndexFilter->SetPlainText(u"sin");
  Press(w->teIndexFilter, Qt::Key_Return);
  EXPECT_EQ(w->Topic(), u"sin");
  EXPECT_TRUE(w->teDocView->hasFocus());

  // Up opens the last listed topic, Down the first.
  w->teIndexFilter->setFocus();
  Press(w->teIndexFilter, Qt::Key_Up);
  EXPECT_EQ(w->Topic(), w->lbIndex->GetLine(w->lbIndex->LineCount() - 1));
  EXPECT_TRUE(w->lbIndex->hasFocus());
  // A character typed into the list starts a new filter; a blank does not; Backspace edits the filter.
  QTest::keyClicks(w->lbIndex, QStringLiteral(" "));
  EXPECT_EQ(w->teIndexFilter->PlainText(), u"sin");
  QTest::keyClicks(w->lbIndex, QStringLiteral("e"));
  EXPECT_EQ(w->teIndexFilter->PlainText(), u"e");
  EXPECT_TRUE(w->teIndexFilter->hasFocus());
  QTest::keyClicks(w->teIndexFilter, QStringLiteral("xz"));
  w->lbIndex->setFocus();
  Press(w->lbIndex, Qt::Key_Backspace);
  EXPECT_EQ(w->teIndexFilter->PlainText(), u"ex");
  EXPECT_EQ(Lines(w->lbIndex), (std::vector<String>{u"exp", u"Quorbex"}));
}

TEST_F(DocBrowser, GotoPutsTheEarlierSidebarBack) {
  TDocFrm* w = Shown(new TDocFrm(u"A", sbSearch));
  w->aGotoExecute();
  EXPECT_EQ(w->Sidebar(), sbIndex);
  EXPECT_TRUE(w->GotoPath());
  EXPECT_TRUE(w->teIndexFilter->BalloonVisible());
  // Up and Return in the list: the last topic, and the search panel back with its box focused.
  Press(w->teIndexFilter, Qt::Key_Up);
  EXPECT_TRUE(w->GotoPath());
  Press(w->lbIndex, Qt::Key_Return);
  EXPECT_EQ(w->Sidebar(), sbSearch);
  EXPECT_FALSE(w->GotoPath());
  EXPECT_TRUE(w->eSearchText->hasFocus());

  // From no sidebar, Return on a listed name: the topic, no sidebar, the page focused.
  w->SetSidebar(sbNone);
  w->aGotoExecute();
  Type(w->teIndexFilter, QStringLiteral("cos"));
  Press(w->teIndexFilter, Qt::Key_Return);
  EXPECT_EQ(w->Topic(), u"cos");
  EXPECT_EQ(w->Sidebar(), sbNone);
  EXPECT_TRUE(w->teDocView->hasFocus());

  // Go to while the index shows arms nothing; any change of the sidebar disarms; the same value changes nothing.
  w->aGotoExecute();
  w->aGotoExecute();
  EXPECT_FALSE(w->GotoPath());
  w->SetSidebar(sbNone);
  w->aGotoExecute();
  w->SetSidebar(sbIndex);
  EXPECT_TRUE(w->GotoPath());
  w->aIndex->trigger();
  EXPECT_EQ(w->Sidebar(), sbNone);
  EXPECT_FALSE(w->GotoPath());
}

TEST_F(DocBrowser, FullTextSearchMarksThePhrase) {
  TDocFrm* w = Shown(new TDocFrm(u"A", sbNone));
  w->aSearch->trigger();
  EXPECT_TRUE(w->eSearchText->hasFocus());
  Type(w->eSearchText, QStringLiteral("TOPIC SIN"));
  Press(w->eSearchText, Qt::Key_Return);
  std::vector<String> found = Lines(w->lbSearchMatches);
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<String>{u"Sine", u"sin"}));
  EXPECT_EQ(w->lbSearchMatches->ListBoxItemIndex(), -1);
  EXPECT_EQ(w->Topic(), u"A");
  EXPECT_EQ(w->eSearchText->PlainText(), u"TOPIC SIN");
  // The options of the search that filled the list mark the phrase, whatever the boxes say later.
  w->cbMatchCase->setChecked(true);
  w->lbSearchMatches->SetListBoxItemIndex(0);
  EXPECT_EQ(w->Topic(), w->lbSearchMatches->GetLine(0));
  EXPECT_EQ(w->teDocView->TextFile()->FindCount(), 1);
  Press(w->eSearchText, Qt::Key_Return);
  EXPECT_TRUE(Lines(w->lbSearchMatches).empty());
}

TEST_F(DocBrowser, ClosingWhileABalloonShowsOnlyHidesIt) {
  QPointer<TDocFrm> w = Shown(new TDocFrm(u"A", sbIndex));
  w->aGotoExecute();
  ASSERT_TRUE(w->teIndexFilter->BalloonVisible());
  w->aClose->trigger();
  ASSERT_TRUE(w);
  EXPECT_FALSE(w->teIndexFilter->BalloonVisible());
  EXPECT_TRUE(w->isVisible());
  w->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(w.isNull());
  EXPECT_TRUE(DocWindows.empty());
}

TEST_F(DocBrowser, AMiddleClickOnThePanelsCaptionHidesTheSidebar) {
  TDocFrm* w = Shown(new TDocFrm(u"A", sbIndex));
  const int below = w->pnIndex->CaptionRect().Bottom + 5;
  QTest::mouseClick(w->pnIndex, Qt::MiddleButton, {}, QPoint(20, below));
  QTest::mouseClick(w->pnIndex, Qt::LeftButton, {}, QPoint(20, 5));
  EXPECT_EQ(w->Sidebar(), sbIndex);
  QTest::mouseClick(w->pnIndex, Qt::MiddleButton, {}, QPoint(20, 5));
  EXPECT_EQ(w->Sidebar(), sbNone);
}

TEST_F(DocBrowser, TheCaptionFollowsTheTopicForTheWindowManagers) {
  struct TRecorder : IWndMgr {
    std::vector<std::string> Heard;
    void FormAdded(QWidget* AForm) override { Heard.push_back("added " + AForm->windowTitle().toStdString()); }
    void FormDestroyed(QWidget*) override { Heard.push_back("destroyed"); }
    void CaptionChanged(QWidget* AForm) override { Heard.push_back("caption " + AForm->windowTitle().toStdString()); }
    void ActiveFormChanged() override {}
    void FormListChanged() override {}
  } recorder;
  WndMgrList::Add(recorder);
  {
    TDocFrm w(u"A", sbNone);
    w.Navigate(u"B");
  }
  WndMgrList::Remove(recorder);
  // Already under its topic when it is added (managers ignore captions of windows they do not list).
  EXPECT_EQ(recorder.Heard, (std::vector<std::string>{"caption Documentation", "caption A", "added A", "caption B", "destroyed"}));
}

// The documentation unit's start-up gives the window managers the browser's kind.
TEST_F(DocBrowser, TheWindowManagersNameItsKind) {
  auto* w = new TDocFrm(u"A", sbNone);
  InitializeDocView();
  EXPECT_EQ(WindowTypeName(w), u"help browser");
  FinalizeDocView();  // frees the browser windows
}

TEST_F(DocBrowser, TheHintGoesIntoPanelTwoWhenItFits) {
  TDocFrm* w = Shown(new TDocFrm(u"A", sbNone));
  w->resize(900, w->height());
  QApplication::processEvents();
  const int panel = w->sbContent->Panel(2)->width();
  ASSERT_GT(panel, 20);
  w->ShowHint(QStringLiteral("Short."));
  EXPECT_EQ(w->sbContent->Panel(2)->text(), QStringLiteral("Short."));
  EXPECT_EQ(w->sbContent->SimpleText(), u"");
  QString wide;
  while (w->sbContent->fontMetrics().horizontalAdvance(wide) < panel) wide += 'w';
  w->ShowHint(wide);
  EXPECT_EQ(w->sbContent->Panel(2)->text(), QString());
  EXPECT_EQ(w->sbContent->SimpleText(), FromQStr(wide));
  w->ShowHint(QString());
  EXPECT_EQ(w->sbContent->SimpleText(), u"");
}

}  // namespace

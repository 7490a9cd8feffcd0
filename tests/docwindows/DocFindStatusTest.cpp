// The browser's find bar, page information, source window and help test, and its status bar: the readout, the
// notices, the panels with the slider's grip reserve, the double clicks and the zoom binding.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>
#include <functional>

#include "ClientDefs.h"
#include "DocSrc.h"
#include "DocView.h"
#include "EditorStatusBar.h"
#include "QBDocPack.h"
#include "QtText.h"
#include "TableDialog.h"
#include "TaskDialog.h"
#include "TextEditor.h"
#include "ZoomControl.h"

namespace {

const char16_t* const SinText = u"\u00A7 sin\r\nThe sine: sin(x). Also arcsin and Sine.\r\nsinh is sin's cousin.";

class DocTools : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qbdocfind-XXXXXX";
    FDir = mkdtemp(pattern);
    TQBDoc::SetDocFolder(Utf8ToUtf16(FDir));
    TQBDoc::WriteTopic(u"sin", SinText, {}, TQBDoc::TopicFileName(u"sin", false));
    TQBDoc::WriteTopic(u"cos", u"cos", {}, TQBDoc::TopicFileName(u"cos", false));
    WriteTopicIndex();
  }
  void TearDown() override {
    DestroyDocWindows();
    TQBDoc::SetDocFolder(String());
    std::filesystem::remove_all(FDir);
  }
  TDocFrm* Window(const char16_t* ATopic = u"sin") {
    auto* w = new TDocFrm(ATopic, sbNone);
    w->show();
    w->activateWindow();
    QApplication::setActiveWindow(w);
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    return w;
  }
  // Runs AAction while a timer reads the modal dialog it opens and closes it.
  static void WithModal(const std::function<void()>& AAction, const std::function<void(QWidget*)>& ARead) {
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* box = QApplication::activeModalWidget();
      if (!box || seen) return;
      seen = true;
      ARead(box);
      if (auto* d = qobject_cast<QDialog*>(box)) d->reject();
      else box->close();
    });
    poll.start(10);
    AAction();
    EXPECT_TRUE(seen) << "no dialog";
  }
  std::string FDir;
};

using DocFind = DocTools;

TEST_F(DocFind, TheFindBoxMarksAndStepsThroughTheMatches) {
  TDocFrm* w = Window();
  TTextFile& page = *w->teDocView->TextFile();
  // An empty box marks nothing and F3 does nothing.
  w->eFind->setFocus();
  QTest::keyClick(w->eFind, Qt::Key_F3);
  EXPECT_EQ(page.FindCount(), 0);
  EXPECT_EQ(w->teDocView->CaretPos(), (TPoint{0, 0}));

  QTest::keyClicks(w->eFind, QStringLiteral("SIN"));
  // The heading, "sine", "sin(", "arcsin", "Sine", "sinh", "sin's" and "cousin".
  EXPECT_EQ(page.FindCount(), 8);
  EXPECT_EQ(w->teDocView->CaretPos(), (TPoint{0, 0}));
  QTest::keyClick(w->eFind, Qt::Key_Return);
  const TPoint first = w->teDocView->CaretPos();
  EXPECT_EQ(w->teDocView->SelText(), u"sin");
  QTest::keyClick(w->eFind, Qt::Key_Return);
  const TPoint second = w->teDocView->CaretPos();
  EXPECT_TRUE(second.Y > first.Y || second.X > first.X);
  QTest::keyClick(w->eFind, Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(w->teDocView->CaretPos(), first);
  // F3 and F2 step too; past the last match nothing happens.
  for (int i = 0; i < 10; ++i) w->aFindNext->trigger();
  const TPoint last = w->teDocView->CaretPos();
  QTest::keyClick(w->eFind, Qt::Key_Return);
  EXPECT_EQ(w->teDocView->CaretPos(), last);
  w->aFindPrev->trigger();
  EXPECT_NE(w->teDocView->CaretPos(), last);

  // Escape hands the focus to the page; Ctrl+F brings it back with the text selected.
  QTest::keyClick(w->eFind, Qt::Key_Escape);
  EXPECT_TRUE(w->teDocView->hasFocus());
  w->aFind->trigger();
  EXPECT_TRUE(w->eFind->hasFocus());
  EXPECT_EQ(w->eFind->SelText(), u"SIN");
  // Another topic starts without marks.
  w->Navigate(u"cos");
  EXPECT_EQ(w->teDocView->TextFile()->FindCount(), 0);
}

TEST_F(DocFind, PageInformation) {
  TDocFrm* w = Window();
  std::vector<String> rows;
  WithModal([&] { w->mnuPageInfo->trigger(); },
            [&](QWidget* ABox) {
              auto* table = qobject_cast<TTableDialogForm*>(ABox);
              ASSERT_TRUE(table);
              EXPECT_EQ(table->windowTitle(), QStringLiteral("Page Information"));
              QTreeWidget* list = table->Data().ListView;
              for (int i = 0; i < list->topLevelItemCount(); ++i)
                rows.push_back(FromQStr(list->topLevelItem(i)->text(0) + '=' + list->topLevelItem(i)->text(1)));
            });
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0], u"Title=sin");
  EXPECT_EQ(rows[1], u"File name=" + TQBDoc::TopicFileName(u"sin", true));
  EXPECT_EQ(rows[2].substr(0, 7), u"Author=");
  // The time keeps its colons.
  EXPECT_EQ(rows[3].find(u':') != String::npos && rows[3].starts_with(u"Modified=20"), true) << Utf16ToUtf8(rows[3]);
  EXPECT_EQ(rows[4], u"Version=1.0");

  // Metadata whose last line ends with a line break: its empty last line has no colon, so the whole text goes to a
  // message box. Names and values lose their blanks; a line of a colon alone is a row.
  const String meta = u"A : 1 : 2 \r\n:\r\n";
  TQBDoc::WriteTopic(u"cos", u"cos", {}, TQBDoc::TopicFileName(u"cos", false), meta);
  w->Navigate(u"cos");
  String text;
  WithModal([&] { w->mnuPageInfo->trigger(); },
            [&](QWidget* ABox) {
              ASSERT_TRUE(qobject_cast<TTaskDialogForm*>(ABox));
              text = FromQStr(ABox->findChild<QLabel*>("Text")->text());
            });
  EXPECT_EQ(text.find(u"A : 1 : 2"), 0u);
  TQBDoc::WriteTopic(u"cos", u"cos", {}, TQBDoc::TopicFileName(u"cos", false), String(u"A : 1 : 2 \r\n:"));
  w->Reload();
  rows.clear();
  WithModal([&] { w->mnuPageInfo->trigger(); },
            [&](QWidget* ABox) {
              QTreeWidget* list = qobject_cast<TTableDialogForm*>(ABox)->Data().ListView;
              for (int i = 2; i < list->topLevelItemCount(); ++i)
                rows.push_back(FromQStr(list->topLevelItem(i)->text(0) + '=' + list->topLevelItem(i)->text(1)));
            });
  EXPECT_EQ(rows, (std::vector<String>{u"A=1 : 2", u"="}));

  // The archive gone: the error, no table.
  std::filesystem::remove(Utf16ToUtf8(TQBDoc::TopicFileName(u"cos", true)));
  EXPECT_THROW(w->mnuPageInfoClick(), EDocException);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(DocFind, TheSourceWindowShowsTheMarkupReadOnly) {
  TDocFrm* w = Window();
  w->aShowSource->trigger();
  w->aShowSource->trigger();
  std::vector<TDocSrcFrm*> sources;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* s = dynamic_cast<TDocSrcFrm*>(top)) sources.push_back(s);
  ASSERT_EQ(sources.size(), 2u);
  TDocSrcFrm* s = sources[0];
  EXPECT_EQ(s->windowTitle(), QStringLiteral("Source of sin"));
  EXPECT_EQ(sources[1]->windowTitle(), s->windowTitle());
  EXPECT_EQ(s->size(), QSize(652, 445));
  EXPECT_EQ(s->teDocSource->PlainText(), SinText);
  EXPECT_EQ(s->teDocSource->CaretPos(), (TPoint{0, 0}));
  // Typing is refused with the control's read-only message, also after an attempt to make the text editable.
  for (int attempt = 0; attempt < 2; ++attempt) {
    WithModal([&] { QTest::keyClicks(s->teDocSource, QStringLiteral("x")); },
              [](QWidget* ABox) { EXPECT_EQ(ABox->windowTitle(), QStringLiteral("Read only")); });
    s->teDocSource->SetEditMode(emText);
  }
  EXPECT_EQ(s->teDocSource->EditMode(), emReadOnly);
  EXPECT_EQ(s->teDocSource->PlainText(), SinText);
  // It outlives the browser; closing frees it.
  QPointer<TDocSrcFrm> kept = s;
  delete w;
  ASSERT_TRUE(kept);
  kept->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(kept.isNull());

  // A topic whose archive went away: the error and no window.
  TDocFrm* again = Window();
  std::filesystem::remove(Utf16ToUtf8(TQBDoc::TopicFileName(u"sin", true)));
  try {
    again->aShowSourceExecute();
    FAIL() << "no error";
  } catch (const EDocException& e) {
    EXPECT_EQ(e.Message(), u"Topic \"sin\" not found.");
  }
  int count = 0;
  for (QWidget* top : QApplication::topLevelWidgets()) count += dynamic_cast<TDocSrcFrm*>(top) ? 1 : 0;
  EXPECT_EQ(count, 1);
}

class DocStatus : public DocTools {
 protected:
  // The page as a plain editable text, so that the caret can go anywhere.
  static void PageText(TDocFrm* AWindow, const String& AText) {
    AWindow->teDocView->TextFile()->StrictReadOnly = false;
    AWindow->teDocView->SetEditMode(emText);
    AWindow->teDocView->SetPlainText(AText);
  }
  static QString Panel(TDocFrm* AWindow, int AIndex) { return AWindow->sbContent->Panel(AIndex)->text(); }
};

TEST_F(DocStatus, TheReadoutFollowsTheCaretAndTheSelection) {
  TDocFrm* w = Window();
  PageText(w, u"");
  w->teDocView->SetCaretPos({0, 0});
  EXPECT_EQ(Panel(w, 0), QStringLiteral("Line: 1  Col: 1  Chr: 1"));
  PageText(w, u"abcd\r\nefghij\r\n\r\n\r\n0123456789\r\nz");
  TTextFile& page = *w->teDocView->TextFile();
  const struct {
    TPoint Anchor, Caret;
    TSelectionType Type;
    const char16_t* Text;
  } cases[] = {
      {{0, 2}, {0, 2}, stLineBased, u"Line: 3  Col: 1  Chr: 11"},
      {{2, 4}, {7, 4}, stLineBased, u"Line: 5  Cols: 3\u20138  Len: 5"},
      {{7, 4}, {2, 4}, stLineBased, u"Line: 5  Cols: 3\u20138  Len: 5"},
      {{1, 1}, {0, 3}, stLineBased, u"Lines: 2\u20134  Len: 5"},
      {{0, 3}, {1, 1}, stLineBased, u"Lines: 2\u20134  Len: 5"},
      {{2, 0}, {2, 1}, stBlock, u"Lines: 1\u20132  Len: 0"},
  };
  for (const auto& c : cases) {
    page.CaretPos().CreateSelection(c.Anchor, c.Caret, c.Type);
    w->sbContent->UpdatePosition();
    EXPECT_EQ(FromQStr(Panel(w, 0)), c.Text);
  }
  // The editor's own caret moves reach the readout.
  w->teDocView->SetCaretPos({3, 0});
  EXPECT_EQ(Panel(w, 0), QStringLiteral("Line: 1  Col: 4  Chr: 4"));
}

TEST_F(DocStatus, PanelsSliderAndTheGripReserve) {
  TDocFrm* w = Window();
  QApplication::processEvents();
  TEditorStatusBar& bar = *w->sbContent;
  ASSERT_EQ(ScreenPixelsPerInch(), 96);
  EXPECT_EQ(bar.Panel(0)->width(), 176);
  EXPECT_EQ(bar.Panel(1)->width(), 40);
  EXPECT_EQ(bar.Panel(2)->width(), bar.width() - 176 - 40 - 160);
  EXPECT_EQ(bar.Panel(3)->width(), 160);
  EXPECT_EQ(w->SizeGripWidth(), 16);
  EXPECT_EQ(w->zcDocView->geometry().right() + 1, bar.width() - 16);
  EXPECT_EQ(w->zcDocView->x(), 176 + 40 + bar.Panel(2)->width());
  w->showMaximized();
  QTRY_VERIFY(w->windowState() & Qt::WindowMaximized);
  QApplication::processEvents();
  bar.repaint();
  EXPECT_EQ(w->SizeGripWidth(), 0);
  EXPECT_EQ(w->zcDocView->geometry().right() + 1, bar.width());
  // A bar narrower than its fixed panels leaves panel 2 empty, not negative.
  w->showNormal();
  bar.setFixedWidth(300);
  bar.LayoutPanels();
  EXPECT_EQ(bar.Panel(2)->width(), 0);
}

TEST_F(DocStatus, NoticesGoToPanelTwo) {
  TDocFrm* w = Window();
  ASSERT_TRUE(w->teDocView->OnSimpleNotification);
  w->teDocView->OnSimpleNotification(w->teDocView, 7, u"Something happened.");
  EXPECT_EQ(Panel(w, 2), QStringLiteral("Something happened."));
  EXPECT_EQ(w->sbContent->SimpleText(), u"");
  EXPECT_EQ(Panel(w, 1), QStringLiteral("INS"));
  w->teDocView->OnSimpleNotification(w->teDocView, 0, u"");
  EXPECT_EQ(Panel(w, 2), QString());
}

TEST_F(DocStatus, DoubleClicksGoToALineOrToggleTheMode) {
  TDocFrm* w = Window();
  PageText(w, u"a\r\nb\r\nc");
  w->teDocView->SetCaretPos({1, 1});
  int32_t asked = 0, max = 0;
  w->sbContent->AskLineNumber = [&](QWidget*, int32_t& ALine, int32_t AMax) {
    asked = ALine;
    max = AMax;
    ALine = 3;
    return true;
  };
  w->sbContent->DoubleClickAt(176);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(max, 3);
  EXPECT_EQ(w->teDocView->CaretPos(), (TPoint{0, 2}));
  w->sbContent->DoubleClickAt(177);
  EXPECT_TRUE(w->teDocView->Overwrite());
  EXPECT_EQ(Panel(w, 1), QStringLiteral("OVER"));
  w->sbContent->DoubleClickAt(176 + 40 + 1);
  EXPECT_TRUE(w->teDocView->Overwrite());
}

TEST_F(DocStatus, TheSliderAndTheZoomFollowEachOther) {
  TDocFrm* w = Window();
  const struct {
    double Level;
    int32_t Zoom;
    double Slider;
  } cases[] = {{100.4, 100, 100.4}, {123.4, 123, 123}, {122.5, 122, 122}, {123.5, 124, 124}};
  for (const auto& c : cases) {
    w->zcDocView->SetZoomLevel(100);
    w->zcDocView->SetZoomLevel(c.Level);
    EXPECT_EQ(w->teDocView->Zoom(), c.Zoom) << c.Level;
    EXPECT_DOUBLE_EQ(w->zcDocView->ZoomLevel(), c.Slider) << c.Level;
  }
  // The editor's own zoom beyond the slider's range reaches it silently.
  int changes = 0;
  auto bound = w->zcDocView->OnChange;
  w->zcDocView->OnChange = [&](TZoomControl& ASlider) {
    ++changes;
    bound(ASlider);
  };
  w->teDocView->SetZoom(510);
  EXPECT_DOUBLE_EQ(w->zcDocView->ZoomLevel(), 510);
  EXPECT_EQ(changes, 0);
}

}  // namespace

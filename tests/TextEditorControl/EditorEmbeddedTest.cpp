// Embedded controls on control lines, bookmarks, the notification stack and the character selection of the
// editor control.
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QLabel>
#include <QTimer>
#include <QTreeWidget>

#include "EditorDragData.h"
#include "EditorFixture.h"

namespace {
// Adds helpers for control lines, which are ordinary document lines with a special text and class
// that stand for a widget in the editor.
class EditorEmbedded : public TEditorTest {
 protected:
  static QImage Picture(int AW, int AH) {
    QImage image(AW, AH, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
  }
  // Returns the stored text of a line, in which a control line still shows its marker characters
  // and ID.
  String Line(int32_t AIndex) { return Editor->TextFile()->GetLine(AIndex); }
  // A control line naming ID, inserted into the document directly (as a loaded document holds it).
  void InsertControlLine(int32_t AID, int32_t AAt) {
    // The stored form is U+FFFC, U+FFFF and the ID in decimal, together with the control line
    // class. Going past the editor means that no widget exists for the ID yet and the editor's ID
    // counter has not taken note of it.
    Editor->TextFile()->InsertLine(String(u"\uFFFC\uFFFF") + U(std::to_string(AID)), ControlLineClass, AAt);
  }
  void Key(int AKey, const QString& AText = QString()) {
    QKeyEvent press(QEvent::KeyPress, AKey, Qt::NoModifier, AText);
    QApplication::sendEvent(Editor.get(), &press);
  }
};
}  // namespace

TEST_F(EditorEmbedded, PicturesGoBeforeTheLastLineControlsAfterIt) {
  Load({"text"});
  Editor->AddGraphic(Picture(50, 40));
  // The picture sits at the text's left edge, its line as tall as the picture.
  const QWidget* picture = Editor->GetControlFromLine(0);
  EXPECT_EQ(picture->pos(), QPoint(Editor->MarginLeft() + 2, Editor->MarginTop()));
  auto* button = new QLabel("host control");
  button->resize(60, 20);
  Editor->AddLineControl(button);
  ASSERT_EQ(Editor->LineCount(), 3);
  EXPECT_TRUE(Editor->LineIsControl(0));
  EXPECT_EQ(Line(1), u"text");
  EXPECT_TRUE(Editor->LineIsControl(2));
  EXPECT_EQ(Line(0), u"\uFFFC\uFFFF0");
  EXPECT_EQ(Editor->GetControlFromLine(2), button);
  // IDs are handed out from 0, so the picture has 0, the label has 1 and the next one is 2.
  EXPECT_EQ(Editor->NextControlID(), 2u);
  EXPECT_TRUE(Editor->MultiSize());
  EXPECT_TRUE(Editor->TextFile()->ControlAware);
  Editor->RemoveAllMargins();
  Editor->RestoreAllMargins();  // not while the document holds controls
  EXPECT_EQ(Editor->MarginLeft(), 0);
  // Without margins the label lies below the 40 pixels of the picture and one text line, less the
  // distance scrolled.
  EXPECT_EQ(button->pos(), QPoint(2, 40 + Editor->CellSize().cy - Editor->ScrollPos().Y));
  Editor->SetMarginLeft(80);
  Editor->SetMarginTop(4);
  // The line's control size is 4 pixels wider than the 50 pixel picture and exactly as tall.
  EXPECT_EQ(Editor->GetLineControlSize(0), (TSize{54, 40}));
  EXPECT_EQ(button->pos().y(), Editor->MarginTop() + 40 + Editor->CellSize().cy - Editor->ScrollPos().Y);
  Editor->SetZoom(200);
  // At 200 percent the picture doubles from 50 by 40 to 100 by 80.
  EXPECT_EQ(picture->size(), QSize(100, 80));
  // The copied text names the controls.
  Editor->TextFile()->SelectAll();
  EXPECT_EQ(Editor->SelText(), u"[Picture]\r\ntext\r\n[host control]");
}

TEST_F(EditorEmbedded, UndoingTheDeletionOfAPictureLineShowsTheSamePicture) {
  Load({"a", "b"});
  Editor->InsertGraphic(Picture(20, 10), 1);
  // The history starts with the picture already in place, so the undo below returns to a document
  // that has it.
  Editor->MakeUndoRoot();
  // The pointer is kept to prove that undo brings back this very widget and not a new one.
  // Clearing the line may therefore only hide it.
  QWidget* picture = Editor->GetControlFromLine(1);
  ASSERT_TRUE(picture);
  Editor->SetCaretPos({0, 1});
  Editor->ClearLine();
  EXPECT_FALSE(Editor->LineIsControl(1));
  EXPECT_FALSE(picture->isVisible());
  ASSERT_TRUE(Editor->Undo());
  EXPECT_TRUE(Editor->LineIsControl(1));
  EXPECT_EQ(Editor->GetControlFromLine(1), picture);
  EXPECT_TRUE(picture->isVisible());
}

TEST_F(EditorEmbedded, ThePictureMenuCopiesAndRemovesItsPicture) {
  Load({"a"});
  Editor->InsertGraphic(Picture(8, 6), 0);
  auto* picture = static_cast<QLabel*>(Editor->GetControlFromLine(0));
  // Emits the signal directly, which opens the menu for this picture without a real right click.
  emit picture->customContextMenuRequested(QPoint(1, 1));
  const QList<QAction*> items = Editor->ImageMenu()->actions();
  ASSERT_EQ(items.size(), 3);
  EXPECT_EQ(items[0]->text(), "Copy image");
  EXPECT_EQ(items[2]->statusTip(), "Replaces the image with a different one.");
  items[0]->trigger();
  EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(8, 6));
  // Removing the picture empties its control line and hides the widget. The widget is not deleted
  // at once, so it can still be asked whether it is visible.
  items[1]->trigger();
  EXPECT_FALSE(Editor->LineIsControl(0));
  EXPECT_FALSE(picture->isVisible());
  Editor->ImageMenu()->close();
}

TEST_F(EditorEmbedded, ASelectionOverAControlLineIsNotDragged) {
  Load({"ab", "cd"});
  Editor->InsertGraphic(Picture(8, 6), 1);
  // The selection runs from the start of "ab" to the end of "cd" and so takes in the control line
  // between them.
  Editor->TextFile()->CaretPos().SetPoint(0, 0, false);
  Editor->TextFile()->CaretPos().SetPoint(2, 2, true);
  EXPECT_TRUE(Editor->ControlInSelection());
  bool dragged = false;
  // The flag would be set only if a drag were really started.
  SetEditorDragRunner([&](QDrag&, Qt::DropActions) {
    dragged = true;
    return Qt::IgnoreAction;
  });
  const TPoint at = Editor->PhysicalPixelAtChar({0, 0});
  const QPoint from(at.X + 2, at.Y + 2);
  QMouseEvent press(QEvent::MouseButtonPress, from, Editor->viewport()->mapToGlobal(from), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Editor->viewport(), &press);
  QMouseEvent move(QEvent::MouseMove, from + QPoint(40, 0), Editor->viewport()->mapToGlobal(from + QPoint(40, 0)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Editor->viewport(), &move);
  // The runner refers to the local flag, so it has to go before the test ends; this fixture has no
  // TearDown that would remove it.
  SetEditorDragRunner(nullptr);
  EXPECT_FALSE(dragged);
  // The refusal is not silent: message 4 is shown.
  EXPECT_TRUE(Editor->HasNotificationMessage(4));
}

TEST_F(EditorEmbedded, LinesOfRemovedControlsAreMarked) {
  Load({"a"});
  Editor->InsertGraphic(Picture(20, 10), 0);
  Editor->AddLineControl(new QLabel("x"));
  // This removes the controls but leaves their lines naming them. The next call replaces those
  // lines by a visible mark and takes away their class, so they become ordinary text.
  Editor->ClearControls();
  Editor->FixRemovedLineControlLines();
  EXPECT_EQ(Line(0), u"[Removed control]");
  EXPECT_EQ(Line(2), u"[Removed control]");
  EXPECT_EQ(Editor->TextFile()->GetClass(0), u"");
  EXPECT_FALSE(Editor->LineIsControl(2));
}

TEST_F(EditorEmbedded, ReceivedControlsKeepTheCounterAboveTheirIDs) {
  Load({"a", "b"});
  for (int i = 0; i < 3; ++i) Editor->AddLineControl(new QLabel("c"));
  ASSERT_EQ(Editor->NextControlID(), 3u);
  // ID 7 is above the counter, which stands at 3 after the three labels with IDs 0 to 2.
  InsertControlLine(7, 0);
  auto* received = new QLabel("r");
  received->resize(30, 12);
  // The control takes over the ID its line already names. The counter must then jump to 8, or
  // later controls would in time be given 7 a second time.
  Editor->ReceiveLineControl(received, 0, false);
  EXPECT_EQ(Editor->NextControlID(), 8u);
  EXPECT_EQ(Editor->GetIDFromControl(received), 7);
  EXPECT_EQ(Editor->LineControls().back().OriginalSize, (TSize{30, 12}));
  EXPECT_TRUE(received->isVisible());
  // An ordinary line becomes a control line only when that is allowed.
  auto* unprepared = new QLabel("u");
  Editor->ReceiveLineControl(unprepared, 1, true);
  EXPECT_EQ(Line(1), u"\uFFFC\uFFFF8");
  EXPECT_EQ(Editor->NextControlID(), 9u);

  struct TCase {
    int32_t Line;
    const char16_t* Message;
  };
  for (const TCase& c : {TCase{99, u"Line doesn't exist."}, TCase{2, u"Line isn't a control line."}}) {
    // A refused control stays with the caller, so it can live on the stack.
    QLabel refused("n");
    try {
      Editor->ReceiveLineControl(&refused, c.Line, false);
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.Message);
    }
  }
}

TEST_F(EditorEmbedded, TidyingNumbersTheControlsInLineOrderAndLaterInsertsStayUnique) {
  Load({"a"});
  for (int i = 0; i < 4; ++i) Editor->AddLineControl(new QLabel(QString::number(i)));
  Editor->SetCaretPos({0, 2});
  Editor->ClearLine();  // the control with ID 1 loses its line
  Editor->TidyControlIDs();
  EXPECT_EQ(Line(1), u"\uFFFC\uFFFF1");
  EXPECT_EQ(Line(2), u"");
  EXPECT_EQ(Line(4), u"\uFFFC\uFFFF3");
  ASSERT_EQ(Editor->LineControls().size(), 3u);
  EXPECT_EQ(static_cast<QLabel*>(Editor->GetControlFromID(3))->text(), "3");
  Editor->AddLineControl(new QLabel("new"));
  // The counter follows the new numbering, so the next control gets 4, one above the highest ID in
  // use.
  EXPECT_EQ(Editor->GetControlIDFromLine(Editor->LineCount() - 1), 4);

  // Two lines naming one control cannot both own it: every control line is emptied instead.
  InsertControlLine(1, 0);
  Editor->TidyControlIDs();
  EXPECT_TRUE(Editor->LineControls().empty());
  EXPECT_FALSE(Editor->TextFile()->ControlAware);
  for (int32_t i = 0; i < Editor->LineCount(); ++i) EXPECT_FALSE(Editor->LineIsControl(i));
}

TEST_F(EditorEmbedded, NotificationsReportWhatWasClearedAndTimedOnesExpire) {
  std::vector<std::pair<uint32_t, bool>> events;
  std::vector<std::pair<uint32_t, String>> texts;
  // Records the ID and whether the message was set or cleared; the second handler records the text
  // that is to be shown.
  Editor->OnNotification = [&](void*, uint32_t Id, bool Clear) { events.emplace_back(Id, Clear); };
  Editor->OnSimpleNotification = [&](void*, uint32_t Id, const String& S) { texts.emplace_back(Id, S); };
  Editor->AddNotification(6);
  Editor->AddNotification(6);
  // Adding a message that is already on the stack does not stack it twice.
  EXPECT_EQ(Editor->NotificationCount(), 1);
  Editor->AddNotification(5);
  Editor->RemoveNotification(5);
  EXPECT_EQ(events.back(), (std::pair<uint32_t, bool>{5, true}));
  // Once 5 is removed, the message below it comes to the top again and its text is reported.
  EXPECT_EQ(texts.back(), (std::pair<uint32_t, String>{6, u"Scroll mode"}));
  Editor->SetNotificationMsgDuration(30);
  Editor->AddTimedNotification(8);
  EXPECT_EQ(Editor->GetNotification(1), 8);
  // Ten times the duration set above, so the timed message has gone even on a slow machine.
  // Message 6 was added without a time limit and stays.
  Wait(300);
  EXPECT_FALSE(Editor->HasNotificationMessage(8));
  EXPECT_EQ(Editor->NotificationCount(), 1);
}

TEST_F(EditorEmbedded, BookmarksAreUndoStepsWithCaptions) {
  Load({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
  Editor->MakeUndoRoot();
  Editor->SetCaretPos({0, 9});
  Editor->AddBookmark(3);
  EXPECT_EQ(Editor->GetLineBookmark(9), 3);
  Editor->AddBookmark(4, TPoint{1, 2});
  // The point (-1, -1) clears the bookmark, which is recorded as a step with its own name.
  Editor->AddBookmark(4, TPoint{-1, -1});
  // Without a number the editor picks a free one, here 0, and returns it.
  EXPECT_EQ(Editor->AddBookmark(TPoint{0, 5}), 0);
  // Captions give the line first and the column second, both counted from 1, so the point {0, 9}
  // reads as (10, 1). Numbers outside the range get a text of their own and do not fail.
  const std::pair<int32_t, const char16_t*> captions[] = {
      {3, u"Bookmark 3 (10, 1)"}, {4, u"Bookmark 4 (empty)"}, {0, u"Bookmark 0 (6, 1)"},
      {17, u"Invalid bookmark"},  {-1, u"Invalid bookmark"},
  };
  for (const auto& [index, caption] : captions) EXPECT_EQ(Editor->BookmarkCaption(index), caption) << index;
  Editor->ClearBookmarks();
  EXPECT_EQ(Editor->UsedBookmarkCount(), 0);
  EXPECT_EQ(UndoComments(*Editor),
            (std::vector<String>{u"Initial text", u"Bookmark added", u"Bookmark added", u"Bookmark cleared",
                                 u"Bookmark added", u"Bookmarks cleared"}));
  // Clearing all bookmarks is one step, so a single undo brings them back.
  ASSERT_TRUE(Editor->Undo());
  EXPECT_EQ(Editor->BookmarkCaption(3), u"Bookmark 3 (10, 1)");
}

TEST_F(EditorEmbedded, F9OffersTheRelatedCharactersAndReplacesTheOneBeforeTheCaret) {
  Load({""});
  Editor->InsertText(u"a\u2212");
  QStringList codes;
  bool shown = false;
  // The selection form is modal and blocks the key event, so the answer is scheduled before F9 is
  // sent. ARow is copied because the timer fires after this function has returned; the other
  // captured variables belong to the test and are still there.
  auto answer = [&](int ARow) {
    QTimer::singleShot(50, [&, ARow] {
      QWidget* form = QApplication::activeModalWidget();
      auto* list = form ? form->findChild<QTreeWidget*>("CharSelectionList") : nullptr;
      // Without a form or its list, shown stays false, and that is what the test checks.
      if (!list) return;
      shown = true;
      EXPECT_EQ(form->windowTitle(), "Character Selection");
      for (int i = 0; i < list->topLevelItemCount(); ++i) codes << list->topLevelItem(i)->text(1);
      list->setCurrentItem(list->topLevelItem(ARow));
      QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QApplication::sendEvent(list, &enter);
    });
  };
  // Row 4 is the fifth entry, U+2013, which then takes the place of the minus sign U+2212 before
  // the caret.
  answer(4);
  Key(Qt::Key_F9);
  ASSERT_TRUE(shown);
  EXPECT_EQ(codes, (QStringList{"U+002D", "U+2010", "U+2011", "U+00AD", "U+2013", "U+2014", "U+2212"}));
  EXPECT_EQ(Editor->PlainText(), u"a\u2013");

  // After a letter nothing opens.
  Editor->InsertText(u"b");
  shown = false;
  answer(0);
  Key(Qt::Key_F9);
  // Gives the 50 ms timer time to fire, so that shown is checked after the answer had its chance
  // and the timer does not outlive the variables it refers to.
  Wait(100);
  EXPECT_FALSE(shown);
  EXPECT_EQ(Editor->PlainText(), u"a\u2013b");
}

// Editing operations as named undo steps, the typing group, the clipboard and drag and drop of the editor control.
#include <QBuffer>
#include <QClipboard>
#include <QDrag>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>

#include "EditorDragData.h"
#include "EditorFixture.h"
#include "QBStrTransforms.h"

namespace {
// Clears the process-wide clipboard before each test and removes the drag runner after it, so that
// neither carries over from one test to the next.
class EditorEditing : public TEditorTest {
 protected:
  void SetUp() override {
    TEditorTest::SetUp();
    QApplication::clipboard()->clear();
  }
  void TearDown() override {
    // Runners capture locals of a test by reference, so none may stay installed once the test is
    // over.
    SetEditorDragRunner(nullptr);
    TEditorTest::TearDown();
  }
  // Sends one key press per character to the editor itself, without releases. The events are
  // delivered synchronously, so the text has changed when this returns.
  void Type(const QString& AText) {
    for (QChar c : AText) {
      QKeyEvent press(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
      QApplication::sendEvent(Editor.get(), &press);
    }
  }
  // A fresh history whose one version is the loaded text.
  void LoadWithRoot(const std::vector<std::string>& ALines) {
    Load(ALines);
    Editor->MakeUndoRoot();
  }
  // The first SetPoint drops any selection and sets the fixed end, the second one extends from
  // there to ATo. Swapping the flags would leave nothing selected between the two points.
  void Select(TPoint AFrom, TPoint ATo) {
    Editor->TextFile()->CaretPos().SetPoint(AFrom, false);
    Editor->TextFile()->CaretPos().SetPoint(ATo, true);
  }
  // Gives a viewport point just inside the left edge of a character and half-way down its line, so
  // that a hit test there finds that character and not a neighbour.
  QPoint PixelOf(TPoint AChar) {
    const TPoint p = Editor->PhysicalPixelAtChar(AChar);
    return QPoint(p.X + 1, p.Y + Editor->CellSize().cy / 2);
  }
  // A drag of text over the control from another source, dropped at the client point.
  bool ExternalDrop(QMimeData& AMime, QPoint AAt, Qt::KeyboardModifiers AMods = Qt::NoModifier,
                    Qt::MouseButtons AButtons = Qt::LeftButton) {
    const Qt::DropActions allowed = Qt::MoveAction | Qt::CopyAction;
    // Plays the sequence Qt sends to a drop target: enter, move, drop. The button is held in the
    // first two and already released in the drop, so a right-button drag can be recognised only
    // from what came before the drop.
    QDragEnterEvent enter(AAt, allowed, &AMime, AButtons, AMods);
    QApplication::sendEvent(Editor->viewport(), &enter);
    QDragMoveEvent move(AAt, allowed, &AMime, AButtons, AMods);
    QApplication::sendEvent(Editor->viewport(), &move);
    QDropEvent drop(AAt, allowed, &AMime, Qt::NoButton, AMods);
    QApplication::sendEvent(Editor->viewport(), &drop);
    return drop.isAccepted();
  }
  // Presses on the selection and drags from it; the runner plays the target: it drops at ATo.
  void DragSelection(QPoint AFrom, QPoint ATo, Qt::KeyboardModifiers AMods = Qt::NoModifier) {
    // Stands in for the blocking run of the drag. It feeds the drag's own data back to the same
    // viewport and returns the action the drop chose, or IgnoreAction if it was refused, which is
    // what the source side then acts on. It refers to the parameters of this call, so it serves
    // this one drag only.
    SetEditorDragRunner([&](QDrag& ADrag, Qt::DropActions AAllowed) {
      QDragEnterEvent enter(ATo, AAllowed, ADrag.mimeData(), Qt::LeftButton, AMods);
      QApplication::sendEvent(Editor->viewport(), &enter);
      QDropEvent drop(ATo, AAllowed, ADrag.mimeData(), Qt::NoButton, AMods);
      QApplication::sendEvent(Editor->viewport(), &drop);
      return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    });
    auto mouse = [&](QEvent::Type T, QPoint P, Qt::MouseButtons B) {
      QMouseEvent e(T, P, Editor->viewport()->mapToGlobal(P), Qt::LeftButton, B, Qt::NoModifier);
      QApplication::sendEvent(Editor->viewport(), &e);
    };
    // The press must land on the selection to begin a drag. Moving 30 pixels goes well past Qt's
    // default start distance of 10, and the runner has finished by the time the move event
    // returns. AFrom and ATo are viewport points.
    mouse(QEvent::MouseButtonPress, AFrom, Qt::LeftButton);
    mouse(QEvent::MouseMove, AFrom + QPoint(30, 0), Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, AFrom + QPoint(30, 0), Qt::NoButton);
  }
  QString Text() { return QString::fromStdU16String(Editor->PlainText()); }
};

// Builds the full list of expected step names, so that a comparison also catches steps that are
// surplus or out of order.
std::vector<String> Steps(std::initializer_list<const char16_t*> AComments) {
  return std::vector<String>(AComments.begin(), AComments.end());
}
}  // namespace

TEST_F(EditorEditing, TypingGroupsCloseAfterTwoSecondsOrAtTheNextOperation) {
  LoadWithRoot({""});
  Type("abc");
  // Longer than the two seconds after which a typing group closes, so "de" starts a second group
  // instead of joining "abc".
  Wait(2300);
  Type("de");
  EXPECT_EQ(UndoComments(*Editor), Steps({u"Initial text", u"Typed", u"Typed"}));

  // The same without a pause: here the paste is what closes the group, and it must do so before it
  // records its own step, or the typing and the paste would share one.
  LoadWithRoot({""});
  QApplication::clipboard()->setText("xy");
  Type("ab");
  EXPECT_TRUE(Editor->PasteFromClipboard());
  EXPECT_EQ(Text(), "abxy");
  EXPECT_EQ(UndoComments(*Editor), Steps({u"Initial text", u"Typed", u"Pasted from clipboard"}));
  // Undo of the paste, then of the typing.
  EXPECT_TRUE(Editor->Undo());
  // One undo takes back the paste alone and leaves the typed "ab".
  EXPECT_EQ(Text(), "ab");
}

TEST_F(EditorEditing, AnOpenTypingGroupCanBeUndone) {
  Load({""});
  // Without any history the only thing left to undo is the group opened below.
  Editor->TextFile()->ClearUndoHistory();
  EXPECT_FALSE(Editor->CanUndo());
  Type("a");
  // The open group is not yet a step in the document's own history, so the document still answers
  // no. The editor has to count the group itself to answer yes.
  EXPECT_FALSE(Editor->TextFile()->CanUndo());
  EXPECT_TRUE(Editor->CanUndo());
}

TEST_F(EditorEditing, TransformationsRecordOnlyWhatTheyDo) {
  LoadWithRoot({"ABC def"});
  Select({0, 0}, {3, 0});
  // The call succeeds even though no character changes; the missing step shows only in the history
  // checked below.
  EXPECT_TRUE(Editor->ChrTransformSelection(ChrUpperCase, u"upper case"));  // already upper case: no step
  Editor->TextFile()->CaretPos().SetSelectionType(stBlock);
  // A whole-text transformation is refused for a block selection and returns false, leaving text
  // and history alone.
  EXPECT_FALSE(Editor->TransformSelection(TextTransformFunc(ChrLowerCase), u"lower case"));
  EXPECT_EQ(Text(), "ABC def");
  EXPECT_EQ(UndoComments(*Editor), Steps({u"Initial text"}));

  Select({0, 0}, {3, 0});
  // Back to a selection that runs along the lines. It covers columns 0 to 3, so only "ABC" turns
  // into lower case and " def" stays as it was.
  Editor->TextFile()->CaretPos().SetSelectionType(stLineBased);
  EXPECT_TRUE(Editor->ChrTransformSelection(ChrLowerCase, u"lower case"));
  EXPECT_EQ(Text(), "abc def");
  // Transforming the whole text leaves two entries: the replacement of the text and then the named
  // transformation.
  Editor->TransformText(TextTransformFunc(ChrUpperCase), u"upper case");
  EXPECT_EQ(Text(), "ABC DEF");
  EXPECT_EQ(UndoComments(*Editor), Steps({u"Initial text", u"Selection transformed (lower case)",
                                          u"Text set programmatically", u"Text transformed (upper case)"}));
}

// The target is given in coordinates from before the move, so it has to be adjusted when the text
// taken out lies in front of it.
TEST_F(EditorEditing, MoveSelectionLandsWhereItPointed) {
  struct TCase {
    std::vector<std::string> Lines;
    TPoint From, To, Target;
    const char* Expected;
  };
  const TCase cases[] = {
      {{"abcdef"}, {1, 0}, {3, 0}, {5, 0}, "adebcf"},                  // after the selection on its line
      {{"abcdef"}, {3, 0}, {5, 0}, {1, 0}, "adebcf"},                  // before it
      {{"abc", "def"}, {1, 0}, {1, 1}, {2, 1}, "aebc\r\ndf"},         // after a selection over a line break
      {{"abc", "def", "ghi"}, {0, 0}, {3, 0}, {1, 2}, "\r\ndef\r\ngabchi"},
  };
  for (const TCase& c : cases) {
    LoadWithRoot(c.Lines);
    Select(c.From, c.To);
    Editor->MoveSelection(c.Target);
    EXPECT_EQ(Text(), c.Expected) << c.Expected;
    EXPECT_EQ(UndoComments(*Editor).back(), u"Selection moved using mouse");
    // Bookmark -1 must be unset again after a move, which is what the point (-1, -1) means.
    EXPECT_EQ(Editor->TextFile()->GetBookmark(-1), (TPoint{-1, -1}));
  }
  LoadWithRoot({"abcdef"});
  // Columns 2 and 3 both lie inside the selection "bcd". Moving or copying onto itself changes
  // nothing and records no step.
  Select({1, 0}, {4, 0});
  Editor->MoveSelection({2, 0});
  Editor->CopySelection({3, 0});
  EXPECT_EQ(Text(), "abcdef");
  EXPECT_EQ(UndoComments(*Editor), Steps({u"Initial text"}));
}

TEST_F(EditorEditing, DragsInsideTheControlMoveOrCopyAndAreRefusedOnTheirOwnSelection) {
  struct TCase {
    TPoint DropAt;
    Qt::KeyboardModifiers Mods;
    const char* Expected;
    const char16_t* Step;
  };
  // Dropping "bcd" before the "f" gives "ae" + "bcd" + "f" as a move. With Ctrl the original
  // stays, so the result is "abcde" + "bcd" + "f".
  const TCase cases[] = {
      {{2, 0}, Qt::NoModifier, "abcdef", u"Initial text"},  // inside the selection "bcd"
      {{5, 0}, Qt::NoModifier, "aebcdf", u"Selection moved using mouse"},
      {{5, 0}, Qt::ControlModifier, "abcdebcdf", u"Selection copied using mouse"},
  };
  for (const TCase& c : cases) {
    LoadWithRoot({"abcdef"});
    Select({1, 0}, {4, 0});
    // Character 2 is inside the selection, so the press there picks up the text instead of setting
    // the caret.
    DragSelection(PixelOf({2, 0}), PixelOf(c.DropAt), c.Mods);
    EXPECT_EQ(Text(), c.Expected);
    EXPECT_EQ(UndoComments(*Editor).back(), c.Step);
    // The insertion mark has to disappear after a refused drop as well as after an accepted one.
    EXPECT_EQ(Editor->InsertionPoint(), (TPoint{-1, -1}));
  }
}

TEST_F(EditorEditing, AMoveIntoAnotherWindowDeletesTheSelectionACopyKeepsIt) {
  for (Qt::DropAction taken : {Qt::MoveAction, Qt::CopyAction}) {
    LoadWithRoot({"abcdef"});
    Select({1, 0}, {4, 0});
    // This runner sends no events to the editor, as if the text had landed in another window. The
    // editor learns the outcome only from the returned action and must delete the source itself
    // after a move.
    SetEditorDragRunner([&](QDrag& ADrag, Qt::DropActions AAllowed) {
      EXPECT_EQ(ADrag.mimeData()->text(), "bcd");
      EXPECT_EQ(AAllowed, Qt::MoveAction | Qt::CopyAction);
      return taken;
    });
    const QPoint from = PixelOf({2, 0});
    QMouseEvent press(QEvent::MouseButtonPress, from, Editor->viewport()->mapToGlobal(from), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Editor->viewport(), &press);
    QMouseEvent move(QEvent::MouseMove, from + QPoint(0, 30), Editor->viewport()->mapToGlobal(from + QPoint(0, 30)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    // The drag starts and ends within this event, so the text can be checked straight after it and
    // no release is needed.
    QApplication::sendEvent(Editor->viewport(), &move);
    // After a move "bcd" is gone and a step of its own is recorded; after a copy the history still
    // ends at the initial text.
    EXPECT_EQ(Text(), taken == Qt::MoveAction ? "aef" : "abcdef");
    EXPECT_EQ(UndoComments(*Editor).back(),
              taken == Qt::MoveAction ? u"Selection moved to external document" : u"Initial text");
  }
}

TEST_F(EditorEditing, ADragRestingAtAnEdgeScrollsAfterASecond) {
  // Sixty lines are meant to overfill the viewport; without lines below the edge the editor could
  // not scroll.
  std::vector<std::string> lines(60, "line");
  Load(lines);
  QMimeData mime;
  mime.setText("q");
  // Two pixels above the lower edge, inside the zone that triggers scrolling.
  const QPoint bottom(200, Editor->viewport()->height() - 2);
  QDragEnterEvent enter(bottom, Qt::MoveAction | Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Editor->viewport(), &enter);
  QDragMoveEvent move(bottom, Qt::MoveAction | Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Editor->viewport(), &move);
  // Brackets the delay of one second: nothing has moved after 700 ms, and after 1500 ms in total
  // the view has scrolled. No further move event is sent, so the scrolling must come from a timer.
  Wait(700);
  EXPECT_EQ(Editor->ScrollPos().Y, 0);
  Wait(800);
  EXPECT_GT(Editor->ScrollPos().Y, 0);
  // Leaving the control must stop that timer. The position is read after the leave event, and it
  // may not change during the next 200 ms.
  QDragLeaveEvent leave;
  QApplication::sendEvent(Editor->viewport(), &leave);
  const int32_t y = Editor->ScrollPos().Y;
  Wait(200);
  EXPECT_EQ(Editor->ScrollPos().Y, y);
}

TEST_F(EditorEditing, CopyWithoutASelectionTakesTheWordAtTheCaret) {
  Load({"one two"});
  // Column 5 is in the middle of "two", so the word has to be found in both directions from the
  // caret. Copying it must leave the caret where it was and nothing selected.
  Editor->SetCaretPos({5, 0});
  Editor->CopyToClipboard();
  EXPECT_EQ(QApplication::clipboard()->text(), "two");
  EXPECT_EQ(Editor->CaretPos(), (TPoint{5, 0}));
  EXPECT_EQ(Editor->SelLength(), 0);
  Editor->CopyAll();
  EXPECT_EQ(QApplication::clipboard()->text(), "one two");
}

TEST_F(EditorEditing, DropsFromElsewhereInsertExactlyTheirText) {
  LoadWithRoot({"abc"});
  QMimeData mime;
  // The length comes from the byte array alone; reading on to a zero would go past these two
  // bytes.
  mime.setData("text/plain", QByteArray("xy", 2));  // no terminating zero
  EXPECT_TRUE(ExternalDrop(mime, PixelOf({1, 0})));
  EXPECT_EQ(Text(), "axybc");
  EXPECT_EQ(UndoComments(*Editor).back(), u"External text moved here using mouse");
  QMimeData terminated;
  // This string really holds two characters, "z" and a zero. The zero must be cut off, or the text
  // would have seven characters instead of the six in "zaxybc".
  terminated.setText(QString::fromUtf16(u"z\0", 2));
  EXPECT_TRUE(ExternalDrop(terminated, PixelOf({0, 0}), Qt::ControlModifier));
  EXPECT_EQ(Editor->PlainText(), u"zaxybc");
  EXPECT_EQ(UndoComments(*Editor).back(), u"External text copied here using mouse");
  QMimeData picture;
  // Data with a picture and no text is refused, and the document stays as it is.
  picture.setImageData(QImage(4, 4, QImage::Format_RGB32));
  EXPECT_FALSE(ExternalDrop(picture, PixelOf({0, 0})));
  EXPECT_EQ(Text(), "zaxybc");
}

TEST_F(EditorEditing, DragNotificationsFollowTheEffect) {
  Load({"abc"});
  QMimeData mime;
  mime.setText("q");
  const QPoint at = PixelOf({1, 0});
  // Returns the action the editor would carry out at this moment, with IgnoreAction standing for a
  // refusal.
  auto over = [&](Qt::KeyboardModifiers AMods) {
    QDragMoveEvent move(at, Qt::MoveAction | Qt::CopyAction, &mime, Qt::LeftButton, AMods);
    QApplication::sendEvent(Editor->viewport(), &move);
    return move.isAccepted() ? move.dropAction() : Qt::IgnoreAction;
  };
  QDragEnterEvent enter(at, Qt::MoveAction | Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Editor->viewport(), &enter);
  EXPECT_EQ(over(Qt::NoModifier), Qt::MoveAction);
  // Message 1 accompanies a move and message 2 a copy. Pressing Ctrl during the drag must swap
  // them, so the two are not shown together.
  EXPECT_TRUE(Editor->HasNotificationMessage(1));
  EXPECT_EQ(Editor->InsertionPoint(), (TPoint{1, 0}));
  EXPECT_EQ(over(Qt::ControlModifier), Qt::CopyAction);
  EXPECT_TRUE(Editor->HasNotificationMessage(2));
  EXPECT_FALSE(Editor->HasNotificationMessage(1));
  QDragLeaveEvent leave;
  QApplication::sendEvent(Editor->viewport(), &leave);
  // A drag that leaves without a drop has to take back both its message and the insertion mark.
  EXPECT_FALSE(Editor->HasNotificationMessage(1) || Editor->HasNotificationMessage(2));
  EXPECT_EQ(Editor->InsertionPoint(), (TPoint{-1, -1}));

  // The first argument decides whether anything is accepted at all. After that the modifier is
  // only a wish: Ctrl asks for a copy but gets a move if the source offers nothing else, and a
  // plain drag gets a copy from a source that offers only that.
  EXPECT_EQ(ChooseDropEffect(false, Qt::CopyAction | Qt::MoveAction, Qt::NoModifier), Qt::IgnoreAction);
  EXPECT_EQ(ChooseDropEffect(true, Qt::MoveAction, Qt::ControlModifier), Qt::MoveAction);
  EXPECT_EQ(ChooseDropEffect(true, Qt::CopyAction, Qt::NoModifier), Qt::CopyAction);
}

TEST_F(EditorEditing, RightButtonDropsAskWhatToDo) {
  struct TCase {
    const char* Choice;
    const char* Expected;
  };
  for (const TCase& c : {TCase{"Cancel", "abc"}, TCase{"Copy here", "aqbc"}}) {
    LoadWithRoot({"abc"});
    QMimeData mime;
    mime.setText("q");
    QStringList captions;
    // The menu blocks inside the drop event, so the answer has to be scheduled before the drop is
    // sent. The timer then fires while the menu is open.
    QTimer::singleShot(50, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      // If no menu came up, captions stays empty and the comparison after the drop fails.
      if (!menu) return;
      for (QAction* a : menu->actions()) {
        if (!a->isSeparator()) captions << a->text();
        if (a->text() == c.Choice) menu->setActiveAction(a);
      }
      // Return triggers the entry made active above, which also closes the menu and lets the drop
      // go on.
      QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QApplication::sendEvent(menu, &enter);
    });
    // The right button counts during enter and move. Cancel must leave "abc" untouched, and "Copy
    // here" puts the "q" at column 1.
    ExternalDrop(mime, PixelOf({1, 0}), Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(captions, (QStringList{"Move here", "Copy here", "Cancel"}));
    EXPECT_EQ(Text(), c.Expected);
  }
}

TEST_F(EditorEditing, PasteTakesTextBeforeAPictureAndPngBeforeAPlainImage) {
  Editor->SetAllowBitmapPaste(true);
  LoadWithRoot({"abc"});
  // Two colours, so that the pasted pixels tell which of the offered formats was used.
  QImage red(6, 5, QImage::Format_RGB32), blue(6, 5, QImage::Format_RGB32);
  red.fill(Qt::red);
  blue.fill(Qt::blue);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  red.save(&buffer, "PNG");
  auto* both = new QMimeData();
  both->setText("hi");
  both->setImageData(blue);
  // The clipboard takes ownership of the data object, which is why it is created with new and not
  // deleted here.
  QApplication::clipboard()->setMimeData(both);
  EXPECT_TRUE(Editor->PasteFromClipboard());
  EXPECT_EQ(Text(), "hiabc");
  // The text won, so no control was made for the blue image offered along with it.
  EXPECT_TRUE(Editor->LineControls().empty());

  auto* pictures = new QMimeData();
  // The same clipboard now offers blue as a plain image and red as PNG data, without any text.
  pictures->setImageData(blue);
  pictures->setData("PNG", png);
  QApplication::clipboard()->setMimeData(pictures);
  EXPECT_TRUE(Editor->PasteFromClipboard());
  ASSERT_EQ(Editor->LineControls().size(), 1u);
  EXPECT_TRUE(Editor->LineIsControl(0));
  // Masking drops the alpha byte. Red shows that the PNG data was preferred to the plain image.
  EXPECT_EQ(Editor->LineControls()[0].Control->grab().toImage().pixel(2, 2) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(UndoComments(*Editor).back(), u"Pasted from clipboard");

  Editor->SetAllowBitmapPaste(false);
  // With pictures switched off this clipboard has nothing to paste, and the call reports that.
  EXPECT_FALSE(Editor->PasteFromClipboard());
}

TEST_F(EditorEditing, NumbersOnlyRefusesAPasteWithOtherCharacters) {
  Editor->SetNumbersOnly(true);
  LoadWithRoot({""});
  QApplication::clipboard()->setText("12a");
  // One wrong character refuses the whole paste: the digits "12" are not inserted either. The user
  // gets a balloon and message 4, and no step is recorded.
  EXPECT_FALSE(Editor->PasteFromClipboard());
  EXPECT_EQ(Text(), "");
  EXPECT_TRUE(Editor->BalloonVisible());
  EXPECT_TRUE(Editor->HasNotificationMessage(4));
  EXPECT_EQ(UndoComments(*Editor), Steps({u"Initial text"}));
  QApplication::clipboard()->setText(QString::fromUtf16(u"1\u0663"));  // an Arabic-Indic digit counts
  EXPECT_TRUE(Editor->PasteFromClipboard());
  EXPECT_EQ(Editor->PlainText(), u"1\u0663");
}

TEST_F(EditorEditing, OperationsRecordTheirSteps) {
  using TOp = std::function<void(TTextEditor&)>;
  // Each operation is paired with the one step it must add. The text used below gives them
  // something to do: the first line ends in two spaces for the trimming and is longer than the
  // widths given to truncation and wrapping.
  const std::pair<TOp, const char16_t*> cases[] = {
      {[](TTextEditor& e) { e.ClearLine(); }, u"Line cleared"},
      {[](TTextEditor& e) { e.InsertText(u"x"); }, u"Text inserted"},
      {[](TTextEditor& e) { e.TrimRight(); }, u"Lines trimmed to the right"},
      {[](TTextEditor& e) { e.TruncateAt(1, u'\0', false, false); }, u"Lines truncated"},
      {[](TTextEditor& e) { e.TruncateFileAt(0, 1); }, u"File truncated"},
      {[](TTextEditor& e) { e.WordWrap(2, false, u'\0'); }, u"Word wrap performed"},
      {[](TTextEditor& e) { e.Clear(); }, u"Document cleared"},
      {[](TTextEditor& e) { e.ChrTransformText(ChrUpperCase, u"upper case"); }, u"Text transformed (upper case)"},
  };
  for (const auto& [op, step] : cases) {
    // A fresh document for each operation, so its step stands directly behind the initial text.
    LoadWithRoot({"ab  ", "cd"});
    op(*Editor);
    EXPECT_EQ(UndoComments(*Editor), Steps({u"Initial text", step}));
  }
  LoadWithRoot({"a", "a"});
  EXPECT_TRUE(Editor->MakeLinesUnique());
  // The first call removed the second "a". This one finds no duplicates, returns false and adds no
  // step.
  EXPECT_FALSE(Editor->MakeLinesUnique());
  EXPECT_EQ(UndoComments(*Editor), Steps({u"Initial text", u"Removed duplicates, made lines unique"}));
}

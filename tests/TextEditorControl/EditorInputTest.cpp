// Keys, typed characters and the mouse of the editor control.
#include <QKeyEvent>
#include <QMouseEvent>

#include "EditorFixture.h"
#include "QBKeyboard.h"

namespace {
// Sends made-up key and mouse events to the shown control and checks what they do to text, caret,
// selection, zoom, scrolling and notifications. Keys go to the control itself through the
// fixture's Key and Type, while mouse events go to its viewport through Mouse. Delivery is
// synchronous, so the effect can be checked on the next line. Mouse points are built from
// CellSize: in an unscrolled document the text starts 80 pixels from the left and 4 from the top,
// and the strip left of it selects lines.
class EditorInput : public TEditorTest {
 protected:
  // The left button is named in each event, while AButtons holds the buttons that are down once it
  // has happened: left for a press or a drag, none for a release.
  void Mouse(QEvent::Type AType, QPoint AAt, Qt::MouseButtons AButtons) {
    QMouseEvent e(AType, AAt, Editor->viewport()->mapToGlobal(AAt), Qt::LeftButton, AButtons, Qt::NoModifier);
    QApplication::sendEvent(Editor->viewport(), &e);
  }
  QString Line(int32_t AIndex) { return QString::fromStdU16String(Editor->GetLine(AIndex)); }
};
}  // namespace

TEST_F(EditorInput, CtrlHomeKeepsTheZoomCtrlZeroResetsIt) {
  Load({"abc", "def"});
  Editor->TextFile()->CaretPos().SetPoint(2, 1, false);
  Editor->SetZoom(150);
  Key(Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(Editor->CaretPos(), (TPoint{0, 0}));
  EXPECT_EQ(Editor->Zoom(), 150);
  Key(Qt::Key_0, Qt::ControlModifier);
  EXPECT_EQ(Editor->Zoom(), 100);
  Key(Qt::Key_Plus, Qt::ControlModifier);
  // One press adds 10 to the 100 that Ctrl+0 restored.
  EXPECT_EQ(Editor->Zoom(), 110);
}

TEST_F(EditorInput, BookmarkKeys) {
  Load({"a", "b", "c", "d"});
  Editor->TextFile()->CaretPos().SetPoint(1, 2, false);
  // With Shift the digit key stores the caret as bookmark 5; with Ctrl alone it jumps back there,
  // even after the caret has moved to the top.
  Key(Qt::Key_5, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_EQ(Editor->TextFile()->GetBookmark(5), (TPoint{1, 2}));
  Editor->TextFile()->CaretPos().SetPoint(0, 0, false);
  Key(Qt::Key_5, Qt::ControlModifier);
  EXPECT_EQ(Editor->CaretPos(), (TPoint{1, 2}));
  Key(Qt::Key_Percent, Qt::ShiftModifier | Qt::ControlModifier);  // Shift+5 as a US keyboard reports it
  Key(Qt::Key_Up, Qt::ShiftModifier | Qt::ControlModifier);       // swaps lines 2 and 1
  EXPECT_EQ(Line(1), "c");
  EXPECT_EQ(Line(2), "b");
  Editor->TextFile()->CaretPos().SetPoint(0, 0, false);
  Key(Qt::Key_Up, Qt::ShiftModifier | Qt::ControlModifier);  // line 0 has nothing above
  EXPECT_EQ(Line(0), "a");
  EXPECT_EQ(Line(1), "c");
}

TEST_F(EditorInput, HyphenAndAsteriskToggles) {
  Editor->SetHyphenAsteriskToggle(true);
  Load({""});
  Type("a");
  const char16_t minus = u'\u2212';
  // Each further hyphen toggles the character before the caret between the hyphen and the minus
  // sign, so the line stays two characters long through all four presses.
  const std::u16string expected[] = {u"a-", std::u16string(u"a") + minus, u"a-", std::u16string(u"a") + minus};
  for (const std::u16string& e : expected) {
    Type("-");
    EXPECT_EQ(Editor->GetLine(0), e);
  }
  Load({""});
  Type("b***");
  // Three asterisks leave one multiplication sign. Unlike the hyphen, the third press does not end
  // on the plain character.
  EXPECT_EQ(Editor->GetLine(0), u"b\u00D7");
  // A single selected character is the character before the caret, wherever the caret is.
  Load({"x-y"});
  Editor->TextFile()->CaretPos().CreateSelection(TPoint{1, 0}, TPoint{2, 0}, stLineBased);
  Type("-");
  EXPECT_EQ(Editor->GetLine(0), u"x\u2212y");
}

TEST_F(EditorInput, ClosingBracketWithoutPartnerHighlightsNothing) {
  Load({""});
  TPoint p1, p2;
  Type("x)");
  EXPECT_FALSE(Editor->BracketHighlighted(p1, p2));
  Type("(y)");
  ASSERT_TRUE(Editor->BracketHighlighted(p1, p2));
  // The line is now "x)(y)". The first point is the bracket just typed at column 4 and the second
  // its partner at column 2; the unmatched one at column 1 plays no part.
  EXPECT_EQ(p1, (TPoint{4, 0}));
  EXPECT_EQ(p2, (TPoint{2, 0}));
}

TEST_F(EditorInput, PressAndReleaseOnSelectedTextKeepsTheSelection) {
  Load({"hello world"});
  Editor->TextFile()->CaretPos().CreateSelection(TPoint{0, 0}, TPoint{5, 0}, stLineBased);
  const TSize cell = Editor->CellSize();
  // Two cells past the left edge of the text and one pixel more falls in column 2, inside the
  // selected columns 0 to 5. Half a cell down is the middle of the first row.
  const QPoint at(80 + 2 * cell.cx + 1, 4 + cell.cy / 2);
  Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
  EXPECT_EQ(Editor->SelLength(), 5);
  // The click was at column 2, yet the caret keeps its place at the end of the selection.
  EXPECT_EQ(Editor->CaretPos(), (TPoint{5, 0}));
  // Elsewhere a press moves the caret and a drag selects.
  const QPoint far(80 + 8 * cell.cx + 1, 4 + cell.cy / 2);
  Mouse(QEvent::MouseButtonPress, far, Qt::LeftButton);
  // A press outside the selection drops it at once, before any movement. The drag from column 8 to
  // column 10 then covers "rl".
  EXPECT_FALSE(Editor->TextFile()->HasSelection());
  Mouse(QEvent::MouseMove, QPoint(80 + 10 * cell.cx + 1, 4 + cell.cy / 2), Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, far, Qt::NoButton);
  EXPECT_EQ(Editor->SelText(), u"rl");
}

TEST_F(EditorInput, TabInsertsSpacesAsOneUndoStep) {
  Load({"ab"});
  // Clears the steps left by loading and adds one known record, so the count of 2 below means that
  // Tab added exactly one step for its four spaces.
  Editor->TextFile()->ClearUndoHistory();
  Editor->TextFile()->AddUndoRecord(u"start", UID_UNKNOWN);
  Editor->SetTabLength(4);
  Key(Qt::Key_Tab, Qt::NoModifier, "\t");
  EXPECT_EQ(Editor->GetLine(0), u"    ab");
  EXPECT_EQ(Editor->TextFile()->HistoryManager().Count(), 2);
  EXPECT_TRUE(Editor->Undo());
  EXPECT_EQ(Editor->GetLine(0), u"ab");
  // The fixture has switched off the error message for read-only edits, so the refusal brings up
  // no message that would hold up the test.
  Editor->SetEditMode(emReadOnly);  // the document refuses: nothing is inserted
  Key(Qt::Key_Tab, Qt::NoModifier, "\t");
  EXPECT_EQ(Editor->GetLine(0), u"ab");
}

TEST_F(EditorInput, ListBoxModeFirstDownOnlyShowsTheSelection) {
  Load({"one", "two", "three"});
  Editor->SetListBoxMode(true);
  ASSERT_FALSE(Editor->ListBoxSelection());
  Key(Qt::Key_Down);
  EXPECT_TRUE(Editor->ListBoxSelection());
  EXPECT_EQ(Editor->CaretPos().Y, 0);
  Key(Qt::Key_Down);
  EXPECT_EQ(Editor->CaretPos().Y, 1);
}

TEST_F(EditorInput, HyperlinkNavigation) {
  Load({"see a and b", "then c"});
  THyperlinkList links;
  // The columns must match the loaded text: "a" is at column 4 of the first line and "c" at column
  // 5 of the second. Load left the caret at the start, so the first NextHyperlink finds the first
  // link.
  links.push_back(std::make_unique<THyperlink>(TPoint{4, 0}, 4, u"a", u"http://a.example"));
  links.push_back(std::make_unique<THyperlink>(TPoint{5, 1}, 5, u"c", u""));
  Editor->ActivateLinks(std::move(links));
  Editor->NextHyperlink();
  EXPECT_EQ(Editor->CaretPos(), (TPoint{4, 0}));
  Editor->NextHyperlink();
  EXPECT_EQ(Editor->CaretPos(), (TPoint{5, 1}));
  Editor->NextHyperlink();  // the last link: the caret stays
  EXPECT_EQ(Editor->CaretPos(), (TPoint{5, 1}));
  Editor->PrevHyperlink();
  EXPECT_EQ(Editor->CaretPos(), (TPoint{4, 0}));
  std::vector<String> clicked;
  Editor->OnHyperlinkClick = [&](void*, const TLinkRec& R) { clicked.push_back(R.URL); };
  // The caret is back on the first link, and the handler receives the address, not the link text.
  EXPECT_TRUE(Editor->OpenURLAtCaret());
  EXPECT_EQ(clicked, std::vector<String>{u"http://a.example"});
}

TEST_F(EditorInput, TypedCharactersAndTransforms) {
  Load({""});
  Editor->SetInputTransform(itSuperscript);
  Type("x2");
  EXPECT_EQ(Editor->GetLine(0), u"x\u00B2");  // letters other than n are not superscripted
  EXPECT_EQ(TransformInputChar(u'-', itSubscript), u'\u208B');
  EXPECT_EQ(TransformInputChar(u'0', itCircled), u'\u24EA');
  // The parenthesized letters run in sequence from U+249C for a, so z, 25 places on, is U+24B5.
  EXPECT_EQ(TransformInputChar(u'z', itParenthesized), u'\u24B5');
  // The doubly circled digits start at U+24F5 for 1, so 9 is eight places on, at U+24FD.
  EXPECT_EQ(TransformInputChar(u'9', itDoublyCircled), u'\u24FD');
  // A character without a form in the chosen set comes back unchanged.
  EXPECT_EQ(TransformInputChar(u'a', itFullStop), u'a');
  // The transform has to be off again, or the digits typed below would be stored as superscripts.
  Editor->SetInputTransform(itNone);
  Editor->SetNumbersOnly(true);
  Load({""});
  Type("1a2");
  EXPECT_EQ(Editor->GetLine(0), u"12");
  // The rejected letter raises notification 4, the same one that the failed double click gives.
  EXPECT_TRUE(Editor->HasNotificationMessage(4));
}

TEST_F(EditorInput, MultiCaretTypingAndEsc) {
  Load({"ab", "cd", "ef"});
  // Each Ctrl+Down adds a caret on the next line, so two presses make three carets, all at column
  // 0. Notification 10 stays up as long as there is more than one.
  Key(Qt::Key_Down, Qt::ControlModifier);
  Key(Qt::Key_Down, Qt::ControlModifier);
  ASSERT_TRUE(Editor->MultipleCarets());
  EXPECT_EQ(Editor->Carets().size(), 3u);
  EXPECT_TRUE(Editor->HasNotificationMessage(10));
  Type("x");
  EXPECT_EQ(Editor->GetLine(0), u"xab");
  EXPECT_EQ(Editor->GetLine(2), u"xef");
  Key(Qt::Key_Escape);
  EXPECT_FALSE(Editor->MultipleCarets());
  EXPECT_FALSE(Editor->HasNotificationMessage(10));
}

TEST_F(EditorInput, ScrollModeKeysScroll) {
  // Sixty lines are far taller than the 200-pixel control, so there is room to scroll.
  Load(std::vector<std::string>(60, "line of text"));
  Editor->SetHandleHotkeys(true);
  // Makes Scroll Lock read as switched on whatever the real keyboard says. The source is set by a
  // free function and not on this editor, so it has to be put back before the test ends.
  SetKeyToggledSource([](int32_t K) { return K == VK_SCROLL; });
  Key(Qt::Key_ScrollLock);
  ASSERT_TRUE(Editor->ScrollMode());
  Key(Qt::Key_Down);
  // In scroll mode the arrow moves the view by one line height and leaves the caret where it was.
  // Ctrl+Left below moves it by a single pixel, from 10 to 9.
  EXPECT_EQ(Editor->ScrollPos().Y, Editor->CellSize().cy);
  EXPECT_EQ(Editor->CaretPos(), (TPoint{0, 0}));
  Editor->ScrollTo(10, 0, false);
  Key(Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(Editor->ScrollPos().X, 9);
  Type("q");  // ignored in scroll mode
  EXPECT_EQ(Editor->GetLine(0), u"line of text");
  SetKeyToggledSource(nullptr);
  Key(Qt::Key_ScrollLock);
  EXPECT_FALSE(Editor->ScrollMode());
}

TEST_F(EditorInput, SelectionBarPressAndDragSelectWholeLines) {
  Load({"one", "two", "three", "four"});
  const int cy = Editor->CellSize().cy;
  // An x of 10 lies in the strip left of the text, and one and a half cells down is the second
  // row, so the press takes all of "two".
  Mouse(QEvent::MouseButtonPress, QPoint(10, 4 + cy + cy / 2), Qt::LeftButton);
  EXPECT_EQ(Editor->SelText(), u"two");
  // The pointer stays in the strip: a move far into the text still selects by lines.
  Mouse(QEvent::MouseMove, QPoint(300, 4 + 2 * cy + cy / 2), Qt::LeftButton);
  EXPECT_EQ(Editor->SelText(), u"two\r\nthree");
  Mouse(QEvent::MouseButtonRelease, QPoint(300, 4 + 2 * cy + cy / 2), Qt::NoButton);
  // After the release a press in the text places the caret again.
  Mouse(QEvent::MouseButtonPress, QPoint(80 + 1, 4 + cy / 2), Qt::LeftButton);
  EXPECT_FALSE(Editor->TextFile()->HasSelection());
  EXPECT_EQ(Editor->CaretPos(), (TPoint{0, 0}));
}

TEST_F(EditorInput, DoubleClickSelectsTheWordOrSignalsAnInputError) {
  Load({"alpha  beta"});
  const TSize cell = Editor->CellSize();
  const QPoint word(80 + 2 * cell.cx + 1, 4 + cell.cy / 2);
  Mouse(QEvent::MouseButtonPress, word, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, word, Qt::NoButton);
  // Qt reports a double click as press, release and then this event, so the first click is played
  // in full before it.
  Mouse(QEvent::MouseButtonDblClick, word, Qt::LeftButton);
  EXPECT_EQ(Editor->SelText(), u"alpha");
  Editor->SetBeepOnInputError(false);
  Editor->TextFile()->CaretPos().SetPoint(6, 0, false);  // between the two spaces
  // Column 6 has a space on both sides, so there is no word to take. The beep is off, which leaves
  // the notification as the sign of the error.
  Mouse(QEvent::MouseButtonDblClick, QPoint(80 + 6 * cell.cx + 1, 4 + cell.cy / 2), Qt::LeftButton);
  EXPECT_TRUE(Editor->HasNotificationMessage(4));
}

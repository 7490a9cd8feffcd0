// The edit-control messages answered by Perform: selection, lines, text ranges, font size, zoom and modes.
#include "EditorFixture.h"
#include "EditorMessages.h"

namespace {
// Each test loads lines into the fixture's editor, sends message numbers with two integer
// arguments through Perform, and checks the answer together with the editor state it should have
// changed. Buffers and structures travel as pointers packed into those integers, so the helpers
// below do the packing and guard the memory around what is written.
class EditorMessages : public TEditorTest {
 protected:
  intptr_t Msg(uint32_t M, intptr_t W = 0, intptr_t L = 0) { return Editor->Perform(M, W, L); }
  template <typename T>
  static intptr_t P(T* APtr) {
    return reinterpret_cast<intptr_t>(APtr);
  }
  // The -7 start values are neither a valid index nor the -1 used for "to the end", so a message
  // that writes nothing cannot pass for a real selection.
  std::pair<int32_t, int32_t> GetSel() {
    int32_t a = -7, b = -7;
    Msg(EM_GETSEL, P(&a), P(&b));
    return {a, b};
  }
  // The buffer is four characters longer than the capacity told to the editor, and the '#' fill
  // reveals a write beyond it. The answer n leaves out the terminating zero, which must stand at
  // buffer[n]. ACapacity must be at least 1: with 0, the first element would have to be both '#'
  // and zero.
  String Range(int32_t AMin, int32_t AMax, int32_t ACapacity = 64, intptr_t* AResult = nullptr) {
    std::vector<char16_t> buffer(static_cast<size_t>(ACapacity) + 4, u'#');
    TEXTRANGEW r{{AMin, AMax}, buffer.data(), ACapacity};
    const intptr_t n = Msg(EM_GETTEXTRANGE, 0, P(&r));
    if (AResult) *AResult = n;
    // Nothing past the stated capacity is touched.
    for (size_t i = static_cast<size_t>(ACapacity); i < buffer.size(); ++i) EXPECT_EQ(buffer[i], u'#');
    EXPECT_EQ(buffer[static_cast<size_t>(n)], 0);
    return String(buffer.data(), static_cast<size_t>(n));
  }
};

TEST_F(EditorMessages, SelectionSetAndRead) {
  Load({"0123456789"});
  Msg(EM_SETSEL, 2, 5);
  EXPECT_EQ(GetSel(), std::make_pair(2, 5));
  // SEL_MULTICHAR is added for more than one character: 2 to 5 covers three, while 3 to 4 below
  // covers one and answers plain SEL_TEXT.
  EXPECT_EQ(Msg(EM_SELECTIONTYPE), SEL_TEXT | SEL_MULTICHAR);
  Msg(EM_SETSEL, 5, 2);  // backwards: the start is still the smaller index
  EXPECT_EQ(GetSel(), std::make_pair(2, 5));
  Msg(EM_SETSEL, 3, 4);
  EXPECT_EQ(Msg(EM_SELECTIONTYPE), SEL_TEXT);
  Msg(EM_SETSEL, -1, 0);
  EXPECT_EQ(Msg(EM_SELECTIONTYPE), SEL_EMPTY);
  // A start of -1 drops the selection, and both ends then read as the caret's index. That index is
  // asked of the editor, so the test does not depend on which end of 3 to 4 the caret stood at.
  const int32_t caret = Editor->TextFile()->GetIndexOfPoint(Editor->CaretPos());
  EXPECT_EQ(GetSel(), std::make_pair(caret, caret));
  Msg(EM_SETSEL, 7, -5);  // any other pair changes nothing
  EXPECT_EQ(GetSel(), std::make_pair(caret, caret));
  Msg(EM_GETSEL, 0, 0);  // null pointers are not written

  CHARRANGE r;
  Msg(EM_SETSEL, 0, -1);
  Msg(EM_EXGETSEL, 0, P(&r));
  // With the whole text selected, EM_EXGETSEL answers the pair 0, -1 and not 0, 10.
  EXPECT_EQ(std::make_pair(r.cpMin, r.cpMax), std::make_pair(0, -1));
  Msg(EM_SETSEL, 1, 3);
  Msg(EM_EXGETSEL, 0, P(&r));
  EXPECT_EQ(std::make_pair(r.cpMin, r.cpMax), std::make_pair(1, 3));
}

TEST_F(EditorMessages, AnIndexPastTheEndMeansTheEndOfTheText) {
  Load({"ab", "cd"});
  Msg(EM_SETSEL, 50, 50);
  EXPECT_EQ(Editor->CaretPos(), (TPoint{2, 1}));
  EXPECT_EQ(Msg(EM_SELECTIONTYPE), SEL_EMPTY);
  Msg(EM_SETSEL, 1, 4);  // 4 = the number of characters: the end, not "no position"
  EXPECT_EQ(Editor->CaretPos(), (TPoint{2, 1}));
  EXPECT_EQ(GetSel(), std::make_pair(1, 4));
  TPoint end, past;
  Msg(EM_POSFROMCHAR, P(&end), 4);
  Msg(EM_POSFROMCHAR, P(&past), 1000);
  EXPECT_EQ(end, past);
  EXPECT_EQ(end, Editor->PhysicalPixelAtChar(TPoint{2, 1}));
  // Line lookup differs from positioning: the end index belongs to no line and gives -1. A
  // negative index throws here, whereas EM_LINEFROMCHAR takes -1 as a request about the selection.
  EXPECT_EQ(Msg(EM_EXLINEFROMCHAR, 0, 4), -1);
  EXPECT_THROW(Msg(EM_EXLINEFROMCHAR, 0, -1), Exception);
  // Command 122 sends through the same interface; the balloon at a far index points at the end.
  EXPECT_EQ(Editor->EditorCommand(122, EM_GETLINECOUNT, 0, 0), 2);
  // The fourth argument packs two values, bikInfo in the low byte and bpRemain in the bits above
  // it. Index 99 lies far beyond the four characters.
  EXPECT_EQ(Editor->EditorCommand(112, reinterpret_cast<intptr_t>(u"T"), reinterpret_cast<intptr_t>(u"x"),
                                  bikInfo | (bpRemain << 8), 99),
            1);
}

TEST_F(EditorMessages, LinesAndIndices) {
  Load({"ab", "cd"});
  struct Case {
    uint32_t Msg;
    intptr_t W, L, Result;
  } cases[] = {
      {EM_LINEINDEX, 0, 0, 0},       {EM_LINEINDEX, 1, 0, 2},        {EM_LINEINDEX, 2, 0, -1},
      {EM_LINEINDEX, -2, 0, -1},     {EM_LINEFROMCHAR, 1, 0, 0},     {EM_LINEFROMCHAR, 2, 0, 1},
      {EM_LINEFROMCHAR, 4, 0, -1},   {EM_EXLINEFROMCHAR, 0, 2, 1},   {EM_LINELENGTH, 1, 0, 2},
      {EM_LINELENGTH, 2, 0, 0},      {EM_GETLINECOUNT, 0, 0, 2},     {EM_GETHANDLE, 0, 0, 0},
      {EM_SETTABSTOPS, 0, 0, 0},     {EM_GETMARGINS, 0, 0, 0},       {EM_GETWORDBREAKPROC, 0, 0, 0},
      {EM_GETTEXTMODE, 0, 0, 41},    {WM_USER + 310, 0, 0, 0},       {EM_SETCUEBANNER, 0, 0, 0},
      {EM_SHOWBALLOONTIP, 0, 0, 0},  {9999, 0, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Msg(c.Msg, c.W, c.L), c.Result) << c.Msg << " " << c.W << " " << c.L;

  // GTL_USECRLF counts the break as two characters, 2 + 2 + 2 = 6; without it only the 4
  // characters of text count.
  GETTEXTLENGTHEX crlf{GTL_USECRLF}, plain{0};
  EXPECT_EQ(Msg(EM_GETTEXTLENGTHEX, P(&crlf)), 6);
  EXPECT_EQ(Msg(EM_GETTEXTLENGTHEX, P(&plain)), 4);

  // Selection (0,1)-(1,1): "b", the line break and "c"; unselected on those lines: "a" and "d".
  Msg(EM_SETSEL, 1, 3);
  EXPECT_EQ(Msg(EM_LINELENGTH, -1), 2);
  EXPECT_EQ(Msg(EM_LINEINDEX, -1), 0);
  EXPECT_EQ(Msg(EM_LINEFROMCHAR, -1), 0);
  Msg(EM_SETSEL, 3, 3);
  EXPECT_EQ(Msg(EM_LINEINDEX, -1), 2);
  EXPECT_EQ(Msg(EM_LINEFROMCHAR, -1), 1);
}

// EM_GETTEXTRANGE counts a break as two characters, unlike EM_SETSEL: a 0, b 1, CR 2, LF 3, c 4, d
// 5. So 1 to 3 gives b and CR, and 4 to 100 is cut at the end of the text. An end of -1 means the
// whole text with a start of 0, but gives nothing with a start of 3.
TEST_F(EditorMessages, TextCopiedIntoBuffersOfStatedSize) {
  Load({"ab", "cd"});
  EXPECT_EQ(Range(0, -1), u"ab\r\ncd");
  EXPECT_EQ(Range(1, 3), u"b\r");
  EXPECT_EQ(Range(3, -1), u"");
  EXPECT_EQ(Range(4, 100), u"cd");
  EXPECT_EQ(Range(5, 2), u"");
  intptr_t n = 0;
  EXPECT_EQ(Range(0, -1, 3, &n), u"ab");  // two characters and the zero fit
  EXPECT_EQ(n, 2);
  char16_t untouched = u'#';
  // A capacity of 0 leaves no room even for the terminating zero. The message is sent directly
  // because Range expects to find that zero.
  TEXTRANGEW none{{0, -1}, &untouched, 0};
  EXPECT_EQ(Msg(EM_GETTEXTRANGE, 0, P(&none)), 0);
  EXPECT_EQ(untouched, u'#');

  Msg(EM_SETSEL, 1, 3);
  char16_t sel[8];
  std::fill(std::begin(sel), std::end(sel), u'#');
  EXPECT_EQ(Msg(EM_GETSELTEXT, 8, P(sel)), 4);  // "b", the break as CR LF, "c"
  EXPECT_EQ(String(sel), u"b\r\nc");
  std::fill(std::begin(sel), std::end(sel), u'#');
  // The capacity in W includes the zero, so 2 leaves room for "b" alone. The comparison below
  // takes an explicit length of 3 to see past the zero to the untouched '#'.
  EXPECT_EQ(Msg(EM_GETSELTEXT, 2, P(sel)), 1);
  EXPECT_EQ(String(sel, 3), String(u"b\0#", 3));

  Load({"abc"});
  // EM_GETLINE reads its capacity from the first element of the buffer it then overwrites, so the
  // element has to be set again before another call.
  char16_t line[4] = {1, u'#', u'#', u'#'};
  EXPECT_EQ(Msg(EM_GETLINE, 0, P(line)), 1);
  EXPECT_EQ(String(line, 4), u"a###");  // no terminating zero
  line[0] = 10;
  EXPECT_EQ(Msg(EM_GETLINE, 0, P(line)), 3);
  EXPECT_EQ(String(line, 3), u"abc");
  EXPECT_EQ(Msg(EM_GETLINE, 1, P(line)), 0);
}

// The size after the change lands on a step: 12 - 1 = 11 gives 10, 30 + 10 = 40 gives 48, 80 + 1 =
// 81 gives 90. A change of 0 still moves a size that is off the steps, 13 to 12 and 31 to 36.
// Results stop at 1 and 1638.
TEST_F(EditorMessages, SteppedFontSizes) {
  struct Case {
    int32_t Size, Change, Result;
  } cases[] = {{12, -1, 10}, {11, 1, 12}, {31, 0, 36}, {80, 1, 90}, {12, 0, 12}, {13, 0, 12}, {10, -20, 1},
               {2, -1, 1},   {30, 10, 48}, {60, 0, 72}, {75, 0, 80}, {95, -1, 90}, {1600, 100, 1638}};
  for (const Case& c : cases)
    EXPECT_EQ(SteppedFontSize(c.Size, c.Change), c.Result) << c.Size << " " << c.Change;

  QFont font = Editor->Font();
  font.setPointSize(12);
  Editor->SetFont(font);
  EXPECT_EQ(Msg(EM_SETFONTSIZE, -1), 1);
  EXPECT_EQ(Editor->Font().pointSize(), 10);
  // Changes of this size are refused with 0 and not clamped, so the font keeps its 10 points.
  EXPECT_EQ(Msg(EM_SETFONTSIZE, 1639), 0);
  EXPECT_EQ(Msg(EM_SETFONTSIZE, -1638), 0);
  EXPECT_EQ(Editor->Font().pointSize(), 10);
}

TEST_F(EditorMessages, ZoomModesColoursAndTheSwitch) {
  int32_t zoom = 0, ratio = 0;
  EXPECT_EQ(Msg(EM_SETZOOM, 3, 2), 1);
  EXPECT_EQ(Editor->Zoom(), 150);
  EXPECT_EQ(Msg(EM_SETZOOM, 0, 0), 0);
  EXPECT_EQ(Msg(EM_SETZOOM, 3, -2), 0);
  // The zoom is read back as a percentage over 100, not as the 3 and 2 that were set. It also
  // shows that the two refused calls left 150 in place.
  EXPECT_EQ(Msg(EM_GETZOOM, P(&zoom), P(&ratio)), 1);
  EXPECT_EQ(std::make_pair(zoom, ratio), std::make_pair(150, 100));

  Editor->SetEditMode(emConsole);
  // Switching read-only off affects just the read-only mode, so the console mode stays. After a
  // real switch to read-only the earlier mode is not remembered: the editor returns to emText.
  EXPECT_EQ(Msg(EM_SETREADONLY, 0), 1);
  EXPECT_EQ(Editor->EditMode(), emConsole);
  Msg(EM_SETREADONLY, 1);
  EXPECT_EQ(Editor->EditMode(), emReadOnly);
  Msg(EM_SETREADONLY, 0);
  EXPECT_EQ(Editor->EditMode(), emText);

  Msg(EM_SETPASSWORDCHAR, u'*');
  EXPECT_EQ(Msg(EM_GETPASSWORDCHAR), u'*');

  Editor->SetUseSystemColors(true);
  const TColor system = Editor->BkColor();
  // The answer is the colour in force before the call. W 0 sets the colour in L and turns the
  // system colours off; W 1 turns them on again.
  EXPECT_EQ(static_cast<TColor>(Msg(EM_SETBKGNDCOLOR, 0, 0x00FF00)), system);
  EXPECT_FALSE(Editor->UseSystemColors());
  EXPECT_EQ(Editor->BkColor(), 0x00FF00u);
  EXPECT_EQ(static_cast<TColor>(Msg(EM_SETBKGNDCOLOR, 1, 0x0000FF)), 0x00FF00u);
  EXPECT_TRUE(Editor->UseSystemColors());

  Load({"ab", "cd"});
  // With the interface off, the two loaded lines are answered as 0, and a zoom of 1 to 1, which
  // would mean 100, leaves 150.
  Editor->SetMessageInterface(false);
  EXPECT_EQ(Msg(EM_GETLINECOUNT), 0);
  EXPECT_EQ(Msg(EM_SETZOOM, 1, 1), 0);
  EXPECT_EQ(Editor->Zoom(), 150);
}

TEST_F(EditorMessages, EditsUndoAndModifiedFlag) {
  Load({"abc"});
  // Emptying the history first makes the undo and redo answers below depend on the replacement
  // alone.
  Editor->ClearUndoHistory();
  Msg(EM_SETSEL, 1, 2);
  // The answer is 0 for a successful replacement as well as for the refused one at the end, so the
  // text itself has to be checked.
  EXPECT_EQ(Msg(EM_REPLACESEL, 1, P(u"XY")), 0);
  EXPECT_EQ(Editor->GetLine(0), u"aXYc");
  EXPECT_EQ(Msg(EM_CANUNDO), 1);
  EXPECT_EQ(Msg(EM_UNDO), 1);
  EXPECT_EQ(Editor->GetLine(0), u"abc");
  EXPECT_EQ(Msg(EM_CANREDO), 1);
  EXPECT_EQ(Msg(EM_REDO), 1);
  EXPECT_EQ(Editor->GetLine(0), u"aXYc");
  Msg(EM_SETSEL, 0, 0);
  Msg(EM_REPLACESEL, 0, P(u"-"));  // cannot undo: the history is emptied
  EXPECT_EQ(Editor->GetLine(0), u"-aXYc");
  EXPECT_EQ(Msg(EM_CANUNDO), 0);
  EXPECT_EQ(Msg(EM_GETUNDONAME), 0);

  Msg(EM_SETSEL, 0, 1);
  Msg(WM_CUT);
  EXPECT_EQ(Editor->GetLine(0), u"aXYc");
  EXPECT_EQ(Msg(EM_GETUNDONAME), UID_CUT);
  Msg(WM_UNDO);
  // Undoing the cut moves its name from the undo side to the redo side.
  EXPECT_EQ(Msg(EM_GETREDONAME), UID_CUT);

  Msg(EM_SETMODIFY, 1);
  EXPECT_EQ(Msg(EM_GETMODIFY), 1);
  Msg(EM_SETMODIFY, 0);
  EXPECT_EQ(Msg(EM_GETMODIFY), 0);

  // Read-only text refuses the edit as the keyboard would; the message answers and nothing changes.
  Editor->SetEditMode(emReadOnly);
  Msg(EM_SETSEL, 0, 0);
  EXPECT_EQ(Msg(EM_REPLACESEL, 1, P(u"Z")), 0);
  EXPECT_EQ(Editor->GetLine(0), u"-aXYc");
}

TEST_F(EditorMessages, ScrollingAndBalloon) {
  // Sixty lines give the view room to scroll. EM_SCROLL answers the number of lines moved, for a
  // page the whole cells that fit the viewport height, and 0 for a code it does not know.
  std::vector<std::string> lines(60, "line");
  Load(lines);
  EXPECT_EQ(Msg(EM_SCROLL, SB_LINEDOWN), 1);
  EXPECT_EQ(Msg(EM_SCROLL, SB_PAGEDOWN), Editor->viewport()->height() / Editor->CellSize().cy);
  EXPECT_EQ(Msg(EM_SCROLL, 7), 0);
  TPoint at{0, 3 * Editor->CellSize().cy}, read;
  EXPECT_EQ(Msg(EM_SETSCROLLPOS, 0, P(&at)), 1);
  EXPECT_EQ(Msg(EM_GETSCROLLPOS, 0, P(&read)), 1);
  EXPECT_EQ(read, at);
  EXPECT_EQ(Msg(EM_GETTHUMB), at.Y);
  EXPECT_EQ(Msg(EM_GETFIRSTVISIBLELINE), 3);
  EXPECT_EQ(Msg(EM_LINESCROLL, 0, 2), 1);
  EXPECT_EQ(Msg(EM_GETFIRSTVISIBLELINE), 5);

  EDITBALLOONTIP tip{EDITBALLOONTIP_SIZE, u"Title", u"Text", 2};
  EXPECT_EQ(Msg(EM_SHOWBALLOONTIP, 0, P(&tip)), 1);
  EXPECT_TRUE(Editor->BalloonVisible());
  EXPECT_EQ(Editor->BalloonTitle(), u"Title");
  EXPECT_EQ(Msg(EM_HIDEBALLOONTIP), 1);
  EXPECT_FALSE(Editor->BalloonVisible());
  // A structure size other than EDITBALLOONTIP_SIZE is refused. The balloon was hidden just
  // before, so its absence afterwards shows that the call did nothing.
  tip.cbStruct = 12;
  EXPECT_EQ(Msg(EM_SHOWBALLOONTIP, 0, P(&tip)), 0);
  EXPECT_FALSE(Editor->BalloonVisible());
}
}  // namespace

// TTextEditor: the numbered editor commands that menus, scripts and hosts run through EditorCommand.
#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QMenu>

#include "MultiInput.h"
#include "QBEditorTransforms.h"
#include "QBRandom.h"
#include "QBTicks.h"
#include "TextEditor.h"

namespace {
// Repetitions (256, 259) may reach themselves again, up to a chain that never ends; past this depth the whole
// chain stops.
constexpr int32_t MaxCommandDepth = 32;

// Zero gives an empty String; any other value must point to null-terminated UTF-16 text. The
// characters are copied, so the caller's buffer is needed only for the duration of the call.
String Text(intptr_t P) { return P ? String(reinterpret_cast<const char16_t*>(P)) : String(); }
bool Flag(intptr_t P) { return P != 0; }
int32_t Int(intptr_t P) { return static_cast<int32_t>(P); }
// Keeps the low 16 bits: 0x10041 gives 0x0041. Command 263 relies on this, because it carries a
// flag above those bits in the same parameter.
char16_t Chr(intptr_t P) { return static_cast<char16_t>(P & 0xFFFF); }
intptr_t B(bool V) { return V ? 1 : 0; }
// Balloon kinds and persistences from a byte; values the control does not know fall back to the plain ones.
TBalloonIconKind Kind(intptr_t P) { return P >= bikNone && P <= bikErrorLarge ? TBalloonIconKind(P) : bikNone; }
TBalloonPersistence Persistence(intptr_t P) { return P >= bpTime && P <= bpRemain ? TBalloonPersistence(P) : bpTime; }

String LocalText(const QString& S) { return S.toStdU16String(); }

// The depth of nested EditorCommand calls, kept balanced also when a command raises.
class TDepthGuard {
 public:
  // Counts the level as soon as the guard exists. The destructor takes it back on every way out of
  // the scope, so the count returns to its earlier value after a return or an exception.
  explicit TDepthGuard(int32_t& ADepth) : FDepth(ADepth) { ++FDepth; }
  ~TDepthGuard() { --FDepth; }
  // A copy would decrement the counter a second time for a single increment, hence no copying.
  TDepthGuard(const TDepthGuard&) = delete;
  TDepthGuard& operator=(const TDepthGuard&) = delete;

 private:
  // A reference to the control's own counter, so that the guards of nested calls all count the
  // same variable.
  int32_t& FDepth;
};
}  // namespace

// Unpacks the command number, rejects unknown numbers and overlong chains, then runs the command
// one level deeper. The result 0 is ambiguous: it comes from a rejected call, from a command
// without a result and from a getter whose value is 0 or false.
intptr_t TTextEditor::EditorCommand(int32_t Command, intptr_t Param1, intptr_t Param2, intptr_t Param3,
                                    intptr_t Param4) {
  // The upper 16 bits of the number may carry the first parameter, which then replaces the one
  // passed: 4259867 is 65 * 65536 + 27, so command 27 inserts the character 65, "A". The unsigned
  // comparison sends negative numbers this way too; -1 becomes command 65535 and fails the range
  // check below.
  if (static_cast<uint32_t>(Command) >= 65536) {
    Param1 = static_cast<intptr_t>(static_cast<uint32_t>(Command) >> 16);
    Command &= 0xFFFF;
  }
  if (Command < 1 || Command > 282) return 0;
  // Returning 0 would not be enough to end a chain, since the loops of 256 and 259 on the outer
  // levels would go on. With a count of 2 and a command that repeats itself, each level starts two
  // more calls, which adds up to billions over 32 levels. The flag makes all those loops stop.
  if (FCommandDepth >= MaxCommandDepth) {
    FCommandChainBroken = true;
    return 0;
  }
  // Only an outermost call resets the flag. If a nested call did so, the loops around it would
  // miss the break and carry on.
  if (FCommandDepth == 0) FCommandChainBroken = false;
  TDepthGuard guard(FCommandDepth);
  return RunCommand(Command, Param1, Param2, Param3, Param4);
}

// Each transformation has two numbers, one for the whole text and one for the selection, which
// share the same function and name. P1 and P2 matter only to the two ciphers. The result is 0 in
// every case, also when an input box is cancelled, so a caller cannot tell whether text was
// changed.
intptr_t TTextEditor::TransformCommand(int32_t Command, intptr_t P1, intptr_t P2) {
  using namespace EditorTransforms;
  switch (Command) {
    case 186: ChrTransformText(ChrUpperCase, u"upper case"); return 0;
    case 187: ChrTransformText(ChrLowerCase, u"lower case"); return 0;
    case 188: ChrTransformText(ChrInvertCase, u"invert case"); return 0;
    case 197: ChrTransformText(ChrROT13, u"ROT-13"); return 0;
    case 192: TransformText(EditorTransforms::TxtTitleCase, u"camel case"); return 0;
    case 193: TransformText(EditorTransforms::TxtSentenceCase, u"sentence case"); return 0;
    case 189: ChrTransformSelection(ChrUpperCase, u"upper case"); return 0;
    case 190: ChrTransformSelection(ChrLowerCase, u"lower case"); return 0;
    case 191: ChrTransformSelection(ChrInvertCase, u"invert case"); return 0;
    case 200: ChrTransformSelection(ChrROT13, u"ROT-13"); return 0;
    case 194: TransformSelection(EditorTransforms::TxtTitleCase, u"camel case"); return 0;
    case 195: TransformSelection(EditorTransforms::TxtSentenceCase, u"sentence case"); return 0;
    case 276: TransformSelection(EditorTransforms::TxtReverse, u"reverse text"); return 0;
    case 198:
    case 201: {
      // Zero stands for a missing shift and opens the input box, which is given the range -26 to
      // 26. A shift passed by the caller skips the box and its limits. When the box returns false,
      // nothing is transformed.
      int32_t shift = Int(P1);
      if (shift == 0 && !TMultiInputBox::NumInputBox(window(), u"Caesar Cipher",
                                                      u"Please enter the parameter of the Caesar cipher:", shift,
                                                      -26, 26))
        return 0;
      // The shift becomes part of the name handed over with the transformation: 3 gives "Caesar 3"
      // and -3 gives "Caesar -3".
      const String name = u"Caesar " + Utf8ToUtf16(std::to_string(shift));
      if (Command == 198) ChrTransformText(ChrCaesar(shift), name);
      else ChrTransformSelection(ChrCaesar(shift), name);
      return 0;
    }
    case 199:
    case 202: {
      String key;
      // The key comes from P2, while P1 is passed to the cipher as a flag. A key therefore cannot
      // be packed into the command number, which has room for the first parameter only. Without a
      // pointer in P2 the user is asked for the key.
      if (P2) {
        key = Text(P2);
      } else if (!TMultiInputBox::TextInputBox(window(), u"Vigen\u00E8re Cipher",
                                               u"Please enter the parameter of the Vigen\u00E8re cipher:", key,
                                               ecUpperCase, false, TAllowOnlyOptions{aoCapitalAZ})) {
        return 0;
      }
      const TTextTransformFunc cipher = TxtVigenère(key, Flag(P1));
      if (Command == 199) TransformText(cipher, u"Vigen\u00E8re");
      else TransformSelection(cipher, u"Vigen\u00E8re");
      return 0;
    }
    default: return 0;
  }
}

// Object parameters: 147 and 149 take a QWidget* the control then owns, 148 and 150 a const QImage* it copies, 208 a
// const TLineComparer* (null clears the comparer), 271 a const TFilterOptions*; 209 returns the document's comparer.
intptr_t TTextEditor::RunCommand(int32_t Command, intptr_t P1, intptr_t P2, intptr_t P3, intptr_t P4) {
  // Both references are looked up on each call, so a command nested in 256 or 259 works on the
  // document the control holds at that moment.
  TTextFile& f = *FTextFile;
  THistoryManager& h = f.HistoryManager();
  // The numbers are an interface for callers outside this class, so a case must keep its number
  // and the meaning of its parameters. Switches report 0 or 1, setters mostly return 0, and a few
  // commands return 1 or a handle to show that they did something.
  switch (Command) {
    // Caret movement and deletion.
    case 1: f.Right(Flag(P1), Flag(P2), Flag(P3)); return 0;
    case 2: f.Left(Flag(P1), Flag(P2), Flag(P3)); return 0;
    case 3: f.Down(Flag(P1), Flag(P2)); return 0;
    case 4: f.Up(Flag(P1), Flag(P2)); return 0;
    case 5: f.Home(Flag(P1), Flag(P2)); return 0;
    case 6: f.KEnd(Flag(P1), Flag(P2)); return 0;
    case 7: PageUp(Flag(P1)); return 0;
    case 8: PageDown(Flag(P1)); return 0;
    case 9: Backspace(Flag(P1)); return 0;
    case 10: Delete(Flag(P1)); return 0;
    case 26: Return(); return 0;
    case 27: InsertChar(Chr(P1), Flag(P2)); return 0;
    case 24: f.GotoSOF(Flag(P1)); return 0;
    case 25: f.GotoEOF(Flag(P1)); return 0;

    // Selection and caret position.
    case 11: ClearSelection(); return 0;
    case 12: SelectAll(); return 0;
    case 13: SelectNone(); return 0;
    case 14: SelectAllNone(); return 0;
    case 15: return B(SelectWord());
    case 16: SelectLine(); return 0;
    case 165: f.SelectLine(Int(P1)); return 0;
    case 166: SelectLines(Int(P1), Int(P2)); return 0;
    case 17: ClearLine(Int(P1)); return 0;
    case 28: return B(f.AtSOF());
    case 29: return B(f.AtEOL());
    case 30: return B(f.AtOrBeyondEOL());
    case 31: return B(f.AtEOF());
    case 32: return B(f.AtLastLine());
    case 33: return B(f.HasSelection());
    case 34: return CaretPos().Y;
    case 35: return CaretPos().X;
    case 223: return CaretPos().Y + 1;
    case 224: return CaretPos().X + 1;
    case 36: return SelStart();
    case 38: f.SetSelStart(Int(P1)); return 0;
    case 39: return SelLength();
    case 40: f.SetSelLength(Int(P1)); return 0;
    case 37: f.CaretPos().SetPoint(Int(P1), Int(P2), Flag(P3)); return 0;
    // Two calls of the kind 37 makes, with the flag off for the first point and on for the second,
    // so their order matters. 169 and 170 take the same four numbers but also fix the type of the
    // selection.
    case 81:
      f.CaretPos().SetPoint(Int(P1), Int(P2), false);
      f.CaretPos().SetPoint(Int(P3), Int(P4), true);
      return 0;
    case 169: f.CaretPos().CreateSelection(TPoint{Int(P1), Int(P2)}, TPoint{Int(P3), Int(P4)}, stLineBased); return 0;
    case 170: f.CaretPos().CreateSelection(TPoint{Int(P1), Int(P2)}, TPoint{Int(P3), Int(P4)}, stBlock); return 0;
    case 43: return SelectionType();
    // Every value other than stBlock selects the line-based type, so an unknown number does not
    // reach the cast-free setter as a third state.
    case 44: f.CaretPos().SetSelectionType(P1 == stBlock ? stBlock : stLineBased); return 0;
    case 49: return GetCharAtCaret();
    case 63: return B(ScrollToCaret());
    // This is a plain switch and not a counter: it stays on until 168, and a single 168 ends any
    // number of preceding 167 calls.
    case 167: FNoScrollToCaret = true; return 0;
    case 168: FNoScrollToCaret = false; return 0;
    case 277: CenterOnSelection(Flag(P1)); return 0;

    // Clipboard and undo.
    case 18: CutToClipboard(); return 0;
    case 19: CopyToClipboard(); return 0;
    case 20: PasteFromClipboard(); return 0;
    case 123: CopyAll(); return 0;
    case 262: return B(PasteFromClipboardAsBlock());
    case 278: CopyLine(); return 0;
    case 21: return B(Undo());
    case 22: return B(Redo());
    case 23: ClearUndoHistory(); return 0;
    case 115: return h.Count();
    case 116: return static_cast<intptr_t>(h.Size());
    case 117: return static_cast<intptr_t>(h.MaxSize());
    case 118: h.SetMaxSize(P1); return 0;
    case 119: return h.FirstItem();
    case 120: return h.LastItem();
    case 121: return h.HistoryIndex();
    case 132: AddUndoStep(Text(P1), static_cast<UNDONAMEID>(P2)); return 0;
    case 133: FTypeTimer->SetEnabled(true); return 0;
    case 134: TypeTimerEnd(); return 0;
    case 135: FTypeTimer->SetEnabled(false); return 0;
    case 136:
      // The test keeps a second 136 in a row from replacing the stored handler with the empty one
      // that the first call left in the timer.
      if (FTypeTimer->OnTimer) FTypeTimerHandler = std::move(FTypeTimer->OnTimer);
      // A moved-from function object has no guaranteed content, so the timer's handler is emptied
      // explicitly.
      FTypeTimer->OnTimer = nullptr;
      return 0;
    case 137:
      // Copies instead of moving, so the stored handler remains and 137 can be repeated. Without
      // an earlier 136 there is nothing to restore and the timer keeps what it has.
      if (FTypeTimerHandler) FTypeTimer->OnTimer = FTypeTimerHandler;
      return 0;

    // Properties.
    case 41: return EditMode();
    case 42:
      // The range is tested before the cast, so a number outside the enumeration leaves the mode
      // as it was. Command 101 treats the input transformation the same way.
      if (P1 >= emText && P1 <= emReadOnly) SetEditMode(static_cast<TEditMode>(P1));
      return 0;
    case 45: return B(Overwrite());
    case 46: SetOverwrite(Flag(P1)); return 0;
    case 47: return B(FSwaplist);
    case 48: FSwaplist = Flag(P1); return 0;
    case 55: return B(AutoIndent());
    case 56: SetAutoIndent(Flag(P1)); return 0;
    case 57: return B(CaretAfterEOL());
    case 58: SetCaretAfterEOL(Flag(P1)); return 0;
    case 282: SetCaretAfterEOL(!CaretAfterEOL()); return 0;
    case 73: return B(f.FileModified);
    case 74: f.FileModified = Flag(P1); return 0;
    case 79: return B(ShowHiddenCharacters());
    case 80: SetShowHiddenCharacters(Flag(P1)); return 0;
    case 82: return B(MatchBrackets());
    case 83: SetMatchBrackets(Flag(P1)); return 0;
    case 90: return IndentSize();
    case 91: SetIndentSize(Int(P1)); return 0;
    case 92: return FTabLength;
    case 93: FTabLength = Int(P1); return 0;
    case 94: return B(SingleLine());
    case 95: SetSingleLine(Flag(P1)); return 0;
    case 96: return B(LabelStyle());
    case 97: SetLabelStyle(Flag(P1)); return 0;
    case 98: return B(LabelEllipsis());
    case 99: SetLabelEllipsis(Flag(P1)); return 0;
    case 100: return FInputTransform;
    case 101:
      if (P1 >= itNone && P1 <= itDoublyCircled) FInputTransform = static_cast<TInputTransform>(P1);
      return 0;
    case 102: return B(FNumbersOnly);
    case 103: FNumbersOnly = Flag(P1); return 0;
    case 104: return PasswordChar();
    case 105: SetPasswordChar(Chr(P1)); return 0;
    case 106: return B(UnicodeFallback());
    case 107: SetUnicodeFallback(Flag(P1)); return 0;
    case 129: return B(FStartOver);
    case 130: FStartOver = Flag(P1); return 0;
    case 138: return B(isEnabled());
    case 139: setEnabled(Flag(P1)); return 0;
    case 171: return B(LineHighlight());
    case 172: SetLineHighlight(Flag(P1)); return 0;
    case 208: SetLineComparer(P1 ? *reinterpret_cast<const TLineComparer*>(P1) : TLineComparer()); return 0;
    // Returns the address of the document's own member and not a copy. The pointer must not be
    // used once that document is gone, and 208 of another editor can take it directly.
    case 209: return reinterpret_cast<intptr_t>(&f.LineComparer);
    case 210: SetSortReverseOrder(Flag(P1)); return 0;
    case 211: return B(SortReverseOrder());
    case 240: return B(ListBoxMode());
    case 241: SetListBoxMode(Flag(P1)); return 0;
    case 245: FMultiCharSelect = Flag(P1); return 0;
    case 246: return B(FMultiCharSelect);
    case 247: FMultiCharReportView = Flag(P1); return 0;
    case 248: return B(FMultiCharReportView);
    case 252:
    case 254:
      // Valid effects are 0 to 5. Unlike most setters this pair reports its outcome: 5 is applied
      // and returns 1, while 6 changes nothing and returns 0.
      if (P1 < 0 || P1 >= 6) return 0;
      if (Command == 252) SetBitmapEffect(static_cast<TBitmapEffect>(P1));
      else SetDisabledEffect(static_cast<TBitmapEffect>(P1));
      return 1;
    case 253: return BitmapEffect();
    case 255: return DisabledEffect();
    case 84: {
      // The call needs somewhere to put the two bracket positions; the command passes on only
      // whether there is a highlighted pair.
      TPoint a, b;
      return B(BracketHighlighted(a, b));
    }
    case 85: return FScrollPos.X;
    case 86: return FScrollPos.Y;
    case 204: return B(FScrollMode);
    case 266: return B(f.RecentlyOpened());
    case 244: FQBHyphenAsteriskToggle = Flag(P1); return 0;
    case 249: FNoVerifyFont = Flag(P1); return 0;
    // Qt paints every widget through a back buffer; the flag is kept for hosts that read their own setting back.
    case 250: FDoubleBuffered = Flag(P1); return 0;
    case 273: f.StrictReadOnly = Flag(P1); return 0;

    // Document and lines.
    case 59: return f.NumCharacters();
    case 60: return f.VirtualTextLength();
    case 61: return LineCount();
    case 62: return f.MaxLineWidth();
    case 75: NewFile(); return 0;
    case 76: f.Clear(); return 0;
    case 77: LoadFromFile(Text(P1), TEncoding::UTF8()); return 0;
    case 78: SaveToFile(Text(P1), false); return 0;
    case 163: ExportToHTML(Text(P1)); return 0;
    case 151: TrimRight(); return 0;
    // Inserts the number itself as decimal text, so 42 becomes "42". Text behind a pointer goes
    // through 242.
    case 216: InsertText(Utf8ToUtf16(std::to_string(P1))); return 0;
    case 242: InsertText(Text(P1)); return 0;
    case 238: BeginAddLine(); return 0;
    case 239: EndAddLine(); return 0;
    case 225:
    case 226:
    case 227: {
      const QLocale locale;
      // The clock is read once for both parts. With two readings, 227 could join the date from
      // before midnight to a time after it.
      const QDateTime now = QDateTime::currentDateTime();
      const QString date = locale.toString(now.date(), QLocale::ShortFormat);
      const QString time = locale.toString(now.time(), QLocale::LongFormat);
      InsertText(LocalText(Command == 225 ? date : Command == 226 ? time : date + ' ' + time));
      return 0;
    }
    case 243: {
      // P3 is the initial text and may be null. The box edits this local copy, so the caller's
      // buffer stays unchanged and the result goes only into the document.
      String value = Text(P3);
      if (TMultiInputBox::TextInputBox(window(), Text(P1), Text(P2), value, ecNormal, true, TAllowOnlyOptions{}))
        InsertText(value);
      return 0;
    }
    case 160:
      // P1 is an index into the class list, and the line of the caret receives the name found
      // there. An index outside the list is ignored.
      if (P1 >= 0 && P1 < ClassCount()) SetClass(CaretPos().Y, FClassArray[static_cast<size_t>(P1)].Name);
      return 0;
    case 161: SetClass(CaretPos().Y, String()); return 0;
    case 267: LoadDefaultClasses(); return 0;
    case 50: AddIndent(); return 0;
    case 51: RemoveIndent(); return 0;
    case 52: RemoveAllIndent(); return 0;
    case 53: SwapLinesAbove(); return 0;
    case 54: SwapLinesBelow(); return 0;
    case 185: WordWrap(Int(P1), Flag(P2), Chr(P3)); return 0;

    // Find, replace, sort, filter.
    case 124: return Find(MakeFindQuery(Text(P1), Flag(P2), Flag(P3), Flag(P4)));
    case 275: return Find(MakeBlockFindQuery(Int(P1)));
    case 125: return f.FindCount();
    case 126: return FindNext();
    case 127: return FindPrevious();
    case 128: return FindFromTop();
    case 131:
    case 251:
      // P2 holds the replacement here, so the three flags that 124 takes in P2 to P4 are packed
      // into the low bits of P3: 5 sets the first and the third. 251 differs from 131 only in the
      // last argument.
      return ReplaceAll(MakeFindQuery(Text(P1), P3 & 1, P3 & 2, P3 & 4), Text(P2), Command == 251);
    case 65: f.ReplaceCodepoint(); return 0;
    case 205: return B(Sort(Int(P1), Int(P2)));
    case 206: return B(Sort());
    case 207: return B(SortSelection());
    case 212: return B(MakeLinesUnique());
    case 261: return B(FillWithChar(Chr(P1)));
    case 270: SurroundText(Text(P1), Text(P2)); return 0;
    // P4 holds two values: the low 16 bits are the character, and anything above 65535 sets the
    // flag. 0x2026 passes that character with the flag off, 0x12026 the same character with the
    // flag on.
    case 263: TruncateAt(Int(P1), Int(P2), Int(P3), Chr(P4), P4 > 65535, false); return 0;
    case 264: TruncateAt(Int(P1), Chr(P2), Flag(P3), false); return 0;
    case 265: TruncateAtInSelection(Int(P1), Chr(P2), Flag(P3), false); return 0;
    case 271:
      // P2 is read as a TFilterOptions only if P1 carries the expected tag, since a bare number
      // says nothing about its type. The result 1 means that the filter ran, 0 that the parameters
      // were refused.
      if (P1 != FilterOptionsTag || !P2) return 0;
      Filter(*reinterpret_cast<const TFilterOptions*>(P2));
      return 1;

    // Transformations.
    case 186: case 187: case 188: case 189: case 190: case 191: case 192: case 193: case 194: case 195:
    case 197: case 198: case 199: case 200: case 201: case 202: case 276:
      // A transformation needs its number both in this list and in TransformCommand; if either
      // lacks it, the command falls through to a default and returns 0 without effect.
      return TransformCommand(Command, P1, P2);

    // Display, view and fonts.
    case 64: ApplySwaplist(); return 0;
    case 66: UpdateScrollBars(); return 0;
    case 67: RecreateCaret(); return 0;
    case 68: UpdateCursor(); return 0;
    case 69: viewport()->update(); return 0;
    // This command and 71, 72, 88 and 89 report a change of a given kind to TextChange. Kinds that
    // need fewer than four coordinates fill the rest with zeros.
    case 70: TextChange(ctLine, Int(P1), 0, 0, 0); return 0;
    case 71: TextChange(ctLineRange, Int(P1), Int(P2), 0, 0); return 0;
    case 72: TextChange(ctBlock, Int(P1), Int(P2), Int(P3), Int(P4)); return 0;
    case 88: TextChange(ctChar, Int(P1), Int(P2), 0, 0); return 0;
    case 89: TextChange(ctTwoChars, Int(P1), Int(P2), Int(P3), Int(P4)); return 0;
    case 87: ScrollTo(Int(P1), Int(P2), true); return 0;
    case 108:
      // With P1 set, EscAction runs only while there are multiple carets, and a visible balloon is
      // hidden separately. With P1 zero, EscAction runs unconditionally.
      if (Flag(P1)) {
        if (FMultipleCarets) EscAction(false);
        if (BalloonVisible()) HideBalloon();
      } else {
        EscAction(false);
      }
      return 0;
    case 109: UseDefaultFallbackFonts(); return 0;
    case 114:
      // The difference of the two heights is what surrounds the text area; one line and two pixels
      // are added to it. A control 40 high with a viewport of 36 and a line of 18 becomes 40 - 36
      // + 18 + 2 = 24 high.
      if (SingleLine()) resize(width(), height() - viewport()->height() + LineHeight(0) + 2);
      return B(SingleLine());
    // The edit-control message interface is not built yet: no message reaches the control.
    case 122: return 0;
    case 140: return B(hasFocus());
    case 141: {
      // The result says whether the control could be given the focus, not whether it has it now;
      // 140 answers that. Qt may delay the focus until the window becomes active.
      const bool can = isEnabled() && isVisible() && focusPolicy() != Qt::NoFocus;
      if (can) setFocus(Qt::OtherFocusReason);
      return B(can);
    }
    case 142: return FirstVisibleLine();
    case 143: return LastVisibleLine();
    // Not a plain getter: it drops the cached extent and recalculates the line metrics before
    // reading the total, so it costs more than its neighbours and changes state.
    case 144: FCachedHorizontalExtent = 0; RecalcLineMetrics(); return TotalHorizontalExtent();
    case 173: InvalidateRuler(); return 0;
    case 174:
      if (f.LineExists(Int(P1))) InvalidateRulerLine(Int(P1));
      return 0;
    case 203: UpdateScrollMode(); return 0;
    case 260: RestoreAllMargins(); return 0;
    case 268: BeginVisualUpdate(); return 0;
    case 269: EndVisualUpdate(Flag(P1)); return 0;
    case 272: FSPIScrollLines = QApplication::wheelScrollLines(); return 0;

    // Balloons.
    case 110:
      return B(ShowBalloon(Text(P1), Text(P2), Kind(P3 & 0xFF), Persistence(P4 & 0xFF), CaretPos()));
    case 112:
      // P4 holds the text index here, so the persistence moves from P4, where 110 has it, to the
      // second byte of P3: 0x0203 means kind 3 and persistence 2.
      return B(ShowBalloon(Text(P1), Text(P2), Kind(P3 & 0xFF), Persistence((P3 >> 8) & 0xFF),
                           f.GetPointOfIndex(Int(P4))));
    case 111: HideBalloon(); return 0;
    case 113: return B(BalloonVisible());

    // Line controls and bookmarks.
    case 145: {
      const int32_t line = CaretPos().Y;
      if (!LineIsWinControlOrHasPopup(line)) return 0;
      QWidget* c = GetControlFromLine(line);
      // A picture is shown in a label, which has nothing to edit, so it gets the image menu
      // instead of the focus. The return value names the widget concerned: the editor for a
      // picture, otherwise the control on the line.
      if (auto* picture = qobject_cast<QLabel*>(c)) {
        // popup() returns before the user has chosen anything, so the picture is remembered in a
        // field that is still there when a menu item is triggered.
        FImageMenuTarget = picture;
        const TPoint at = PhysicalPixelAtChar(TPoint{0, line});
        FImagePopup->popup(viewport()->mapToGlobal(QPoint(at.X, at.Y)));
        return reinterpret_cast<intptr_t>(this);
      }
      c->setFocus(Qt::OtherFocusReason);
      return reinterpret_cast<intptr_t>(c);
    }
    case 146: return B(DeleteControlAtLine(Int(P1)));
    // Null is skipped in 147 to 150; any other value must point to a live object of the type given
    // above, because the cast cannot check it.
    case 147: if (P1) AddLineControl(reinterpret_cast<QWidget*>(P1)); return 0;
    case 148: if (P1) AddGraphic(*reinterpret_cast<const QImage*>(P1)); return 0;
    case 149: if (P1) InsertLineControl(reinterpret_cast<QWidget*>(P1), Int(P2)); return 0;
    case 150: if (P1) InsertGraphic(*reinterpret_cast<const QImage*>(P1), Int(P2)); return 0;
    case 230: FixRemovedLineControlLines(); return 0;
    case 155: AddBookmark(Int(P1)); return 0;
    case 156: f.GotoBookmark(Int(P1)); return 0;
    case 157: AddBookmark(Int(P1), TPoint{-1, -1}); return 0;
    case 158: ClearBookmarks(); return 0;
    case 274: return B(f.RemoveGhostBookmarks());

    // Printing: the settings; the print runs themselves come with the printing of documents.
    case 177:
      FPrintSettings->HorizontalMargin = Int(P1);
      FPrintSettings->VerticalMargin = Int(P2);
      return 0;
    case 178:
      FPrintSettings->WordWrap = Flag(P1);
      FPrintSettings->NiceWordWrap = Flag(P2);
      // P3 is both the switch and the character. Zero hides the icon but keeps the stored
      // character and colour, so 183 then returns 0 while 184 still reports the last colour.
      FPrintSettings->ShowWordWrapIcon = P3 != 0;
      if (P3) {
        FPrintSettings->WordWrapIcon = Chr(P3);
        FPrintSettings->WordWrapIconColor = static_cast<TColor>(P4);
      }
      return 0;
    case 180: return FPrintSettings->VerticalMargin;
    case 181: return FPrintSettings->HorizontalMargin;
    // Two flags in one number: word wrap in bit 0 and nice word wrap in bit 16, so both together
    // give 65537.
    case 182: return (FPrintSettings->WordWrap ? 1 : 0) | (FPrintSettings->NiceWordWrap ? 1 << 16 : 0);
    case 183: return FPrintSettings->ShowWordWrapIcon ? FPrintSettings->WordWrapIcon : 0;
    case 184: return static_cast<intptr_t>(FPrintSettings->WordWrapIconColor);

    // Console.
    case 213: CliNewPrompt(); return 0;
    case 214: CliWriteLn(Text(P1), Text(P2)); return 0;
    case 231: return B(CliHistoryKey(true));
    case 232: return B(CliHistoryKey(false));
    case 233: CliClearHistory(); return 0;
    case 234: CliAddHistory(Text(P1)); return 0;
    case 235: return CliHistoryCount();
    case 236: return CliHistoryIndex();
    case 237: return B(CliHistoryRecall(Int(P1)));

    // Scripts and repetition.
    case 215: FAbortScript = true; return 0;
    case 217: if (f.AtOrBeyondEOL()) FAbortScript = true; return 0;
    case 218: if (f.AtLastLine()) FAbortScript = true; return 0;
    case 219: if (f.AtOrBeyondEOF()) FAbortScript = true; return 0;
    case 220: if (f.AtSOF()) FAbortScript = true; return 0;
    case 221: FScriptCounter = Int(P1); return 0;
    case 222: return FScriptCounter;
    case 228: return static_cast<intptr_t>(GetTickCount());
    case 229:
      // With P2 above P1 the random part is requested for the width of the range and then moved
      // up: 10 and 15 ask for a bound of 5 and add 10. Otherwise, as with both parameters zero,
      // the general generator is used.
      if (P2 > P1) return P1 + static_cast<intptr_t>(RandomInt64(static_cast<int64_t>(P2) - P1));
      return RandomInt(2147483647);
    case 256:
      // Runs command P2 P1 times, with P3 and P4 moved to its first two parameters: 3, 27, 65
      // inserts "A" three times. Going through EditorCommand counts the depth and allows a packed
      // number in P2. A count of zero or less does nothing.
      for (intptr_t i = 0; i < P1 && !FCommandChainBroken; ++i) EditorCommand(Int(P2), P3, P4, 0, 0);
      return 0;
    case 257: FRepeatExNum = Int(P1); return 0;
    case 258: FRepeatExCommand = Int(P1); return 0;
    case 259:
      // Count and command come from 257 and 258, which leaves all four parameters for the repeated
      // command. Both fields are read again on each pass, so a repeated command that changes them
      // affects the loop already running.
      for (int32_t i = 0; i < FRepeatExNum && !FCommandChainBroken; ++i) EditorCommand(FRepeatExCommand, P1, P2, P3, P4);
      return 0;

    // Menu commands.
    case 164: return B(OpenURLAtCaret());
    case 279:
    case 280:
    case 281:
      // The three commands share one event, and the handler tells them apart by the number.
      // Without a handler nothing happens.
      if (OnNavRequest) OnNavRequest(this, Command);
      return 0;
    default: return 0;
  }
}

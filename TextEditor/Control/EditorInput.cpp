// TTextEditor: keyboard and mouse input: the key map and the Ctrl table, typed characters with replacement codes,
// typed-symbol toggles and input transforms, scroll-mode keys, multi-caret mode, the Esc action, mouse selection in
// the text and the selection bar, double-click and hyperlinks; and the editing operations they reach.
#include <QApplication>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QUrl>

#include "QBClipboard.h"
#include "TextEditor.h"
#include "UnicodeData.h"

namespace {
bool IsControlChar(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// Counts decimal digits but not other number characters, so a superscript two is neither letter
// nor digit. KeyPress uses this to tell when a typed replacement code has ended.
bool IsLetterOrDigit(char16_t c) {
  const QChar q(c);
  return q.isLetter() || q.category() == QChar::Number_DecimalDigit;
}

// The digit 0–9 of a main-block or keypad key, also with Shift held on a US layout; -1 otherwise.
int32_t DigitOf(int AKey) {
  if (AKey >= Qt::Key_0 && AKey <= Qt::Key_9) return AKey - Qt::Key_0;
  static const int shifted[] = {Qt::Key_ParenRight, Qt::Key_Exclam, Qt::Key_At,        Qt::Key_NumberSign,
                                Qt::Key_Dollar,     Qt::Key_Percent, Qt::Key_AsciiCircum, Qt::Key_Ampersand,
                                Qt::Key_Asterisk,   Qt::Key_ParenLeft};
  // The index in the table is the digit, so the key for an exclamation mark gives 1 and the one
  // for a closing parenthesis gives 0. Without this, Ctrl+Shift with a digit would not be
  // recognised in KeyDown.
  for (int d = 0; d < 10; ++d)
    if (AKey == shifted[d]) return d;
  return -1;
}

bool IsNavigationKey(int AKey) {
  switch (AKey) {
    case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_End: case Qt::Key_Home:
    case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down:
      return true;
    default:
      return false;
  }
}

// Runs an operation of the document; a refused one has already beeped and notified through the document's events.
template <typename F>
void Guarded(F&& f) {
  try {
    f();
  } catch (const EAbort&) {
  }
}
}  // namespace

String LookAlikeChars(int32_t AGroup) {
  static const std::u16string groups[] = {u"-\u2010\u2011\u00AD\u2013\u2014\u2212", u"*\u2022\u22C5\u00D7\u2219",
                                          u"\"\u201C\u201D\u201E\u00BB\u00AB", u"'\u2018\u2019\u201A\u203A\u2039"};
  return AGroup >= 0 && AGroup < 4 ? groups[AGroup] : String();
}

// Returns the group holding the character, or -1. The minus sign U+2212 is in group 0 with the
// hyphen and dashes, and the asterisk is in group 1. The bound of 4 must match the table in
// LookAlikeChars.
int32_t LookAlikeGroup(char16_t AChar) {
  for (int32_t g = 0; g < 4; ++g)
    if (LookAlikeChars(g).find(AChar) != String::npos) return g;
  return -1;
}

// Maps one typed character to its styled form; a character with no such form comes back unchanged,
// so text stays typable under each transform.
char16_t TransformInputChar(char16_t c, TInputTransform ATransform) {
  // Works where the target characters are consecutive in Unicode: a circled c is U+24D0 + 2 =
  // U+24D2. The superscript digits need a table because 1, 2 and 3 lie apart from the others.
  auto digit = [&](char16_t from, char16_t to) { return static_cast<char16_t>(to + (c - from)); };
  switch (ATransform) {
    case itNone: return c;
    case itUpperCase: return QChar(c).toUpper().unicode();
    case itLowerCase: return QChar(c).toLower().unicode();
    case itSuperscript: {
      static const char16_t sup[] = u"\u2070\u00B9\u00B2\u00B3\u2074\u2075\u2076\u2077\u2078\u2079";
      if (c >= u'0' && c <= u'9') return sup[c - u'0'];
      switch (c) {
        case u'+': return u'\u207A';
        case u'-': case u'\u2212': return u'\u207B';
        case u'=': return u'\u207C';
        case u'(': return u'\u207D';
        case u')': return u'\u207E';
        case u'n': return u'\u207F';
        default: return c;
      }
    }
    case itSubscript:
      if (c >= u'0' && c <= u'9') return digit(u'0', u'\u2080');
      switch (c) {
        case u'+': return u'\u208A';
        case u'-': case u'\u2212': return u'\u208B';
        case u'=': return u'\u208C';
        case u'(': return u'\u208D';
        case u')': return u'\u208E';
        default: return c;
      }
    case itCircled:
      if (c >= u'A' && c <= u'Z') return digit(u'A', u'\u24B6');
      if (c >= u'a' && c <= u'z') return digit(u'a', u'\u24D0');
      if (c >= u'1' && c <= u'9') return digit(u'1', u'\u2460');
      // The circled zero is not next to the circled 1 to 9, so it cannot come from the offset.
      return c == u'0' ? u'\u24EA' : c;
    case itParenthesized:
      if (c >= u'a' && c <= u'z') return digit(u'a', u'\u249C');
      if (c >= u'1' && c <= u'9') return digit(u'1', u'\u2474');
      return c;
    case itFullStop: return c >= u'1' && c <= u'9' ? digit(u'1', u'\u2488') : c;
    case itDoublyCircled: return c >= u'1' && c <= u'9' ? digit(u'1', u'\u24F5') : c;
  }
  return c;
}

// ---- Editing operations reached from the keys ----

void TTextEditor::InputError(const String& ATitle, const String& AText) {
  if (FBeepOnInputError) MessageBeep(MB_OK);
  AddTimedNotification(4);
  // Callers that pass no title get the beep and the notification but no balloon.
  if (!ATitle.empty()) ShowBalloon(ATitle, AText, bikError, bpCaretPos, CaretPos());
}

void TTextEditor::InsertChar(char16_t AChar, bool AOverwrite) {
  if (FTextFile->ControlAware && FTextFile->IsControlLine(CaretPos().Y))
    return InputError(u"Text input not allowed", u"You cannot enter text on a control line.");
  // Up to 255 just the ASCII digits count, so a superscript two is refused. Above that the Unicode
  // category decides, which lets through digits of other scripts, such as U+0663.
  const bool digit = AChar <= 255 ? (AChar >= u'0' && AChar <= u'9')
                                  : QChar(AChar).category() == QChar::Number_DecimalDigit;
  // Tests the character as typed, before the transform: with superscript input a 2 passes and is
  // inserted as a superscript two.
  if (FNumbersOnly && !digit) return InputError(u"Character not allowed", u"You can only type a number here.");
  const char16_t c = TransformInputChar(AChar, FInputTransform);
  if (FMultipleCarets) FTextFile->MultiInsertChar(FCarets, c, FOverwrite);
  else FTextFile->InsertChar(c, AOverwrite);
  // Switching the timer off and on restarts its interval, so it runs out after a pause in typing
  // and not in the middle of it.
  FTypeTimer->SetEnabled(false);
  FTypeTimer->SetEnabled(true);
  if (FMatchBrackets && (c == u')' || c == u']' || c == u'}' || c == u'\u2769')) {
    // The bracket just inserted lies left of the caret: with the caret at column 5 it is in column
    // 4. MatchBracket signals a missing partner with Y = -1.
    const TPoint at{CaretPos().X - 1, CaretPos().Y};
    const TPoint m = FTextFile->MatchBracket(at);
    if (m.Y != -1) {
      SetBracketPair(at, m);
      FBlinkRemover->SetEnabled(false);
      FBlinkRemover->SetEnabled(true);
    }
  }
}

// In multi-caret mode Word has no effect; the deletion then goes through the list of carets.
void TTextEditor::Backspace(bool Word) {
  if (FMultipleCarets) FTextFile->MultiBackspace(FCarets);
  else FTextFile->Backspace(Word);
  FTypeTimer->SetEnabled(false);
  FTypeTimer->SetEnabled(true);
}

void TTextEditor::Delete(bool Word) {
  FTextFile->Delete(Word);
  FTypeTimer->SetEnabled(false);
  FTypeTimer->SetEnabled(true);
}

// The order of the tests decides what Enter means: refused with several carets, a choice in list
// box mode, a command on the console's last line, and otherwise the document's own Return.
void TTextEditor::Return() {
  if (FMultipleCarets) return InputError();
  if (FListBoxMode) {
    if (OnListBoxSelect && ListBoxItemIndex() >= 0) OnListBoxSelect(this);
    return;
  }
  if (FTextFile->EditMode == emConsole && FTextFile->AtLastLine()) {
    String input = LastLine();
    // Starts as true, so without a handler the input goes into the history and a new prompt
    // appears. A handler that sets it to false suppresses both.
    bool newPrompt = true;
    if (OnCliInput) OnCliInput(this, input, newPrompt);
    if (newPrompt) {
      CliAddHistory(input);
      CliNewPrompt();
    }
    return;
  }
  // In a read-only document Enter on a link first tells the host; the document's Return is still
  // called afterwards.
  if (FTextFile->EditMode == emReadOnly) {
    const TPoint c = CaretPos();
    const int32_t link = LinkAt(c.X, c.Y);
    if (link >= 0 && OnHyperlinkClick) OnHyperlinkClick(this, FLinks[static_cast<size_t>(link)]->ToRecord());
  }
  FTextFile->Return();
  FTypeTimer->SetEnabled(false);
  FTypeTimer->SetEnabled(true);
}

// A page is the number of whole rows in the text area: a height of 392 with rows of 20 gives 19.
// If the target is the current line, as at the document's start, the key counts as an input error.
// The column is cut to the target line's width unless the caret may stand past the line end.
void TTextEditor::PageUp(bool Selection) {
  const int32_t page = (ClientHeight() - FMarginTop - FMarginBottom) / std::max(FFontSize.cy, 1);
  const TPoint c = CaretPos();
  const int32_t target = std::clamp(c.Y - page, 0, FTextFile->LineCount() - 1);
  if (target == c.Y) return InputError();
  const int32_t x = FTextFile->CaretAfterEOL() ? c.X : std::min(c.X, FTextFile->GetVirtualLineWidth(target));
  FTextFile->CaretPos().SetPoint(x, target, Selection);
}

void TTextEditor::PageDown(bool Selection) {
  const int32_t page = (ClientHeight() - FMarginTop - FMarginBottom) / std::max(FFontSize.cy, 1);
  const TPoint c = CaretPos();
  const int32_t target = std::clamp(c.Y + page, 0, FTextFile->LineCount() - 1);
  if (target == c.Y) return InputError();
  const int32_t x = FTextFile->CaretAfterEOL() ? c.X : std::min(c.X, FTextFile->GetVirtualLineWidth(target));
  FTextFile->CaretPos().SetPoint(x, target, Selection);
}

// CanSwaplist supplies the start and the list index that DoSwaplist needs, so nothing happens
// without a match. TypeTimerEnd has to run before the text changes, and the undo record is added
// after the change.
void TTextEditor::ApplySwaplist() {
  int32_t start = 0, index = 0;
  if (!FTextFile->CanSwaplist(start, index)) return;
  TypeTimerEnd();
  FTextFile->DoSwaplist(start, index);
  FTextFile->AddUndoRecord(u"Auto-replaced code", UID_UNKNOWN);
}

// The caret moves with the selection, and FNoScrollToCaret makes ScrollToCaret return at once
// meanwhile, so the reader keeps the place in the text.
void TTextEditor::SelectAll() {
  FNoScrollToCaret = true;
  FTextFile->SelectAll();
  FNoScrollToCaret = false;
}

void TTextEditor::SelectAllNone() {
  FNoScrollToCaret = true;
  FTextFile->SelectAllNone();
  FNoScrollToCaret = false;
}

void TTextEditor::SelectLines(int32_t ALineA, int32_t ALineB) {
  FNoScrollToCaret = true;
  FTextFile->SelectLines(ALineA, ALineB);
  FNoScrollToCaret = false;
}

// The line is clamped first because the greatest column depends on it. The document must have at
// least one line for the bounds to be in order.
void TTextEditor::SetCaretPos(const TPoint& Value) {
  const int32_t y = std::clamp(Value.Y, 0, FTextFile->LineCount() - 1);
  const int32_t x = FTextFile->CaretAfterEOL() ? std::max(Value.X, 0)
                                                : std::clamp(Value.X, 0, FTextFile->GetVirtualLineWidth(y));
  FTextFile->CaretPos().SetPoint(x, y, false);
}

// Without AForce one press undoes one thing: it leaves multi-caret mode, or else hides the
// balloon, or else clears the console's input line. With AForce the first two happen together, and
// the input line is left alone.
void TTextEditor::EscAction(bool AForce) {
  if (FMultipleCarets) {
    FMultipleCarets = false;
    FCarets.clear();
    viewport()->update();
    RemoveNotification(10);
    if (!AForce) return;
  }
  if (BalloonVisible()) {
    HideBalloon();
    if (!AForce) return;
  }
  if (!AForce && FTextFile->EditMode == emConsole && FTextFile->AtLastLine()) ClearLine();
}

// ---- Multi-caret mode ----

void TTextEditor::EnterMultiCaretMode() {
  if (FMultipleCarets || FTextFile->EditMode != emText) return;
  FMultipleCarets = true;
  AddNotification(10);
  FCarets.push_back(CaretPos());
  viewport()->update();
}

// Entering the mode puts the current caret into the list first, so a P equal to it is found and
// not added a second time.
void TTextEditor::AddCaret(TPoint P) {
  if (FTextFile->EditMode != emText) return;
  EnterMultiCaretMode();
  if (std::find(FCarets.begin(), FCarets.end(), P) == FCarets.end()) FCarets.push_back(P);
  viewport()->update();
}

// ---- Hyperlinks ----

int32_t TTextEditor::LinkAt(int32_t X, int32_t Y) const {
  // EndPos is inclusive: a link from column 5 with EndPos 9 covers 5 to 9. If links overlap, the
  // first in the list wins.
  for (size_t i = 0; i < FLinks.size(); ++i)
    if (FLinks[i]->Location.Y == Y && FLinks[i]->Location.X <= X && X <= FLinks[i]->EndPos)
      return static_cast<int32_t>(i);
  return -1;
}

void TTextEditor::ActivateLinks(THyperlinkList ALinks) {
  FLinks = std::move(ALinks);
  // These are indexes into the old list. Left as they were, they could point past the end of the
  // new one when HyperlinkHover or mouseReleaseEvent uses them.
  FCharLinkIndex = FMouseDownLinkIndex = FPrevCharLinkIndex = -1;
  viewport()->update();
}

// Takes the first entry behind the caret in list order, which is the nearest one if the list is
// sorted by position. There is no wrap-around: after the last link the caret stays where it is.
void TTextEditor::NextHyperlink() {
  const TPoint c = CaretPos();
  for (const auto& l : FLinks)
    if (l->Location.Y > c.Y || (l->Location.Y == c.Y && l->Location.X > c.X))
      return FTextFile->CaretPos().SetPoint(l->Location, false);
}

void TTextEditor::PrevHyperlink() {
  const TPoint c = CaretPos();
  for (auto it = FLinks.rbegin(); it != FLinks.rend(); ++it)
    if ((*it)->Location.Y < c.Y || ((*it)->Location.Y == c.Y && (*it)->Location.X < c.X))
      return FTextFile->CaretPos().SetPoint((*it)->Location, false);
}

// A link from FLinks comes before an address found in the text and returns true even if no handler
// is set. For an address in the text the result is false when its scheme is refused or the system
// could not open it.
bool TTextEditor::OpenURLAtCaret() {
  const TPoint c = CaretPos();
  const int32_t link = LinkAt(c.X, c.Y);
  if (link >= 0) {
    if (OnHyperlinkClick) OnHyperlinkClick(this, FLinks[static_cast<size_t>(link)]->ToRecord());
    return true;
  }
  String url;
  if (!FTextFile->GetURLAtCaret(url)) return false;
  const QUrl u(QString::fromStdU16String(url));
  // Only web pages and mail: other schemes (file:, ftp:, custom handlers) could start programs.
  const QString scheme = u.scheme().toLower();
  if (scheme != "http" && scheme != "https" && scheme != "mailto") return false;
  return QDesktopServices::openUrl(u);
}

void TTextEditor::HyperlinkHover(int32_t ACol, int32_t ALine) {
  if (FLinks.empty()) return;
  FCharLinkIndex = LinkAt(ACol, ALine);
  if (FCharLinkIndex == FPrevCharLinkIndex) return;
  // Both the link the pointer left and the one it entered are repainted; -1 stands for no link.
  // FPrevCharLinkIndex must be updated after this, or the old link would keep its hover look.
  for (int32_t i : {FPrevCharLinkIndex, FCharLinkIndex})
    if (i >= 0) {
      const THyperlink& l = *FLinks[static_cast<size_t>(i)];
      InvalidateChange(ctBlock, l.Location.Y, l.Location.Y, l.Location.X, l.EndPos);
    }
  viewport()->setToolTip(FCharLinkIndex >= 0
                             ? QString::fromStdU16String(FLinks[static_cast<size_t>(FCharLinkIndex)]->URL())
                             : QString());
  FPrevCharLinkIndex = FCharLinkIndex;
}

void TTextEditor::ChInfoBalloon() {
  const char16_t c = GetCharAtCaret();
  if (!c) return;
  ShowBalloon(UCD.GetChrName(c), UCD.GetChrCodepointStr(c) + u"\r\n" + UCD.GetChrBlock(c), bikInfo, bpCaretPos,
              CaretPos());
}

// ---- Keys ----

bool TTextEditor::focusNextPrevChild(bool ANext) {
  // Tab belongs to the text unless a dialog claims it.
  if (FWantTab) return false;
  return QAbstractScrollArea::focusNextPrevChild(ANext);
}

// Returns true for each key, also those without a scroll action, so that KeyDown's caller types
// nothing in scroll mode. Ctrl with an arrow key moves by a single pixel instead of a cell.
bool TTextEditor::ScrollModeKey(int AKey, Qt::KeyboardModifiers AModifiers) {
  const bool ctrl = AModifiers & Qt::ControlModifier;
  const int32_t h = ClientHeight();
  switch (AKey) {
    case Qt::Key_PageUp: SetVertScroll(FScrollPos.Y - h, true); break;
    case Qt::Key_PageDown: SetVertScroll(FScrollPos.Y + h, true); break;
    case Qt::Key_Home: SetVertScroll(0, true); break;
    case Qt::Key_End: SetVertScroll(FTextFile->LineCount() * FFontSize.cy - h, true); break;
    case Qt::Key_Up: SetVertScroll(FScrollPos.Y - (ctrl ? 1 : FFontSize.cy), true); break;
    case Qt::Key_Down: SetVertScroll(FScrollPos.Y + (ctrl ? 1 : FFontSize.cy), true); break;
    case Qt::Key_Left: SetHorzScroll(FScrollPos.X - (ctrl ? 1 : FFontSize.cx)); break;
    case Qt::Key_Right: SetHorzScroll(FScrollPos.X + (ctrl ? 1 : FFontSize.cx)); break;
    default: break;
  }
  return true;
}

void TTextEditor::MultiSizeUpDown(bool AUp, bool ASelection) {
  const TPoint c = CaretPos();
  // This test must come first, since the code below reads the height of the line above or below.
  if ((AUp && c.Y == 0) || (!AUp && c.Y == FTextFile->LineCount() - 1)) return InputError();
  TPoint p = VirtualPixelAtChar(c);
  // FDesiredColumn is used as a pixel x here, because columns do not line up between lines with
  // different cell widths. Zero means that none is stored.
  if (FDesiredColumn != 0) p.X = FDesiredColumn;
  // Aims at the middle of the neighbouring line: going up to a line of 30 subtracts 15 from the
  // top, and going down from a line of 20 to one of 30 adds 20 + 15 = 35.
  p.Y += AUp ? -(LineHeight(c.Y - 1) / 2) : LineHeight(c.Y) + LineHeight(c.Y + 1) / 2;
  FPreserveDesiredColumn = true;
  FTextFile->CaretPos().SetPoint(CaretPosAtVirtualPixel(p), ASelection);
  FPreserveDesiredColumn = false;
}

// Steps 1 to 10 of a key press; true when the key was consumed before the typed-character path.
bool TTextEditor::KeyDown(QKeyEvent* AEvent) {
  const int key = AEvent->key();
  const Qt::KeyboardModifiers mods = AEvent->modifiers();
  const bool shift = mods & Qt::ShiftModifier, ctrl = mods & Qt::ControlModifier, alt = mods & Qt::AltModifier;
  const bool exactlyCtrl = ctrl && !shift && !alt;
  if (key == Qt::Key_Alt) FLeftAltDown = AEvent->nativeVirtualKey() != 0xFFEA;  // not the right Alt key
  // Has to follow the update of FLeftAltDown, which it reads, and precede the FScrollMode test
  // further down.
  UpdateScrollMode();
  if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_ScrollLock) {
    UpdateCursor();
    return true;
  }
  if (key == Qt::Key_F9) {
    if (FMultiCharSelect) ShowCharSelection();
    return true;
  }
  if (key == Qt::Key_F7 && FTextFile->EditMode == emConsole) {
    CliHistoryDialogSelect(FCliHistoryDialogFormClass);
    return true;
  }
  // From here on scroll mode takes over the keyboard; the modifier keys, F9 and the console's F7
  // have been dealt with before.
  if (FScrollMode) return ScrollModeKey(key, mods);
  const int32_t digit = DigitOf(key);
  // Stands before the plain Ctrl test for the arrow keys, which does not exclude Shift and would
  // add a caret instead of moving lines.
  if (shift && ctrl) {
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      SetListBoxSelection(true);
      Guarded([&] { key == Qt::Key_Up ? FTextFile->SwapLinesAbove() : FTextFile->SwapLinesBelow(); });
      return true;
    }
    if (digit >= 1 && FHandleBookmarkHotkeys) {
      AddBookmark(digit);
      return true;
    }
  }
  if (ctrl && FTextFile->EditMode == emText && (key == Qt::Key_Up || key == Qt::Key_Down)) {
    // Starts from the caret added last, so repeated presses build a column of carets line by line.
    // At the first or last line the key is used up without effect.
    const TPoint from = FMultipleCarets && !FCarets.empty() ? FCarets.back() : CaretPos();
    if (key == Qt::Key_Up && from.Y > 0) AddCaret(TPoint{from.X, from.Y - 1});
    if (key == Qt::Key_Down && from.Y < FTextFile->LineCount() - 1) AddCaret(TPoint{from.X, from.Y + 1});
    return true;
  }
  // Keypad digits are left out, and so is 0, which resets the zoom further down.
  if (exactlyCtrl && FHandleBookmarkHotkeys && digit >= 1 && !(mods & Qt::KeypadModifier)) {
    FTextFile->GotoBookmark(digit);
    return true;
  }
  // Must be read before SetListBoxSelection(true) changes it: the first Up or Down in a list
  // without a visible selection just shows it, and the next one moves.
  const bool listSelectionBefore = FListBoxSelection;
  if (IsNavigationKey(key)) SetListBoxSelection(true);
  bool handled = true;
  switch (key) {
    case Qt::Key_Backspace: Backspace(ctrl); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (FSwaplist) ApplySwaplist();
      Return();
      break;
    case Qt::Key_Pause:
      if (!FTextFile->StrictReadOnly && !FListBoxMode) {
        if (FTextFile->EditMode == emText) SetEditMode(emReadOnly);
        else if (FTextFile->EditMode == emReadOnly) SetEditMode(emText);
      }
      break;
    case Qt::Key_Escape: EscAction(false); break;
    case Qt::Key_PageUp: PageUp(shift); break;
    case Qt::Key_PageDown: PageDown(shift); break;
    case Qt::Key_End:
      if (FListBoxMode && FTextFile->LineCount() > 0) SetCaretPos(TPoint{0, FTextFile->LineCount() - 1});
      else FTextFile->KEnd(ctrl, shift);
      break;
    case Qt::Key_Home:
      if (FListBoxMode && FTextFile->LineCount() > 0) SetCaretPos(TPoint{0, 0});
      else FTextFile->Home(ctrl, shift);
      break;
    case Qt::Key_Left:
    case Qt::Key_Right:
      if (!FListBoxMode) key == Qt::Key_Left ? FTextFile->Left(ctrl, shift, alt) : FTextFile->Right(ctrl, shift, alt);
      break;
    case Qt::Key_Up:
    case Qt::Key_Down:
      // The branch is empty because CliHistoryKey has already done the work when it returns true.
      if (!ctrl && CliHistoryKey(key == Qt::Key_Up)) {
      } else if (FListBoxMode && !listSelectionBefore && !FTextFile->Empty()) {
        InvalidateChange(ctLine, CaretPos().Y);  // only the selection appears
      } else if (FMultiSize && !alt) {
        MultiSizeUpDown(key == Qt::Key_Up, shift);
      } else {
        key == Qt::Key_Up ? FTextFile->Up(shift, alt) : FTextFile->Down(shift, alt);
      }
      break;
    case Qt::Key_Insert: SetOverwrite(!FOverwrite); break;
    case Qt::Key_Delete:
      Delete(ctrl);
      if (FMatchBrackets) BracketHighlightAtCaret();
      break;
    default: handled = false;
  }
  if (!FHandleHotkeys) return handled;
  if (ctrl && shift && !alt && key == Qt::Key_A) {
    if (!FTextFile->SelectWord()) InputError();
    return true;
  }
  // On Windows AltGr arrives as Ctrl+Alt and types characters on many layouts, so commands need
  // Ctrl on its own.
  if (!exactlyCtrl) return handled;
  switch (key) {
    case Qt::Key_0: ResetZoom(); return true;
    case Qt::Key_A: SelectAllNone(); return true;
    case Qt::Key_C: CopyToClipboard(); return true;
    case Qt::Key_D: ClearLine(); return true;
    case Qt::Key_H: Backspace(false); return true;
    // Inserts a real tab character, whereas the Tab key goes through KeyPress and yields
    // FTabLength spaces.
    case Qt::Key_J: InsertChar(u'\t', FOverwrite); return true;
    case Qt::Key_L: SelectLine(); return true;
    case Qt::Key_M: EnterMultiCaretMode(); return true;
    case Qt::Key_U:
      TypeTimerEnd();
      if (FTextFile->ReplaceCodepoint()) FTextFile->AddUndoRecord(u"Unicode codepoint replaced by character", UID_UNKNOWN);
      return true;
    case Qt::Key_V: PasteFromClipboard(); return true;
    case Qt::Key_X: CutToClipboard(); return true;
    case Qt::Key_Y: Redo(); return true;
    case Qt::Key_Z: Undo(); return true;
    case Qt::Key_Plus: ZoomIn(); return true;
    case Qt::Key_Minus: ZoomOut(); return true;
    case Qt::Key_F1: ChInfoBalloon(); return true;
    default:
      // A Ctrl character is no text, but the host hears a letter's control code (Ctrl+W 23, Ctrl+I 9).
      if (OnKeyPress && key >= Qt::Key_A && key <= Qt::Key_Z)
        KeyPress(static_cast<char16_t>(key - Qt::Key_A + 1), mods);
      return true;
  }
}

void TTextEditor::KeyPress(char16_t AChar, Qt::KeyboardModifiers AModifiers) {
  // The host gets the character before the editor does; a handler that sets it to 0 suppresses it.
  if (OnKeyPress) {
    OnKeyPress(this, AChar, AModifiers);
    if (AChar == 0) return;
  }
  // Earlier console output is not typed into: the caret goes to the end before the character is
  // inserted.
  if (FTextFile->EditMode == emConsole && !FTextFile->AtLastLine() && !IsControlChar(AChar)) FTextFile->GotoEOF();
  if (AChar == u'\t') {
    if (FTextFile->EditMode == emReadOnly && !FLinks.empty()) {
      if (AModifiers & Qt::ShiftModifier) PrevHyperlink();
      else NextHyperlink();
    } else {
      InsertText(String(static_cast<size_t>(std::max(FTabLength, 0)), u' '));
    }
    return;
  }
  if (IsControlChar(AChar) || FScrollMode) return;
  // A character that is no letter or digit ends a code. The replacement has to happen before that
  // character goes in, while the caret still stands right behind the code.
  if (FSwaplist && !IsLetterOrDigit(AChar)) ApplySwaplist();
  // Typing the same key again cycles the character before the caret: a hyphen becomes a minus sign
  // and then a hyphen again; an asterisk becomes a dot operator, then a multiplication sign, then
  // an asterisk.
  if (FQBHyphenAsteriskToggle) {
    const char16_t before = GetCharBeforeCaret();
    char16_t replaced = 0;
    if (AChar == u'-' && before == u'-') replaced = u'\u2212';
    else if (AChar == u'-' && before == u'\u2212') replaced = u'-';
    else if (AChar == u'*' && before == u'\u22C5') replaced = u'\u00D7';
    else if (AChar == u'*' && before == u'\u00D7') replaced = u'*';
    else if (AChar == u'*' && before == u'*') replaced = u'\u22C5';
    if (replaced) {
      // A single selected character is the one replaced; otherwise the one left of the caret is selected first.
      if (FTextFile->SelLength() != 1) {
        const TPoint c = CaretPos();
        // Extends the selection one column to the left, so that the insertion below overwrites
        // that character instead of adding one.
        FTextFile->CaretPos().SetPoint(c.X - 1, c.Y, true);
      }
      FTextFile->InsertChar(replaced, false);
      return;
    }
  }
  InsertChar(AChar, FOverwrite);
  if (FMultiCharSelect && !FScriptRunning && LookAlikeGroup(AChar) >= 0) AddTimedNotification(8);
}

uint16_t VirtualKeyOfQtKey(int AQtKey) {
  // Qt's codes for these keys are the ASCII values of capitals and digits, as are the Windows
  // virtual key codes, so no table is needed.
  if ((AQtKey >= Qt::Key_A && AQtKey <= Qt::Key_Z) || (AQtKey >= Qt::Key_0 && AQtKey <= Qt::Key_9))
    return static_cast<uint16_t>(AQtKey);
  if (AQtKey >= Qt::Key_F1 && AQtKey <= Qt::Key_F24) return static_cast<uint16_t>(VK_F1 + (AQtKey - Qt::Key_F1));
  switch (AQtKey) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    // Zero means there is no equivalent; keyPressEvent then skips OnKeyDown, for which a zero
    // would look like a key already used up.
    default: return 0;
  }
}

void TTextEditor::keyPressEvent(QKeyEvent* AEvent) {
  if (!FTextFile) return;
  const bool plainEnter = (AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter) &&
                          !(AEvent->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
  try {
    // The host hears every key first, a field's Enter included.
    if (OnKeyDown) {
      uint16_t key = VirtualKeyOfQtKey(AEvent->key());
      if (key != 0) {
        OnKeyDown(this, key, AEvent->modifiers());
        // A handler that sets the key to 0 has consumed it: neither KeyDown nor the typed text
        // follows.
        if (key == 0) {
          AEvent->accept();
          return;
        }
      }
    }
    if (SingleLine() && plainEnter && !FListBoxMode) {
      // A field leaves a plain Enter to its window, whose default button takes it, as a dialog's field does.
      try {
        // Has a try block of its own so that a refused replacement still reaches ignore() below;
        // the outer one would skip it and accept the Enter.
        if (FSwaplist) ApplySwaplist();
      } catch (const EAbort&) {
      }
      AEvent->ignore();
      return;
    }
    if (!KeyDown(AEvent)) {
      const QString text = AEvent->text();
      const bool commandKey = AEvent->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
      const int key = AEvent->key();
      // Goes through the text by UTF-16 unit, so a character outside the basic plane arrives as
      // two KeyPress calls, one per surrogate.
      if (!commandKey || key == Qt::Key_Tab)
        for (QChar c : text) KeyPress(c.unicode(), AEvent->modifiers());
      else if (OnKeyPress && (AEvent->modifiers() & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z) {
        // Ctrl with a letter types the letter's control code: the host hears it, the control inserts nothing.
        char16_t code = static_cast<char16_t>(key - Qt::Key_A + 1);
        // Reached when KeyDown let the combination through, as with hotkeys switched off or Shift
        // held as well. Ctrl+Shift+C gives code 3.
        OnKeyPress(this, code, AEvent->modifiers());
      }
      if (key == Qt::Key_Tab && text.isEmpty()) KeyPress(u'\t', AEvent->modifiers());
    }
  } catch (const EAbort&) {
  }
  AEvent->accept();
}

void TTextEditor::keyReleaseEvent(QKeyEvent* AEvent) {
  const int key = AEvent->key();
  if (key == Qt::Key_Alt) {
    FLeftAltDown = false;
    UpdateScrollMode();
  }
  if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_ScrollLock)
    UpdateCursor();
  AEvent->accept();
}

// ---- Mouse ----

TPoint TTextEditor::ClampToSelectionBar(TPoint P) const {
  // While a line selection is being dragged, the pointer counts as inside the bar even when it has
  // moved over the text: a margin of 80 limits X to 0 to 79.
  if (!FPointerConfined) return P;
  return TPoint{std::clamp(P.X, 0, std::max(FMarginLeft - 1, 0)), std::clamp(P.Y, 0, std::max(ClientHeight() - 1, 0))};
}

void TTextEditor::mousePressEvent(QMouseEvent* AEvent) {
  QAbstractScrollArea::mousePressEvent(AEvent);
  // The editor handles the press itself; passed on, a parent panel would take the focus from it.
  AEvent->accept();
  const QPoint pos = AEvent->position().toPoint();
  const TPoint at{pos.x(), pos.y()};
  UpdateScrollMode();
  FExpectDragDrop = FMouseContSel = false;
  FDragButton = Qt::LeftButton;
  // The press position serves to measure the drag distance, while the previous position advances
  // with each move and gives the step for panning.
  FMouseDownX = FPrevCursorX = at.X;
  FMouseDownY = FPrevCursorY = at.Y;
  if (!hasFocus()) setFocus(Qt::MouseFocusReason);
  UpdateCursor();
  const Qt::MouseButton button = AEvent->button();
  const bool shift = AEvent->modifiers() & Qt::ShiftModifier;
  try {
    // With several carets a press adds another one and does nothing else, so neither selection nor
    // drag can start.
    if (FMultipleCarets) return AddCaret(CaretPosAtPhysicalPixel(at));
    if (FScrollMode) return;
    if (at.X < SelectionBarEdge()) {
      FRegion = terSelectionBar;
      if (button == Qt::LeftButton) {
        const int32_t line = CaretPosAtPhysicalPixel(at).Y;
        FTextFile->SelectLine(line);
        // The fixed end of the line selection; mouseMoveEvent selects from here to the line under
        // the pointer, in either direction.
        FSelectionBarInitialLine = line;
        FPointerConfined = true;
      }
      return;
    }
    FRegion = terText;
    const TPoint cell = CharAtPhysicalPixel(at);
    const bool onSelection = at.X >= FMarginLeft && FTextFile->IsCharSel(cell);
    // Returns before the caret is touched, since setting it would drop the selection that is about
    // to be dragged. A single-line field has no such drag and goes on below.
    if (onSelection && (button == Qt::LeftButton || button == Qt::RightButton) && !SingleLine()) {
      FExpectDragDrop = true;
      FDragButton = button;
      return;
    }
    FMouseDownLinkIndex = FLinks.empty() ? -1 : LinkAt(cell.X, cell.Y);
    // Pressing on a link puts the caret at its start and begins no selection. The click itself is
    // reported on release, if the pointer is still on the same link.
    if (FMouseDownLinkIndex >= 0)
      FTextFile->CaretPos().SetPoint(FLinks[static_cast<size_t>(FMouseDownLinkIndex)]->Location, false);
    if (FMouseDownLinkIndex < 0 && (((button == Qt::LeftButton || button == Qt::RightButton) && !onSelection) ||
                                    (SingleLine() && button == Qt::LeftButton))) {
      SetListBoxSelection(true);
      FTextFile->CaretPos().SetPoint(CaretPosAtPhysicalPixel(at), shift);
      FMouseContSel = true;
    }
  } catch (const EAbort&) {
  }
}

void TTextEditor::mouseMoveEvent(QMouseEvent* AEvent) {
  QAbstractScrollArea::mouseMoveEvent(AEvent);
  const QPoint pos = AEvent->position().toPoint();
  TPoint at = ClampToSelectionBar(TPoint{pos.x(), pos.y()});
  // The step has to be computed before the previous position is overwritten.
  const int32_t dx = at.X - FPrevCursorX, dy = at.Y - FPrevCursorY;
  FPrevCursorX = at.X;
  FPrevCursorY = at.Y;
  UpdateCursor();
  const bool left = AEvent->buttons() & Qt::LeftButton;
  try {
    if (FScrollMode && left) {
      // The text follows the hand, so the scroll position moves against it: dragging 10 pixels
      // down lowers Y by 10. Clamping stops the pan at the document's ends.
      ScrollTo(FScrollPos.X - dx, FScrollPos.Y - dy, true);
      return;
    }
    // A press on the selection becomes a drag once the pointer has left the drag distance.
    if (FExpectDragDrop && (AEvent->buttons() & FDragButton) &&
        (std::abs(at.X - FMouseDownX) > FXDRAG || std::abs(at.Y - FMouseDownY) > FYDRAG)) {
      StartDrag();
      return;
    }
    if (!FExpectDragDrop && FMouseContSel && left && FRegion == terText) {
      if (AEvent->modifiers() & Qt::ControlModifier) FTextFile->CaretPos().SetSelectionType(stBlock);
      const TPoint p = CaretPosAtPhysicalPixel(at);
      const TPoint c = CaretPos();
      const int32_t caretWidth = FTextFile->GetVirtualLineWidth(c.Y);
      const int32_t pointerWidth = FTextFile->GetVirtualLineWidth(p.Y);
      if (FTextFile->HasSelection() || p.Y != c.Y || c.X < caretWidth || p.X < pointerWidth ||
          FTextFile->CaretPos().SelectionType() == stBlock)
        FTextFile->CaretPos().SetPoint(p, true);
      else
        FTextFile->CaretPos().SetPoint(p, false);
    }
    if (left && FRegion == terSelectionBar) SelectLines(FSelectionBarInitialLine, CaretPosAtPhysicalPixel(at).Y);
    if (!FLinks.empty()) {
      const TPoint cell = CharAtPhysicalPixel(at);
      HyperlinkHover(cell.X, cell.Y);
    }
  } catch (const EAbort&) {
  }
}

void TTextEditor::mouseReleaseEvent(QMouseEvent* AEvent) {
  QAbstractScrollArea::mouseReleaseEvent(AEvent);
  FExpectDragDrop = FMouseContSel = false;
  FDragButton = Qt::LeftButton;
  FPointerConfined = false;
  // A click needs press and release on the same link, so dragging off a link cancels it.
  // FCharLinkIndex comes from HyperlinkHover and is -1 while the pointer is on no link.
  if (!FScrollMode && !FLinks.empty() && FCharLinkIndex != -1) {
    const QPoint pos = AEvent->position().toPoint();
    const TPoint cell = CharAtPhysicalPixel(TPoint{pos.x(), pos.y()});
    const int32_t link = LinkAt(cell.X, cell.Y);
    if (link >= 0 && link == FMouseDownLinkIndex && OnHyperlinkClick)
      OnHyperlinkClick(this, FLinks[static_cast<size_t>(link)]->ToRecord());
  }
  FMouseDownLinkIndex = -1;
}

void TTextEditor::mouseDoubleClickEvent(QMouseEvent* AEvent) {
  // Qt sends a double-click in place of the second press: the press's own action is left out, as after a
  // double-click the next press would be.
  if (FListBoxMode) {
    // An index below 0 means that no item is chosen, and the host is not called then.
    if (OnListBoxSelect && ListBoxItemIndex() >= 0) OnListBoxSelect(this);
    return;
  }
  try {
    if (!FTextFile->SelectWord()) InputError();
  } catch (const EAbort&) {
  }
  AEvent->accept();
}

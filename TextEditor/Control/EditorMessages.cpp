// TTextEditor: the edit-control message protocol answered in process by Perform.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include "EditorMessages.h"
#include "QBException.h"
#include "TextClipboard.h"
#include "TextEditor.h"

// Answers the numbered edit-control messages by calling the editor's own commands. Perform is the
// way in: it returns 0 at once when the message interface is off, and otherwise hands the message
// to PerformMessage, whose switch turns the two integer parameters into line numbers, character
// indexes or pointers according to the message. Text positions travel as character indexes, which
// are converted to and from line and column points, with an index that has no point falling back
// to the end of the text where PointOfIndexOrEnd is used. Answers come back as the return value or
// through a caller's buffer.
int32_t SteppedFontSize(int32_t ASize, int32_t AChange) {
  const int32_t n = ASize + AChange;
  if (n < 1) return 1;
  const bool up = AChange > 0;
  // Growing moves a size between two steps up, shrinking moves it down: 10 + 1 = 11 gives 12,
  // while 12 - 1 = 11 gives 10. A size already on a step stays there.
  auto stepTo = [up](int32_t v, int32_t step) {
    const int32_t down = v / step * step;
    return up && down != v ? down + step : down;
  };
  int32_t r;
  // Steps of 2 up to 28, then the fixed sizes, then steps of 10: 80 + 1 = 81 gives 90.
  if (n <= 28) r = stepTo(n, 2);
  else if (n <= 36) r = 36;
  else if (n <= 48) r = 48;
  else if (n <= 72) r = 72;
  else if (n <= 80) r = 80;
  else r = stepTo(n, 10);
  // Rounding 1 down to an even size would give no font at all.
  return std::clamp(r, 1, 1638);
}

// GetPointOfIndex marks an index it cannot place with a negative Y; such an index becomes the
// point behind the last character. The text must have at least one line, or last would be -1.
TPoint TTextEditor::PointOfIndexOrEnd(int32_t Index) const {
  TPoint p = FTextFile->GetPointOfIndex(Index);
  if (p.Y >= 0) return p;
  const int32_t last = FTextFile->LineCount() - 1;
  return TPoint{static_cast<int32_t>(FTextFile->GetLine(last).size()), last};
}

namespace {

// A plain cast without a check: callers test for zero before they use the pointer.
template <typename T>
T* Ptr(intptr_t AParam) {
  return reinterpret_cast<T*>(AParam);
}

// Copies at most ACapacity - 1 characters and a zero; the number copied.
intptr_t CopyOut(const String& AText, char16_t* ABuffer, intptr_t ACapacity) {
  // With no room even for the zero, nothing is written. This test also keeps ACapacity - 1 from
  // going negative and turning into a huge size_t. "Hello" with a capacity of 4 gives "Hel", a
  // zero and the result 3.
  if (!ABuffer || ACapacity <= 0) return 0;
  const size_t n = std::min(AText.size(), static_cast<size_t>(ACapacity - 1));
  std::copy_n(AText.data(), n, ABuffer);
  ABuffer[n] = 0;
  return static_cast<intptr_t>(n);
}

}  // namespace

intptr_t TTextEditor::Perform(uint32_t Msg, intptr_t WParam, intptr_t LParam) {
  if (!FMessageInterface) return 0;
  // A refused edit ends in the silent abort after the document has reported it, as from the keyboard.
  try {
    return PerformMessage(Msg, WParam, LParam);
  } catch (const EAbort&) {
    return 0;
  }
}

intptr_t TTextEditor::PerformMessage(uint32_t Msg, intptr_t WParam, intptr_t LParam) {
  TTextFile& f = *FTextFile;
  auto index = [&f](TPoint P) { return static_cast<intptr_t>(f.GetIndexOfPoint(P)); };
  auto lineOk = [&f](intptr_t L) { return L >= 0 && L < f.LineCount(); };
  TCaretPos& caret = f.CaretPos();
  switch (Msg) {
    case EM_GETSEL: {
      // Without a selection both ends are the caret's index. Either pointer may be zero, and the
      // result itself carries no position.
      const intptr_t a = f.HasSelection() ? index(caret.FirstPoint()) : index(caret.Data());
      const intptr_t b = f.HasSelection() ? index(caret.LastPoint()) : a;
      if (WParam) *Ptr<int32_t>(WParam) = static_cast<int32_t>(a);
      if (LParam) *Ptr<int32_t>(LParam) = static_cast<int32_t>(b);
      return 0;
    }
    case EM_SETSEL:
      // A start of -1 deselects whatever the end is, and 0 with -1 selects everything. Other pairs
      // with a negative number change nothing.
      if (WParam == -1) {
        f.SelectNone();
      } else if (WParam == 0 && LParam == -1) {
        f.SelectAll();
      } else if (WParam >= 0 && LParam >= 0) {
        // The start is set first with false, the end second with true. Indexes beyond the text
        // land at its end.
        caret.SetPoint(PointOfIndexOrEnd(static_cast<int32_t>(WParam)), false);
        caret.SetPoint(PointOfIndexOrEnd(static_cast<int32_t>(LParam)), true);
      }
      return 0;
    case EM_SCROLL: {
      intptr_t r = 0;
      // The result is worked out from the scroll code, not measured: 1 for a line, client height
      // over cell height for a page, so 400 over 16 gives 25. Any other code leaves 0 and does not
      // scroll.
      if (WParam == SB_LINEUP || WParam == SB_LINEDOWN) r = 1;
      else if (WParam == SB_PAGEUP || WParam == SB_PAGEDOWN) r = ClientHeight() / std::max(CellSize().cy, 1);
      if (r) VertScrollRequest(static_cast<int32_t>(WParam));
      return r;
    }
    case EM_LINESCROLL:
      if (SingleLine()) return 0;
      // Columns and lines become pixels: 2 and 3 with a cell of 8 by 16 move the view 16 right and
      // 48 down.
      ScrollTo(FScrollPos.X + static_cast<int32_t>(WParam) * CellSize().cx,
               FScrollPos.Y + static_cast<int32_t>(LParam) * CellSize().cy, false);
      return 1;
    case EM_GETMODIFY: return f.FileModified ? 1 : 0;
    case EM_SETMODIFY: f.FileModified = WParam != 0; return 0;
    case EM_GETLINECOUNT: return f.LineCount();
    case EM_LINEINDEX:
      // -1 stands for the current line, which is the first selected one when there is a selection.
      if (WParam == -1) return index(TPoint{0, f.HasSelection() ? caret.FirstPoint().Y : caret.Y()});
      return lineOk(WParam) ? index(TPoint{0, static_cast<int32_t>(WParam)}) : -1;
    case EM_GETHANDLE: return 0;
    case EM_GETTHUMB: return FScrollPos.Y;
    case EM_LINELENGTH: {
      if (WParam == -1) {
        const TPoint a = f.HasSelection() ? caret.FirstPoint() : caret.Data();
        const TPoint b = f.HasSelection() ? caret.LastPoint() : caret.Data();
        return a.X + f.GetVirtualLineWidth(b.Y) - b.X;
      }
      return lineOk(WParam) ? f.GetVirtualLineWidth(static_cast<int32_t>(WParam)) : 0;
    }
    case EM_REPLACESEL:
      if (LParam) InsertText(String(Ptr<const char16_t>(LParam)));
      // A zero wParam drops the whole undo history, not just this insertion, and does so even when
      // no text was given.
      if (WParam == 0) ClearUndoHistory();
      return 0;
    case EM_GETLINE: {
      if (!lineOk(WParam) || !LParam) return 0;
      char16_t* buffer = Ptr<char16_t>(LParam);
      const String line = f.GetLine(static_cast<int32_t>(WParam));
      // On entry the first character of the buffer holds its capacity, so it has to be read before
      // the copy overwrites it. No terminating zero is added.
      const size_t n = std::min(line.size(), static_cast<size_t>(static_cast<uint16_t>(buffer[0])));
      std::copy_n(line.data(), n, buffer);
      return static_cast<intptr_t>(n);
    }
    case EM_CANUNDO: return CanUndo() ? 1 : 0;
    case EM_UNDO:
    case WM_UNDO: return Undo() ? 1 : 0;
    case EM_LINEFROMCHAR:
      if (WParam == -1) return f.HasSelection() ? caret.FirstPoint().Y : caret.Y();
      // The index just behind the last character is out of range here and gives -1.
      if (WParam >= 0 && WParam < f.GetNumCharacters()) return f.GetPointOfIndex(static_cast<int32_t>(WParam)).Y;
      return -1;
    case EM_SETTABSTOPS: return 0;
    case EM_SETPASSWORDCHAR: SetPasswordChar(static_cast<char16_t>(WParam)); return 0;
    case EM_EMPTYUNDOBUFFER: ClearUndoHistory(); return 0;
    case EM_GETFIRSTVISIBLELINE: return FirstVisibleLine();
    case EM_SETREADONLY:
      // Clearing the flag leaves every mode other than read-only as it is.
      if (WParam != 0) SetEditMode(emReadOnly);
      else if (EditMode() == emReadOnly) SetEditMode(emText);
      return 1;
    case EM_GETWORDBREAKPROC: return 0;
    case EM_GETPASSWORDCHAR: return FPasswordChar;
    case EM_GETMARGINS: return 0;
    case EM_POSFROMCHAR:
      // wParam receives the point and lParam is the index.
      if (WParam) *Ptr<TPoint>(WParam) = PhysicalPixelAtChar(PointOfIndexOrEnd(static_cast<int32_t>(LParam)));
      return 0;
    case EM_CHARFROMPOS: return LParam ? index(CaretPosAtPhysicalPixel(*Ptr<const TPoint>(LParam))) : 0;
    case WM_CUT: CutToClipboard(); return 0;
    case WM_COPY: CopyToClipboard(); return 0;
    case WM_PASTE: PasteFromClipboard(); return 0;
    case WM_CLEAR: ClearSelection(); return 0;
    case EM_SCROLLCARET: return ScrollToCaret() ? 1 : 0;
    case EM_CANPASTE: {
      const QMimeData* mime = QApplication::clipboard()->mimeData();
      const bool picture = !SingleLine() && mime && (mime->hasImage() || mime->hasFormat(QStringLiteral("PNG")));
      // Zero asks what the clipboard holds now; a format number asks only whether the editor takes
      // that format, without looking at the clipboard. A single-line editor takes no pictures.
      if (WParam == 0) return TextClipboard().HasText() || picture ? 1 : 0;
      return WParam == CF_TEXT || WParam == CF_UNICODETEXT || (WParam == CF_BITMAP && !SingleLine()) ? 1 : 0;
    }
    case EM_EXGETSEL: {
      if (!LParam) return 0;
      CHARRANGE& r = *Ptr<CHARRANGE>(LParam);
      // A fully selected text is reported as 0 and -1, the pair EM_SETSEL reads as select all.
      if (f.HasSelection() && f.AllSelected()) {
        r = CHARRANGE{0, -1};
      } else {
        const bool sel = f.HasSelection();
        r.cpMin = static_cast<int32_t>(index(sel ? caret.FirstPoint() : caret.Data()));
        r.cpMax = static_cast<int32_t>(sel ? index(caret.LastPoint()) : r.cpMin);
      }
      return 0;
    }
    case EM_EXLINEFROMCHAR: return f.GetPointOfIndex(static_cast<int32_t>(LParam)).Y;
    // The buffer's capacity (the terminating zero included) comes in wParam.
    case EM_GETSELTEXT: return CopyOut(f.SelText(), Ptr<char16_t>(LParam), WParam);
    case EM_SELECTIONTYPE: {
      if (!f.HasSelection()) return SEL_EMPTY;
      // One selected character gives 1, two or more give 1 | 4 = 5.
      return SEL_TEXT | (f.SelLength() >= 2 ? SEL_MULTICHAR : 0);
    }
    case EM_SETBKGNDCOLOR: {
      // Read before the setters run, since the old colour is the result.
      const TColor old = FBkColor;
      SetUseSystemColors(WParam != 0);
      if (!FUseSystemColors) SetBackgroundColor(static_cast<TColor>(LParam));
      return static_cast<intptr_t>(old);
    }
    case EM_GETTEXTRANGE: {
      if (!LParam) return 0;
      TEXTRANGEW& r = *Ptr<TEXTRANGEW>(LParam);
      const String text = f.PlainText();
      String part;
      if (r.chrg.cpMin == 0 && r.chrg.cpMax == -1) {
        part = text;
      } else {
        const auto len = static_cast<int64_t>(text.size());
        // Limits are clamped to the text: 8 to 20 in 10 characters gives the last 2. An empty or
        // reversed range leaves part empty, and CopyOut then writes just the zero.
        const int64_t a = std::clamp<int64_t>(r.chrg.cpMin, 0, len);
        const int64_t b = std::clamp<int64_t>(r.chrg.cpMax, 0, len);
        if (a < b) part = text.substr(static_cast<size_t>(a), static_cast<size_t>(b - a));
      }
      return CopyOut(part, r.lpstrText, r.cchText);
    }
    case EM_REDO: return Redo() ? 1 : 0;
    case EM_CANREDO: return CanRedo() ? 1 : 0;
    case EM_GETUNDONAME: {
      if (!CanUndo()) return 0;
      THistoryManager& h = f.HistoryManager();
      return h.GetUndoData(h.HistoryIndex()).UID;
    }
    case EM_GETREDONAME: {
      if (!CanRedo()) return 0;
      THistoryManager& h = f.HistoryManager();
      // The step to redo lies one behind the current history index, which is itself the step to
      // undo.
      return h.GetUndoData(h.HistoryIndex() + 1).UID;
    }
    case EM_STOPGROUPTYPING: TypeTimerEnd(); return 0;
    case EM_GETTEXTMODE: return TM_PLAINTEXT | TM_MULTILEVELUNDO | TM_MULTICODEPAGE;
    case EM_GETTEXTLENGTHEX: {
      const bool crlf = WParam && (Ptr<const GETTEXTLENGTHEX>(WParam)->flags & GTL_USECRLF);
      return crlf ? f.GetVirtualTextLength() : f.GetNumCharacters();
    }
    case EM_GETSCROLLPOS:
      if (LParam) *Ptr<TPoint>(LParam) = FScrollPos;
      return 1;
    case EM_SETSCROLLPOS:
      if (LParam) ScrollTo(Ptr<const TPoint>(LParam)->X, Ptr<const TPoint>(LParam)->Y, false);
      return 1;
    case EM_SETFONTSIZE: {
      if (WParam < -1637 || WParam > 1638) return 0;
      QFont font = FFont;
      font.setPointSize(SteppedFontSize(FFont.pointSize(), static_cast<int32_t>(WParam)));
      SetFont(font);
      return 1;
    }
    case EM_GETZOOM:
      if (WParam) *Ptr<int32_t>(WParam) = FZoom;
      if (LParam) *Ptr<int32_t>(LParam) = 100;
      return 1;
    case EM_SETZOOM:
      if (WParam == 0 || LParam <= 0) return 0;
      // The ratio becomes a whole percentage, cut off: 3 over 2 gives 150, 2 over 3 gives 66.
      SetZoom(static_cast<int32_t>(WParam * 100 / LParam));
      return 1;
    case WM_USER + 310: return 0;
    case EM_SETCUEBANNER:
    case EM_GETCUEBANNER: return 0;
    case EM_SHOWBALLOONTIP: {
      const auto* tip = Ptr<const EDITBALLOONTIP>(LParam);
      // The record must announce the protocol's fixed size, which is compared with the constant
      // and not with sizeof.
      if (!tip || tip->cbStruct != EDITBALLOONTIP_SIZE || tip->ttiIcon < 0 || tip->ttiIcon > bikErrorLarge) return 0;
      auto text = [](const char16_t* S) { return S ? String(S) : String(); };
      return ShowBalloon(text(tip->pszTitle), text(tip->pszText), static_cast<TBalloonIconKind>(tip->ttiIcon),
                         bpRemain, CaretPos())
                 ? 1
                 : 0;
    }
    case EM_HIDEBALLOONTIP: HideBalloon(); return 1;
    default: return 0;
  }
}

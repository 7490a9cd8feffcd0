// TTextEditor: the paint of a frame: the character grid with its colour rules, hyperlinks and find matches, the
// ruler, the right-margin line, extra carets and the drop mark, the text hint and label style, bitmap effects, and
// the caret on top.
#include <QElapsedTimer>
#include <QGlyphRun>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <QRawFont>

#include <array>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "TextEditor.h"
#include "ModalDialog.h"

namespace {
// Paints the editor into an off-screen image and copies the damaged part to the viewport.
// paintEvent validates the layout, lets PaintFrame draw background, text lines, links, find
// matches, ruler and marks in that order, applies the bitmap effects and puts the caret on top.
// PaintLine asks CellFormat for each cell it draws and gathers equal neighbours into runs. For a
// line painted whole it also stores a hash in FPaintedColouring, which InvalidateProcessorChange
// compares with a fresh one from LineColouring to repaint only lines whose formatting changed.
// Both hashes must therefore be fed the same values in the same order.
QColor ToQColor(TColor AColor) {
  const TColor c = ColorToRGB(AColor);
  // Red sits in the low byte: 0xBBBBFF gives red 255, green 187 and blue 187.
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

constexpr TColor HiddenCharColor = 0xBBBBFF;
constexpr char16_t FullBlock = u'\u2588';
// Longest time between two clock readings in CellFormat before the user is asked about the
// processor.
constexpr qint64 SlowCharFormatMs = 500;

QFont WithFormat(QFont AFont, int32_t ASize, TFontStyles AStyle) {
  // Qt needs a point size above zero, so anything smaller becomes 1.
  AFont.setPointSizeF(std::max(ASize, 1));
  AFont.setBold(AStyle.Contains(fsBold));
  AFont.setItalic(AStyle.Contains(fsItalic));
  AFont.setUnderline(AStyle.Contains(fsUnderline));
  AFont.setStrikeOut(AStyle.Contains(fsStrikeOut));
  return AFont;
}

// Raw fonts by font key for one frame: glyphs are placed on the grid one by one.
class TRawFontCache {
 public:
  const QRawFont& Get(const QFont& AFont) {
    // try_emplace adds an empty entry only for a new key, so a raw font is built once. References
    // to map elements survive later insertions, which PaintLine relies on when it keeps pointers
    // to them.
    auto [it, added] = FFonts.try_emplace(AFont.key());
    if (added) it->second = QRawFont::fromFont(AFont);
    return it->second;
  }

 private:
  std::unordered_map<QString, QRawFont> FFonts;
};
}  // namespace

char16_t TTextEditor::DisplayChar(char16_t AChar, bool& AHiddenSymbol) const {
  AHiddenSymbol = false;
  // The password character wins over the hidden-character symbols and leaves AHiddenSymbol false,
  // so it keeps the normal text colour.
  if (FPasswordChar) return FPasswordChar;
  if (!FShowHiddenCharacters) return AChar;
  static const std::pair<char16_t, char16_t> symbols[] = {
      {0x0000, 0x2400}, {0x0008, 0x2408}, {0x0009, 0x25BA}, {0x000A, 0x240A}, {0x000D, 0x240D},
      {0x0020, 0x00B7}, {0x00A0, 0x25C7}, {0x2002, 0x25D5}, {0x2003, 0x25CF}, {0x2004, 0x2083},
      {0x2005, 0x2084}, {0x2006, 0x2086}, {0x2007, 0x25CE}, {0x2008, 0x25C9}, {0x2009, 0x25D1},
      {0x200A, 0x25D4}, {0x200B, 0x25E1}, {0x200C, 0x2758}, {0x202F, 0x25CA}, {0x205F, 0x25AB}};
  for (const auto& [from, to] : symbols)
    if (AChar == from) {
      // Tells CellFormat to use the hidden-character colour: a space, 0x0020, comes back as the
      // middle dot 0x00B7 with the flag set.
      AHiddenSymbol = true;
      return to;
    }
  return AChar;
}

// In list mode the caret's line is the selected one. Without focus it stays marked unless
// FListBoxHideSelection is set.
bool TTextEditor::IsSelectedListLine(int32_t ALine) const {
  return FListBoxMode && FListBoxSelection && ALine == CaretPos().Y && (hasFocus() || !FListBoxHideSelection);
}

// The background behind a whole line, including the part right of its text. List selection goes
// before line highlight.
TColor TTextEditor::LineBrush(int32_t ALine) const {
  if (IsSelectedListLine(ALine)) return FSelBkColor;
  if (FLineHighlight && ALine == HighlightedLine()) return FLineHighlightColor;
  return FBkColor;
}

void TTextEditor::CharacterColors(int32_t ALine, int32_t ACol, TPaintMode AMode, TColor AFormatColor,
                                  TColor& ABrush, TColor& AText) const {
  AText = AFormatColor;
  // The first matching case wins, and selection comes first, so selected cells keep their
  // selection colours even when a link or find match is painted over the line.
  if (FTextFile->IsCharSel(ACol, ALine)) {
    ABrush = FSelBkColor;
    AText = FSelFgColor;
  } else if (AMode == pmFind) {
    ABrush = FFndBkColor;
    AText = FFndFgColor;
  } else if (AMode == pmLink) {
    ABrush = FLnkBkColor;
    AText = FLnkFgColor;
    if (FCharLinkIndex >= 0 && FCharLinkIndex < static_cast<int32_t>(FLinks.size())) {
      const THyperlink& l = *FLinks[static_cast<size_t>(FCharLinkIndex)];
      // EndPos is the link's last column, not the one after it. Cells of the link at
      // FCharLinkIndex show the link colours swapped.
      if (l.Location.Y == ALine && ACol >= l.Location.X && ACol <= l.EndPos) std::swap(ABrush, AText);
    }
  } else if (FBracketHighlight && ((FBracketPos1 == TPoint{ACol, ALine}) || (FBracketPos2 == TPoint{ACol, ALine}))) {
    // Only the background changes; the text keeps the colour from its format.
    ABrush = FBracketHighlightColor;
  } else if (IsSelectedListLine(ALine)) {
    ABrush = FSelBkColor;
    AText = FSelFgColor;
  } else {
    ABrush = (FLineHighlight && ALine == HighlightedLine()) ? FLineHighlightColor : FBkColor;
  }
}

bool TTextEditor::SlowFormatterQuestion() {
  QMessageBox box(QMessageBox::Question, "Text Editor Control",
                  "The formatting processor used for interactive formatting (syntax highlighting) appears to be slow. "
                  "Do you want to disable interactive formatting?",
                  QMessageBox::Yes | QMessageBox::No);
  // This runs a modal dialog in the middle of painting a line. On true CellFormat removes the
  // processor.
  return ShowModal(box) == QMessageBox::Yes;
}

// The first and last columns of a line inside the text rectangle's width.
TTextEditor::TCellColumns TTextEditor::TextColumns(int32_t ALine, int32_t AWidth) const {
  const QRect textRect = TextRect();
  const int32_t cw = std::max(CellWidth(ALine), 1);
  // Pixels turn into columns after taking off the margin and adding the scroll position: with both
  // left edges at 40, a scroll of 24 and cells 8 wide, the first column is 24 / 8 = 3. For an
  // empty line Last is -1, so loops over the columns do nothing.
  return TCellColumns{std::max((textRect.left() - FMarginLeft + FScrollPos.X) / cw, 0),
                      std::min((textRect.right() - FMarginLeft + FScrollPos.X) / cw, AWidth - 1)};
}

// The shown character of a cell and its format: the line's font, the hidden-character colour, then the processor
// (a full block keeps the font colour and asks no processor).
char16_t TTextEditor::CellFormat(int32_t ALine, int32_t ACol, char16_t AChar, TFontRecord& AFormat,
                                 TSlowCallClock* AClock) {
  bool hidden = false;
  const char16_t shown = (FPasswordChar || FShowHiddenCharacters) ? DisplayChar(AChar, hidden) : AChar;
  // Callers must have called LineFont for this line first, because the format of the line is taken
  // from FCurrentFormat.
  AFormat = FCurrentFormat;
  if (hidden) AFormat.Color = HiddenCharColor;
  if (shown == FullBlock || !FFormattingProcessor) return shown;
  // The processor is passed the character as shown, so with a password character set it gets that
  // one and not the stored one.
  FFormattingProcessor->GetCharFormat(ALine, ACol, shown, AFormat);
  // One clock reading per call: the time since the previous reading holds the call and a cell's drawing at most.
  if (AClock) {
    const qint64 now = AClock->Clock.elapsed();
    const bool slow = now - AClock->Last > SlowCharFormatMs;
    AClock->Last = now;
    // Once the processor is gone, the remaining cells leave at the earlier test and keep the
    // line's own format.
    if (slow && SlowFormatterQuestion()) SetFormattingProcessor(nullptr);
    if (slow) AClock->Last = AClock->Clock.elapsed();  // the question's own time is not the processor's
  }
  return shown;
}

namespace {
// A multiply-and-shift mix of whole values: enough to tell a line's colourings apart.
struct THash {
  uint64_t Value = 14695981039346656037ull;
  void Add(uint64_t AValue) {
    // The multiplication after each XOR makes the order of the values count, so two swapped cells
    // change the result.
    Value = (Value ^ AValue) * 0x9E3779B97F4A7C15ull;
    Value ^= Value >> 29;
  }
  void AddCell(char16_t AChar, const TFontRecord& AFormat) {
    // The character takes the low 16 bits, the colour starts at bit 16 and the style at bit 48.
    Add(uint64_t(AChar) | uint64_t(AFormat.Color) << 16 | uint64_t(AFormat.Style.Bits()) << 48);
  }
};
}  // namespace

// Repeats the hash PaintLine stores for a whole line, without drawing. Only shown characters,
// their formats and the line's geometry go in. Selection, bracket and highlight colours do not, so
// an equal hash says nothing about those.
uint64_t TTextEditor::LineColouring(int32_t ALine) {
  // Has to come first: the cell width, the line height and FCurrentFormat are read for this line
  // below.
  LineFont(ALine);
  THash h;
  // Scroll position and line top are included because a line that has moved needs painting even if
  // its colours are the same.
  h.Add(uint64_t(uint32_t(FScrollPos.X)) | uint64_t(uint32_t(LineTop(ALine) - FScrollPos.Y)) << 32);
  h.Add(uint64_t(uint32_t(CellWidth(ALine))) | uint64_t(uint32_t(LineHeight(ALine))) << 32);
  h.Add(uint64_t(uint32_t(FCurrentFormat.Size)) | uint64_t(FCurrentFormat.Color) << 32);
  const String& line = FTextFile->GetLine(ALine);
  const TCellColumns cols = TextColumns(ALine, FTextFile->GetVirtualLineWidth(ALine));
  for (int32_t col = cols.First; col <= cols.Last; ++col) {
    TFontRecord format;
    // Virtual columns behind the stored text count as spaces. The null clock keeps the
    // slow-processor question out of this pass.
    const char16_t shown =
        CellFormat(ALine, col, col < static_cast<int32_t>(line.size()) ? line[static_cast<size_t>(col)] : u' ', format,
                   nullptr);
    h.AddCell(shown, format);
  }
  return h.Value;
}

void TTextEditor::InvalidateProcessorChange(const TChangeRecord& AProcessor, const TChangeRecord& ADocument) {
  // Comparing hashes needs a line range, a valid layout and a visible, unlocked editor. Otherwise
  // both changes are merged and invalidated as one area.
  if (AProcessor.ChangeType != ctLineRange || FVisualUpdateLock > 0 || !FValidPaintState || !Visible()) {
    const TChangeRecord area = MergeChanges(AProcessor, ADocument);
    InvalidateChange(area.ChangeType, area.Data1, area.Data2, area.Data3, area.Data4);
    return;
  }
  InvalidateChange(ADocument.ChangeType, ADocument.Data1, ADocument.Data2, ADocument.Data3, ADocument.Data4);
  const int32_t first = std::max(AProcessor.Data1, FirstVisibleLine());
  const int32_t last = std::min(AProcessor.Data2, LastVisibleLine());
  for (int32_t i = first; i <= last; ++i) {
    // A line with no stored hash was last painted in part or covered, so it is repainted without a
    // comparison.
    const auto it = FPaintedColouring.find(i);
    if (it == FPaintedColouring.end() || it->second != LineColouring(i)) InvalidateChange(ctLine, i);
  }
}

namespace {
// The cells of one run share font, brush and text colour; their glyphs go on the grid in one call.
struct TCellRun {
  int32_t FirstCol = 0;
  QFont Font;
  TColor Brush = 0, Text = 0;
  // A block run is filled with the text colour and draws no glyphs.
  bool Block = false;
  QString Chars;
};
}  // namespace

// Draws columns AFirstCol to ALastCol, both included. PaintFrame calls it with pmNone for whole
// lines and then with pmLink or pmFind to paint spans over them.
void TTextEditor::PaintLine(QPainter& P, const QRect& AClip, int32_t ALine, int32_t AFirstCol, int32_t ALastCol,
                            TPaintMode AMode) {
  if (!FTextFile->LineExists(ALine)) return;
  // Static, so raw fonts are kept from one call to the next.
  static TRawFontCache rawFonts;
  const QRect textRect = TextRect();
  P.save();
  P.setClipRect(textRect.intersected(AClip));
  // Sets up the line's font before its cell width, height and FCurrentFormat are used.
  LineFont(ALine);
  const int32_t cw = CellWidth(ALine), lh = LineHeight(ALine);
  const int32_t top = FMarginTop + LineTop(ALine) - FScrollPos.Y;
  const int32_t width = FTextFile->GetVirtualLineWidth(ALine);
  auto left = [&](int32_t col) { return col * cw + FMarginLeft - FScrollPos.X; };
  const TColor brush = LineBrush(ALine);
  // A span that reaches the last column is filled to the right edge, any other stops after its own
  // last cell: in a line of 10, ending at 9 fills the row and ending at 4 stops at column 5. An
  // empty line, with a width of 0 and a last column of -1, gets the full row too.
  const int32_t fillRight = ALastCol >= width - 1 ? textRect.right() + 1 : left(ALastCol + 1);
  P.fillRect(QRect(left(AFirstCol), top, fillRight - left(AFirstCol), lh), ToQColor(brush));

  if (FTextFile->ControlAware && FTextFile->IsControlLine(ALine)) {
    P.fillRect(QRect(left(0), top, cw, lh), ToQColor(FTextFile->IsCharSel(0, ALine) ? FSelBkColor : brush));
    P.restore();
    // A control line shows one filled cell instead of its text and has no hash, so the next
    // processor change covering it repaints it.
    FPaintedColouring.erase(ALine);
    return;
  }
  // A line painted whole in the grid's own colours records its colouring; any other paint of it forgets it.
  const bool whole = AMode == pmNone && AFirstCol == 0 && ALastCol >= width - 1 &&
                     AClip.contains(QRect(textRect.left(), top, textRect.width(), lh).intersected(textRect));
  const TCellColumns hashed = TextColumns(ALine, width);
  THash colouring;
  if (whole) {
    // The same three values in the same order as in LineColouring. A change to one place must be
    // made in the other, or unchanged lines would be repainted each time.
    colouring.Add(uint64_t(uint32_t(FScrollPos.X)) | uint64_t(uint32_t(LineTop(ALine) - FScrollPos.Y)) << 32);
    colouring.Add(uint64_t(uint32_t(cw)) | uint64_t(uint32_t(lh)) << 32);
    colouring.Add(uint64_t(uint32_t(FCurrentFormat.Size)) | uint64_t(FCurrentFormat.Color) << 32);
  }
  const int32_t clipFirst = (AClip.left() - FMarginLeft + FScrollPos.X) / std::max(cw, 1);
  const int32_t clipLast = (AClip.right() - FMarginLeft + FScrollPos.X) / std::max(cw, 1);
  // Cells outside the damaged area are skipped here, before the processor is asked about them.
  const int32_t first = std::max({AFirstCol, clipFirst, 0});
  const int32_t last = std::min({ALastCol, clipLast, width - 1});
  const TSize cell{cw, lh};
  // The drawing fonts of the line by style; a fallback font is made only for a character the font lacks.
  std::array<std::optional<QFont>, 16> styleFonts;
  auto styleFont = [&](TFontStyles AStyle) -> const QFont& {
    // The four style bits give 16 combinations, and a font is made the first time its combination
    // turns up.
    auto& f = styleFonts[AStyle.Bits() & 15];
    if (!f) f = WithFormat(FFont, FCurrentFormat.Size, AStyle);
    return *f;
  };
  if (FUnicodeFallback && FGlyphSets.empty()) BuildGlyphSets();

  // Their raw fonts, looked up once per line and style.
  std::array<const QRawFont*, 16> styleRaws{};
  auto styleRaw = [&](int32_t AKey) -> const QRawFont& {
    const QRawFont*& r = styleRaws[static_cast<size_t>(AKey)];
    if (!r) {
      TFontStyles style;
      // Turns the key back into a style set, which relies on each enum value being the position of
      // its bit.
      for (TFontStyle f : {fsBold, fsItalic, fsUnderline, fsStrikeOut})
        if (AKey & (1 << f)) style.Include(f);
      r = &rawFonts.Get(styleFont(style));
    }
    return *r;
  };
  TCellRun run;
  int32_t runFontKey = -1;
  auto flush = [&] {
    // Lets the first cell of a line and a line without visible cells call this with nothing
    // gathered.
    if (run.Chars.isEmpty()) return;
    const QRect r(left(run.FirstCol), top, static_cast<int>(run.Chars.size()) * cw, lh);
    P.fillRect(r, ToQColor(run.Block ? run.Text : run.Brush));
    if (!run.Block) {
      const QRawFont& raw = runFontKey < 16 ? styleRaw(runFontKey) : rawFonts.Get(run.Font);
      if (raw.isValid()) {
        QList<quint32> glyphs = raw.glyphIndexesForString(run.Chars);
        QList<QPointF> positions(glyphs.size());
        // Every glyph starts at its own cell whatever its natural width: with cells 8 wide the
        // third one starts at 16. The baseline lies one ascent below the top of the line.
        for (qsizetype i = 0; i < glyphs.size(); ++i) positions[i] = QPointF(i * cw, raw.ascent());
        QGlyphRun g;
        g.setRawFont(raw);
        g.setGlyphIndexes(glyphs);
        g.setPositions(positions);
        g.setUnderline(run.Font.underline());
        g.setStrikeOut(run.Font.strikeOut());
        P.save();
        // Keeps slanted or wide glyphs inside the run, since they would otherwise spill into cells
        // that belong to neighbouring runs.
        P.setClipRect(r.intersected(textRect).intersected(AClip));
        P.setPen(ToQColor(run.Text));
        P.drawGlyphRun(r.topLeft(), g);
        P.restore();
      }
    }
    run.Chars.clear();
  };

  const String& line = FTextFile->GetLine(ALine);
  TSlowCallClock clock;
  clock.Clock.start();
  QFont fallback;
  for (int32_t col = first; col <= last; ++col) {
    TFontRecord format;
    const char16_t shown = CellFormat(ALine, col, line[static_cast<size_t>(col)], format, &clock);
    // The clip may reach past the text rectangle, for instance into the ruler. Cells out there may
    // pass through this loop, but LineColouring does not visit them, so they must stay out of the
    // hash.
    if (whole && col >= hashed.First && col <= hashed.Last) colouring.AddCell(shown, format);
    TColor cellBrush, text;
    const bool block = shown == FullBlock;
    // Fonts are told apart by their style bits; 16 marks a fallback font, compared by value.
    int32_t fontKey = format.Style.Bits() & 15;
    if (block) {
      // A block cell takes the colour of its format for both and skips CharacterColors, so
      // selection and find colours do not reach it.
      cellBrush = text = format.Color;
    } else {
      CharacterColors(ALine, col, AMode, format.Color, cellBrush, text);
      if (FUnicodeFallback && !Covers(0, shown)) {
        fallback = FallbackFont(shown, styleFont(format.Style), cell);
        fontKey = 16;
      }
    }
    // A cell that differs in any of these starts a new run: "int x" with a blue "int" becomes
    // columns 0 to 2 and 3 to 4.
    if (run.Chars.isEmpty() || run.Block != block || run.Brush != cellBrush || run.Text != text ||
        runFontKey != fontKey || (fontKey == 16 && run.Font != fallback) ||
        run.FirstCol + run.Chars.size() != col) {
      // The finished run has to be drawn before its fields are overwritten.
      flush();
      run.FirstCol = col;
      run.Font = fontKey == 16 ? fallback : styleFont(format.Style);
      runFontKey = fontKey;
      run.Brush = cellBrush;
      run.Text = text;
      run.Block = block;
    }
    run.Chars += QChar(shown);
  }
  // The last run is still waiting when the loop ends.
  flush();
  P.restore();
  // Link and find spans leave the stored hash alone; it belongs to the plain pass that ran before
  // them.
  if (AMode != pmNone) return;
  if (whole) FPaintedColouring[ALine] = colouring.Value;
  else FPaintedColouring.erase(ALine);
}

void TTextEditor::PaintRuler(QPainter& P, const QRect& AClip) {
  if (FRulerWidth <= 0) return;
  // clDefault makes the ruler use the editor's own text and background colours.
  const bool own = FRulerColor == clDefault;
  const TColor bk = own ? FBkColor : FRulerColor, fg = own ? FFgColor : FRulerFontColor;
  P.save();
  P.setClipRect(AClip);
  const int32_t h = ClientHeight();
  P.fillRect(QRect(0, 0, FRulerWidth, h), ToQColor(bk));
  QFont font = FRulerFont;
  // The ruler font follows the zoom and is rounded up: 9 points at 150 percent is 13.5 and becomes
  // 14.
  font.setPointSizeF(std::max(1.0, std::ceil(FRulerFont.pointSizeF() * FZoom / 100)));
  P.setFont(font);
  const int32_t firstLine = FirstVisibleLine(true), lastLine = LastVisibleLine(false);
  const int32_t caretLine = CaretPos().Y;
  for (int32_t i = firstLine; i <= lastLine && i < FTextFile->LineCount(); ++i) {
    const QRect r(0, FMarginTop + LineTop(i) - FScrollPos.Y, FRulerWidth, LineHeight(i));
    const bool caret = i == caretLine;
    P.fillRect(r, ToQColor(caret ? FSelBkColor : bk));
    P.setPen(ToQColor(caret ? FSelFgColor : fg));
    P.drawText(r, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, QString::number(i + 1));
    for (int32_t b = 0; b < TTextFile::BookmarkCount; ++b) {
      const TPoint m = FTextFile->GetBookmark(b);
      // A bookmark with a negative X is passed over. The label goes to the left of the row, the
      // line number to the right.
      if (m.X < 0 || m.Y != i) continue;
      const QString text = QString("BM%1").arg(b);
      QRect t = P.fontMetrics().boundingRect(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
      P.fillRect(t, ToQColor(FSelBkColor));
      P.setPen(ToQColor(FSelFgColor));
      P.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }
  }
  P.restore();
}

void TTextEditor::PaintHint(QPainter& P, const QString& AText, const QFont& AFont, TColor AColor) {
  P.save();
  P.setFont(AFont);
  P.setPen(ToQColor(AColor));
  // Right of the left margin: drawn from the client's left edge, the ruler painted afterwards would hide the start.
  QRect r = viewport()->rect();
  // The limit keeps the rectangle from turning inside out when the view is narrower than the
  // margin.
  r.setLeft(std::min(FMarginLeft, r.right()));
  const QString text = FLabelEllipsis ? P.fontMetrics().elidedText(AText, Qt::ElideRight, r.width()) : AText;
  P.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
  P.restore();
}

void TTextEditor::PaintFrame(QPainter& P, const QRect& AClip) {
  const int32_t w = ClientWidth(), h = ClientHeight();
  // When only the ruler is damaged, the whole text part is skipped.
  if (AClip.right() >= FRulerWidth) {
    P.fillRect(QRect(FRulerWidth, 0, w - FRulerWidth, h).intersected(AClip), ToQColor(FBkColor));
    const int32_t firstLine = FirstVisibleLine(true), lastLine = LastVisibleLine(false);
    // The hint needs an empty document and an editor without focus, so it goes away as soon as the
    // user clicks into it.
    const bool hintShown = !FTextHint.empty() && !hasFocus() && FTextFile->Empty();
    // The hint and the label cover the grid: no line is shown as last painted.
    if (hintShown || (SingleLine() && FLabelStyle && !hasFocus())) FPaintedColouring.clear();
    if (hintShown) {
      QFont hint("Segoe UI", 9);
      hint.setItalic(true);
      PaintHint(P, " " + QString::fromStdU16String(FTextHint), hint, ColorToRGB(kSysColorFlag | COLOR_GRAYTEXT));
    } else if (SingleLine() && FLabelStyle && !hasFocus()) {
      PaintHint(P, QString::fromStdU16String(FTextFile->GetLine(0)), FFont, FFgColor);
    } else {
      for (int32_t i = firstLine; i <= lastLine; ++i)
        PaintLine(P, AClip, i, 0, FTextFile->GetVirtualLineWidth(i) - 1, pmNone);
    }
    // Links and then find matches are painted over the finished lines, so a match inside a link
    // shows the find colours.
    for (const auto& link : FLinks)
      if (link->Location.Y >= firstLine && link->Location.Y <= lastLine)
        PaintLine(P, AClip, link->Location.Y, link->Location.X, link->EndPos, pmLink);
    for (int32_t i = 0; i < FTextFile->FindCount(); ++i) {
      const TTextSpan s = FTextFile->GetFindData(i);
      if (s.B.Y < firstLine || s.A.Y > lastLine) continue;
      if (s.A.Y == s.B.Y) {
        // The end of a match is the column after it, hence the - 1; a link's EndPos is already its
        // last column.
        PaintLine(P, AClip, s.A.Y, s.A.X, s.B.X - 1, pmFind);
        continue;
      }
      PaintLine(P, AClip, s.A.Y, s.A.X, FTextFile->GetVirtualLineWidth(s.A.Y) - 1, pmFind);
      for (int32_t l = s.A.Y + 1; l < s.B.Y; ++l) PaintLine(P, AClip, l, 0, FTextFile->GetVirtualLineWidth(l) - 1, pmFind);
      PaintLine(P, AClip, s.B.Y, 0, s.B.X - 1, pmFind);
    }
  }
  // Drawn after the text, so it covers anything that reached into its strip.
  if (AClip.left() < FRulerWidth) PaintRuler(P, AClip);
  if (FRightLine) {
    // The scroll position is taken off, so the line moves sideways with the text.
    const int32_t x = FMarginLeft + FRightLinePos - FScrollPos.X;
    P.fillRect(QRect(x, FMarginTop, 1, h - FMarginBottom - FMarginTop), ToQColor(FRightLineColor));
  }
  auto caretMark = [&](TPoint at) {
    const TPoint p = PhysicalPixelAtChar(at);
    P.save();
    P.setClipRect(TextRect());
    P.fillRect(QRect(p.X, p.Y, 2, LineHeight(at.Y) - 1), ToQColor(FFgColor));
    P.restore();
  };
  if (FMultipleCarets)
    for (const TPoint& c : FCarets) caretMark(c);
  // A negative coordinate means there is no drop mark to show.
  if (FInsertionPoint.X >= 0 && FInsertionPoint.Y >= 0) caretMark(FInsertionPoint);
}

void TTextEditor::paintEvent(QPaintEvent* AEvent) {
  // Must come first, as the painting below reads the line positions and margins.
  ValidatePaintState();
  const QRect clip = AEvent->rect();
  const qreal dpr = viewport()->devicePixelRatioF();
  const QSize size = viewport()->size() * dpr;
  if (FCanvas.size() != size) {
    // The canvas is in device pixels: a view of 800 by 600 at a ratio of 1.5 needs 1200 by 900. It
    // is kept between paints and replaced only when that size changes.
    FCanvas = QImage(size, QImage::Format_RGB32);
    FCanvas.setDevicePixelRatio(dpr);
  }
  FPaintClipTop = clip.top();
  // QRect::bottom is the last row inside, so adding 1 makes the limit exclusive. Both limits are
  // set back once PaintFrame is done.
  FPaintClipBottom = clip.bottom() + 1;
  {
    // The inner block ends this painter before the effects work on the image's pixels.
    QPainter canvas(&FCanvas);
    PaintFrame(canvas, clip);
  }
  FPaintClipTop = 0;
  FPaintClipBottom = -1;
  // The effects change the painted pixels only: the rest of the canvas holds earlier, already changed frames.
  const QRect device(clip.topLeft() * dpr, clip.size() * dpr);
  ApplyEffectToRect(FCanvas, device, FBitmapEffect);
  // A disabled editor gets this effect on top of the normal one.
  if (!isEnabled()) ApplyEffectToRect(FCanvas, device, FDisabledEffect);
  QPainter p(viewport());
  p.drawImage(clip, FCanvas, device);
  // The caret goes straight to the viewport, so the canvas never holds it and the effects leave
  // its colour alone.
  if (FCaretVisible && FCaretBlinkOn && hasFocus()) p.fillRect(FCaretRect, ToQColor(CaretColor()));
}

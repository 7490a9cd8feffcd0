// TTextEditor: the font and its verification, glyph sets and fallback fonts, cell metrics with zoom and spacing,
// line classes, and the appearance setters.
#include <QFontDatabase>
#include <QFontMetrics>
#include <QRawFont>

#include <cmath>

#include "TextEditor.h"
#include "TextEditorUnit.h"

namespace {
// The process-wide list of installed fixed-pitch fonts; before the unit is started (a control made on its own),
// the same list filled once here.
const TFontNameList& FixedPitchFonts() {
  if (const TFontNameList* list = FixedPitchFontList()) return *list;
  static const TFontNameList own = [] {
    TFontNameList l;
    FillFixedPitchFontList(l, EnumInstalledFontFamilies);
    return l;
  }();
  return own;
}
}  // namespace

// The cell grid needs a fixed-pitch font: a family outside the installed fixed-pitch ones is replaced.
void TTextEditor::VerifyFont() {
  const TFontNameList& installed = FixedPitchFonts();
  if (FNoVerifyFont || installed.Count() == 0) return;
  if (installed.IndexOf(FFont.family().toStdU16String()) >= 0) return;
  for (const char16_t* name : {u"DejaVu Sans Mono", u"Consolas", u"Lucida Console", u"Courier New", u"Courier", u"Fixedsys"})
    if (const int32_t i = installed.IndexOf(name); i >= 0) {
      FFont.setFamily(QString::fromStdU16String(installed[i]));
      return;
    }
  FFont.setFamily(QString::fromStdU16String(installed[0]));
}

namespace {
QFont Zoomed(const QFont& AFont, double APointSize, int32_t AZoom) {
  QFont f = AFont;
  f.setPointSizeF(std::max(1.0, std::ceil(APointSize * AZoom / 100)));
  return f;
}
}  // namespace

void TTextEditor::ComputeCellMetrics() {
  const QFontMetrics fm(Zoomed(FFont, FFont.pointSizeF(), FZoom), viewport());
  FFontSize = TSize{fm.horizontalAdvance(QLatin1Char('M')) + FLetterSpacing, fm.height() + FLineSpacing};
  // Class cells follow the zoom too.
  for (TClassRecord& c : FClassArray) {
    const QFontMetrics cm(Zoomed(FFont, FMultiSize ? c.Format.Size : FFont.pointSizeF(), FZoom), viewport());
    c.Format.BoxSize = TSize{cm.horizontalAdvance(QLatin1Char('M')), cm.height()};
  }
}

void TTextEditor::ApplyAutoHeight() {
  if (!FValidPaintState || !SingleLine() || !FAutoHeight) return;
  // The frame and margins themselves, not height() − viewport()->height(): before the first resize the viewport
  // still has its initial geometry, which made fields sized by a layout hundreds of pixels high.
  const QMargins m = viewportMargins();
  const int frame = 2 * frameWidth() + m.top() + m.bottom();
  setFixedHeight(FFontSize.cy + 2 + frame);
}

void TTextEditor::ValidatePaintState() {
  if (FValidPaintState) return;
  FValidPaintState = true;
  ComputeCellMetrics();
  ApplyAutoHeight();
}

void TTextEditor::AddClass(const TClassRecord& AClass) {
  // A known name keeps its place and takes the new format.
  auto it = std::find_if(FClassArray.begin(), FClassArray.end(), [&](const TClassRecord& c) { return c.Name == AClass.Name; });
  if (it == FClassArray.end()) it = FClassArray.insert(FClassArray.end(), AClass);
  else it->Format = AClass.Format;
  const TFontRecord& f = AClass.Format;
  const QFontMetrics cm(Zoomed(FFont, FMultiSize ? f.Size : FFont.pointSizeF(), FZoom), viewport());
  it->Format.BoxSize = TSize{cm.horizontalAdvance(QLatin1Char('M')), cm.height()};
  if (FMultiSize) RecalcLineMetrics();
  viewport()->update();
}

void TTextEditor::LineFont(int32_t ALine) {
  const String& cls = FTextFile->GetClass(ALine);
  for (const TClassRecord& c : FClassArray)
    if (!cls.empty() && c.Name == cls) {
      const double size = std::ceil((FMultiSize ? c.Format.Size : FFont.pointSizeF()) * FZoom / 100);
      FCurrentFormat.Size = static_cast<int32_t>(size);
      FCurrentFormat.Style = c.Format.Style;
      FCurrentFormat.Color = c.Format.Color;
      return;
    }
  FCurrentFormat.Size = static_cast<int32_t>(std::ceil(FFont.pointSizeF() * FZoom / 100));
  TFontStyles style;
  if (FFont.bold()) style.Include(fsBold);
  if (FFont.italic()) style.Include(fsItalic);
  if (FFont.underline()) style.Include(fsUnderline);
  if (FFont.strikeOut()) style.Include(fsStrikeOut);
  FCurrentFormat.Style = style;
  FCurrentFormat.Color = FFgColor;
}

// ---- Glyph sets and fallback fonts ----

void TTextEditor::BuildGlyphSets() {
  FGlyphSets.clear();
  const QStringList installed = QFontDatabase::families();
  auto add = [&](const QString& family) {
    TGlyphSet s;
    s.Family = family;
    s.Installed = installed.contains(family, Qt::CaseInsensitive);
    FGlyphSets.push_back(std::move(s));
  };
  add(FFont.family());
  for (const QString& f : FFallbackFonts) add(f);
}

bool TTextEditor::Covers(size_t ASet, char16_t AChar) {
  TGlyphSet& s = FGlyphSets[ASet];
  if (!s.Installed) return false;
  if (s.Known.empty()) s.Known.assign(0x10000, 0);
  uint8_t& k = s.Known[AChar];
  if (k == 0) {
    const QRawFont raw = QRawFont::fromFont(QFont(s.Family, 12));
    k = raw.isValid() && raw.supportsCharacter(QChar(AChar)) ? 1 : 2;
  }
  return k == 1;
}

QFont TTextEditor::FallbackFont(char16_t AChar, const QFont& ABase, const TSize& ACell) {
  if (FGlyphSets.empty()) BuildGlyphSets();
  if (Covers(0, AChar)) return ABase;
  for (size_t i = 1; i < FGlyphSets.size(); ++i) {
    if (!Covers(i, AChar)) continue;
    QFont f = ABase;
    f.setFamily(FGlyphSets[i].Family);
    // Smaller until the glyph fits its cell; 4 points is the least.
    for (double size = f.pointSizeF(); size > 4; size -= 1) {
      f.setPointSizeF(size);
      const QFontMetrics fm(f);
      if (fm.horizontalAdvance(QChar(AChar)) <= ACell.cx && fm.height() <= ACell.cy) break;
    }
    return f;
  }
  return ABase;
}

// ---- Setters ----

void TTextEditor::SetFont(const QFont& Value) {
  FFont = Value;
  VerifyFont();
  if (FValidPaintState) ComputeCellMetrics();
  FGlyphSets.clear();
  ApplyAutoHeight();
  viewport()->update();
}

void TTextEditor::SetZoom(int32_t Value) {
  if (Value == FZoom) return;
  FZoom = Value;
  if (FValidPaintState) ComputeCellMetrics();
  ZoomLineControls();
  if (FMultiSize) RecalcLineMetrics();
  if (!FLineControls.empty()) UpdateLineControls();
  UpdateScrollBars();
  UpdateCaretPos();
  viewport()->update();
  RecreateCaret();
  if (OnZoomChange) OnZoomChange(this);
}

void TTextEditor::SetShowHiddenCharacters(bool Value) {
  FShowHiddenCharacters = Value;
  viewport()->update();
}

void TTextEditor::SetMultiSize(bool Value) {
  if (Value == FMultiSize) return;
  FMultiSize = Value;
  if (Value) {
    ValidatePaintState();
    ComputeCellMetrics();
    RecalcLineMetrics();
    FCachedHorizontalExtent = 0;
    for (int32_t i = 0; i < FTextFile->LineCount(); ++i)
      FCachedHorizontalExtent = std::max(FCachedHorizontalExtent, FTextFile->GetVirtualLineWidth(i) * CellWidth(i));
  }
  UpdateScrollBars();
  viewport()->update();
}

void TTextEditor::SetTextHint(const String& Value) {
  FTextHint = Value;
  if (!FTextFile || FTextFile->Empty()) viewport()->update();
}

void TTextEditor::SetLabelStyle(bool Value) {
  FLabelStyle = Value;
  if (SingleLine() && !hasFocus()) viewport()->update();
}

void TTextEditor::SetLabelEllipsis(bool Value) {
  FLabelEllipsis = Value;
  if (SingleLine() && !hasFocus() && FLabelStyle) viewport()->update();
}

void TTextEditor::SetFindBackgroundColor(TColor Value) {
  FFndBkColor = Value;
  viewport()->update();
}

void TTextEditor::SetFindForegroundColor(TColor Value) {
  FFndFgColor = Value;
  viewport()->update();
}

void TTextEditor::SetLinkBackgroundColor(TColor Value) {
  FLnkBkColor = Value;
  viewport()->update();
}

void TTextEditor::SetLinkForegroundColor(TColor Value) {
  FLnkFgColor = Value;
  viewport()->update();
}

void TTextEditor::SetLineHighlightColor(TColor Value) {
  FLineHighlightColor = Value;
  InvalidateChange(ctLine, CaretPos().Y);
}

void TTextEditor::SetBracketHighlightColor(TColor Value) {
  FBracketHighlightColor = Value;
  if (FBracketHighlight)
    InvalidateChange(ctTwoChars, FBracketPos1.Y, FBracketPos1.X, FBracketPos2.Y, FBracketPos2.X);
}

void TTextEditor::SetPasswordChar(char16_t Value) {
  FPasswordChar = Value;
  viewport()->update();
}

void TTextEditor::SetUnicodeFallback(bool Value) {
  FUnicodeFallback = Value;
  viewport()->update();
}

void TTextEditor::SetFallbackFonts(const QStringList& Value) {
  FFallbackFonts = Value;
  FGlyphSets.clear();
  viewport()->update();
}

void TTextEditor::UseDefaultFallbackFonts() {
  SetFallbackFonts({"Arial Unicode MS", "Lucida Sans Unicode", "DejaVu Sans Mono", "Consolas", "Segoe UI"});
}

void TTextEditor::SetRulerColor(TColor Value) {
  FRulerColor = Value;
  if (RulerVisible()) InvalidateRuler();
}

void TTextEditor::SetRulerFont(const QFont& Value) {
  FRulerFont = Value;
  InvalidateRuler();
}

void TTextEditor::SetRulerFontColor(TColor Value) {
  FRulerFontColor = Value;
  InvalidateRuler();
}

void TTextEditor::SetRightLine(bool Value) {
  FRightLine = Value;
  viewport()->update();
}

void TTextEditor::SetBitmapEffect(TBitmapEffect Value) {
  FBitmapEffect = Value;
  viewport()->update();
}

void TTextEditor::SetDisabledEffect(TBitmapEffect Value) {
  FDisabledEffect = Value;
  if (!isEnabled()) viewport()->update();
}

void TTextEditor::AddHyperlink(const THyperlink& ALink) {
  FLinks.push_back(std::make_unique<THyperlink>(ALink));
  InvalidateChange(ctBlock, ALink.Location.Y, ALink.Location.Y, ALink.Location.X, ALink.EndPos);
}

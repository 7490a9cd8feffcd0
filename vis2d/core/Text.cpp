// Texts in the diagram plane.
#include "Text.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "SVGBuilder.h"
#include "View2D.h"

// Places a text at a point of the diagram plane, draws it on a canvas and writes it as SVG, with
// an optional box around it. Setters report a change when the value differs, while font changes
// arrive through the OnChange handler, which is set after the control's font has been copied. Draw
// takes its box in whole pixels from CanvasBox; WriteSVG works out its own in doubles, so a change
// to the layout rules has to be made in both. Configure feeds named settings into the same setters
// and the font.
TText::TText(TDiagramHost* ACtl, TView2D* AView) : TGeometry(ACtl, AView) {
  SetShapeName(u"Text");
  FOptionsFrmClass = u"TVis2D_TextSettingsFrm";
  // A faint fill for the box.
  Style().SetOpacity(64);
  if (FCtl) FFont.Assign(FCtl->Font());
  FFont.OnChange = [this](void* Sender) { ChildChanged(Sender); };
}

void TText::SetText(const String& AValue) {
  if (FText == AValue) return;
  FText = AValue;
  Changed();
}

void TText::SetBoxed(bool AValue) {
  if (FBoxed == AValue) return;
  FBoxed = AValue;
  Changed();
}

void TText::SetPosition(TPointD AValue) {
  if (FPosition == AValue) return;
  FPosition = AValue;
  Changed();
}

void TText::SetWidth(double AValue) {
  if (FWidth == AValue) return;
  FWidth = AValue;
  Changed();
}

void TText::SetHeight(double AValue) {
  if (FHeight == AValue) return;
  FHeight = AValue;
  Changed();
}

void TText::SetUseRect(bool AValue) {
  if (FUseRect == AValue) return;
  FUseRect = AValue;
  Changed();
}

void TText::SetAnchorPoint(TAnchorPoint AValue) {
  if (FAnchorPoint == AValue) return;
  FAnchorPoint = AValue;
  Changed();
}

void TText::SetZoomText(bool AValue) {
  if (FZoomText == AValue) return;
  FZoomText = AValue;
  Changed();
}

void TText::SetZoomRect(bool AValue) {
  if (FZoomRect == AValue) return;
  FZoomRect = AValue;
  Changed();
}

void TText::SetAlign(TAlignment AValue) {
  if (FAlign == AValue) return;
  FAlign = AValue;
  Changed();
}

void TText::SetVertAlign(TVerticalAlignment AValue) {
  if (FVertAlign == AValue) return;
  FVertAlign = AValue;
  Changed();
}

void TText::SetPadding(int32_t AValue) {
  if (FPadding == AValue) return;
  FPadding = AValue;
  Changed();
}

// Anchor points are numbered row by row from the top left, so right and bottom give 2 * 3 + 2 = 8.
// An alignment that is neither of the two named sides counts as centred.
TAnchorPoint TText::TextAnchorPoint() const {
  const int column = FAlign == TAlignment::taLeftJustify ? 0 : FAlign == TAlignment::taRightJustify ? 2 : 1;
  const int row = FVertAlign == TVerticalAlignment::taAlignTop      ? 0
                  : FVertAlign == TVerticalAlignment::taAlignBottom ? 2
                                                                     : 1;
  return static_cast<TAnchorPoint>(row * 3 + column);
}

void TText::SetTextAnchorPoint(TAnchorPoint AValue) {
  int32_t column, row;
  // Both results index arrays of three, so they must lie between 0 and 2.
  AnchorCell(AValue, column, row);
  // Listed from top to bottom as the rows run; the enum itself has bottom before centre, so a cast
  // of the row would be wrong.
  static constexpr TVerticalAlignment rows[] = {TVerticalAlignment::taAlignTop, TVerticalAlignment::taVerticalCenter,
                                                TVerticalAlignment::taAlignBottom};
  static constexpr TAlignment columns[] = {TAlignment::taLeftJustify, TAlignment::taCenter,
                                           TAlignment::taRightJustify};
  // Two setters run, so a change of both alignments is reported twice.
  SetVertAlign(rows[row]);
  SetAlign(columns[column]);
}

// The style's value serves as a bit mask. Changed is not called here; notice of the change is left
// to the font's OnChange handler.
void TText::SetFontStyle(TFontStyle AStyle, bool AOn) {
  const auto bit = static_cast<TFontStyles>(AStyle);
  FFont.SetStyles(AOn ? FFont.Styles() | bit : FFont.Styles() & ~bit);
}

namespace {

bool InInt32(int64_t V) {
  return V >= std::numeric_limits<int32_t>::min() && V <= std::numeric_limits<int32_t>::max();
}

// Where a text of extent AText starts in a box side from AFrom to ATo: at the start, the end or the middle.
int64_t Aligned(int64_t AFrom, int64_t ATo, int64_t AText, int AWhere) {
  // In a side from 10 to 110 a text of 40 starts at 10, 70 or 40. A centred text wider than the
  // side starts before it.
  return AWhere == 0 ? AFrom : AWhere == 2 ? ATo - AText : AFrom + (ATo - AFrom - AText) / 2;
}

}  // namespace

// Computes the pixel box of the text and returns false, with ABox not set, when there is no
// control, the position does not convert to integers, or a size or edge is out of range. The font
// is assigned first because the extent depends on it, and Draw relies on it staying on the canvas
// for the text output.
bool TText::CanvasBox(TCanvas2D& ACanvas, TRect& ABox, TSize& AExtent) const {
  ACanvas.Font.Assign(FFont);
  AExtent = ACanvas.TextExtent(FText);
  TPoint at;
  if (!FCtl || !FCtl->SpaceToCanvas(FPosition).TryToInt(at)) return false;
  // In 64 bits: a large padding or explicit size must not overflow before the range check.
  int64_t w, h;
  if (FUseRect) {
    const TPointD s = ExplicitSize();
    constexpr double limit = 2147483647.0;
    // Phrased as a negation so that NaN is refused as well; the limit is the largest int32_t.
    if (!(s.X >= 0 && s.X <= limit && s.Y >= 0 && s.Y <= limit)) return false;
    w = static_cast<int64_t>(std::nearbyint(s.X));
    h = static_cast<int64_t>(std::nearbyint(s.Y));
  } else {
    // The box is the text plus padding on both sides: an extent of 40 with padding 5 gives 50.
    w = int64_t{AExtent.cx} + 2 * int64_t{FPadding};
    h = int64_t{AExtent.cy} + 2 * int64_t{FPadding};
  }
  int32_t kx, ky;
  AnchorCell(FAnchorPoint, kx, ky);
  // The column and row count half sizes: for a width of 100 the left edge moves by 0, -50 or -100.
  // An odd product is cut towards zero, so width 5 in the middle column moves by -2.
  const int64_t left = at.X + (-kx * w) / 2, top = at.Y + (-ky * h) / 2;
  const int64_t right = left + w, bottom = top + h;
  // The four edges are checked before the narrowing casts, which would otherwise change values
  // that do not fit.
  if (!InInt32(left) || !InInt32(top) || !InInt32(right) || !InInt32(bottom)) return false;
  ABox = {static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
          static_cast<int32_t>(bottom)};
  return true;
}

void TText::Draw() {
  TCanvas2D* canvas = Canvas();
  if (!canvas) return;
  // The style goes onto the canvas before the rectangle, which is painted with it.
  Style().ApplyTo(*canvas);
  TRect box;
  TSize extent;
  if (!CanvasBox(*canvas, box, extent)) return;
  if (FBoxed)
    canvas->Rectangle({static_cast<float>(box.Left), static_cast<float>(box.Top), static_cast<float>(box.Right),
                       static_cast<float>(box.Bottom)});
  // Cleared after the rectangle, which needs the style's fill, so that the text is drawn without a
  // background of its own.
  canvas->Brush.Style = TBrushStyle::bsClear;
  // Puts the identity transform back on leaving Draw, also when the text output throws. C stays
  // null until a transform is about to be set, so an unzoomed text leaves the canvas transform
  // alone.
  struct TResetTransform {
    TCanvas2D* C = nullptr;
    ~TResetTransform() {
      if (C) C->SetTransform(TMatrix2D::Identity());
    }
  } reset;
  if (FZoomText && FView) {
    // A span of 10 is the natural size: a span of 5 doubles the text and a span of 20 halves it.
    // The two axes scale separately.
    const double sx = 10 / FView->XSpan(), sy = 10 / FView->YSpan();
    // A view without extent along an axis has no zoom to follow.
    if (std::isfinite(sx) && std::isfinite(sy)) {
      const auto cx = static_cast<float>((int64_t{box.Left} + box.Right) / 2);
      const auto cy = static_cast<float>((int64_t{box.Top} + box.Bottom) / 2);
      // Armed before SetTransform, so that an exception from that call is covered too.
      reset.C = canvas;
      // Moves the box's centre to the origin, scales and moves it back, so the centre stays fixed:
      // with centre 100 and factor 2, x = 110 goes to 120. The rectangle has been drawn already
      // and keeps its size.
      canvas->SetTransform(TMatrix2D::Translation(-cx, -cy) *
                           TMatrix2D::Scale(static_cast<float>(sx), static_cast<float>(sy)) *
                           TMatrix2D::Translation(cx, cy));
    }
  }
  int64_t x, y;
  // In an explicit box the two alignments place the text and the padding plays no part. Otherwise
  // the box was made from the text, so the padding alone gives the start.
  if (FUseRect) {
    x = Aligned(box.Left, box.Right, extent.cx,
                FAlign == TAlignment::taLeftJustify ? 0 : FAlign == TAlignment::taRightJustify ? 2 : 1);
    y = Aligned(box.Top, box.Bottom, extent.cy,
                FVertAlign == TVerticalAlignment::taAlignTop      ? 0
                : FVertAlign == TVerticalAlignment::taAlignBottom ? 2
                                                                   : 1);
  } else {
    x = int64_t{box.Left} + FPadding;
    y = int64_t{box.Top} + FPadding;
  }
  TextOutAt(FText, static_cast<double>(x), static_cast<double>(y));
}

// Keeps positions and sizes in doubles, without the rounding and range checks of CanvasBox.
void TText::WriteSVG(TSVGBuilder& B) {
  // Without a canvas the extent stays 0, and an automatic box consists of the padding alone.
  TSize extent{0, 0};
  if (TCanvas2D* canvas = Canvas()) {
    canvas->Font.Assign(FFont);
    extent = canvas->TextExtent(FText);
  }
  const TPointD at = FCtl->SpaceToCanvas(FPosition);
  const TPointD s = FUseRect ? ExplicitSize() : TPointD(extent.cx + 2.0 * FPadding, extent.cy + 2.0 * FPadding);
  // Negative and NaN sides become 0.
  const double w = s.X > 0 ? s.X : 0, h = s.Y > 0 ? s.Y : 0;
  // The box starts with its top left corner at the position; AnchorOffset then shifts it for the
  // anchor point.
  const TRectD box = AnchorOffset(TRectD(at.X, at.Y, at.X + w, at.Y + h), FAnchorPoint);
  // SVG paints in document order, so the frame has to be appended before the text to lie behind
  // it.
  if (FBoxed) Style().WithAttributes(B.Rect(TSvgRect(box)).Class(u"text-frame")).Append();
  if (!FUseRect) {
    // Here y is the top of the text, hence taAlignTop whatever FVertAlign says. No text-anchor is
    // written, since SVG starts a text at x by default.
    B.Text(box.Left + FPadding, SvgBaselineY(box.Top + FPadding, TVerticalAlignment::taAlignTop, &FFont), FText)
        .Font(&FFont)
        .Append();
    return;
  }
  // Just the reference point is chosen here; the text-anchor written below makes the viewer align
  // the text to it, so its width is not needed. A box from 10 to 110 with right alignment gives x
  // = 110 and "end".
  const double x = FAlign == TAlignment::taLeftJustify    ? box.Left
                   : FAlign == TAlignment::taRightJustify ? box.Right
                                                          : (box.Left + box.Right) / 2;
  const double y = FVertAlign == TVerticalAlignment::taAlignTop      ? box.Top
                   : FVertAlign == TVerticalAlignment::taAlignBottom ? box.Bottom
                                                                      : (box.Top + box.Bottom) / 2;
  // SvgBaselineY gets the same vertical alignment that chose y, and the two must stay in step.
  B.Text(x, SvgBaselineY(y, FVertAlign, &FFont), FText).Font(&FFont).TextAnchor(FAlign).Append();
}

// The base class takes its settings first. The names here are matched in exact lower case, and
// others are passed over. Settings act in the order they are delivered, so an "alignment" after
// "textanchorpoint" replaces the column that one had set.
void TText::Configure(const TQuorbexStructure& ASettings) {
  TGeometry::Configure(ASettings);
  ForEachSetting(ASettings, [&](const TMemberRef& m) {
    const TQuorbexObject& v = *m.Value;
    const String& n = m.Name;
    if (n == u"text") SetText(ConfigText(v));
    else if (n == u"fontname") FFont.SetName(ConfigText(v));
    else if (n == u"fontsize") FFont.SetSize(ConfigInt32(v));
    else if (n == u"bold") SetFontStyle(TFontStyle::fsBold, ConfigBoolean(v));
    else if (n == u"italic") SetFontStyle(TFontStyle::fsItalic, ConfigBoolean(v));
    else if (n == u"underline") SetFontStyle(TFontStyle::fsUnderline, ConfigBoolean(v));
    else if (n == u"strikethrough") SetFontStyle(TFontStyle::fsStrikeOut, ConfigBoolean(v));
    else if (n == u"textcolor") FFont.SetColor(ConfigColor(v));
    else if (n == u"boxed") SetBoxed(ConfigBoolean(v));
    else if (n == u"position") {
      const TRealVector p = ConfigVector(v);
      // A vector of another dimension is ignored and the old position stays.
      if (p.Dimension() == 2) SetPosition(TPointD(p));
    } else if (n == u"width") SetWidth(ConfigReal(v));
    else if (n == u"height") SetHeight(ConfigReal(v));
    else if (n == u"userect") SetUseRect(ConfigBoolean(v));
    else if (n == u"anchorpoint") SetAnchorPoint(StrToAnchorPoint(ConfigText(v)));
    else if (n == u"zoomtext") SetZoomText(ConfigBoolean(v));
    else if (n == u"zoomrect") SetZoomRect(ConfigBoolean(v));
    else if (n == u"alignment") SetAlign(StrToAlignment(ConfigText(v)));
    else if (n == u"verticalalignment") SetVertAlign(StrToVerticalAlignment(ConfigText(v)));
    else if (n == u"padding") SetPadding(ConfigInt32(v));
    else if (n == u"textanchorpoint") SetTextAnchorPoint(StrToAnchorPoint(ConfigText(v)));
  });
}

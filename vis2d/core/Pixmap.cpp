// Pixmaps and heat maps.
#include "Pixmap.h"

#include <cmath>

#include "DrawableConverters.h"
#include "QBImageCodecs.h"
#include "SVGBuilder.h"

// Places a raster image on a rectangle of the diagram plane and shows it on a canvas or as SVG,
// with an optional frame. SetBitmap stores the image; the device form is derived from it on the
// next paint and kept until the image changes or the device resources are released. Configure
// turns position and size settings into rectangles and sends them through SetRect, which reports a
// change only when the rectangle differs.
TPixmap::TPixmap(TDiagramHost* ACtl, TView2D* AView)
    : TDrawable(ACtl, AView), FStyle(std::make_unique<TElementStyle>(ACtl, AView)) {
  FBehindAxes = true;
  FName = u"Pixmap";
  FOptionsFrmClass = u"TVis2D_ElementSettingsFrm";
  FStyle->SetName(u"Pixmap");
  FStyle->SetBorderWidth(0);
  FStyle->SetParts(ElementStylePart(TElementStylePart::espOpacity) |
                   ElementStylePart(TElementStylePart::espBorderColor) |
                   ElementStylePart(TElementStylePart::espBorderWidth));
  // Hooked up after the defaults above are set, so these do not reach ChildChanged; later edits of
  // the style do.
  FStyle->OnChange = [this](void* Sender) { ChildChanged(Sender); };
}

TPixmap::~TPixmap() = default;

void TPixmap::SetBitmap(const TBitmap& AValue) {
  FBitmap = std::make_unique<TBitmap>(AValue);
  // Draw makes a device form only when none is held, so keeping the old one would go on showing
  // the previous image.
  FDeviceBitmap.reset();
}

void TPixmap::SetRect(const TRectD& AValue) {
  if (FRect.Left == AValue.Left && FRect.Top == AValue.Top && FRect.Right == AValue.Right &&
      FRect.Bottom == AValue.Bottom)
    return;
  FRect = AValue;
  Changed();
}

void TPixmap::Draw() {
  TCanvas2D* canvas = Canvas();
  if (!canvas || !FBitmap) return;
  if (!FDeviceBitmap) FDeviceBitmap = canvas->CreateDeviceBitmap(*FBitmap);
  const TRectD r = FCtl->SpaceToCanvas(FRect, false);
  canvas->DrawDeviceBitmap(*FDeviceBitmap,
                           {static_cast<float>(r.Left), static_cast<float>(r.Top), static_cast<float>(r.Right),
                            static_cast<float>(r.Bottom)},
                           static_cast<float>(FStyle->OpacityFraction()));
  if (FStyle->BorderWidth() <= 0) return;
  canvas->Pen = {FStyle->BorderColor(), static_cast<float>(FStyle->BorderWidth()), TPenStyle::psSolid};
  // A clear brush keeps the frame from being filled over the image just drawn.
  canvas->Brush.Style = TBrushStyle::bsClear;
  TRect frame;
  // When the corners cannot be converted to integers, only the frame is left out; the image is
  // already painted.
  if (r.TryToInt(frame))
    canvas->Rectangle({static_cast<float>(frame.Left), static_cast<float>(frame.Top),
                       static_cast<float>(frame.Right), static_cast<float>(frame.Bottom)});
}

void TPixmap::WriteSVG(TSVGBuilder& B) {
  if (!FBitmap) return;
  TRectD r = FCtl->SpaceToCanvas(FRect, false);
  // The element needs a non-negative height.
  if (FRect.Bottom > FRect.Top) std::swap(r.Top, r.Bottom);
  const TSvgRect place(r);
  // The same flag opens and closes the group, which keeps the builder's container stack balanced.
  const bool group = !FTitle.empty() || !FDescription.empty();
  if (group) {
    B.BeginGroup().Append();
    B.GroupTitle(FTitle).Append();
    B.GroupDescription(FDescription).Append();
  }
  // Without "none" a viewer would keep the image's own proportions instead of stretching it over
  // the rectangle as the canvas does.
  B.Image(place, u"data:image/png;base64," + Base64Lines(EncodePng(*FBitmap)))
      .Attrib(u"preserveAspectRatio", u"none")
      .Opacity(FStyle->OpacityFraction())
      .Append();
  if (FStyle->BorderWidth() != 0)
    B.Rect(place)
        .Class(u"image-frame")
        .Fill(u"none")
        .Stroke(FStyle->BorderColor())
        .StrokeWidthPx(FStyle->BorderWidth())
        .Append();
  if (group) B.EndGroup().Append();
}

void TPixmap::Configure(const TQuorbexStructure& ASettings) {
  TDrawable::Configure(ASettings);
  ForEachSetting(ASettings, [&](const TMemberRef& m) {
    // Moving keeps the signed size, so a heat map (Top above Bottom) keeps its height.
    const double w = FRect.Right - FRect.Left, h = FRect.Bottom - FRect.Top;
    // Each key starts from the rectangle left by the previous one. With Left 0 and Right 1, "x" =
    // 5 gives 5 to 6, and a following "width" = 3 gives 5 to 8.
    TRectD r = FRect;
    if (m.Name == u"pixmap") {
      SetBitmap(*ConfigBitmap(*m.Value));
      return;
    } else if (m.Name == u"x") {
      r.Left = ConfigReal(*m.Value);
      r.Right = r.Left + w;
    } else if (m.Name == u"y") {
      r.Top = ConfigReal(*m.Value);
      r.Bottom = r.Top + h;
    } else if (m.Name == u"width") {
      r.Right = r.Left + ConfigReal(*m.Value);
    } else if (m.Name == u"height") {
      r.Bottom = r.Top + ConfigReal(*m.Value);
    } else if (m.Name == u"position") {
      const TRealVector v = ConfigVector(*m.Value);
      // A position that does not have exactly two components is ignored and the rectangle stays.
      if (v.Dimension() != 2) return;
      r = TRectD(static_cast<double>(v[0]), static_cast<double>(v[1]), static_cast<double>(v[0]) + w,
                 static_cast<double>(v[1]) + h);
    } else {
      return;
    }
    SetRect(r);
  });
  FStyle->Configure(ASettings);
}

// The base constructor has already named both the drawable and its style "Pixmap", so both names
// are replaced here.
THeatmap::THeatmap(TDiagramHost* ACtl, TView2D* AView) : TPixmap(ACtl, AView) {
  FName = u"Heatmap";
  Style().SetName(u"Heatmap");
}

// The diagram as an SVG document of the export options' size, as text or as a file.
#include "Axes.h"
#include "DiagramHost.h"
#include "Drawable.h"
#include "DrawableList.h"
#include "GridLines.h"
#include "QBFiles.h"
#include "DiagramSVGBuilder.h"
#include "View2D.h"

// Checks the options first, then settles the outer size, and only then writes the style rules, the
// view's bounds and the content. The view box keeps the client size whatever size is asked for, so
// drawables export in the same coordinates and the viewer does the scaling. The layers follow
// painting order because later SVG elements cover earlier ones.
String TDiagramHost::AsSVG(const TSVGExportOptions& O) {
  O.Validate();
  const int32_t cw = ClientWidth(), ch = ClientHeight();
  // Must come before the size branches: they divide by cw or ch.
  if ((cw == 0 || ch == 0) && O.AutomaticAspectRatio()) throw ESVGException(u"Client area has no aspect ratio.");
  TSVGBuilder_VisCtl2D b;
  b.DefineNamespace(u"qbd", DiagramNamespace);
  const auto length = [&O](long double AValue) { return SvgNumber(static_cast<double>(AValue)) + O.LengthUnit; };
  if (O.SpecificSize()) {
    b.Width = length(O.Width);
    b.Height = length(O.Height);
    b.Stretch = O.Stretch;
  } else if (O.AutomaticSize()) {
    b.Width = IntToStr(cw) + u"px";
    b.Height = IntToStr(ch) + u"px";
  } else if (O.AutomaticWidth()) {
    b.Height = length(O.Height);
    // The cast precedes the division, which would otherwise drop the fraction: a 400 by 300 client
    // area and Height 6 give 400 / 300 * 6 = 8.
    b.Width = length(static_cast<long double>(cw) / ch * O.Height);
  } else if (O.AutomaticHeight()) {
    b.Width = length(O.Width);
    b.Height = length(static_cast<long double>(ch) / cw * O.Width);
  } else {
    throw ESVGException(u"SVG dimension error.");
  }
  b.Title = O.Title;
  b.Description = O.Description;
  b.Language = O.Language;
  b.ViewBox = TViewBox(0, 0, cw, ch);
  TCSSBuilder css;
  css.RuleSet(u"polyline", {u"fill: none"});
  css.RuleSet(u"polygon", {u"fill-rule: evenodd"});
  css.RuleSet(u".X-axis .axis-labels text.neg", {u"transform: translate(-0.5ch)"});
  b.Style(css).Append();
  b.Tag(u"qbd:view")
      .Attrib(u"qbd:xmin", FView->XMin())
      .Attrib(u"qbd:xmax", FView->XMax())
      .Attrib(u"qbd:ymin", FView->YMin())
      .Attrib(u"qbd:ymax", FView->YMax())
      .Append();
  if (FObjs) FObjs->WriteSVGLayer(b, true);
  if (FGridLines) FGridLines->ExportSVG(b);
  if (FAxes) FAxes->ExportSVG(b);
  if (FObjs) FObjs->WriteSVGLayer(b, false);
  return b.AsXML();
}

void TDiagramHost::SaveAsSVG(const String& AFileName, const TSVGExportOptions& AOptions) {
  // The document is complete before the file function is entered, so a failing export leaves an
  // existing file as it was.
  WriteFileReplacing(AFileName, "\xEF\xBB\xBF" + Utf16ToUtf8(AsSVG(AOptions)));
}

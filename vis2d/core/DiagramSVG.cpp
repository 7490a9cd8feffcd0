// The diagram as an SVG document with the automatic size.
#include "Axes.h"
#include "DiagramHost.h"
#include "Drawable.h"
#include "DrawableList.h"
#include "GridLines.h"
#include "DiagramSVGBuilder.h"
#include "View2D.h"

String TDiagramHost::AsSVG() {
  const int32_t cw = ClientWidth(), ch = ClientHeight();
  if (cw == 0 || ch == 0) throw ESVGException(u"Client area has no aspect ratio.");
  TSVGBuilder_VisCtl2D b;
  b.DefineNamespace(u"qbd", DiagramNamespace);
  b.Width = IntToStr(cw) + u"px";
  b.Height = IntToStr(ch) + u"px";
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

// The diagram's SVG writer and its shared marker definitions.
#include "DiagramSVGBuilder.h"

#include "QBFormat.h"
#include "qbcolors.h"

// Gives each distinct marker key one definition in the document and hands out its id. GetMarker
// answers a known key from the dictionary; otherwise it opens a definition, adds the shape, closes
// it and stores the entry. The id spells out the key's fields, so it is the same on each export.
String TSVGBuilder_VisCtl2D::TMarkerDef::GetName() const {
  String shape = LineEndMarkerName(Shape);
  for (char16_t& c : shape)
    if (c == u' ') c = u'-';
  String colour;
  // An id cannot hold "#": the hexadecimal form goes in without it.
  if (!TryGetColorName(Color, colour)) colour = ColorToHex(Color).substr(1);
  return u"marker-" + shape + (Start ? u"-s" : u"") + (Filled ? u"-filled" : u"") + u'-' + IntToStr(Width) + u'-' +
         IntToStr(Height) + u'-' + IntToStr(LineWidth) + u'-' + colour;
}

String TSVGBuilder_VisCtl2D::GetMarker(const TMarkerDef& D, double ARefX) {
  if (const auto it = FMarkerDict.find(D); it != FMarkerDict.end()) return it->second.Name;
  const String id = D.GetName();
  // Width 20000 gives sx = 2, so the view box starts at -200 and is 400 wide.
  const double sx = D.Width * 1e-4, sy = D.Height * 1e-4;
  const auto f = [](double v) { return static_cast<float>(v); };
  const TTag marker = DefMarker(id, TViewBox(f(-100 * sx), f(-100 * sy), f(200 * sx), f(200 * sy)),
                                D.Start ? ARefX : -ARefX, 0, f(200 * sx), f(200 * sy), false)
                          .Attrib(u"orient", u"auto");
  // A clone is appended because the tag itself is still needed for the dictionary entry below.
  marker.Clone().Append();
  TTag shape = LineEndMarkerSvgTemplate(D.Shape, D.Filled, D.Start);
  shape.RescalePoints(sy, sx);
  if (D.Filled && IsClosedMarker(D.Shape))
    shape.Fill(D.Color);
  else
    shape = shape.Stroke(D.Color).StrokeWidth(D.LineWidth);
  // A template without a tag name adds no shape; the definition is still closed and remembered.
  if (!shape.TagName().empty()) shape.Associate(*this).Append();
  EndDefMarker();
  FMarkerDict.emplace(D, TMarkerData{id, marker});
  return id;
}

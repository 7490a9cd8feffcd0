// The diagram's SVG writer: the document writer with the line-end marker definitions, written once for each
// distinct marker that the document's lines use.
#pragma once

#include <compare>
#include <cstdint>
#include <map>

#include "LineEndMarkers.h"
#include "SVGBuilder.h"

class TSVGBuilder_VisCtl2D : public TSVGBuilder {
 public:
  // The key of one marker definition; two keys are equal when every field is.
  struct TMarkerDef {
    TLineEndMarker Shape = TLineEndMarker::lemNone;
    bool Filled = false;
    // The marker at a line's start.
    bool Start = false;
    // The marker's size factors across and along the line in units of 10⁻⁴.
    int32_t Width = 0;
    int32_t Height = 0;
    // The line's border width.
    int32_t LineWidth = 0;
    TColor Color = 0;

    friend auto operator<=>(const TMarkerDef&, const TMarkerDef&) = default;
    // "marker-", the shape name with "-" for blanks, "-s" at the start, "-filled", then width, height, line width
    // and the colour's name (or its six hexadecimal digits), each after a "-".
    String GetName() const;
  };
  struct TMarkerData {
    String Name;
    TTag Marker;
  };

  using TSVGBuilder::TSVGBuilder;

  // The id of the key's definition, written into the document's definitions the first time the key is seen.
  // ARefX is the distance from the line's (shortened) end to the marker's origin.
  String GetMarker(const TMarkerDef& AMarkerDef, double ARefX);

 private:
  std::map<TMarkerDef, TMarkerData> FMarkerDict;
};

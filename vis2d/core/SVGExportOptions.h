// The options of a diagram's SVG export: the document's size in a length unit (0 meaning automatic, from the
// control's client area), stretching, title, description and language; parsed from the size texts a user types.
#pragma once

#include "QBString.h"

struct TSVGExportOptions {
  float Width = 0;
  float Height = 0;
  // One of the writer's length units; empty for user units.
  String LengthUnit;
  // The document may take any aspect ratio.
  bool Stretch = false;
  String Title;
  String Description;
  String Language;

  bool AutomaticWidth() const { return Width == 0; }
  bool AutomaticHeight() const { return Height == 0; }
  bool AutomaticSize() const { return AutomaticWidth() && AutomaticHeight(); }
  bool SpecificWidth() const { return Width != 0; }
  bool SpecificHeight() const { return Height != 0; }
  bool SpecificSize() const { return SpecificWidth() && SpecificHeight(); }
  bool AutomaticAspectRatio() const { return AutomaticWidth() || AutomaticHeight(); }
  bool SpecificAspectRatio() const { return SpecificSize(); }

  // Each text empty (0) or a number ending in a unit of the table, any letter case; the number in the user's
  // format, else the invariant one, else EConvertError "'%s' is not a valid floating point value". Then, as
  // ESVGException: "Width and height units do not match.", "Width must not be negative.", "Height must not be
  // negative.".
  void SetDimensionsFromText(const String& AWidth, const String& AHeight);
  // ESVGException "Invalid SVG export options." for a negative size or a unit outside the table (exact case).
  void Validate() const;
};

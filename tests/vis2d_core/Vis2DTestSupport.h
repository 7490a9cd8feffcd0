// Fixtures of the 2D model tests: settings structures, a host that records its window hooks, a drawable
// that records its drawing.
#pragma once

#include <memory>
#include <algorithm>
#include <string>
#include <vector>

#include "DiagramHost.h"
#include "Drawable.h"
#include "QBStructValues.h"
#include "QBValueFactories.h"
#include "SVGBuilder.h"

// A structure of settings built member by member: Settings().Add(u"title", NewString(u"x")).
class Settings {
 public:
  Settings() : FValue(std::make_unique<TQuorbexStructure>()) {}
  Settings& Add(const String& AName, TQBObjectPtr AValue) {
    FValue->Add(AName, std::move(AValue), true);
    return *this;
  }
  operator const TQuorbexStructure&() const { return *FValue; }

 private:
  std::unique_ptr<TQuorbexStructure> FValue;
};

// The recording canvas's calls while the drawable draws, as UTF-8.
inline std::vector<std::string> DrawnCalls(THeadlessDiagramHost& AHost, TDrawable& AObject) {
  TRecordingCanvas2D& c = AHost.RecordingCanvas();
  c.Calls.clear();
  AObject.Draw();
  std::vector<std::string> r;
  for (const String& s : c.Calls) r.push_back(Utf16ToUtf8(s));
  return r;
}

// The object's SVG export into a view box of the canvas size, as UTF-8 with the line breaks removed.
inline std::string SvgOfObject(TDrawable& AObject, int32_t AWidth, int32_t AHeight) {
  TSVGBuilder b;
  b.ViewBox = TViewBox(0, 0, AWidth, AHeight);
  AObject.ExportSVG(b);
  std::string s = Utf16ToUtf8(b.AsXML());
  std::erase(s, '\r');
  std::erase(s, '\n');
  return s;
}

class TRecordingHost : public THeadlessDiagramHost {
 public:
  using THeadlessDiagramHost::THeadlessDiagramHost;
  std::vector<int32_t> Widths, Heights;
  std::vector<bool> Detached;
  void SetWindowWidth(int32_t AValue) override { Widths.push_back(AValue); }
  void SetWindowHeight(int32_t AValue) override { Heights.push_back(AValue); }
  void SetDetached(bool AValue) override { Detached.push_back(AValue); }
};

// Draws one line of its name on the canvas, so the order of drawing shows in the record.
class TProbeDrawable : public TDrawable {
 public:
  TProbeDrawable(TDiagramHost& AHost, const String& AName, bool ABehindAxes = false)
      : TDrawable(&AHost, &AHost.View()) {
    FName = AName;
    FBehindAxes = ABehindAxes;
  }
  void Draw() override { TextOutAt(FName, 0, 0); }
  void BeginSVG(TSVGBuilder& B) override { B.BeginGroup().Append(); }
  void WriteSVG(TSVGBuilder& B) override { B.Text(FName).Append(); }
  void EndSVG(TSVGBuilder& B) override { B.EndGroup().Append(); }
  using TDrawable::DrawLine;
  using TDrawable::DrawLineEndMarker;
  using TDrawable::DrawRotatedRectangle;
  using TDrawable::TextOutAt;
};

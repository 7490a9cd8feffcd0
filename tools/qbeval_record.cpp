// The recording front end: targets and payloads printed as fe| lines, 2D payloads built on headless diagrams
// (400 × 300 at 96 PPI) with their setup procedures run as the front end runs them.
#include "qbeval_record.h"

#include <iostream>

#include "Builders2D.h"
#include "DiagramHost.h"
#include "Drawable.h"
#include "QBFormat.h"
#include "QBGuid.h"
#include "QBReferenceValues.h"
#include "QBStructValues.h"
#include "QBVisualRec.h"
#include "QBVisualization.h"
#include "SVGTypes.h"
#include "View2D.h"

namespace {

// Indexed by the numeric value of the visual's kind, so the order here must follow that
// enumeration. AddVisual prints "?" for a value past the end.
const char* const KindNames[] = {"vkNull",      "vkBarChart",  "vkPieChart",   "vkHistogram", "vkXYPlot",
                                 "vkRegion",    "vkHeatmap",   "vkVectorField", "vkPixmap",   "vkText",
                                 "vkLine",      "vkRectangle", "vkCircle",     "vkPolygon",   "vkXYZPlot",
                                 "vkXYZcsPlot", "vkSurface",   "vkSpaceCurve", "vkObject3D",  "vkArrow"};

// The value is narrowed to double first, so digits beyond double precision do not show in the
// record.
std::string Num(long double AValue) { return Utf16ToUtf8(SvgNumber(static_cast<double>(AValue))); }
std::string Point(const TPointD& P) { return "(" + Num(P.X) + "," + Num(P.Y) + ")"; }
std::string Point(const zglv& P) { return "(" + Num(P.x) + "," + Num(P.y) + "," + Num(P.z) + ")"; }
std::string Size(const TQBPixmap& P) { return std::to_string(P.Width()) + "×" + std::to_string(P.Height()); }

// The payload's data in a few fields: its count, or the fields of a single shape.
std::string Summary(const TVisualData* AData) {
  // The casts are tried from top to bottom and the first match wins, so a payload class derived
  // from another one listed here would have to come before its base.
  if (!AData) return "none";
  if (auto* d = dynamic_cast<const TCategoryDataList*>(AData)) return "n=" + std::to_string(d->Items.size());
  if (auto* d = dynamic_cast<const THistogramData*>(AData)) return "n=" + std::to_string(d->Numbers.size());
  if (auto* d = dynamic_cast<const TScatterDataR2*>(AData)) return "n=" + std::to_string(d->Points.size());
  if (auto* d = dynamic_cast<const TScatterDataR3*>(AData)) return "n=" + std::to_string(d->Points.size());
  // Five entries make one point here: 20 entries print n=4.
  if (auto* d = dynamic_cast<const TScatterDataR3cs*>(AData)) return "n=" + std::to_string(d->Points.size() / 5);
  if (auto* d = dynamic_cast<const TCurveDataR3*>(AData)) return "n=" + std::to_string(d->Points->size());
  if (auto* d = dynamic_cast<const TCurveDataR3c*>(AData)) return "n=" + std::to_string(d->Points->size());
  if (auto* d = dynamic_cast<const TRegionDataR2*>(AData)) return "n=" + std::to_string(d->Slices.size());
  if (auto* d = dynamic_cast<const TVectorFieldDataR2*>(AData)) return "n=" + std::to_string(d->Vectors.size());
  if (auto* d = dynamic_cast<const TVectorFieldDataR3*>(AData)) return "n=" + std::to_string(d->Vectors->size());
  if (auto* d = dynamic_cast<const THeatmapData*>(AData))
    return "pixmap=" + Size(d->Pixmap) + " x=" + Num(d->x0) + ".." + Num(d->x1) + " y=" + Num(d->y0) + ".." +
           Num(d->y1);
  if (auto* d = dynamic_cast<const TPixmapData*>(AData))
    return "pixmap=" + Size(d->Pixmap) + " rect=(" + Num(d->Rect.Left) + "," + Num(d->Rect.Top) + "," +
           Num(d->Rect.Right) + "," + Num(d->Rect.Bottom) + ")";
  if (auto* d = dynamic_cast<const TTextData*>(AData)) return "a=" + Point(d->Position) + " text=" + Utf16ToUtf8(d->Text);
  if (auto* d = dynamic_cast<const TLineDataR2*>(AData)) return "a=" + Point(d->a) + " b=" + Point(d->b);
  if (auto* d = dynamic_cast<const TRectangleData*>(AData))
    return "a=" + Point(d->a) + " w=" + Num(d->w) + " h=" + Num(d->h);
  if (auto* d = dynamic_cast<const TCircleData*>(AData)) return "a=" + Point(d->a) + " r=" + Num(d->r);
  if (auto* d = dynamic_cast<const TArrowDataR2*>(AData)) return "a=" + Point(d->a) + " v=" + Point(d->v);
  if (auto* d = dynamic_cast<const TArrowDataR3*>(AData)) return "a=" + Point(d->a) + " v=" + Point(d->v);
  if (auto* d = dynamic_cast<const TSurfaceData*>(AData))
    return "Nx=" + std::to_string(d->Nx) + " Ny=" + std::to_string(d->Ny);
  if (auto* d = dynamic_cast<const TColoredSurfaceData*>(AData))
    return "Nx=" + std::to_string(d->Nx) + " Ny=" + std::to_string(d->Ny);
  if (auto* d = dynamic_cast<const TObject3DData*>(AData))
    return "class=" + Utf16ToUtf8(d->ObjectClass) + (d->Name.empty() ? "" : " name=" + Utf16ToUtf8(d->Name));
  // Reached by a payload class that has no line above; a new class needs one to show its data.
  return "unknown";
}

}  // namespace

// The stream is held by reference and must outlive this object.
TRecordingFrontEnd::TRecordingFrontEnd(std::ostream& AOut) : FOut(AOut) {}
// Defined here and not in the header, where THeadlessDiagramHost is only declared: the owning
// pointers need the complete type to delete their diagrams.
TRecordingFrontEnd::~TRecordingFrontEnd() = default;

// A name finds the same diagram again on each call. The empty name makes a new one on each call,
// so visuals added while no name is selected land in separate diagrams.
THeadlessDiagramHost& TRecordingFrontEnd::Diagram(const String& AName, bool& ACreated) {
  ACreated = false;
  if (AName.empty()) {
    ACreated = true;
    FUnnamed.push_back(std::make_unique<THeadlessDiagramHost>(400, 300, 96));
    // The vector holds pointers, so this reference stays valid when later diagrams make it grow.
    return *FUnnamed.back();
  }
  // An unknown name gets a null entry from the lookup itself, which is filled just below.
  std::unique_ptr<THeadlessDiagramHost>& d = FDiagrams[AName];
  if (!d) {
    d = std::make_unique<THeadlessDiagramHost>(400, 300, 96);
    ACreated = true;
  }
  return *d;
}

// Selections and new visuals are answered outside the try block, so an exception from a visual's
// setup procedure leaves this method. The other served commands turn theirs into an fe|error line
// and a false answer.
TCmdRes TRecordingFrontEnd::Command(uint32_t ACommand, intptr_t AParam1, intptr_t AParam2, intptr_t AParam3,
                                    intptr_t AParam4) {
  const auto text = [](intptr_t P) { return P ? String(reinterpret_cast<const char16_t*>(P)) : String(); };
  switch (ACommand) {
    case pcSelectDiagram: return Select(false, text(AParam1), AParam2);
    case pcSelectScene: return Select(true, text(AParam1), AParam2);
    case pcAddVisual: return AddVisual(AParam1, AParam2);
    case pcRemoveVisual:
    case pcAdjustVisual:
    case pcExportVisual:
    case pcClearDiagram:
    case pcClearScene:
    case pcGetVisualInfo:
    case pcListVisuals:
      try {
        return Serve(ACommand, AParam1, AParam2, AParam3);
      } catch (const Exception& e) {
        FOut << "fe|error " << Utf16ToUtf8(e.Message()) << '\n';
        // Only the export passes a text to fill in AParam4, and it may pass none.
        if (ACommand == pcExportVisual && AParam4) *reinterpret_cast<String*>(AParam4) = e.Message();
        return false;
      }
    default:
      FOut << "fe|" << ACommand << '\n';
      return TCmdRes::Unhandled();
  }
}

TCmdRes TRecordingFrontEnd::Serve(uint32_t ACommand, intptr_t AParam1, intptr_t AParam2, intptr_t AParam3) {
  const auto text = [](intptr_t P) { return P ? String(reinterpret_cast<const char16_t*>(P)) : String(); };
  // A function rather than a value, because AParam1 points to a GUID only for some commands; for
  // the others it is a name, a record or a list and must not be read as one.
  const auto guid = [AParam1]() -> const TGUID& { return *reinterpret_cast<const TGUID*>(AParam1); };
  const auto* options = reinterpret_cast<const TQuorbexStructure*>(AParam3);
  switch (ACommand) {
    case pcRemoveVisual: FObjects.ClientRemoveVisual(guid()); return true;
    case pcAdjustVisual: FObjects.ClientAdjustVisual(guid(), reinterpret_cast<const TQuorbexStructure*>(AParam2)); return true;
    case pcExportVisual:
      // Missing options are passed on as an empty structure.
      FObjects.ClientExportVisual(guid(), text(AParam2), options ? *options : TQuorbexStructure());
      return true;
    case pcClearDiagram: return Clear(false, text(AParam1), AParam2);
    case pcClearScene: return Clear(true, text(AParam1), AParam2);
    case pcGetVisualInfo: return TClientVisualObjects::ClientGetVisualInfo(*reinterpret_cast<TVisualRec*>(AParam1));
    // This is pcListVisuals, the one command left of those that Command sends here. A command
    // added there needs its own case, or its AParam1 would be written to as a list of GUIDs.
    default:
      TClientVisualObjects::ClientListVisuals(*reinterpret_cast<std::vector<TGUID>*>(AParam1));
      return true;
  }
}

// Clearing also makes the name current, so the next visual goes there.
TCmdRes TRecordingFrontEnd::Clear(bool AScene, const String& AName, intptr_t ASlot) {
  (AScene ? FSceneName : FDiagramName) = AName;
  FOut << "fe|clear " << (AScene ? "scene " : "diagram ") << Utf16ToUtf8(AName) << '\n';
  // A scene has no content to clear here. Going through Select fills the slot and prints a second
  // line, so "fe|clear scene S" is followed by "fe|select scene S".
  if (AScene) return Select(true, AName, ASlot);
  bool created = false;
  // A name not seen before gets its diagram here, and the caller still receives a reference to it.
  THeadlessDiagramHost& host = Diagram(AName, created);
  host.ClearDiagram();
  if (ASlot) *reinterpret_cast<TQBObjectPtr*>(ASlot) = host.Diagram().CreateReference();
  return true;
}

void TRecordingFrontEnd::RemoveHolder(TVisCtl& AControl) {
  FOut << "fe|removed diagram\n";
  // Both sides are compared as TVisCtl addresses. The return right after the erase matters, since
  // the iterator is no longer valid then. Erasing destroys the diagram, so AControl must not be
  // used afterwards.
  for (auto it = FDiagrams.begin(); it != FDiagrams.end(); ++it)
    if (static_cast<TVisCtl*>(it->second.get()) == &AControl) return void(FDiagrams.erase(it));
  std::erase_if(FUnnamed, [&](const auto& AHost) { return static_cast<TVisCtl*>(AHost.get()) == &AControl; });
}

void TRecordingFrontEnd::ShowHolder(TVisCtl&) { FOut << "fe|show\n"; }

// The same fixed size as the headless diagrams, so the output does not depend on a real window.
void TRecordingFrontEnd::SceneClientSize(TSceneHost&, int32_t& AWidth, int32_t& AHeight) {
  AWidth = 400;
  AHeight = 300;
}

// Only the request is printed; no image is written.
void TRecordingFrontEnd::SaveSceneImage(TSceneHost&, const String& AFileName, int32_t AWidth, int32_t AHeight) {
  FOut << "fe|scene image " << Utf16ToUtf8(AFileName) << ' ' << AWidth << "×" << AHeight << '\n';
}

TCmdRes TRecordingFrontEnd::Select(bool AScene, const String& AName, intptr_t ASlot) {
  // These two names choose a mode, not a target: the current name and the slot stay untouched.
  if (AName == u"@popup" || AName == u"@panel") {
    FOut << "fe|mode " << (AName == u"@popup" ? "popup" : "panel") << '\n';
    return true;
  }
  (AScene ? FSceneName : FDiagramName) = AName;
  FOut << "fe|select " << (AScene ? "scene " : "diagram ") << Utf16ToUtf8(AName) << '\n';
  // Without a slot no diagram is made yet; the first visual added under this name makes it.
  if (!ASlot) return true;
  auto* slot = reinterpret_cast<TQBObjectPtr*>(ASlot);
  if (AScene) {
    // Scenes are only recorded: a reference of its own stands for the scene.
    TGUID id;
    // Each selection gets a fresh id, so selecting one scene twice gives two different references.
    CreateGUID(id);
    *slot = std::make_unique<TQuorbexReference>(id);
  } else {
    // The flag is dropped here. A diagram made by a selection is therefore no longer new to
    // AddVisual, which looks at the object count as well.
    bool created = false;
    *slot = Diagram(AName, created).Diagram().CreateReference();
  }
  return true;
}

TCmdRes TRecordingFrontEnd::AddVisual(intptr_t AVisual, intptr_t ASlot) {
  const auto* visual = reinterpret_cast<const TVisual*>(AVisual);
  if (!visual) return false;
  const bool is2D = visual->Target == TVisualizationTarget::vt2D;
  // The conversion to an unsigned type turns a negative kind into a huge index, so one comparison
  // covers both ends.
  const auto kind = static_cast<size_t>(visual->Kind);
  FOut << "fe|visual " << (is2D ? "2D " : "3D ") << (kind < std::size(KindNames) ? KindNames[kind] : "?") << ' '
       << Summary(visual->Data.get()) << '\n';
  // The visual is already recorded at this point, so 3D and rejected ones leave their fe|visual
  // line although the answer is false. No diagram is made for them.
  if (!is2D || !TargetAcceptsKind(visual->Target, visual->Kind)) return false;
  bool created = false;
  THeadlessDiagramHost& host = Diagram(FDiagramName, created);
  // As in the program: the first visual in an empty diagram fits its view.
  created = created || host.ObjectCount() == 0;
  std::unique_ptr<TDrawable> drawable = Build2DDrawable(host, *visual);
  if (!drawable) return false;
  // Kept because the move below empties the owning pointer, while the setup procedures and the
  // reference still need the object.
  TDrawable* added = drawable.get();
  host.AddObject(std::move(drawable));
  try {
    // The view setup runs only for the first visual of a diagram, so later ones do not change the
    // view through it; the visual's own setup runs each time.
    if (created && visual->ViewSetupProc2D) visual->ViewSetupProc2D(host, *added);
    if (visual->OwnSetupProc2D) visual->OwnSetupProc2D(host, *added);
  } catch (...) {
    // A procedure that raises takes its drawable with it.
    host.RemoveObject(added);
    throw;
  }
  FOut << "fe|drawable " << Utf16ToUtf8(added->ClassName()) << '\n';
  // Read after the setup procedures, so the printed ranges are the ones they left behind.
  const TView2D& v = host.View();
  FOut << "fe|view " << Num(v.XMin()) << ' ' << Num(v.XMax()) << ' ' << Num(v.YMin()) << ' ' << Num(v.YMax()) << '\n';
  if (ASlot) *reinterpret_cast<TQBObjectPtr*>(ASlot) = added->CreateReference();
  return true;
}

// The functions of pixmaps and colours, sound, MIDI and speech, dialogs, and the visual functions in the packed
// documentation: F1 reaches a topic for every name and alias, each family's overview lists its functions and is
// found by a search, every example evaluates.
#include "DocCoverage.h"

namespace {

using QBDocCoverage::TFamily;

const TFamily MediaFamilies[] = {
    {"Pixmaps and colours",
     {"functions/QBFcnPixmapBasic.cpp", "functions/QBFcnPixmapDrawing.cpp", "functions/QBFcnPixmapEffects.cpp",
      "functions/QBFcnPixmapFilters.cpp", "functions/QBFcnPixmapGeometry.cpp", "functions/QBFcnExtractChannel.cpp",
      "functions/QBFcnColors.cpp"},
     "pixmap"},
    {"Sound, MIDI and speech", {"functions/QBFcnSounds.cpp", "functions/QBFcnMidi.cpp"}, "sound"},
    {"Dialogs", {"functions/QBFcnDialogs.cpp", "functions/QBFcnUserDialogs.cpp"}, "dialog"},
    {"Plots and charts",
     {"functions/QBFcnCharts.cpp", "functions/QBFcnPlot.cpp", "functions/QBFcnHeatmap.cpp",
      "functions/QBFcnVisualization.cpp"},
     "plot"},
    {"2D primitives", {"functions/QBFcnPrimitives2D.cpp"}, "polygon"},
    {"3D objects and surfaces", {"functions/QBFcn3DObjects.cpp", "functions/QBFcnSurface.cpp"}, "surface"},
    {"Visual objects", {"functions/QBFcnVisualObjects.cpp"}, "visual"},
};

class QBDocCoverageMedia : public ::testing::TestWithParam<TFamily> {};

TEST_P(QBDocCoverageMedia, EveryNameReachesATopicWhoseExamplesEvaluate) { QBDocCoverage::CheckFamily(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Families, QBDocCoverageMedia, ::testing::ValuesIn(MediaFamilies));

}  // namespace

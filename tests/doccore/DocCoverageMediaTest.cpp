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

// A shape or a 3D object is best explained by what it draws: each such function's topic shows the picture of its
// window, and the archive holds that picture.
TEST(QBDocCoverageMediaPictures, EveryShapeAndObjectTopicShowsItsPicture) {
  TQBDoc::SetDocFolder(QBDocCoverage::StarterFolder());
  for (const TFamily& family : MediaFamilies) {
    if (family.Overview != std::string("2D primitives") && family.Overview != std::string("3D objects and surfaces"))
      continue;
    for (const String& name : QBDocCoverage::RegisteredNames(family.Files, true)) {
      const std::vector<String> lines = QBDocCoverage::TopicLines(name);
      const bool shown = std::any_of(lines.begin(), lines.end(), [](const String& l) { return l == u"\uFFFC\uFFFF1"; });
      const TTopicArchiveReader archive(TQBDoc::TopicFileName(name, true));
      EXPECT_TRUE(shown && archive.Member("image1.png")) << Utf16ToUtf8(name) << " shows no picture";
    }
  }
}

}  // namespace

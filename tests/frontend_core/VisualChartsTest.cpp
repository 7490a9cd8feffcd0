// The charts and plots as the recording front end sees them: the payload each sends, the drawable built from it
// and the view its procedures leave on a headless diagram (400 × 300).
#include <gtest/gtest.h>

#include <sstream>

#include "functions/KernelSession.h"
#include "qbeval_record.h"

namespace {

class VisualCharts : public ::testing::Test {
 protected:
  std::ostringstream Out;
  TRecordingFrontEnd FrontEnd{Out};
  TKernelSession S;

  void SetUp() override {
    S.Kernel.SetOnCommand([this](uint32_t ACommand, intptr_t AParam1, intptr_t AParam2, intptr_t, intptr_t) {
      return FrontEnd.Command(ACommand, AParam1, AParam2);
    });
  }
  // The fe| lines that the program printed, and its result.
  std::string Run(const std::string& AProgram) {
    Out.str("");
    const std::string result = S.Eval(AProgram);
    return Out.str() + result;
  }
};

TEST_F(VisualCharts, ChartsFitTheirViewToTheData) {
  const struct {
    const char* Program;
    const char* Expected;
  } cases[] = {
      {"class(BarChart('(\"a\", 2), '(\"b\", 5), '(\"c\", 3)))",
       "fe|visual 2D vkBarChart n=3\nfe|drawable TBarChart\nfe|view -0.425 4.675 -0.5 5.5\nreference"},
      {"class(BarChart('('(\"a\", -1), '(\"b\", -4))))",
       "fe|visual 2D vkBarChart n=2\nfe|drawable TBarChart\nfe|view -0.3 3.3 -4.4 -1.1\nreference"},
      // The square view, normalised at once to the diagram's 4 : 3.
      {"class(PieChart('(\"a\", 2), '(\"b\", 5)))",
       "fe|visual 2D vkPieChart n=2\nfe|drawable TPieChart\nfe|view -2 2 -1.5 1.5\nreference"},
      {"class(histogram(0, 10))",
       "fe|visual 2D vkHistogram n=2\nfe|drawable THistogram\nfe|view -1.34444444444444 12.1 -0.1 1.1\nreference"},
      {"class(LineChart(❨❨0, 0❩, ❨1, 2❩❩))",
       "fe|visual 2D vkXYPlot n=2\nfe|drawable TXYPlot\nfe|view -0.1 1.1 -0.2 2.2\nreference"},
      {"class(plot(2⋅x < y, 0, 1))",
       "fe|visual 2D vkRegion n=2000\nfe|drawable TRegion\nfe|view -0.09995 1.09945 -0.1999 2.1989\nreference"},
      // 3D payloads are only printed by this front end.
      {"plot(❨❨0, 0, 0, 255, 1❩, ❨1, 1, 1, 0, 2❩❩)",
       "fe|visual 3D vkXYZcsPlot n=2\nfailure: The front-end couldn't handle the visualization request."},
      {"ScatterPlot(❨❨0, 0, 0❩❩)",
       "fe|visual 3D vkXYZPlot n=1\nfailure: The front-end couldn't handle the visualization request."},
  };
  for (const auto& c : cases) EXPECT_EQ(Run(c.Program), c.Expected) << c.Program;
}

TEST_F(VisualCharts, AParabolasViewAndANamedDiagramsKeptView) {
  const std::string parabola = Run("plot(y = x^2)");
  EXPECT_NE(parabola.find("fe|visual 2D vkXYPlot n=2000\nfe|drawable TXYPlot\nfe|view -11.999 11.98"), std::string::npos)
      << parabola;
  EXPECT_NE(parabola.find(" -10 110\n"), std::string::npos) << parabola;
  // A diagram made by diagram() is not new to the chart: its view procedure does not run.
  Run("diagram(\"A\")");
  EXPECT_EQ(Run("class(BarChart('(\"a\", 2), '(\"b\", 5)))"),
            "fe|visual 2D vkBarChart n=2\nfe|drawable TBarChart\nfe|view -10 10 -10 10\nreference");
}

TEST_F(VisualCharts, AFailingSampleDrawsNothing) {
  EXPECT_EQ(Run("plot(y = if(x < 0.5, x, fail(\"no\")), 0, 1)"), "failure: no");
  EXPECT_EQ(Run("ScatterPlot(❨❨0, 0, 0, 0❩❩)"),
            "failure: Data to plot must be of the form (x, y), (x, y, z), or (x, y, z, color, radius).");
  EXPECT_EQ(Run("LineChart(❨❨0, 0, 0❩❩)"), "failure: Invalid point list.");
}

}  // namespace

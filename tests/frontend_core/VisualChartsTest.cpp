// The charts and plots as the recording front end sees them: the payload each sends, the drawable built from it
// and the view its procedures leave on a headless diagram (400 × 300).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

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
  // The bounds of the last fe|view line in the output.
  static std::vector<double> View(const std::string& AOutput) {
    const size_t at = AOutput.rfind("fe|view ");
    if (at == std::string::npos) return {};
    std::istringstream line(AOutput.substr(at + 8, AOutput.find('\n', at) - at - 8));
    std::vector<double> r;
    for (double v; line >> v;) r.push_back(v);
    return r;
  }
  // The SVG document of the visual that the expression makes.
  std::string Svg(const std::string& AExpression) {
    char pattern[] = "/tmp/qbchartXXXXXX";
    if (!mkdtemp(pattern)) return {};
    const std::string file = std::string(pattern) + "/c.svg";
    const std::string result = S.Eval("SaveToFile(" + AExpression + ", \"" + file + "\")");
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::filesystem::remove_all(pattern);
    return result == "success" ? text.str() : result;
  }
  static size_t Count(const std::string& AText, const std::string& APart) {
    size_t n = 0;
    for (size_t at = AText.find(APart); at != std::string::npos; at = AText.find(APart, at + 1)) ++n;
    return n;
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
  // A diagram named by diagram() but still empty fits its view to its first visual, as a new one does; the next
  // visual leaves the view alone.
  Run("diagram(\"A\")");
  EXPECT_EQ(Run("class(BarChart('(\"a\", 2), '(\"b\", 5)))"),
            "fe|visual 2D vkBarChart n=2\nfe|drawable TBarChart\nfe|view -0.3 3.3 -0.5 5.5\nreference");
  EXPECT_EQ(Run("class(BarChart('(\"a\", 20), '(\"b\", 50)))"),
            "fe|visual 2D vkBarChart n=2\nfe|drawable TBarChart\nfe|view -0.3 3.3 -0.5 5.5\nreference");
  Run("diagram(\"N\")");
  const std::vector<double> bell = View(Run("plot(y = exp(−x^2), −3, 3)"));
  ASSERT_EQ(bell.size(), 4u);
  EXPECT_NEAR(bell[0], -3.6, 0.01);
  EXPECT_NEAR(bell[1], 3.6, 0.01);
  EXPECT_NEAR(bell[2], -0.1, 0.001);
  EXPECT_NEAR(bell[3], 1.1, 0.001);
}

// The view fit of a curve near poles: the bulk of its samples, so that the shape shows; bounded data keep the fit
// over every sample.
TEST_F(VisualCharts, AGraphsViewSurvivesPoles) {
  const struct {
    const char* Program;
    double YFrom, YTo;
  } cases[] = {
      {"plot(y = tan(x))", -50, 50},
      {"plot(y = 1/x)", -10, 10},
      {"plot(y = 1/x, 0, 1)", -10, 100},
      {"plot(y < tan(x))", -50, 50},
  };
  for (const auto& c : cases) {
    const std::string out = Run(c.Program);
    const std::vector<double> view = View(out);
    ASSERT_EQ(view.size(), 4u) << c.Program << "\n" << out;
    EXPECT_GE(view[2], c.YFrom) << c.Program << "\n" << out;
    EXPECT_LE(view[3], c.YTo) << c.Program << "\n" << out;
    // The shape, not a flat line: the branches reach well across the view.
    EXPECT_GT(view[3] - view[2], 5) << c.Program << "\n" << out;
  }
  // Bounded data with a steep end still fit every sample.
  EXPECT_GT(View(Run("plot(y = exp(x))"))[3], 22026) << Out.str();
}

// A sample that cannot be drawn (a floating-point fault, an infinity) is left out like a value that is no real
// number; the curve breaks there, and at every jump across a pole, so each branch is a polyline of its own.
TEST_F(VisualCharts, FunctionGraphsAreJoinedCurvesBrokenAtPoles) {
  // The sample at 0 is left out: on this thread its value is an infinity, which no diagram can show (a worker's
  // fault there: plot.qbt in tests/functions/tables).
  EXPECT_EQ(Run("class(plot(y = 1/x, 0, 1))").substr(0, 29), "fe|visual 2D vkXYPlot n=1999\n");
  EXPECT_EQ(Run("class(plot(y < 1/x, 0, 1))").substr(0, 29), "fe|visual 2D vkRegion n=1999\n");
  // Values beyond the range of the diagram's doubles are left out as well.
  const std::string huge = Run("class(plot(y = exp(x), 0, 1000))");
  EXPECT_EQ(huge.substr(huge.size() - 9), "reference") << huge;
  const struct {
    const char* Program;
    size_t Branches;
  } cases[] = {
      {"plot(y = x⋅sin(x))", 1},
      {"plot(y = tan(x))", 7},
      {"plot(y = 1/x)", 2},
      {"plot(y = sqrt(x^2 − 1), −2, 2)", 2},
  };
  for (const auto& c : cases) {
    const std::string svg = Svg(c.Program);
    EXPECT_EQ(Count(svg, "<polyline"), c.Branches) << c.Program;
    EXPECT_EQ(Count(svg, "<circle"), 0u) << c.Program;
  }
}

// ScatterPlot's dots: 6 DIPs across (and an outline), which the canvas scales with the screen.
TEST_F(VisualCharts, ScatterPlotMarkersAreVisible) {
  const std::string svg = Svg("ScatterPlot(❨❨0, 0❩, ❨1, 1❩, ❨2, 0❩, ❨3, 1❩❩)");
  EXPECT_EQ(Count(svg, "<circle"), 4u) << svg;
  EXPECT_EQ(Count(svg, "r=\"3px\""), 4u) << svg;
}

TEST_F(VisualCharts, AFailingSampleDrawsNothing) {
  EXPECT_EQ(Run("plot(y = if(x < 0.5, x, fail(\"no\")), 0, 1)"), "failure: no");
  EXPECT_EQ(Run("ScatterPlot(❨❨0, 0, 0, 0❩❩)"),
            "failure: Data to plot must be of the form (x, y), (x, y, z), or (x, y, z, color, radius).");
  EXPECT_EQ(Run("LineChart(❨❨0, 0, 0❩❩)"), "failure: Invalid point list.");
}

}  // namespace

// The visual payload's converters and their ranges, the colour numbers, and the hand-over of payloads to a front
// end that a test plays: references back, refusals, and the payload freed on every path.
#include <gtest/gtest.h>

#include "KernelSession.h"
#include "WorkerKernel.h"
#include "QBArgCursor.h"
#include "QBFcnMgr.h"
#include "QBFcnVisualization.h"
#include "QBReferenceValues.h"
#include "QBValueFactories.h"

namespace {

TQBObjectPtr Pair(TQBObjectPtr AName, TQBObjectPtr AValue) {
  std::vector<TQBObjectPtr> v;
  v.push_back(std::move(AName));
  v.push_back(std::move(AValue));
  return NewArray(std::move(v));
}

TEST(VisualPayload, CategoryListsMeasureTheirValues) {
  int32_t count = -1;
  TDataRange range{5, 6};
  EXPECT_TRUE(CreateCategoryDataList({}, &count, &range)->Items.empty());
  EXPECT_EQ(count, 0);
  EXPECT_EQ(range.Min, 0);
  EXPECT_EQ(range.Max, 0);

  std::vector<TQBObjectPtr> items;
  items.push_back(Pair(NewString(u"a"), NewInteger(10)));
  items.push_back(Pair(NewInteger(7), NewInteger(1)));
  items.push_back(Pair(NewString(u"c"), NewString(u"2")));
  std::vector<const TQuorbexObject*> borrowed;
  for (const auto& i : items) borrowed.push_back(i.get());
  const auto list = CreateCategoryDataList(borrowed, &count, &range);
  ASSERT_EQ(list->Items.size(), 3u);
  EXPECT_EQ(Utf16ToUtf8(list->Items[1].Name), "7");
  EXPECT_EQ(list->Items[2].Value, 2);
  EXPECT_EQ(range.Min, 1);
  EXPECT_EQ(range.Max, 10);
}

TEST(VisualPayload, ABadCategoryItemIsRefused) {
  std::vector<TQBObjectPtr> bad;
  bad.push_back(Pair(NewString(u"x"), NewString(u"not a number")));
  std::vector<TQBObjectPtr> three;
  three.push_back(NewString(u"a"));
  three.push_back(NewInteger(1));
  three.push_back(NewInteger(2));
  const TQBObjectPtr triple = NewArray(std::move(three));
  const TQBObjectPtr plain = NewInteger(3);
  for (const TQuorbexObject* item : {bad[0].get(), triple.get(), plain.get()}) {
    try {
      CreateCategoryDataList({item});
      ADD_FAILURE() << "accepted";
    } catch (const Exception& e) {
      EXPECT_EQ(Utf16ToUtf8(e.Message()), "Invalid category data list.");
    }
  }
}

TEST(VisualPayload, RangesOfPointsRegionsAndFlatArrays) {
  TDataRange x, y, z;
  const auto cs = CreateScatterDataR3cs({1, 2, 3, 0, 1, -4, 5, 6, 0, 1, 99, 99}, &x, &y, &z);
  EXPECT_EQ(cs->Points.size(), 12u);  // kept whole; the ranges see two points
  EXPECT_EQ(x.Min, -4);
  EXPECT_EQ(x.Max, 1);
  EXPECT_EQ(z.Max, 6);

  TDataRange t, bounds;
  CreateRegionDataR2({TSlice::Create(0, -1, 5), TSlice::Create(2, -3, 4)}, true, false, &t, &bounds);
  EXPECT_EQ(t.Max, 2);
  EXPECT_EQ(bounds.Min, 4);  // unbounded below: only the b values count
  EXPECT_EQ(bounds.Max, 5);
  CreateRegionDataR2({TSlice::Create(0, -1, 5)}, true, true, &t, &bounds);
  EXPECT_EQ(bounds.Min, 0);
  EXPECT_EQ(bounds.Max, 0);

  CreateScatterDataR2({}, &x, &y);
  EXPECT_EQ(x.Min, 0);
  EXPECT_EQ(y.Max, 0);
  const auto curve = CreateCurveDataR3c({0, 0, 0, 255.0 * 65536, 1, 1, 1, 255, 7, 7}, &x);
  ASSERT_EQ(curve->Points->size(), 2u);
}

TEST(VisualPayload, ColourNumbersAndModels) {
  const zglv red = ColorNumberToRGB(255.0 * 65536), blue = ColorNumberToRGB(255);
  EXPECT_EQ(red.x, 1.0f);
  EXPECT_EQ(red.y, 0.0f);
  EXPECT_EQ(red.z, 0.0f);
  EXPECT_EQ(blue.x, 0.0f);
  EXPECT_EQ(blue.z, 1.0f);

  // A built-in solid needs no resource library.
  const auto cube = CreateModelData(u"cube");
  EXPECT_EQ(Utf16ToUtf8(cube->ObjectClass), "TSolidCube");
  EXPECT_TRUE(cube->Name.empty() && cube->Data.empty());

  EXPECT_THROW(CreateArrowDataR2(TRealVector({1, 2, 3}), TRealVector({1, 2})), Exception);
  const auto a3 = CreateArrowDataR3(TRealVector({1, 2, 3}), TRealVector({0, 0, 1}));
  EXPECT_EQ(a3->v.z, 1.0f);
  EXPECT_TRUE(TargetAcceptsKind(TVisualizationTarget::vt2D, TVisualKind::vkArrow));
  EXPECT_FALSE(TargetAcceptsKind(TVisualizationTarget::vt2D, TVisualKind::vkXYZPlot));
  EXPECT_TRUE(TargetAcceptsKind(TVisualizationTarget::vt3D, TVisualKind::vkText));
  EXPECT_FALSE(TargetAcceptsKind(TVisualizationTarget::vt3D, TVisualKind::vkBarChart));
}

// Payload data that counts its destructions.
int GFreed = 0;
struct TCountedData : TScatterDataR3 {
  ~TCountedData() override { ++GFreed; }
};

// HandOverProbe(kind, target3D): a payload of that kind, sent as any plotting function sends it.
class FCN_HandOverProbe : public TQBVisualizationFunction {
  QB_NODE_CLASS(FCN_HandOverProbe, TQBVisualizationFunction)
 protected:
  void SimpleFunction() override {
    int32_t kind = 0;
    bool scene = false;
    ArgCursor().GetNonNegativeInt32(kind).GetBooleanOpt(scene, false).CheckNoMoreArgs();
    auto data = std::make_unique<TCountedData>();
    FVisual = scene ? TVisual::Create3D(static_cast<TVisualKind>(kind), std::move(data))
                    : TVisual::Create2D(static_cast<TVisualKind>(kind), std::move(data));
    TQBVisualizationFunction::SimpleFunction();
  }
};
QB_REGISTER_FUNCTION(FCN_HandOverProbe, FunctionAttribute(u"HandOverProbe"), CategoryAttribute(fcVisualization))

class VisualHandOver : public ::testing::Test {
 protected:
  struct TSeen {
    uint32_t Command;
    String Name;
    TVisualizationTarget Target;
    TVisualKind Kind;
    size_t Count = 0;  // the numbers of a histogram, the points of a 2D plot
  };
  std::vector<TSeen> Seen;
  bool Accept = true;

  void SetUp() override {
    GFreed = 0;
    S.Kernel.SetOnCommand([this](uint32_t ACommand, intptr_t AParam1, intptr_t AParam2, intptr_t, intptr_t) -> TCmdRes {
      if (ACommand == pcSelectDiagram || ACommand == pcSelectScene) {
        const String name(reinterpret_cast<const char16_t*>(AParam1));
        Seen.push_back({ACommand, name, {}, {}});
        if (name != u"@popup" && name != u"@panel" && AParam2)
          *reinterpret_cast<TQBObjectPtr*>(AParam2) = std::make_unique<TQuorbexReference>();
        return true;
      }
      if (ACommand != pcAddVisual) return TCmdRes::Unhandled();
      const auto* v = reinterpret_cast<const TVisual*>(AParam1);
      size_t count = 0;
      if (const auto* h = dynamic_cast<const THistogramData*>(v->Data.get())) count = h->Numbers.size();
      if (const auto* p = dynamic_cast<const TScatterDataR2*>(v->Data.get())) count = p->Points.size();
      Seen.push_back({ACommand, String(), v->Target, v->Kind, count});
      // The front end refuses a kind its target does not take.
      if (!Accept || !TargetAcceptsKind(v->Target, v->Kind)) return false;
      *reinterpret_cast<TQBObjectPtr*>(AParam2) = std::make_unique<TQuorbexReference>();
      return true;
    });
  }
  TKernelSession S;
};

TEST_F(VisualHandOver, TheReferenceComesBackAndThePayloadIsFreedEveryTime) {
  EXPECT_EQ(S.Eval("class(HandOverProbe(14, true))"), "reference");
  ASSERT_EQ(Seen.size(), 1u);
  EXPECT_EQ(Seen[0].Target, TVisualizationTarget::vt3D);
  EXPECT_EQ(Seen[0].Kind, TVisualKind::vkXYZPlot);
  EXPECT_EQ(GFreed, 1);
  // A scene kind aimed at a diagram.
  EXPECT_EQ(S.Eval("HandOverProbe(14)"), "failure: The front-end couldn't handle the visualization request.");
  EXPECT_EQ(GFreed, 2);
  Accept = false;
  EXPECT_EQ(S.Eval("HandOverProbe(14, true)"), "failure: The front-end couldn't handle the visualization request.");
  EXPECT_EQ(GFreed, 3);
  // Nobody at all handles the command.
  S.Kernel.SetOnCommand(nullptr);
  EXPECT_EQ(S.Eval("HandOverProbe(14, true)"), "failure: The front-end couldn't handle the visualization request.");
  EXPECT_EQ(GFreed, 4);
}

// Each chart takes every form of its data: histogram numbers as arguments, as one list or as one vector; points
// as a matrix, a list of points or one point per argument.
TEST_F(VisualHandOver, ChartsTakeEveryFormOfTheirData) {
  const struct {
    const char* Program;
    TVisualKind Kind;
    size_t Count;
  } cases[] = {
      {"histogram(1, 2, 2.5)", TVisualKind::vkHistogram, 3},
      {"histogram('(1, 2, 2.5))", TVisualKind::vkHistogram, 3},
      {"histogram(❨1, 2, 2.5❩)", TVisualKind::vkHistogram, 3},
      {"histogram(RandomVector(100))", TVisualKind::vkHistogram, 100},
      {"histogram(SequenceVector(5) @ (x ↦ x^2))", TVisualKind::vkHistogram, 5},
      {"histogram()", TVisualKind::vkHistogram, 0},
      {"ScatterPlot(❨❨0, 1❩, ❨2, 3❩❩)", TVisualKind::vkXYPlot, 2},
      {"ScatterPlot('(❨0, 1❩, ❨2, 3❩))", TVisualKind::vkXYPlot, 2},
      {"ScatterPlot(❨0, 1❩, ❨2, 3❩)", TVisualKind::vkXYPlot, 2},
      {"LineChart(❨❨0, 1❩, ❨2, 3❩❩)", TVisualKind::vkXYPlot, 2},
      {"LineChart('(❨0, 1❩, ❨2, 3❩))", TVisualKind::vkXYPlot, 2},
      {"AreaChart(❨0, 1❩, ❨2, 3❩)", TVisualKind::vkXYPlot, 2},
      {"BarChart('(\"a\", 2), '(\"b\", 5))", TVisualKind::vkBarChart, 0},
      {"PieChart('('(\"a\", 2), '(\"b\", 5)))", TVisualKind::vkPieChart, 0},
  };
  for (const auto& c : cases) {
    Seen.clear();
    EXPECT_EQ(S.Eval(std::string("class(") + c.Program + ")"), "reference") << c.Program;
    ASSERT_EQ(Seen.size(), 1u) << c.Program;
    EXPECT_EQ(Seen[0].Kind, c.Kind) << c.Program;
    EXPECT_EQ(Seen[0].Count, c.Count) << c.Program;
  }
  // A vector among further numbers, and a complex vector, are no forms of a histogram's numbers.
  EXPECT_EQ(S.Eval("histogram(❨1, 2❩, 3)"),
            "failure: An object of type real number was expected as argument 1, but an object of type real vector "
            "was given.");
  EXPECT_EQ(S.Eval("histogram(❨1, i❩)").rfind("failure: ", 0), 0u);
}

TEST_F(VisualHandOver, DiagramAndSceneSelectTargetsAndModes) {
  EXPECT_EQ(S.Eval("diagram(\"@popup\")"), "null");
  EXPECT_EQ(S.Eval("class(diagram(\"A\"))"), "reference");
  EXPECT_EQ(S.Eval("class(scene())"), "reference");
  ASSERT_EQ(Seen.size(), 3u);
  EXPECT_EQ(Seen[0].Command, pcSelectDiagram);
  EXPECT_EQ(Utf16ToUtf8(Seen[1].Name), "A");
  EXPECT_EQ(Seen[2].Command, pcSelectScene);
  EXPECT_TRUE(Seen[2].Name.empty());
  EXPECT_EQ(S.Eval("diagram(\"a\", \"b\")"), "failure: Too many arguments.");
  EXPECT_EQ(S.Eval("scene(1)"),
            "failure: An object of type string was expected as argument 1, but an object of type integer was given.");
  S.Kernel.SetOnCommand(nullptr);
  EXPECT_EQ(S.Eval("diagram(\"x\")"), "failure: The front-end couldn't handle the visualization request.");
}

// An abort met while a vector field samples ends the call at once, and nothing is sent: the field's points do not
// skip it as they skip the errors of single calls. Both forms, of two and of three variables.
TEST(VisualFieldAbort, AnAbortEndsTheFieldAndSendsNothing) {
  for (const char16_t* program :
       {u"VectorField((x, y) ↦ ❨y, −x❩, ❨0, 1, 2e−4❩, ❨0, 1, 2e−4❩)",
        u"VectorField((x, y, z) ↦ ❨y, −x, z❩, ❨0, 1, 0.005❩, ❨0, 1, 0.005❩, ❨0, 1, 0.005❩)"}) {
    SCOPED_TRACE(Utf16ToUtf8(program));
    TWorkerKernel w;
    std::atomic<int> sent{0};
    w.K.SetOnCommand([&](uint32_t ACommand, intptr_t, intptr_t, intptr_t, intptr_t) -> TCmdRes {
      if (ACommand == pcAddVisual) ++sent;
      return TCmdRes::Unhandled();
    });
    w.K.EvaluateAsync(program);
    ASSERT_TRUE(w.PumpUntil([&] { return w.K.AsyncRunning(); }, std::chrono::seconds(10)));
    w.K.AbortCurrent();
    ASSERT_TRUE(w.PumpUntil([&] { return !w.Deliveries.empty(); }, std::chrono::seconds(10)));
    EXPECT_EQ(w.Result(0), "failure: Evaluation aborted on request.");
    EXPECT_EQ(sent.load(), 0);
  }
}

}  // namespace

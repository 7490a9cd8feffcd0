// The visual-object functions of the language through the recording front end: descriptions, adjustments that the
// front end refuses, removals, the list of every object, clearing, and a reference saved as SVG with its sizes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "functions/KernelSession.h"
#include "qbeval_record.h"

namespace {

class VisualObjects : public ::testing::Test {
 protected:
  std::ostringstream Out;
  TRecordingFrontEnd FrontEnd{Out};
  TKernelSession S;

  void SetUp() override {
    S.Kernel.SetOnCommand(
        [this](uint32_t ACommand, intptr_t AParam1, intptr_t AParam2, intptr_t AParam3, intptr_t AParam4) {
          return FrontEnd.Command(ACommand, AParam1, AParam2, AParam3, AParam4);
        });
  }
};

TEST_F(VisualObjects, DescribedAdjustedListedAndRemoved) {
  const TEvalCase cases[] = {
      {"r ≔ plot(y = x); VisualObject(r).type", "XYPlot"},
      {"VisualObject(r).realm", "ℝ²"},
      {"VisualObject(r).title", ""},
      {"#(VisualObject(r).ID)", "38"},
      // A member the drawable cannot convert: the front end fails the command, so does the call.
      {"AdjustVisual(r, \"windowwidth\": 3.5)", "failure: The front-end couldn't handle the visualization request."},
      {"VisualObject(AdjustVisual(r, \"title\": \"T\")).title", "T"},
      {"#VisualObjects() > 1", "true"},
      {"RemoveVisual(r)", "null"},
      {"VisualObject(r)", "null"},
      // Gone already: no error, and the reference comes back.
      {"RemoveVisual(r)", "null"},
      {"class(AdjustVisual(r, \"title\": \"T\"))", "reference"},
      {"RemoveVisual(5)", "failure: An object of type reference was expected as argument 1, but an object of type integer was given."},
      {"VisualObjects(1)", "failure: Too many arguments."},
  };
  for (const auto& c : cases) EXPECT_EQ(S.Eval(c.Program), c.Expected) << c.Program << "\n" << Out.str();
}

// ClearDiagram makes its name current (no mode words there) and empties that diagram.
TEST_F(VisualObjects, ClearingADiagram) {
  EXPECT_EQ(S.Eval("diagram(\"A\"); p ≔ plot(y = x); VisualObject(p).type"), "XYPlot");
  EXPECT_EQ(S.Eval("d ≔ ClearDiagram(\"A\"); VisualObject(d).type"), "Diagram");
  EXPECT_EQ(S.Eval("VisualObject(p)"), "null");
  EXPECT_EQ(S.Eval("VisualObject(ClearDiagram(\"@popup\")).type"), "Diagram");
  EXPECT_NE(Out.str().find("fe|clear diagram @popup"), std::string::npos) << Out.str();
}

std::string FileText(const std::string& APath) {
  std::ifstream in(APath, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(VisualObjects, AReferenceSavedAsSVG) {
  char pattern[] = "/tmp/qbsaveXXXXXX";
  ASSERT_TRUE(mkdtemp(pattern));
  const std::string dir = pattern, file = dir + "/p.svg", other = dir + "/q.svg";
  EXPECT_EQ(S.Eval("SaveToFile(plot(y = x), \"" + file + "\", struct(\"width\": \"10CM\"))"), "success");
  const std::string svg = FileText(file);
  ASSERT_EQ(svg.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_NE(svg.find("width=\"10cm\""), std::string::npos) << svg.substr(0, 300);
  // The reason the export raised reaches the failure.
  EXPECT_EQ(S.Eval("SaveToFile(plot(y = x), \"" + other + "\", struct(\"width\": \"10cm\", \"height\": \"5in\"))"),
            "failure: Width and height units do not match.");
  EXPECT_FALSE(std::filesystem::exists(other));
  const std::string missing = S.Eval("SaveToFile(plot(y = x), \"" + dir + "/no/such/folder/p.svg\")");
  EXPECT_EQ(missing.substr(0, 9), "failure: ") << missing;
  EXPECT_NE(missing, "failure: Couldn't save.");
  std::filesystem::remove_all(dir);
}

}  // namespace

// Function registry: every declared class registered, lookups by name, names and categories, the sorted list.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "QBFcnKernelClasses.h"
#include "QBFcnMgr.h"
#include "TestValues.h"

namespace {

// The library classes the kernel names; without the library each is served by the kernel's stand-in, except the
// doubles with names that this executable registers (LibraryDoubles.cpp).
const char* const StandInClasses[] = {
    "FCN_Identity", "FCN_UnaryMinus", "FCN_Subtract", "FCN_Multiply", "FCN_Divide", "FCN_Power",
    "FCN_Sqrt", "FCN_Cross", "FCN_ConjugateTranspose", "FCN_InnerProduct", "FCN_Factorial", "FCN_Percent",
    "FCN_Permille", "FCN_Deg", "FCN_Apply", "FCN_MakeMember", "FCN_Do", "FCN_LessThanOrEqualTo",
    "FCN_GreaterThan", "FCN_GreaterThanOrEqualTo", "FCN_NotEquals", "FCN_SameValue", "FCN_And",
    "FCN_Or", "FCN_Xor", "FCN_Nand", "FCN_Nor", "FCN_Not", "FCN_ImpliesRight", "FCN_ImpliesLeft",
    "FCN_Union", "FCN_Intersection", "FCN_SetDifference", "FCN_Complement",
    "FCN_ContainsAsElement", "FCN_NotElementOf", "FCN_NotContainsAsElement", "FCN_Subset", "FCN_ProperSubset",
    "FCN_Superset", "FCN_ProperSuperset", "FCN_Divides", "FCN_NotDivides", "FCN_AreParallel", "FCN_AreNotParallel",
    "FCN_ArePerpendicular", "FCN_DirectSum", "FCN_OuterProduct", "FCN_HadamardProduct", "FCN_CreateFunction",
    "FCN_Assign", "FCN_Primorial", "FCN_Output", "FCN_SetMaxLen", "FCN_Set",
    "FCN_ClosedInterval", "FCN_Vector", "FCN_Floor", "FCN_Ceil", "FCN_Image", "FCN_Subscript", "FCN_Function",
    "FCN_Tokenize", "FCN_Parse", "FCN_AccessMember",
};
const char* const LibraryDoubles[] = {"FCN_Add",       "FCN_Length", "FCN_Catenate", "FCN_SymDiff",
                                      "FCN_ElementOf", "FCN_Equals", "FCN_Equivalent", "FCN_LessThan"};

// The classes that tests of this executable register (KernelTest.cpp).
constexpr size_t TestFunctionClasses = 5;

// Every function class registered with language names: the list node "exprl", the doubles and the test ones.
constexpr size_t DeclaredFunctionClasses = 1 + std::size(LibraryDoubles) + TestFunctionClasses;

}  // namespace

TEST(FcnMgr, EveryDeclaredClassIsRegistered) {
  const auto& classes = RegisteredFunctionClasses();
  EXPECT_EQ(classes.size(), DeclaredFunctionClasses);
  std::set<std::string> doubles, standIns;
  for (TTreeNodeClass c : classes) {
    EXPECT_TRUE(c->InheritsFrom(TQBFunction::StaticClass())) << U8(c->ClassName);
    if (c->InheritsFrom(TQBUnavailableFunction::StaticClass())) doubles.insert(U8(c->ClassName));
  }
  EXPECT_EQ(doubles, std::set<std::string>(std::begin(LibraryDoubles), std::end(LibraryDoubles)));
  // A stand-in is known by its class name alone: the library's registration brings names and categories.
  for (TTreeNodeClass c : StandInFunctionClasses()) {
    standIns.insert(U8(c->ClassName));
    EXPECT_EQ(FunctionNames(c), nullptr) << U8(c->ClassName);
    EXPECT_EQ(FunctionCategories(c), nullptr) << U8(c->ClassName);
    EXPECT_EQ(NodeClassName(c), c->ClassName);
  }
  EXPECT_EQ(standIns, std::set<std::string>(std::begin(StandInClasses), std::end(StandInClasses)));
  try {
    KernelFunctionClass(u"FCN_NoSuchClass");
    ADD_FAILURE() << "an unknown class name was resolved";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), u"Unknown function class FCN_NoSuchClass.");
  }
}

// The language's two function values join the object model's 38 value classes and the three test classes of
// TestValues in one registry.
TEST(FcnMgr, FunctionValueClassesJoinTheValueRegistry) {
  std::set<String> names;
  for (TQuorbexObjectClass c : QBORegisteredClasses()) names.insert(c->ClassName);
  EXPECT_EQ(names.size(), 43u);
  EXPECT_TRUE(names.count(u"TKernelFunctionObj") && names.count(u"TCustomFunctionObj"));
}

TEST(FcnMgr, Lookups) {
  EXPECT_EQ(FindFunctionClass(u"length"), KernelFunctionClass(u"FCN_Length"));
  EXPECT_EQ(FindFunctionClass(u"cardinality"), KernelFunctionClass(u"FCN_Length"));
  EXPECT_EQ(FindFunctionClass(u"card"), KernelFunctionClass(u"FCN_Length"));
  EXPECT_EQ(FindFunctionClass(u"Length"), nullptr);
  EXPECT_EQ(FindFunctionClass(u""), nullptr);
  EXPECT_EQ(FindFunctionClass(u"exprl"), FCN_ListExprNode::StaticClass());
  EXPECT_EQ(NodeClassName(KernelFunctionClass(u"FCN_Length")), u"length");
  EXPECT_EQ(NodeClassName(KernelFunctionClass(u"FCN_SymDiff")), u"SymmetricDifference");
  EXPECT_EQ(NodeClassName(FCN_ListExprNode::StaticClass()), u"list node");
  EXPECT_EQ(*FunctionNames(KernelFunctionClass(u"FCN_Catenate")), (std::vector<String>{u"catenate", u"concatenate", u"concat"}));
  EXPECT_EQ(*FunctionCategories(KernelFunctionClass(u"FCN_Add")),
            (std::vector<TFcnCategory>{fcMath, fcGeneral, fcStrings, fcSounds}));

  // Every name of every class leads back to it; names are unique.
  size_t names = 0;
  for (TTreeNodeClass c : RegisteredFunctionClasses())
    for (const String& n : *FunctionNames(c)) {
      EXPECT_EQ(FindFunctionClass(n), c) << U8(n);
      ++names;
    }
  EXPECT_EQ(SortedFunctionNames().size(), names);
}

TEST(FcnMgr, SortedNamesIgnoreTheCaseOfLatinLetters) {
  const auto& sorted = SortedFunctionNames();
  EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(),
                             [](const String& a, const String& b) { return FunctionNameLess(a, b); }));
  const auto pos = [&](const char16_t* n) { return std::find(sorted.begin(), sorted.end(), n) - sorted.begin(); };
  EXPECT_LT(pos(u"ElementOf"), pos(u"equals"));
  EXPECT_LT(pos(u"equals"), pos(u"equivalent"));
  EXPECT_LT(pos(u"length"), pos(u"LessThan"));

  std::vector<String> v{u"LU", u"exprl", u"ln", u"export", u"ExpandCanvas", u"exp", u"'", u"9x", u"\u2211"};
  std::sort(v.begin(), v.end(), [](const String& a, const String& b) { return FunctionNameLess(a, b); });
  EXPECT_EQ(v, (std::vector<String>{u"'", u"9x", u"exp", u"ExpandCanvas", u"export", u"exprl", u"ln", u"LU",
                                    u"\u2211"}));
}

TEST(FcnMgr, CategoryNames) {
  EXPECT_EQ(FcnCategoryName(fcMIDI), u"MIDI");
  EXPECT_EQ(FcnCategoryName(fcDateTime), u"datetime");
  EXPECT_EQ(FcnCategoryName(fcNumberTheory), u"number theory");
  EXPECT_EQ(FcnCategoryName(fcVisualization), u"visualization");
  EXPECT_EQ(FcnCategoryName(static_cast<TFcnCategory>(18)), u"");
}

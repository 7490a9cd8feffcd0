// Evaluating expression texts for the function tests: a context with named values and a text for each result.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "QBArray.h"
#include "QBFailures.h"
#include "QBKernelServices.h"
#include "QBMatrixValues.h"
#include "QBParser.h"
#include "QBSetValues.h"
#include "QBSoundValues.h"
#include "QBString.h"
#include "QBValueFactories.h"
#include "QBVectorValues.h"

// Variables are read-only values the test sets up; evaluating one gives a clone.
class TFcnTestContext : public TExecutionContextRef {
 public:
  std::map<String, TQBObjectPtr> Variables;
  bool Perform(int32_t, intptr_t, intptr_t, intptr_t, intptr_t) override { return false; }
  bool TryGetVariable(const String& AName, const TQuorbexObject*& AValue) override {
    const auto it = Variables.find(AName);
    if (it == Variables.end()) return false;
    AValue = it->second.get();
    return true;
  }
};

// "failure: " and the reason, else the type name, ": " and the single-line text under the plain-text preset.
inline std::string ResultText(const TQuorbexObject* AValue) {
  if (!AValue) return "(none)";
  if (const auto* f = QBOCast<TQuorbexFailure>(AValue)) return "failure: " + Utf16ToUtf8(f->FailureReason());
  return Utf16ToUtf8(AValue->GetTypeName()) + ": " + Utf16ToUtf8(AValue->GetAsSingleLineText(PlainFormatOptions));
}

inline std::string EvalText(TFcnTestContext& AContext, const std::string& AText) {
  std::unique_ptr<TQBExpression> e = ParseExpression(Utf8ToUtf16(AText));
  e->Context = &AContext;
  e->Evaluate();
  return ResultText(e->GetRoot()->Value.get());
}

struct TEvalCase {
  const char* Text;
  const char* Expected;
};

// Every case of the table, each reported with its expression.
inline void ExpectResults(TFcnTestContext& AContext, std::initializer_list<TEvalCase> ACases) {
  for (const TEvalCase& c : ACases) EXPECT_EQ(EvalText(AContext, c.Text), c.Expected) << c.Text;
}

// The constants every session has, and the values the operator tests work on.

inline std::unique_ptr<TQuorbexArray> NewList(std::vector<TQBObjectPtr> AValues) {
  return std::make_unique<TQuorbexArray>(std::move(AValues));
}

inline std::vector<TQBObjectPtr> Integers(std::initializer_list<int64_t> AValues) {
  std::vector<TQBObjectPtr> r;
  for (int64_t x : AValues) r.push_back(NewInteger(x));
  return r;
}

class FunctionTest : public ::testing::Test {
 protected:
  TFcnTestContext Ctx;
  void SetUp() override {
    auto& v = Ctx.Variables;
    v[u"true"] = NewBoolean(true);
    v[u"false"] = NewBoolean(false);
    v[u"π"] = NewRealNumber(3.14159265358979323846264338327950288L);
    v[u"i"] = NewComplexNumber(TQBC{0, 1});
    v[u"u"] = TQuorbexRealVector::CreateWithValue(TRealVector{1, 2, 3});
    v[u"v"] = TQuorbexRealVector::CreateWithValue(TRealVector{4, 5, 6});
    v[u"a"] = TQuorbexRealVector::CreateWithValue(TRealVector{1, 1});
    v[u"M"] = NewRealMatrix(TRealMatrix{{1, 2}, {3, 4}});
    v[u"P"] = NewRealMatrix(TRealMatrix{{4, 0}, {0, 9}});
    v[u"C"] = NewComplexMatrix(TComplexMatrix{{TQBC{1, 1}, TQBC{0, 2}}});
    v[u"L"] = NewList(Integers({1, 2}));
    std::vector<TQBObjectPtr> rows;
    rows.push_back(NewList(Integers({1, 2})));
    rows.push_back(NewList(Integers({3, 4})));
    v[u"LL"] = NewList(std::move(rows));
    auto s = std::make_unique<TQuorbexSet>();
    s->AddElement(NewInteger(1));
    s->AddElement(NewInteger(2));
    v[u"S"] = std::move(s);
    v[u"T"] = std::make_unique<TQuorbexSet>(*v[u"S"]);
    v[u"snd"] = NewSound(SineTone(16, 8000, 440, 0.25, 0.01));
  }
  std::string Eval(const std::string& AText) { return EvalText(Ctx, AText); }
  void Expect(std::initializer_list<TEvalCase> ACases) { ExpectResults(Ctx, ACases); }
};

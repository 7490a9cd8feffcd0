// Evaluating expression texts for the function tests: a kernel with named values and a text for each result.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "QBArray.h"
#include "QBBinaryDataValues.h"
#include "QBColorValues.h"
#include "QBFailures.h"
#include "QBKernel.h"
#include "QBMatrixValues.h"
#include "QBPixmapValues.h"
#include "QBSetValues.h"
#include "QBSoundValues.h"
#include "QBString.h"
#include "QBTableValues.h"
#include "QBValueFactories.h"
#include "QBVectorValues.h"

// "failure: " and the reason, else the type name, ": " and the single-line text under the plain-text preset.
inline std::string ResultText(const TQuorbexObject* AValue) {
  if (!AValue) return "(none)";
  if (const auto* f = QBOCast<TQuorbexFailure>(AValue)) return "failure: " + Utf16ToUtf8(f->FailureReason());
  return Utf16ToUtf8(AValue->GetTypeName()) + ": " + Utf16ToUtf8(AValue->GetAsSingleLineText(PlainFormatOptions));
}

struct TTextCase {
  const char* Text;
  const char* Expected;
};

inline std::unique_ptr<TQuorbexArray> NewList(std::vector<TQBObjectPtr> AValues) {
  return std::make_unique<TQuorbexArray>(std::move(AValues));
}

inline std::vector<TQBObjectPtr> Integers(std::initializer_list<int64_t> AValues) {
  std::vector<TQBObjectPtr> r;
  for (int64_t x : AValues) r.push_back(NewInteger(x));
  return r;
}

// A session with its constants and the values the operator tests work on, evaluated synchronously.
class FunctionTest : public ::testing::Test {
 protected:
  TQBKernel Kernel;
  void SetUp() override { SetValues(); }
  // The values every case may use (also before every row of the function tables).
  void SetValues() {
    SetVar(u"u", TQuorbexRealVector::CreateWithValue(TRealVector{1, 2, 3}));
    SetVar(u"v", TQuorbexRealVector::CreateWithValue(TRealVector{4, 5, 6}));
    SetVar(u"a", TQuorbexRealVector::CreateWithValue(TRealVector{1, 1}));
    SetVar(u"M", NewRealMatrix(TRealMatrix{{1, 2}, {3, 4}}));
    SetVar(u"P", NewRealMatrix(TRealMatrix{{4, 0}, {0, 9}}));
    SetVar(u"C", NewComplexMatrix(TComplexMatrix{{TQBC{1, 1}, TQBC{0, 2}}}));
    SetVar(u"L", NewList(Integers({1, 2})));
    std::vector<TQBObjectPtr> rows;
    rows.push_back(NewList(Integers({1, 2})));
    rows.push_back(NewList(Integers({3, 4})));
    SetVar(u"LL", NewList(std::move(rows)));
    auto s = std::make_unique<TQuorbexSet>();
    s->AddElement(NewInteger(1));
    s->AddElement(NewInteger(2));
    SetVar(u"T", std::make_unique<TQuorbexSet>(*s));
    SetVar(u"S", std::move(s));
    SetVar(u"snd", NewSound(Tone()));
    // The one 64-bit integer that no literal of the language makes.
    SetVar(u"Int64Min", NewInteger(INT64_MIN));
    // One value of each kind the language cannot build yet.
    SetVar(u"pix", std::make_unique<TQuorbexPixmap>(TQBPixmap(2, 1, TQBPixel{})));
    SetVar(u"col", std::make_unique<TQuorbexColor>(TRGB{1, 0, 0}, 1.0));
    SetVar(u"glass", std::make_unique<TQuorbexColor>(TRGB{0.2, 0.4, 0.6}, 0.5));
    SetVar(u"tab", std::make_unique<TQuorbexTable>(std::make_unique<TQBTable>()));
    SetVar(u"bin", std::make_unique<TQuorbexBinaryData>(std::vector<uint8_t>{1, 2}));
  }
  static TQBSound Tone() { return SineTone(16, 8000, 440, 0.25, 0.01); }
  void SetVar(const String& AName, TQBObjectPtr AValue) {
    Kernel.GlobalStore()->ForceSetVariable(AName, std::move(AValue), String(), false, false);
  }
  std::string Eval(const std::string& AText) { return ResultText(Kernel.Evaluate(Utf8ToUtf16(AText))); }
  // Every case of the table, each reported with its expression.
  void Expect(std::initializer_list<TTextCase> ACases) {
    for (const TTextCase& c : ACases) EXPECT_EQ(Eval(c.Text), c.Expected) << c.Text;
  }
};

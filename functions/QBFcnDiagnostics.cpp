// The language and the process looked at from inside: the tokenizer and parser as functions, the text of a user
// function, the preferred number bases, starting the self-test, the memory counters and the diagnostic objects.
#include <chrono>
#include <thread>

#include "QBBinaryDataValues.h"
#include "QBFcnFamilies.h"
#include "QBFpMode.h"
#include "QBFunctionValues.h"
#include "QBGraphicsHooks.h"
#include "QBKernelChannel.h"
#include "QBParser.h"
#include "QBResources.h"
#include "QBStructs.h"
#include "QBSystemInfo.h"
#include "QBTableValues.h"

namespace {

TQBObjectPtr Null() { return std::make_unique<TQuorbexNullObject>(); }

// The effective x87 control word of the calling thread: traps stay masked, and the thread's floating-point mode
// decides what the word would say (faults as errors on a worker, ∞ and NaN elsewhere).
uint16_t ThreadControlWord() { return GetFpMode() == TFpMode::fpWorker ? 0x1332 : 0x133F; }

bool SameAsciiIgnoringCase(StringView A, StringView B) {
  if (A.size() != B.size()) return false;
  for (size_t k = 0; k < A.size(); ++k) {
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
    if (lower(A[k]) != lower(B[k])) return false;
  }
  return true;
}

// The pictures of the resource library that DebugObject names.
constexpr const char16_t* DebugPictures[] = {u"gradient"};

}  // namespace

class FCN_Tokenize : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Tokenize, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    String text;
    ArgCursor().GetString(text).CheckNoMoreArgs();
    std::vector<String> tokens;
    for (const auto& token : TTokenizer::Tokenize(text)) tokens.push_back(token->ToString());
    Value = QBFamilyResults::AsValue(tokens);
  }
};
QB_REGISTER_FUNCTION(FCN_Tokenize, FunctionAttribute(u"tokenize"), CategoryAttribute(fcSystem))

// parse(s): the tree, one node per line, children indented; it is never evaluated.
class FCN_Parse : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Parse, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    String text;
    ArgCursor().GetString(text).CheckNoMoreArgs();
    const std::unique_ptr<TQBExpression> tree = TParser::Parse(TTokenizer::Tokenize(text));
    Value = NewString(tree->ToString());
  }
};
QB_REGISTER_FUNCTION(FCN_Parse, FunctionAttribute(u"parse"), CategoryAttribute(fcSystem))

// FcnExpr(f, strict): the text of a user function, strict showing parameters by number.
class FCN_FcnExpr : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_FcnExpr, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    TCustomFunctionObj* f;
    bool strict;
    ArgCursor().Get(f).GetBooleanOpt(strict, false).CheckNoMoreArgs();
    Value = NewString(f->ExprAsStr(strict));
  }
};
QB_REGISTER_FUNCTION(FCN_FcnExpr, FunctionAttribute(u"FcnExpr"), CategoryAttribute(fcSystem))

// bases(…): the session's preferred number bases, given as integers, one list or one set of them; none clears them.
class FCN_Bases : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Bases, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    std::vector<int64_t> bases;
    TQuorbexSet* set;
    if (ChildCount() > 0 && ArgCursor().IsNext(set)) {
      ArgCursor().Get(set).CheckNoMoreArgs();
      for (const TQuorbexObject* e : set->ToArray()) {
        if (!e->Is<TQuorbexInteger>())
          Raise(TMsg::ArrayElementType, ArgTypeName<TQuorbexInteger>(), e->GetTypeName());
        bases.push_back(e->ToInt64());
      }
    } else {
      bases = ArgCursor().GetInt64List();
    }
    TNumberBases preferred;
    for (int64_t b : bases) {
      if (b < 2 || b > 36) Raise(TMsg::InvalidNumberBase, b);
      preferred.Include(static_cast<int>(b));
    }
    TExecutionContextRef& ctx = GetContext();
    TFormatOptions options = ctx.FormatOptions();
    options.Numbers.PreferredBases = preferred;
    ctx.SetFormatOptions(options);
    Value = Null();
  }
};
QB_REGISTER_FUNCTION(FCN_Bases, FunctionAttribute(u"bases"), CategoryAttribute(fcSystem))

// SelfTest(kind): asks for a new process of the program running the self-test ("graphics": the graphics test);
// this session goes on, and the answer is not looked at.
class FCN_SelfTest : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_SelfTest, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    String kind;
    ArgCursor().GetStringOpt(kind, String()).CheckNoMoreArgs();
    GetContext().Perform(kind == u"graphics" ? pcRunGraphicsTest : pcRunSelfTest, 0, 0, 0, 0);
    Value = Null();
  }
};
QB_REGISTER_FUNCTION(FCN_SelfTest, FunctionAttribute(u"SelfTest"), CategoryAttribute(fcSystem))

class FCN_MemoryUsage : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_MemoryUsage, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    ArgCursor().CheckNoMoreArgs();
    const TProcessMemoryCounters c = ProcessMemoryCounters();
    const std::pair<const char16_t*, uint64_t> counters[] = {
        {u"PageFaultCount", c.PageFaultCount},
        {u"PeakWorkingSetSize", c.PeakWorkingSetSize},
        {u"WorkingSetSize", c.WorkingSetSize},
        {u"QuotaPeakPagedPoolUsage", c.QuotaPeakPagedPoolUsage},
        {u"QuotaPagedPoolUsage", c.QuotaPagedPoolUsage},
        {u"QuotaPeakNonPagedPoolUsage", c.QuotaPeakNonPagedPoolUsage},
        {u"QuotaNonPagedPoolUsage", c.QuotaNonPagedPoolUsage},
        {u"PagefileUsage", c.PagefileUsage},
        {u"PeakPagefileUsage", c.PeakPagefileUsage},
    };
    std::vector<String> names;
    std::vector<TQBObjectPtr> values;
    for (const auto& [name, count] : counters) {
      names.push_back(name);
      values.push_back(NewIntegerInBase(10, true, static_cast<int64_t>(std::min<uint64_t>(count, INT64_MAX))));
    }
    Value = TQuorbexStructure::CreateWithValue(names, std::move(values));
  }
};
QB_REGISTER_FUNCTION(FCN_MemoryUsage, FunctionAttribute(u"MemoryUsage"), CategoryAttribute(fcSystem))

// --- DebugObject ------------------------------------------------------------------------------------------------

namespace {

// One sample of every kind of value, in a fixed order.
TQBObjectPtr Prototypes() {
  std::vector<TQBObjectPtr> v;
  v.push_back(NewInteger(0));
  v.push_back(NewRationalNumber(TRationalNumber(0, 1)));
  v.push_back(NewRealNumber(0));
  v.push_back(NewComplexNumber(TQBC{0, 0}));
  v.push_back(NewRealVector(TRealVector{0}));
  v.push_back(NewComplexVector(TComplexVector{TQBC{0, 0}}));
  v.push_back(NewRealMatrix(TRealMatrix{{0}}));
  v.push_back(NewComplexMatrix(TComplexMatrix{{TQBC{0, 0}}}));
  v.push_back(NewBoolean(false));
  v.push_back(NewColorFromTColor(0));
  v.push_back(NewString(String()));
  v.push_back(std::make_unique<TQuorbexArray>());
  v.push_back(std::make_unique<TQuorbexSet>());
  v.push_back(std::make_unique<TQuorbexStructure>());
  v.push_back(std::make_unique<TQuorbexPixmap>(TQBPixmap(1, 1)));
  v.push_back(NewSound(TQBSound::CreateUsingSamples(44100, 2, 1, 0, 0, true)));
  v.push_back(std::make_unique<TQuorbexBinaryData>());
  v.push_back(std::make_unique<TQuorbexTable>(std::make_unique<TQBTable>()));
  v.push_back(Null());
  v.push_back(TQuorbexSuccessIndication::CreateWithValue(true));
  return NewArray(std::move(v));
}

// A structure of two zero counts of user-interface objects.
TQBObjectPtr ZeroHandleCounts() {
  std::vector<TQBObjectPtr> v;
  v.push_back(NewInteger(0));
  v.push_back(NewInteger(0));
  return TQuorbexStructure::CreateWithValue({u"GDI", u"user"}, std::move(v));
}

}  // namespace

// DebugObject(w): special objects and error paths for diagnosing the system; the word is compared exactly, and an
// unknown word gives null.
class FCN_DebugObject : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_DebugObject, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    String w;
    ArgCursor().GetString(w).CheckNoMoreArgs();
    TExecutionContextRef& ctx = GetContext();
    Value = Null();
    if (w == u"empty vector") {
      Value = NewRealVector(TRealVector());
    } else if (w == u"empty matrix") {
      Value = NewRealMatrix(TRealMatrix());
    } else if (w == u"empty sound") {
      Value = NewSound(SineTone(32, 48000, 440, 1, 0));
    } else if (const auto* picture = std::find_if(std::begin(DebugPictures), std::end(DebugPictures),
                                                  [&](const char16_t* p) { return SameAsciiIgnoringCase(w, p); });
               picture != std::end(DebugPictures)) {
      Value = LoadResourceObject(*picture);
    } else if (w == u"success indication") {
      Value = TQuorbexSuccessIndication::CreateWithValue(true);
    } else if (w == u"delay") {
      std::this_thread::sleep_for(std::chrono::seconds(10));
    } else if (w == u"exception masks") {
      uint16_t client = 0;
      ctx.Perform(pcGetFPUControlWord, reinterpret_cast<intptr_t>(&client), 0, 0, 0);
      std::vector<TQBObjectPtr> v;
      v.push_back(NewFPUControlWordStruct(ThreadControlWord()));
      v.push_back(NewFPUControlWordStruct(client));
      Value = TQuorbexStructure::CreateWithValue({u"kernel", u"client"}, std::move(v));
    } else if (w == u"restore exception masks") {
      ctx.Perform(pcResetFPUControlWord, 0, 0, 0, 0);
      // Hardware traps stay masked: restoring means the worker's mode with no fault pending.
      if (!OnMainThread()) {
        FpClearFlags();
        SetFpMode(TFpMode::fpWorker);
      }
    } else if (w == u"kernel exception") {
      Raise(TMsg::KernelExceptionProgrammatic);
    } else if (w == u"front-end exception" || w == u"client exception") {
      ctx.Perform(pcRaiseFrontEndException, w == u"client exception" ? 1 : 0, 0, 0, 0);
    } else if (w == u"prototypes") {
      Value = Prototypes();
    } else if (w == u"zgl log") {
      EnableGraphicsLog();
    } else if (w == u"zgl ctx count") {
      Value = NewInteger(GraphicsContextCount());
    } else if (w == u"win32 handles") {
      // This platform has no such handles: every count is 0.
      std::vector<TQBObjectPtr> v;
      v.push_back(ZeroHandleCounts());
      v.push_back(ZeroHandleCounts());
      Value = TQuorbexStructure::CreateWithValue({u"current", u"peak"}, std::move(v));
    }
  }
};
QB_REGISTER_FUNCTION(FCN_DebugObject, FunctionAttribute(u"DebugObject"), CategoryAttribute(fcSystem))

// Character functions: the general-category tests, Unicode names and blocks, code values, numeric values, and
// the parity tests odd and even. A character is one UTF-16 code unit.
#include <cmath>

#include "QBCharClass.h"
#include "QBFcnFamilies.h"
#include "QBNumUtils.h"
#include "QBStructValues.h"
#include "QBTypedRoutines.h"
#include "UnicodeData.h"

// One character in, the truth of Test for it out.
template <bool (*Test)(char32_t)>
class TCharTestFunction : public TQBSimpleFunction {
 public:
  using TQBSimpleFunction::TQBSimpleFunction;

 protected:
  // Runs once the operands have their values and leaves the answer in Value. The test is a
  // template argument, so each derived class is bound to its test at compile time and holds no
  // state of its own.
  void SimpleFunction() override {
    char16_t c;
    ArgCursor().GetChar(c).CheckNoMoreArgs();
    // The 16-bit unit widens to char32_t without change. Half of a surrogate pair is therefore
    // tested under its own code (0xD800 to 0xDFFF), not as the character the pair encodes.
    Value = NewBoolean(Test(c));
  }
};

namespace {
// The parameter is char32_t, though callers here pass 16-bit units, because the function's address
// must match the Test parameter of the template. 127 passes, 128 does not.
bool IsASCIIChr(char32_t c) { return c < 128; }
}  // namespace

// Test is used twice, as the template argument of the class and as the typed routine registered
// for it, so the evaluated node and the typed routine give the same answer. A new test must have
// the signature bool(char32_t) to fit both places.
#define QB_CHAR_TEST_FUNCTION(Cls, Test, Name)                                    \
  class Cls : public TCharTestFunction<Test> {                                    \
    QB_NODE_CLASS(Cls, TCharTestFunction<Test>)                                   \
  };                                                                              \
  QB_REGISTER_FUNCTION(Cls, FunctionAttribute(Name), CategoryAttribute(fcStrings)) \
  QB_REGISTER_TYPED_ROUTINE(Cls, .BooleanOfCharacter = &Test)

QB_CHAR_TEST_FUNCTION(FCN_ChrIsLetter, IsLetterChr, u"ChrIsLetter")
QB_CHAR_TEST_FUNCTION(FCN_ChrIsDigit, IsDecimalDigitChr, u"ChrIsDigit")
QB_CHAR_TEST_FUNCTION(FCN_ChrIsLetterOrDigit, IsLetterOrDigitChr, u"ChrIsLetterOrDigit")
QB_CHAR_TEST_FUNCTION(FCN_ChrIsNumber, IsNumberChr, u"ChrIsNumber")
QB_CHAR_TEST_FUNCTION(FCN_ChrIsPunctuation, IsPunctuationCategoryChr, u"ChrIsPunctuation")
QB_CHAR_TEST_FUNCTION(FCN_ChrIsSeparator, IsSeparatorChr, u"ChrIsSeparator")
QB_CHAR_TEST_FUNCTION(FCN_ChrIsWhitespace, IsWhiteSpaceChr, u"ChrIsWhitespace")
QB_CHAR_TEST_FUNCTION(FCN_ChrIsUpperCase, IsUpperLetterChr, u"ChrIsUpperCase")
QB_CHAR_TEST_FUNCTION(FCN_ChrIsLowerCase, IsLowerLetterChr, u"ChrIsLowerCase")
QB_CHAR_TEST_FUNCTION(FCN_ChrIsSymbol, IsSymbolChr, u"ChrIsSymbol")
QB_CHAR_TEST_FUNCTION(FCN_ChrIsASCII, IsASCIIChr, u"ChrIsASCII")
QB_CHAR_TEST_FUNCTION(FCN_ChrIsControl, IsControlCategoryChr, u"ChrIsControl")

class FCN_ChrName : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_ChrName, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    char16_t c;
    ArgCursor().GetChar(c).CheckNoMoreArgs();
    Value = NewString(UCD.GetChrName(c));
  }
};
QB_REGISTER_FUNCTION(FCN_ChrName, FunctionAttribute(u"ChrName"), CategoryAttribute(fcStrings))

class FCN_ChrBlock : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_ChrBlock, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    char16_t c;
    ArgCursor().GetChar(c).CheckNoMoreArgs();
    Value = NewString(UCD.GetChrBlock(c));
  }
};
QB_REGISTER_FUNCTION(FCN_ChrBlock, FunctionAttribute(u"ChrBlock"), CategoryAttribute(fcStrings))

class FCN_ListChrBlocks : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_ListChrBlocks, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    ArgCursor().CheckNoMoreArgs();
    // The count is read once and serves both as the capacity and as the loop bound. The list keeps
    // the index order of the block table, which is also the order ChrBlockRange searches.
    const int32_t n = UCD.GetBlockCount();
    auto list = std::make_unique<TQuorbexArray>();
    list->SetCapacity(n);
    for (int32_t i = 0; i < n; ++i) list->Add(NewString(UCD.GetBlock(i).BlockName));
    Value = std::move(list);
  }
};
QB_REGISTER_FUNCTION(FCN_ListChrBlocks, FunctionAttribute(u"ChrBlocks"), CategoryAttribute(fcStrings))

// The first block whose name equals the argument with A–Z folded; the structure (start, end).
class FCN_ChrBlockRange : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_ChrBlockRange, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    String name;
    ArgCursor().GetString(name).CheckNoMoreArgs();
    // The wanted name is folded once before the loop, while each block name is folded as it is
    // reached. Spaces and hyphens still count: "basic latin" equals "Basic Latin", but
    // "basiclatin" does not.
    const String wanted = AsciiUpper(name);
    for (int32_t i = 0, n = UCD.GetBlockCount(); i < n; ++i) {
      const TBlockInfo block = UCD.GetBlock(i);
      if (AsciiUpper(block.BlockName) != wanted) continue;
      std::vector<TQBObjectPtr> values;
      // The values must be pushed in the order of the field names given below, start before end,
      // since the two lists are matched by position.
      values.push_back(NewInteger(block.BlockBegin));
      values.push_back(NewInteger(block.BlockEnd));
      Value = TQuorbexStructure::CreateWithValue({u"start", u"end"}, std::move(values));
      return;
    }
    // Reached only when no block matched, an empty table included. The message gets the name as
    // typed, not its folded form.
    Raise(TMsg::NoSuchUnicodeBlock, name);
  }

 private:
  // S is taken by value, so the folding works on a copy and the caller's string keeps its
  // spelling. Units outside a–z, accented letters among them, stay as they are; 'q' (113) becomes
  // 113 − 97 + 65 = 81, 'Q'.
  static String AsciiUpper(String S) {
    for (char16_t& c : S)
      if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
    return S;
  }
};
QB_REGISTER_FUNCTION(FCN_ChrBlockRange, FunctionAttribute(u"ChrBlockRange"), CategoryAttribute(fcStrings))

// chr stays one code unit, so chr(ord(c)) = c for every character: a code above U+FFFF is refused rather than
// cut to its low 16 bits.
class FCN_Character : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_Character, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    int32_t code;
    ArgCursor().GetNonNegativeInt32(code).CheckNoMoreArgs();
    // 65535 still passes; without this test 0x1F600 would become the unrelated unit 0xF600.
    // Surrogate codes such as 0xD800 are accepted, which chr(ord(c)) = c needs for every unit.
    if (code > 0xFFFF) Raise(TMsg::IntNotRepresentable, 32, 16);
    Value = NewString(String(1, char16_t(code)));
  }
};
QB_REGISTER_FUNCTION(FCN_Character, FunctionAttribute(u"chr"), CategoryAttribute(fcStrings))

class FCN_ChrCode : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_ChrCode, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    char16_t c;
    ArgCursor().GetChar(c).CheckNoMoreArgs();
    // The unit widens to its code, so 'A' gives the integer 65, created with base 16, in which it
    // reads 41.
    Value = NewIntegerInBase(16, false, c);
  }
};
QB_REGISTER_FUNCTION(FCN_ChrCode, FunctionAttribute(u"ord"), CategoryAttribute(fcStrings))

// An integral numeric value within the 64-bit range is an integer; any other (½) a real number.
class FCN_ChrNumVal : public TQBSimpleFunction {
  QB_NODE_CLASS(FCN_ChrNumVal, TQBSimpleFunction)
 protected:
  void SimpleFunction() override {
    char16_t c;
    ArgCursor().GetChar(c).CheckNoMoreArgs();
    const long double v = NumericValueOfChr(c);
    // std::round takes halves away from zero: ½ gives 1, which differs from ½, so the value stays
    // real.
    const long double r = std::round(v);
    // The range is tested before the cast, because converting a floating-point value outside
    // int64_t is undefined behaviour. The cast takes r, not v: it truncates, so a v just below 3
    // that SameValue accepts would otherwise give 2.
    if (v >= -9223372036854775807.0L && v <= 9223372036854775806.0L && SameValue(v, r))
      Value = NewInteger(static_cast<int64_t>(r));
    else
      Value = NewRealNumber(v);
  }
};
QB_REGISTER_FUNCTION(FCN_ChrNumVal, FunctionAttribute(u"ChrNumVal"), CategoryAttribute(fcStrings))

// The lowest bit of a 64-bit integer (two's complement, so odd(−3) holds).
template <bool Odd>
class TParityFunction : public TQBSimpleFunction {
 public:
  using TQBSimpleFunction::TQBSimpleFunction;

 protected:
  void SimpleFunction() override {
    int64_t n;
    ArgCursor().GetInt64(n).CheckNoMoreArgs();
    // One expression serves both functions by comparing the bit test with Odd. For −3 the bit is
    // set, so odd yields true and even false; for 0 it is clear, so even yields true. The
    // remainder n % 2 would be −1 for −3, so a comparison with 1 would miss negative odd numbers.
    Value = NewBoolean(((n & 1) != 0) == Odd);
  }
};

class FCN_Odd : public TParityFunction<true> {
  QB_NODE_CLASS(FCN_Odd, TParityFunction<true>)
};
QB_REGISTER_FUNCTION(FCN_Odd, FunctionAttribute(u"odd"), CategoryAttribute(fcMath))

class FCN_Even : public TParityFunction<false> {
  QB_NODE_CLASS(FCN_Even, TParityFunction<false>)
};
QB_REGISTER_FUNCTION(FCN_Even, FunctionAttribute(u"even"), CategoryAttribute(fcMath))

// What the tokenizer, parser, evaluator, value classes and front end share: enumerations, the kernel's
// exceptions, the invariant number formats and small text helpers.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "QBException.h"
#include "QBNumFormat.h"
#include "QBString.h"

enum class TTokenKind : uint8_t {
  tkIntegerLiteral, tkFloatLiteral, tkStringLiteral, tkOperator, tkBracket, tkComma, tkIdentifier, tkImplicitNull
};

enum TIdentAttrib : uint8_t { iaProtected, iaSystem };
// Bit 0 protected, bit 1 system.
using TIdentAttribs = uint8_t;
constexpr TIdentAttribs IdentAttribBit(TIdentAttrib a) { return static_cast<TIdentAttribs>(1u << a); }

enum class TResKind : uint8_t { rkText, rkBitmap, rkSound, rkModel };

struct TResInfo {
  TResKind ResKind = TResKind::rkText;
  String ResName;
  String Meta;
};

enum class TOperator : uint8_t {
  oUnaryPlus, oLooseUnaryPlus, oUnaryMinus, oLooseUnaryMinus, oPlus, oMinus, oAsterisk, oSolidus, oCircumflex,
  oCDot, oCRing, oSqrt, oCross, oExclamation, oQuestion, oPercent, oPermille, oDegrees, oPeriod, oBar, oAmp, oAt,
  oColon, oSemicolon, oLessThan, oLessEqual, oGreaterThan, oGreaterEqual, oEquals, oNotEquals, oApprox, oAnd, oOr,
  oXor, oNand, oNor, oNot, oUnion, oIntersection, oSetDifference, oSymDiff, oComplement, oIn, oNi, oNotIn, oNotNi,
  oSubset, oSubsetEq, oSubsetNEq, oSuperset, oSupersetEq, oSupersetNEq, oDivides, oNDivides, oParallel, oNParallel,
  oOrthogonal, oCircledPlus, oCircledTimes, oCircledDot, oImpliesRight, oImpliesLeft, oEquivalent, oTo, oMapsTo,
  oAssign, oTilde, oNumberSignPrefix, oNumberSignPostfix, oSection, oBackslash
};
constexpr int32_t OperatorCount = 71;

enum class TOperatorKind : uint8_t { okPrefix, okPostfix, okInfix };
enum class TOpAssoc : uint8_t { osLeft, osRight };
// A lower precedence number binds tighter; one number has one associativity.
struct TPrecGroup {
  int32_t Precedence = 0;
  TOpAssoc Associativity = TOpAssoc::osLeft;
};

struct TQBFunctionClassInfo;

// The operator symbol lookup; the tokenizer unit defines kinds, precedences and function classes.
struct TOperatorHelper {
  // The character written for the operator; an ordinal outside 0..70 raises ESyntaxException.
  static char16_t Symbol(int32_t AOrdinal);
  static char16_t Symbol(TOperator AOp) { return Symbol(static_cast<int32_t>(AOp)); }
  static TOperatorKind Kind(int32_t AOrdinal);
  static TOperatorKind Kind(TOperator AOp) { return Kind(static_cast<int32_t>(AOp)); }
  static TPrecGroup Precedence(int32_t AOrdinal);
  static TPrecGroup Precedence(TOperator AOp) { return Precedence(static_cast<int32_t>(AOp)); }
  // The class of the operator's node; FCN_Identity for an ordinal without entry.
  static const TQBFunctionClassInfo* FunctionClass(int32_t AOrdinal);
  static const TQBFunctionClassInfo* FunctionClass(TOperator AOp) { return FunctionClass(static_cast<int32_t>(AOp)); }
};

// A built-in function class as the failure chain records it. The kernel's function classes provide
// the instances; the object model only keeps and compares their addresses.
struct TQBFunctionClassInfo {
  String ClassName;
};
using TQBFunctionClass = const TQBFunctionClassInfo*;
using TQBFunctionClassList = std::vector<TQBFunctionClass>;

QB_DECLARE_EXCEPTION(EKernelException, Exception)
QB_DECLARE_EXCEPTION(EQuorbexObjectException, EKernelException)
QB_DECLARE_EXCEPTION(EArrayException, EQuorbexObjectException)
QB_DECLARE_EXCEPTION(EStructureException, EQuorbexObjectException)
QB_DECLARE_EXCEPTION(EQuorbexOSError, EKernelException)
QB_DECLARE_EXCEPTION(EExpressionException, EKernelException)
QB_DECLARE_EXCEPTION(ESyntaxException, EExpressionException)
QB_DECLARE_EXCEPTION(EParseException, EExpressionException)

// An evaluation error that carries the chain of function classes it has passed, innermost first.
class ERuntimeException : public EExpressionException {
 public:
  explicit ERuntimeException(String AReason) : EExpressionException(std::move(AReason)) {}
  // The exception keeps its own copy of ASource; nullptr leaves Source unassigned.
  ERuntimeException(String AReason, const TQBFunctionClassList* ASource);
  ERuntimeException(const ERuntimeException& E);
  ERuntimeException& operator=(const ERuntimeException& E);
  // nullptr when no chain was given.
  const TQBFunctionClassList* Source() const { return FSource.get(); }

 private:
  std::unique_ptr<TQBFunctionClassList> FSource;
};

QB_DECLARE_EXCEPTION(EInvArgs, ERuntimeException)
QB_DECLARE_EXCEPTION(EUnknownIdentifier, ERuntimeException)
QB_DECLARE_EXCEPTION(EInvalidIdentName, ERuntimeException)
QB_DECLARE_EXCEPTION(EIllegalLValue, ERuntimeException)
QB_DECLARE_EXCEPTION(ETooDeepRecursion, ERuntimeException)
QB_DECLARE_EXCEPTION(EManualAbort, ERuntimeException)
QB_DECLARE_EXCEPTION(EVariableException, EKernelException)
QB_DECLARE_EXCEPTION(EVariableProtectionException, EVariableException)
QB_DECLARE_EXCEPTION(EPropStoreException, EKernelException)
QB_DECLARE_EXCEPTION(EBufferException, EKernelException)
QB_DECLARE_EXCEPTION(EObjStoreLocked, EKernelException)
QB_DECLARE_EXCEPTION(EClientRequestException, EKernelException)
QB_DECLARE_EXCEPTION(EClientVisualizationError, EClientRequestException)

// Number text of the language: en-US conventions, whatever the user's locale.
extern const TFormatSettings USFormatSettings;
// Invariant conventions with a space as thousands separator; only FormatThousands uses it.
extern const TFormatSettings ThousandsFormatSettings;

// Letter first, then letters and decimal digits; no surrogates.
bool IsValidIdent(StringView AName);
// "00 AB 10": two upper-case digits per byte, single spaces between.
String BytesToHex(const uint8_t* Data, int32_t Count);
// The build time of the running program as a day count since 1899-12-30 (UTC, not local time).
double GetLinkTimestamp();
int32_t IndexOfInteger(int32_t AValue, const std::vector<int32_t>& AValues);
// Switches the timer off and on, so that its interval starts anew; nullptr is ignored. GUI thread only.
void RestartTimer(class TTimer* ATimer);
char16_t ToSubscriptChar(char16_t C);
// Groups of three digits separated by spaces: -1 234 567.
String FormatThousands(int32_t AValue);
// Lays out multi-line texts (CR LF separated) as columns next to each other in bands of AMaxWidth.
String ArrangeSideBySide(const std::vector<String>& ATexts, int32_t AMaxWidth, int32_t AGap);

struct TVersion {
  int32_t Major = 0, Minor = 0, Release = 0, Build = 0;
};
String VersionToString(const TVersion& AVersion);

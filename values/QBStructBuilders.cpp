// Builders of the kernel structure types from native data, converters back, and the x87 control-word structure.
#include <cmath>

#include "QBArray.h"
#include "QBMessages.h"
#include "QBColorValues.h"
#include "QBDateEncode.h"
#include "QBRealMatrix.h"
#include "QBStructs.h"
#include "QBValueFactories.h"

namespace {

using TValues = std::vector<TQBObjectPtr>;

// Turns native data into the kernel's typed structures and back. The New... functions collect
// their values in a vector and pass it to Build, which hands it on without names, so the order in
// which a builder pushes its values matters. The converters first test the kernel type with
// IsKernelStruct, then read members by name, so they do not depend on position. The x87 control
// word is the exception: it brings its own member names and becomes a plain structure.
std::unique_ptr<TQuorbexTypedStructure> Build(TKernelStructType AKind, TValues AValues) {
  return NewKernelStructFromValues(AKind, std::move(AValues));
}

// Takes native numbers rather than finished values because the elements of an initializer list are
// const, and an owning pointer could not be moved out of them. 32-bit arguments, signed or
// unsigned, widen to 64 bits without loss.
TValues Ints(std::initializer_list<int64_t> ANumbers) {
  TValues v;
  for (int64_t n : ANumbers) v.push_back(NewInteger(n));
  return v;
}

TValues Reals(std::initializer_list<long double> ANumbers) {
  TValues v;
  for (long double x : ANumbers) v.push_back(NewRealNumber(x));
  return v;
}

// The caller keeps AValue, as the structure gets a clone. A null pointer becomes a null object
// because a typed structure raises on a nil member value.
TQBObjectPtr CloneOrNull(const TQuorbexObject* AValue) {
  return AValue ? AValue->Clone() : std::make_unique<TQuorbexNullObject>();
}

// The cast is unchecked, so call this only after IsKernelStruct has confirmed that the value is a
// structure.
const TQuorbexStructure& AsStructure(const TQuorbexObject& AValue) {
  return static_cast<const TQuorbexStructure&>(AValue);
}

// S must already be known to be a Date structure. GetValue raises if one of the names is missing.
TDateTime StructDate(const TQuorbexStructure& S) {
  return EncodeDate(S.GetValue(u"year")->ToInt64(), S.GetValue(u"month")->ToInt64(), S.GetValue(u"day")->ToInt64());
}

// The counterpart of StructDate for a Time structure, with the same precondition.
TDateTime StructTime(const TQuorbexStructure& S) {
  return EncodeTime(S.GetValue(u"hour")->ToInt64(), S.GetValue(u"minute")->ToInt64(),
                    S.GetValue(u"second")->ToInt64(), S.GetValue(u"millisecond")->ToInt64());
}

}  // namespace

// --- Dates and times ---

std::unique_ptr<TQuorbexTypedStructure> NewDateStruct(int64_t AYear, int64_t AMonth, int64_t ADay) {
  TValues v;
  v.push_back(NewInteger(AYear));
  // The month alone is made with the fsMonth style, so the values are pushed singly instead of
  // going through Ints, which makes plain integers.
  v.push_back(NewIntegerWithStyle(fsMonth, AMonth));
  v.push_back(NewInteger(ADay));
  return Build(TKernelStructType::Date, std::move(v));
}

// The time of day in AValue is decoded too, but dropped.
std::unique_ptr<TQuorbexTypedStructure> NewDateStruct(TDateTime AValue) {
  const TDecodedDateTime d = DecodeDateTime(AValue);
  return NewDateStruct(d.Year, d.Month, d.Day);
}

std::unique_ptr<TQuorbexTypedStructure> NewTimeStruct(int64_t AHour, int64_t AMinute, int64_t ASecond,
                                                      int64_t AMilliSecond) {
  return Build(TKernelStructType::Time, Ints({AHour, AMinute, ASecond, AMilliSecond}));
}

// The date in AValue is dropped; a value that differs only in its day gives the same structure.
std::unique_ptr<TQuorbexTypedStructure> NewTimeStruct(TDateTime AValue) {
  const TDecodedDateTime d = DecodeDateTime(AValue);
  return NewTimeStruct(d.Hour, d.Minute, d.Second, d.MilliSecond);
}

std::unique_ptr<TQuorbexTypedStructure> NewDateTimeStruct(int64_t AYear, int64_t AMonth, int64_t ADay, int64_t AHour,
                                                          int64_t AMinute, int64_t ASecond, int64_t AMilliSecond) {
  TValues v;
  // The two members are typed structures themselves, which is the nesting that StructToDateTime
  // expects and tests when it reads them back.
  v.push_back(NewDateStruct(AYear, AMonth, ADay));
  v.push_back(NewTimeStruct(AHour, AMinute, ASecond, AMilliSecond));
  return Build(TKernelStructType::DateTime, std::move(v));
}

// AValue is decoded once, so the date half and the time half come from the same decoding.
std::unique_ptr<TQuorbexTypedStructure> NewDateTimeStruct(TDateTime AValue) {
  const TDecodedDateTime d = DecodeDateTime(AValue);
  return NewDateTimeStruct(d.Year, d.Month, d.Day, d.Hour, d.Minute, d.Second, d.MilliSecond);
}

// --- Colours ---

std::unique_ptr<TQuorbexTypedStructure> NewRGBStruct(const TRGB& AValue) {
  // StructToRGB reads these components back through the member names red, green and blue.
  return Build(TKernelStructType::RGB, Reals({AValue.Red, AValue.Green, AValue.Blue}));
}

std::unique_ptr<TQuorbexTypedStructure> NewHSVStruct(const THSV& AValue) {
  return Build(TKernelStructType::HSV, Reals({AValue.Hue, AValue.Saturation, AValue.Value}));
}

std::unique_ptr<TQuorbexTypedStructure> NewHSLStruct(const THSL& AValue) {
  return Build(TKernelStructType::HSL, Reals({AValue.Hue, AValue.Saturation, AValue.Lightness}));
}

std::unique_ptr<TQuorbexTypedStructure> NewNamedColorStruct(const String& AName, TColor AColor) {
  TValues v;
  v.push_back(NewString(AName));
  v.push_back(NewColorFromTColor(AColor));
  return Build(TKernelStructType::NamedColor, std::move(v));
}

// --- Members and variables ---

std::unique_ptr<TQuorbexTypedStructure> NewStructMemberStruct(const TMemberRef& AMember) {
  TQBObjectPtr value(AMember.Value);  // ours from here on, also when building fails
  TValues v;
  v.push_back(NewString(AMember.Name));
  // A member without a value is stored as a null object, as a nil value would make the building
  // raise.
  v.push_back(value ? std::move(value) : std::make_unique<TQuorbexNullObject>());
  return Build(TKernelStructType::StructMember, std::move(v));
}

// AValue is borrowed and may be null. The values are pushed in a different order from the
// parameters: the assignment time comes before the value, the protection flag last.
std::unique_ptr<TQuorbexTypedStructure> NewVariableStruct(const String& AName, const String& ADescription,
                                                          const TQuorbexObject* AValue, bool AProtected,
                                                          TDateTime ALastAssignment) {
  TValues v;
  v.push_back(NewString(AName));
  v.push_back(NewString(ADescription));
  v.push_back(NewDateTimeStruct(ALastAssignment));
  v.push_back(CloneOrNull(AValue));
  v.push_back(NewBoolean(AProtected));
  return Build(TKernelStructType::Variable, std::move(v));
}

// Built like NewVariableStruct but without the value, so describing a variable this way does not
// clone what it holds.
std::unique_ptr<TQuorbexTypedStructure> NewVariableMetadataStruct(const String& AName, const String& ADescription,
                                                                  bool AProtected, TDateTime ALastAssignment) {
  TValues v;
  v.push_back(NewString(AName));
  v.push_back(NewString(ADescription));
  v.push_back(NewDateTimeStruct(ALastAssignment));
  v.push_back(NewBoolean(AProtected));
  return Build(TKernelStructType::VariableMetadata, std::move(v));
}

// --- Numbers, sizes, rectangles, points and ranges ---

std::unique_ptr<TQuorbexTypedStructure> NewRationalNumberStruct(const TRationalNumber& AValue) {
  // Numerator and denominator go in as they stand, without reduction: 2/4 is stored as 2 and 4.
  return Build(TKernelStructType::RationalNumber, Ints({AValue.Numerator, AValue.Denominator}));
}

std::unique_ptr<TQuorbexTypedStructure> NewMatrixSizeStruct(int32_t ARows, int32_t ACols) {
  return Build(TKernelStructType::MatrixSize, Ints({ARows, ACols}));
}

std::unique_ptr<TQuorbexTypedStructure> NewMatrixSizeStruct(const TMatrixSize& ASize) {
  return NewMatrixSizeStruct(ASize.FRows, ASize.FCols);
}

// Expects an extent, not corners; the overload for TRect does that conversion.
std::unique_ptr<TQuorbexTypedStructure> NewIntRectStruct(int32_t ALeft, int32_t ATop, int32_t AWidth,
                                                         int32_t AHeight) {
  return Build(TKernelStructType::IntRect, Ints({ALeft, ATop, AWidth, AHeight}));
}

// The corners 10, 5 and 30, 25 give left 10, top 5, width 20 and height 20. The overload above is
// not used because its 32-bit parameters could not hold a width such as 4294967295, which Left
// -2147483648 and Right 2147483647 produce.
std::unique_ptr<TQuorbexTypedStructure> NewIntRectStruct(const TRect& ARect) {
  // In 64 bits, so that extreme corners give their true extent rather than an overflow.
  return Build(TKernelStructType::IntRect,
               Ints({ARect.Left, ARect.Top, int64_t{ARect.Right} - ARect.Left, int64_t{ARect.Bottom} - ARect.Top}));
}

std::unique_ptr<TQuorbexTypedStructure> NewIntPointStruct(int32_t AX, int32_t AY) {
  return Build(TKernelStructType::IntPoint, Ints({AX, AY}));
}

// The step is written even when it is 1, although StructToIntRange would also take a structure
// without one.
std::unique_ptr<TQuorbexTypedStructure> NewIntRangeStruct(int32_t AFrom, int32_t ATo, int32_t AStep) {
  return Build(TKernelStructType::IntRange, Ints({AFrom, ATo, AStep}));
}

// --- Versions, history and visual objects ---

std::unique_ptr<TQuorbexTypedStructure> NewVersionDataStruct(uint32_t AMajor, uint32_t AMinor, uint32_t ARelease,
                                                             uint32_t ABuild) {
  // The unsigned parts widen to 64-bit integers, so 4294967295 stays positive.
  return Build(TKernelStructType::VersionData, Ints({AMajor, AMinor, ARelease, ABuild}));
}

std::unique_ptr<TQuorbexTypedStructure> NewVersionDataStruct(const TVersion& AVersion) {
  return NewVersionDataStruct(static_cast<uint32_t>(AVersion.Major), static_cast<uint32_t>(AVersion.Minor),
                              static_cast<uint32_t>(AVersion.Release), static_cast<uint32_t>(AVersion.Build));
}

// Takes AResult over; an empty pointer is stored as a null object. The start time is pushed before
// the evaluation time, the reverse of the parameter order.
std::unique_ptr<TQuorbexTypedStructure> NewHistoryItemStruct(const String& ACommand, TQBObjectPtr AResult,
                                                             long double AEvalSeconds, TDateTime AStartTime) {
  TValues v;
  v.push_back(NewString(ACommand));
  v.push_back(NewDateTimeStruct(AStartTime));
  v.push_back(NewRealNumber(AEvalSeconds));
  v.push_back(AResult ? std::move(AResult) : std::make_unique<TQuorbexNullObject>());
  return Build(TKernelStructType::HistoryItem, std::move(v));
}

std::unique_ptr<TQuorbexTypedStructure> NewVisualObjectStruct(const TGUID& AGUID, const String& AName,
                                                              const String& AType, const String& ADescription,
                                                              const String& ATitle, const String& ARealm) {
  TValues v;
  // The stored order differs from the parameter order: realm and title come before the
  // description.
  for (const String& s : {GUIDToString(AGUID), AName, AType, ARealm, ATitle, ADescription})
    v.push_back(NewString(s));
  return Build(TKernelStructType::VisualObject, std::move(v));
}

// --- Converters ---

TRationalNumber StructToRationalNumber(const TQuorbexObject& AValue) {
  // This test must come before AsStructure, whose cast checks nothing.
  if (!IsKernelStruct(TKernelStructType::RationalNumber, &AValue))
    Raise(TMsg::InvalidRationalNumberStructure);
  const TQuorbexStructure& s = AsStructure(AValue);
  TRationalNumber r;
  r.Numerator = s.GetValue(u"numerator")->ToInt64();
  r.Denominator = s.GetValue(u"denominator")->ToInt64();
  return r;
}

// A full date-time is tried first, then a lone date, then a lone time. A lone part is returned as
// encoded, with nothing added for the other half.
TDateTime StructToDateTime(const TQuorbexObject& AValue) {
  if (IsKernelStruct(TKernelStructType::DateTime, &AValue)) {
    const TQuorbexStructure& s = AsStructure(AValue);
    const TQuorbexObject* date = s.GetValue(u"date");
    const TQuorbexObject* time = s.GetValue(u"time");
    // The outer type does not vouch for its members: a finished typed structure still lets a
    // member's value be replaced by one of another kind. Both halves are therefore tested before
    // they are cast.
    if (!IsKernelStruct(TKernelStructType::Date, date)) Raise(TMsg::InvalidDateStructure);
    if (!IsKernelStruct(TKernelStructType::Time, time)) Raise(TMsg::InvalidTimeStructure);
    const TDateTime d = StructDate(AsStructure(*date));
    const TDateTime t = StructTime(AsStructure(*time));
    // In a TDateTime the time fraction counts away from zero, also before day 0. Day -2 at 06:00
    // is thus -2 - 0.25 = -2.25, whereas adding would give -1.75, a time on another day.
    return d >= 0 ? d + t : d - t;
  }
  if (IsKernelStruct(TKernelStructType::Date, &AValue)) return StructDate(AsStructure(AValue));
  if (IsKernelStruct(TKernelStructType::Time, &AValue)) return StructTime(AsStructure(AValue));
  Raise(TMsg::InvalidDatetimeStructure);
}

// Owns AValue, so it is freed whether the conversion returns or raises.
TDateTime StructToDateTimeFree(TQBObjectPtr AValue) {
  if (!AValue) Raise(TMsg::InvalidDatetimeStructure);
  return StructToDateTime(*AValue);
}

void StructToIntRange(const TQuorbexObject& AValue, int32_t& AFrom, int32_t& ATo, int32_t& AStep) {
  if (!IsKernelStruct(TKernelStructType::IntRange, &AValue)) Raise(TMsg::InvalidIntegerRangeStructure);
  const TQuorbexStructure& s = AsStructure(AValue);
  const int32_t from = s.GetValue(u"from")->ToInt32();
  const int32_t to = s.GetValue(u"to")->ToInt32();
  // A structure without a step member counts as having step 1.
  const int32_t step = s.HasMember(u"step") ? s.GetValue(u"step")->ToInt32() : 1;
  // The results are assigned after the last conversion, so a call that raises leaves the caller's
  // variables as they were.
  AFrom = from;
  ATo = to;
  AStep = step;
}

// --- The x87 control word ---

std::unique_ptr<TQuorbexStructure> NewFPUControlWordStruct(uint16_t AControlWord) {
  // Bits 6, 7 and 13 to 15 are reserved and do not change which default the word is.
  const uint16_t significant = AControlWord & 0x1F3F;
  // The comparison uses the masked word: 0x1372 differs from 0x1332 just in reserved bit 6 and is
  // still named the RTL default. Other words get an empty comment.
  const char16_t* comment = significant == 0x1332 ? u"RTL default" : significant == 0x133F ? u"Platform default" : u"";
  std::vector<String> names{u"ControlWord", u"comment"};
  TValues v;
  // The word is stored whole, reserved bits included, not in its masked form.
  v.push_back(NewIntegerInBase(16, false, AControlWord));
  v.push_back(NewString(comment));
  int bit = 0;
  // The names follow bits 0 to 5, so their order must not change. On the x87 a set bit masks the
  // exception, so true means masked. For 0x1332 the low six bits are 110010, which makes
  // Denormalized, Underflow and Precision true and the other three false.
  for (const char16_t* n : {u"InvalidOp", u"Denormalized", u"ZeroDivide", u"Overflow", u"Underflow", u"Precision"}) {
    names.push_back(n);
    v.push_back(NewBoolean((AControlWord >> bit++) & 1));
  }
  // CreateWithValue raises unless names and values are equal in number, which is why the loop adds
  // one of both on each pass.
  return TQuorbexStructure::CreateWithValue(names, std::move(v));
}

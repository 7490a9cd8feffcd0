// Format options and the text of integers, reals and complex numbers under them.
#pragma once

#include <bitset>
#include <climits>
#include <cstdint>

#include "QBComplex.h"
#include "QBString.h"

enum TNumberFormat : uint8_t { nfDefault, nfFraction, nfFixed, nfExponent, nfDefExp };

using TNumberBase = uint8_t;  // 2 … 36

// Set of bases 2 … 36; bit b stands for base b.
struct TNumberBases {
  uint64_t Bits = 0;
  constexpr TNumberBases() = default;
  constexpr TNumberBases(std::initializer_list<int> bases) {
    for (int b : bases) Bits |= uint64_t(1) << b;
  }
  constexpr bool Contains(int base) const { return base >= 2 && base <= 36 && (Bits >> base) & 1; }
  constexpr void Include(int base) {
    if (base >= 2 && base <= 36) Bits |= uint64_t(1) << base;
  }
  constexpr void Exclude(int base) {
    if (base >= 2 && base <= 36) Bits &= ~(uint64_t(1) << base);
  }
  constexpr bool Empty() const { return Bits == 0; }
  friend constexpr bool operator==(TNumberBases, TNumberBases) = default;
};

// The digit count that asks for a real's shortest text that reads back as the same 80-bit value (the input
// form; up to 21 digits); any other count shows at most 18.
inline constexpr uint16_t kRoundTripDigits = 0xFFFF;

struct TFormatOptions {
  struct TNumberOptions {
    uint8_t Base;
    TNumberFormat NumberFormat;
    uint16_t NumDigits;
    uint8_t MinLength;
    char16_t DecimalSeparator;
    char16_t MinusSign;
    uint8_t IntGrouping;
    char16_t IntGropingChar;  // the field's name is spelled so
    uint8_t FracGrouping;
    char16_t FracGroupingChar;
    bool PrettyExp;
    TNumberBases PreferredBases;
  };
  struct TComplexOptions {
    char16_t ImaginaryUnit;
    char16_t MultiplicationSign;
    char16_t PlusSign;
    char16_t MinusSign;
    bool Spaced;
    String ImaginarySuffix() const;
    String PlusStr() const;
    String MinusStr() const;
  };
  struct TVectorOptions {
    int32_t MaxLen;
    int32_t VerticalUntil;
    char16_t BasisChar;
    String LeftDelim, ComponentSep, RightDelim;
  };
  struct TStringOptions {
    int32_t MaxLen;
    String NewLineStr;
    bool Quoted;
  };
  struct TListOptions {
    int32_t MaxLen;
    String LeftDelim, ElementSep, RightDelim;
  };
  struct TStructureOptions {
    String AccessSep, ValueSep, LeftDelim, RightDelim, MemberSep;
  };
  struct TSetOptions {
    int32_t MaxLen;
    String LeftDelim, ElementSep, RightDelim, EmptySetSymbol;
  };

  TNumberOptions Numbers;
  TComplexOptions Complex;
  TVectorOptions Vectors;
  TStringOptions Strings;
  TListOptions Lists;
  TStructureOptions Structures;
  TSetOptions Sets;
};

// The screen form, the re-readable input form and the plain text form.
extern const TFormatOptions DefaultFormatOptions;
extern const TFormatOptions InputFormatOptions;
extern const TFormatOptions PlainFormatOptions;

enum TFormatStyle : uint8_t { fsDefault, fsMonth, fsDayOfWeek, fsMidiInstrument };

// N under Numbers.Base, MinLength, MinusSign and the integer grouping.
String IntToStrBase(const TFormatOptions& AFormatOptions, int64_t N);
String IntToStrBase(const TFormatOptions::TNumberOptions& ANumberOptions, int64_t N);
// IntToStrBase's text appended to AOut; plain decimal digits (base 10, no least length, no grouping) written
// without a text of their own on the way.
void AppendIntToStrBase(String& AOut, const TFormatOptions::TNumberOptions& ANumberOptions, int64_t N);
// The room PlainDecimalDigits needs: 19 digits and a sign.
constexpr size_t PlainDecimalRoom = 20;
// IntToStrBase's text of N in plain decimal digits (base 10, no least length, no grouping), AMinus before a
// negative one, written backwards so that it ends just before AEnd; its first unit's place. Inline: the callers
// write one number after another.
inline char16_t* PlainDecimalDigits(char16_t* AEnd, int64_t N, char16_t AMinus) {
  char16_t* at = AEnd;
  uint64_t u = N < 0 ? 0 - static_cast<uint64_t>(N) : static_cast<uint64_t>(N);
  // Two digits a division.
  for (; u >= 100; u /= 100) {
    const auto pair = static_cast<uint32_t>(u % 100);
    *--at = static_cast<char16_t>(u'0' + pair % 10);
    *--at = static_cast<char16_t>(u'0' + pair / 10);
  }
  *--at = static_cast<char16_t>(u'0' + u % 10);
  if (u >= 10) *--at = static_cast<char16_t>(u'0' + u / 10);
  if (N < 0) *--at = AMinus;
  return at;
}
// X under the number options: notation, digits, minus sign, pretty exponent and grouping.
String RealToStr(const TFormatOptions& AFormatOptions, long double X);
String RealToStr(const TFormatOptions::TNumberOptions& ANumberOptions, long double X);
String ComplexToStr(const TQBC& Z, bool AFuzzy, const TFormatOptions& AFormatOptions);
TFormatOptions WithNumberFormat(const TFormatOptions& AFormatOptions, TNumberFormat ANumberFormat);
// Options that ask for text the language reads back as the same value (the input form): a rational is written as
// its fraction, and a value's own display settings (base, grouping, notation, style) do not apply.
inline bool IsReadBackForm(const TFormatOptions& AFormatOptions) {
  return AFormatOptions.Numbers.NumDigits == kRoundTripDigits;
}

String FormatStyleName(TFormatStyle AStyle);
// Exact, case-sensitive; an unknown name raises Exception "Unknown number format "%s".".
TFormatStyle StrToFormatStyle(StringView AName);

// The invariant en-US conventions of all number text: "." as decimal point, no grouping.
struct TFormatSettings {
  char16_t DecimalSeparator;
  char16_t ThousandSeparator;
};
extern const TFormatSettings InvariantFormatSettings;

// The decimal digits of a finite real reduced to 18 significant digits, halves away from zero.
// Digits holds no trailing zeros (empty for zero); value = 0.Digits × 10^Exponent.
struct TDecimalDigits {
  bool Negative = false;
  int32_t Exponent = 0;
  std::string Digits;
};
TDecimalDigits RealToDecimalDigits(long double X, int ASignificant = 18);

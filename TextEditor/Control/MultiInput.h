// TMultiInputBox: small modal dialogs asking for one value (text, character, checked text, integer, real); OK is
// enabled only while the input is valid.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>

#include "QBString.h"

class QWidget;

// The edit box's letter-case mode: typed letters kept, made capitals or made small.
enum TEditCharCase : uint8_t { ecNormal, ecUpperCase, ecLowerCase };

enum TAllowOnlyOption : uint8_t {
  aoCapitalAZ, aoSmallAZ, aoAZ, aoLetters, aoDigits, aoSpace, aoPeriod, aoComma, aoSemicolon, aoHyphenMinus, aoPlus,
  aoUnderscore, aoAsterisk
};

// A set of character classes, bit n for ordinal n; empty means no restriction.
class TAllowOnlyOptions {
 public:
  constexpr TAllowOnlyOptions() = default;
  constexpr TAllowOnlyOptions(std::initializer_list<TAllowOnlyOption> Members) {
    for (TAllowOnlyOption o : Members) Include(o);
  }
  constexpr bool Contains(TAllowOnlyOption o) const { return (FBits >> o) & 1; }
  constexpr void Include(TAllowOnlyOption o) { FBits = static_cast<uint16_t>(FBits | (1u << o)); }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr uint16_t Bits() const { return FBits; }
  friend constexpr bool operator==(TAllowOnlyOptions, TAllowOnlyOptions) = default;

 private:
  uint16_t FBits = 0;
};

// Takes the current text; true: acceptable.
using TInputVerifierFunc = std::function<bool(const String& AText)>;

// The checks behind the OK button. CharCheck widens the set as it checks (aoLetters adds aoAZ, aoAZ the two
// alphabets). The numbers convert with the user's locale (QLocale), never the C library's.
bool CharCheck(const String& AText, bool AAllowEmpty, TAllowOnlyOptions& AAllowOnly);
bool IntCheck(const String& AText, int32_t AMin, int32_t AMax, int32_t* AValue = nullptr);
bool FloatCheck(const String& AText, double AMin, double AMax, double* AValue = nullptr);
// A real in the user's locale's general format.
String FloatText(double AValue);

// Each returns true exactly when the user closed the dialog with OK; only then is Value written. Not re-entrant:
// a check must not open another box.
class TMultiInputBox {
 public:
  static bool TextInputBox(QWidget* AOwner, const String& ATitle, const String& APrompt, String& Value,
                           TEditCharCase ACharCase, bool AAllowEmptyString, TAllowOnlyOptions AAllowOnly);
  static bool CharInputBox(QWidget* AOwner, const String& ATitle, const String& APrompt, char16_t& Value,
                           TEditCharCase ACharCase, TAllowOnlyOptions AAllowOnly);
  static bool TextInputBoxEx(QWidget* AOwner, const String& ATitle, const String& APrompt, String& Value,
                             TEditCharCase ACharCase, const TInputVerifierFunc& AInputVerifierFunc);
  static bool NumInputBox(QWidget* AOwner, const String& ATitle, const String& APrompt, int32_t& Value,
                          int32_t AMin, int32_t AMax);
  static bool FloatInputBox(QWidget* AOwner, const String& ATitle, const String& APrompt, double& Value,
                            double AMin, double AMax);
};

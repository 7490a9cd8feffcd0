// Format-style text building with the invariant en-US conventions, whatever the process locale.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <type_traits>
#include <variant>

#include "QBString.h"

// One argument of Format: integers, reals and strings.
class TFormatArg {
 public:
  template <typename T, std::enable_if_t<std::is_integral_v<T> && std::is_signed_v<T>, int> = 0>
  TFormatArg(T v) : FValue(static_cast<int64_t>(v)) {}
  template <typename T, std::enable_if_t<std::is_integral_v<T> && std::is_unsigned_v<T> &&
                                             !std::is_same_v<T, char16_t> && !std::is_same_v<T, bool>,
                                         int> = 0>
  TFormatArg(T v) : FValue(static_cast<uint64_t>(v)) {}
  TFormatArg(char16_t c) : FValue(String(1, c)) {}
  TFormatArg(long double v) : FValue(v) {}
  TFormatArg(double v) : FValue(static_cast<long double>(v)) {}
  TFormatArg(String v) : FValue(std::move(v)) {}
  TFormatArg(StringView v) : FValue(String(v)) {}
  TFormatArg(const char16_t* v) : FValue(String(v)) {}

  const std::variant<int64_t, uint64_t, long double, String>& Value() const { return FValue; }

 private:
  std::variant<int64_t, uint64_t, long double, String> FValue;
};

// Format specifiers: %[-][width][.precision]type with type d, u, x (upper-case digits), s, f, e, g
// and %% for a percent sign. A missing or mistyped argument raises EConvertError.
String FormatV(StringView fmt, std::initializer_list<TFormatArg> args);

template <typename... Args>
String Format(StringView fmt, Args&&... args) {
  return FormatV(fmt, {TFormatArg(std::forward<Args>(args))...});
}

// printf-style conversion of one real under the pinned "C" locale (the decimal point is always ".").
std::string CFormatReal(const char* printfFormat, long double value);

// The general format with 15 significant digits: plain up to 15 integer digits and down to 1E-5, else
// d.dddE±x; "NAN", "INF", "-INF".
String FloatGeneral15(long double X);

// Text to real under the pinned "C" locale; the whole text must be consumed.
bool TryCStrToReal(std::string_view text, long double& value);

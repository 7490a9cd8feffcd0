// Number text of the 3D layer.
#include "ZglNumText.h"

#include <charconv>
#include <cmath>
#include <string>

#include "QBException.h"
#include "QBFormat.h"
#include "QBFormatFloat.h"

const TFormatSettings ZglFormatSettings = {u'.', u','};

String ZglFixed4(float AValue) {
  if (std::isfinite(AValue) && std::fabs(AValue) >= 1e10f)
    return FormatFloat(u"0.000000000E+00", AValue, ZglFormatSettings);
  return FormatFloat(u"0.0000", AValue, ZglFormatSettings);
}

namespace {

// Copies an ASCII number token into the buffer; false for a character outside ASCII or a token too long for it.
bool ToAscii(StringView AText, char* ABuffer, std::size_t ACapacity, std::size_t& ALength) {
  if (AText.size() > ACapacity) return false;
  for (std::size_t i = 0; i < AText.size(); ++i) {
    if (AText[i] > 0x7F) return false;
    ABuffer[i] = static_cast<char>(AText[i]);
  }
  ALength = AText.size();
  return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The decimal form; from_chars alone would also take "inf", "nan" and hexadecimal forms.
bool IsDecimalReal(const char* s, std::size_t n) {
  std::size_t i = 0;
  if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < n && IsDigit(s[i])) ++i, ++digits;
  if (i < n && s[i] == '.') {
    ++i;
    while (i < n && IsDigit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t expDigits = 0;
    while (i < n && IsDigit(s[i])) ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  return i == n;
}

}  // namespace

bool TryZglTextToFloat(StringView AText, float& AValue) {
  char buffer[64];
  std::size_t n = 0;
  std::string longText;
  const char* s = buffer;
  if (!ToAscii(AText, buffer, sizeof buffer, n)) {
    for (char16_t c : AText)
      if (c > 0x7F) return false;
    longText = Utf16ToUtf8(AText);
    s = longText.data();
    n = longText.size();
  }
  if (!IsDecimalReal(s, n)) return false;
  const char* begin = s[0] == '+' ? s + 1 : s;
  double v = 0;
  const auto [end, ec] = std::from_chars(begin, s + n, v);
  if (ec == std::errc::result_out_of_range) {
    // Beyond double: the pinned "C" conversion to extended, then to single (an infinity or zero).
    long double e = 0;
    if (!TryCStrToReal(std::string_view(s, n), e)) return false;
    AValue = static_cast<float>(e);
    return true;
  }
  if (ec != std::errc() || end != s + n) return false;
  AValue = static_cast<float>(v);
  return true;
}

bool TryZglTextToInt(StringView AText, int32_t& AValue) {
  std::size_t i = 0;
  const bool negative = !AText.empty() && AText[0] == u'-';
  if (!AText.empty() && (AText[0] == u'+' || AText[0] == u'-')) ++i;
  if (i == AText.size()) return false;
  // Accumulated as a magnitude in 64 bits, which the 32-bit limit keeps far from overflowing.
  const uint64_t limit = negative ? 2147483648ull : 2147483647ull;
  uint64_t v = 0;
  for (; i < AText.size(); ++i) {
    const char16_t c = AText[i];
    if (c < u'0' || c > u'9') return false;
    v = v * 10 + (c - u'0');
    if (v > limit) return false;
  }
  AValue = negative ? static_cast<int32_t>(-static_cast<int64_t>(v)) : static_cast<int32_t>(v);
  return true;
}

float ZglTextToFloat(StringView AText) {
  float v = 0;
  if (!TryZglTextToFloat(AText, v)) throw EConvertError(Format(u"'%s' is not a valid floating point value", AText));
  return v;
}

int32_t ZglTextToInt(StringView AText) {
  int32_t v = 0;
  if (!TryZglTextToInt(AText, v)) throw EConvertError(Format(u"'%s' is not a valid integer value", AText));
  return v;
}

bool ZglSameText(StringView A, StringView B) {
  if (A.size() != B.size()) return false;
  const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
  for (std::size_t i = 0; i < A.size(); ++i)
    if (lower(A[i]) != lower(B[i])) return false;
  return true;
}

// UTF-16 string type of the system and the one pair of UTF-8 conversions used at its edges.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

using String = std::u16string;
using StringView = std::u16string_view;

// Invalid input (bad UTF-8 sequences, lone surrogates) becomes U+FFFD; nothing is dropped silently.
String Utf8ToUtf16(std::string_view s);
std::string Utf16ToUtf8(StringView s);

// ASCII-only literal helper for building texts from narrow strings (digits, fixed English texts).
String AsciiToString(std::string_view s);

// Plain decimal text with an ASCII "-", the form of Delphi's IntToStr.
String IntToStr(int64_t n);
String UIntToStr(uint64_t n);

// Small routines the editor control and its document share: change areas, class, font and find records,
// separator positions, the lock-key test and the location of the replacement-code list.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "CaretPos.h"
#include "QBGeometry.h"
#include "QBString.h"
#include "QBSysColors.h"
#include "TextLines.h"

enum TFontStyle : uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };

// A set of font styles in one byte: bit n stands for ordinal n.
class TFontStyles {
 public:
  constexpr TFontStyles() = default;
  constexpr TFontStyles(std::initializer_list<TFontStyle> Members) {
    for (TFontStyle s : Members) Include(s);
  }
  constexpr bool Contains(TFontStyle s) const { return (FBits >> s) & 1; }
  constexpr void Include(TFontStyle s) { FBits |= static_cast<uint8_t>(1u << s); }
  constexpr void Exclude(TFontStyle s) { FBits &= static_cast<uint8_t>(~(1u << s)); }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr uint8_t Bits() const { return FBits; }
  friend constexpr bool operator==(TFontStyles, TFontStyles) = default;

 private:
  uint8_t FBits = 0;
};

// The editor's character format; a formatting processor changes only Color and Style.
struct TFontRecord {
  int32_t Size = 0;  // points
  TFontStyles Style;
  TColor Color = 0;
  TSize BoxSize;
  friend bool operator==(const TFontRecord&, const TFontRecord&) = default;
};

struct TClassRecord {
  String Name;  // the line-class name
  TFontRecord Format;
};

// UCBlock 0 is a text search; n >= 1 the characters of Unicode block n - 1; -1 every character above U+007F,
// -2 control characters, -3 noncharacters. With Linebreak, backslash-n in SearchString stands for a line break.
struct TFindQuery {
  String SearchString;
  bool MatchCase = false;
  bool MatchWord = false;
  bool Linebreak = false;
  int32_t UCBlock = 0;
  friend bool operator==(const TFindQuery&, const TFindQuery&) = default;
};

TChangeRecord MakeChangeRecord(TChangeType AChangeType, int32_t Data1 = 0, int32_t Data2 = 0, int32_t Data3 = 0,
                               int32_t Data4 = 0);
// Whether A's area lies within B's (inclusive).
bool ChangeContained(const TChangeRecord& A, const TChangeRecord& B);
// A change whose area covers both; the control passes the processor's change as A, the document's as B.
TChangeRecord MergeChanges(const TChangeRecord& A, const TChangeRecord& B);

TFontRecord MakeFontRecord(int32_t ASize, TFontStyles AStyle, TColor AColor);
TClassRecord MakeClassRecord(const String& AName, int32_t ASize, TFontStyles AStyle, TColor AColor);
TFindQuery MakeFindQuery(const String& ASearchString, bool AMatchCase, bool AMatchWord, bool ALinebreak);
TFindQuery MakeBlockFindQuery(int32_t ABlock);

// The 1-based positions of the separator in the text (occurrences may overlap); returns their number.
inline int32_t FindAllPositions(StringView Text, StringView Separator, std::vector<int32_t>& Positions) {
  return FindSeparatorPositions(Text, Separator, Positions);
}
// The same, with one more entry, text length + 1, after the last position; the count excludes it.
int32_t FindAllPositionsWithEnd(StringView Text, StringView Separator, std::vector<int32_t>& Positions);
inline std::vector<String> SplitLines(StringView Text, StringView Separator) {
  std::vector<String> R;
  SplitLines(Text, Separator, R);
  return R;
}

// The toggle state of a lock key for the calling thread (the editor asks it for Scroll Lock).
bool IsKeyToggled(int32_t AVirtualKey);

// The user's replacement-code list file under the application-data folder. When it does not exist but the
// machine-wide folder (the first that has one) holds one under the same relative path, the user's folders are made and that file is
// copied there (never over an existing file); a failed copy raises EInOutError. Empty without a user folder.
String GetSwaplistFileName();

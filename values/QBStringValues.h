// The string value TQuorbexString: a text of UTF-16 code units that is an ordered container of characters.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "QBArray.h"
#include "QBComplexMatrix.h"
#include "QBComplexVector.h"

class TEncoding;

class TQuorbexString : public TQuorbexObject {
  QBO_CLASS(TQuorbexString, TQuorbexObject)
 public:
  TQuorbexString() = default;
  // CreateWithValue: the text as given, no display limit.
  explicit TQuorbexString(String AValue) : FValue(std::move(AValue)) {}
  // The plain text of any value, so that it doubles as the conversion of a value to a string.
  explicit TQuorbexString(const TQuorbexObject& AObject);
  TQuorbexString(const TQuorbexString& AValue) : TQuorbexString(static_cast<const TQuorbexObject&>(AValue)) {}
  static std::unique_ptr<TQuorbexString> CreateWithValue(String AValue);
  // The copy Clone makes of a short plain text, its text copied once: for lists copying their elements.
  static TQuorbexString* ShortCopy(const TQuorbexString& AText) { return new TQuorbexString(AText.FValue, 0); }
  // A text of one character, written in place (a text handed over is moved twice on the way in).
  static std::unique_ptr<TQuorbexString> OfCharacter(char16_t ACharacter);
  // The texts in order, allocated once.
  static std::unique_ptr<TQuorbexString> Concat(const std::vector<const TQuorbexString*>& AArgs);
  // The text of a file; with a null encoding the file's own is detected (UTF-8 when detection gives no
  // firm verdict). A byte-order mark of the encoding is skipped; AParams is ignored.
  static std::unique_ptr<TQuorbexString> LoadFromFile(const String& AFileName, const TEncoding* AEncoding,
                                                      const String& AParams);

  const String& Value() const { return FValue; }
  // Hands the text over and leaves the string empty: for a value about to be replaced by one that extends it.
  String ExtractValue() { return std::move(FValue); }
  // Gives back a text that ExtractValue handed over, when nothing replaced the value after all.
  void RestoreValue(String AValue) { FValue = std::move(AValue); }

  // Container view: the characters, each a new one-character string.
  int32_t GetValueCount() const override { return static_cast<int32_t>(FValue.size()); }
  TQBObjectPtr GetValue(int32_t Index) const override;
  // The characters as GetValue gives them, the list made at its length.
  std::unique_ptr<TQuorbexArray> ToList() const override;
  // The list of AText's characters, each a text of its own: ToList's value of a plain text holding AText.
  static std::unique_ptr<TQuorbexArray> CharactersOf(const String& AText);
  // AList made the list CharactersOf makes of AText (its capacity the length, no element limit), its own plain
  // one-character texts written again where it has them: a list made before, held to be made again.
  static void CharactersInto(TQuorbexArray& AList, StringView AText);
  // AList made the list sort gives of CharactersOf's list of AText: the characters ordered as SortClassCompare
  // orders one-character texts, folded first, then by unit.
  static void SortedCharactersInto(TQuorbexArray& AList, StringView AText);
  // AValue must be a one-character string; it is freed in every case.
  void SetValue(int32_t Index, TQBObjectPtr AValue) override;
  void AddNumbersToArray(TQuorbexArray&, int32_t) const override {}
  int32_t GetMaxLen() const override { return FMaxLen; }
  void SetMaxLen(int32_t AValue) override { FMaxLen = AValue; }
  uint64_t GetMemorySize() const override { return 2 * static_cast<uint64_t>(FValue.size()); }

  String ToString() const override { return FValue; }
  // Cut to the display limit with "…", then quoted with doubled quotes when the options say so.
  String GetAsMultilineText(const TFormatOptions& AOptions) const override;
  // The multi-line text with every CR LF replaced by the options' new-line symbol.
  String GetAsSingleLineText(const TFormatOptions& AOptions) const override;

  bool Equals(const TQuorbexObject* Obj) const override;
  int32_t SortClassGetHashCode() const override;
  TSortClass SortClass() const override { return TSortClass::SORTCLASS_TEXT; }
  // ASCII letters folded to upper case first, then the exact code units decide.
  int32_t SortClassCompare(const TQuorbexObject& Left, const TQuorbexObject& Right) const override;
  // The order SortClassCompare gives two texts of the plain class: letters folded to one case first, then by unit.
  // Inline, as sorts compare short texts over and over.
  static int32_t CompareValues(const String& S, const String& T) {
    const auto fold = [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; };
    const size_t n = std::min(S.size(), T.size());
    for (size_t i = 0; i < n; ++i) {
      const char16_t a = fold(S[i]), b = fold(T[i]);
      if (a != b) return a < b ? -1 : 1;
    }
    if (S.size() != T.size()) return S.size() < T.size() ? -1 : 1;
    for (size_t i = 0; i < n; ++i)
      if (S[i] != T[i]) return S[i] < T[i] ? -1 : 1;
    return 0;
  }
  bool SortClassSameObject(const TQuorbexObject& Left, const TQuorbexObject& Right,
                           long double AEpsilon) const override;

  // Parts by position: new strings. A start below 1 counts as 1 with the count unchanged.
  TQBObjectPtr First(int32_t N) const override;
  TQBObjectPtr Last(int32_t N) const override;
  TQBObjectPtr Part(int32_t A, int32_t B) const override;
  TQBObjectPtr Part(int32_t A) const override;
  TQBObjectPtr Part(const std::vector<TRange>& ARanges) const override;
  // 1-based indices, repeats allowed; anything outside 1..length raises.
  TQBObjectPtr Part(const std::vector<int32_t>& AIndices) const override;
  TQBObjectPtr RotLeft(int32_t N) const override;
  TQBObjectPtr RotRight(int32_t N) const override;
  TQBObjectPtr RemoveDuplicates() const override;
  TQBObjectPtr RemoveAdjacentDuplicates() const override;

  // The callbacks see one scratch one-character string, overwritten for each position.
  TQBObjectPtr Filter(const TQBOPredicate& APredicate) const override;
  int32_t Count(const TQBOPredicate& APredicate) const override;
  bool Exists(const TQBOPredicate& APredicate) const override;
  bool ForAll(const TQBOPredicate& APredicate) const override;
  // The 1-based position of a string's whole text as a substring, or null (also for the empty string and
  // for any value that is no string).
  TQBObjectPtr IndexOfValue(const TQuorbexObject& AObj) const override;
  TQBObjectPtr Accumulate(const TQuorbexObject& AInitialValue, const TQBOAccumulator& AFunction) const override;
  std::unique_ptr<TQuorbexArray> AccumulateStepsList(const TQuorbexObject& AInitialValue,
                                                     const TQBOAccumulator& AFunction) const override;
  // In place; a string has no level below 1, so ALevel > 1 does nothing. The function must return a
  // one-character string; characters already changed stay changed when it raises.
  void Apply(const TQBOFunction& AFunction, const TQBOPredicate& ACondition, int32_t ALevel) override;
  // ANewValue (borrowed) must convert to a character, checked before anything changes.
  void Replace(const TQBOPredicate& APredicate, const TQuorbexObject& ANewValue, int32_t ALevel) override;
  using TQuorbexObject::Replace;

  // Appends the element's single character.
  void Append(TQBObjectPtr AElement) override;
  // Appends the element's whole text.
  void ExtendWith(TQBObjectPtr AElement) override;
  // The element's whole text begins at AIndex: 1..length + 1, or negative with −1 after the last character.
  void Insert(int32_t AIndex, TQBObjectPtr AElement) override;
  using TQuorbexObject::Remove;
  // Positions outside 1..length are ignored, repeated ones remove once.
  void Remove(const std::vector<int32_t>& AIndices) override;
  void RemoveFirst(int32_t N) override;
  void Truncate(int32_t ANewLength) override;
  void Swap(int32_t Index1, int32_t Index2) override;
  void Shuffle() override;
  void Reverse() override;

  char16_t ToCharacter() const override;
  bool GetBinaryData(const uint8_t*& Buf, uint64_t& Len) const override;
  // UTF-16 little-endian; an odd last byte is dropped.
  void SetBinaryData(const uint8_t* Buf, uint64_t Len) override;
  using TQuorbexObject::SetBinaryData;

  // Conversions by reading the text (QBStringConversions.cpp).
  bool TryToInt64(int64_t& AValue) const override;
  bool TryToInt32(int32_t& AValue) const override;
  bool TryToQBR(long double& AValue) const override;
  bool TryToQBC(TQBC& AValue) const override;
  bool TryToQBI(int64_t& AValue) const override;
  // "a/b" of two integers in lowest terms (a zero denominator raises), else the nearest fraction of a real.
  bool TryToRat(TRationalNumber& AValue) const override;
  long double ToRealNumber() const override;
  TQBC ToComplexNumber() const override;
  // An integer, else a real, else a rational, else a complex number value.
  TQBObjectPtr ToNumber() const override;
  // Only the trimmed words "true" and "false", in any case.
  bool ToBoolean() const override;
  TRGB ToColor() const override;
  // Components separated by TAB, ",", ";" or LF; a trailing separator is allowed.
  TRealVector ToRealVector() const override;
  TComplexVector ToComplexVector() const override;
  // A real vector value, or when the text is no real vector, a complex vector value.
  std::unique_ptr<TQuorbexVector> ToVector() const override;
  // Rows at CR LF, entries at ",", ";" and TAB.
  TRealMatrix ToRealMatrix() const override;
  TComplexMatrix ToComplexMatrix() const override;
  // Rows at CR LF, cells at TAB, short rows padded.
  TQBTable ToTable() const override;

 private:
  String FValue;
  int32_t FMaxLen = 0;

  TQuorbexString(const String& AValue, int) : FValue(AValue) {}
  // ACount times ACharacter, made in place: OfCharacter's.
  TQuorbexString(size_t ACount, char16_t ACharacter) : FValue(ACount, ACharacter) {}

  // The scratch view of the character algorithms.
  static std::unique_ptr<TQuorbexString> NewView() { return std::make_unique<TQuorbexString>(String(1, u'\0')); }
  std::unique_ptr<TQuorbexString> Sub(size_t APos, size_t ACount) const;
  std::unique_ptr<TQuorbexString> Rotated(int64_t N) const;
};

// A string value whose text is exactly one UTF-16 code unit.
bool IsCharacterString(const TQuorbexObject* AObject);

// Small value classes for the object-model tests: an integer, a real and a planar grid of integers.
#pragma once

#include <cmath>

#include "QBFormat.h"
#include "QBObjects.h"

// Turns texts into std::string, so they compare with plain literals and print readably when a test
// fails.
inline std::string U8(const String& s) { return Utf16ToUtf8(s); }

// A number holding an 80-bit real; integral values convert to integers.
class TTestNumber : public TQuorbexNumber {
  QBO_CLASS(TTestNumber, TQuorbexNumber)
 public:
  explicit TTestNumber(long double AValue = 0) : FValue(AValue) {}
  // The cast is unchecked, so AObject must really be a TTestNumber.
  explicit TTestNumber(const TQuorbexObject& AObject) : FValue(static_cast<const TTestNumber&>(AObject).FValue) {}
  long double Value() const { return FValue; }
  bool TryToQBR(long double& v) const override {
    v = FValue;
    return true;
  }
  bool TryToQBI(int64_t& v) const override {
    // 2.5 differs from its floor and is refused, and NaN fails the same test because it is unequal
    // to itself. The bound 9e18 lies just under the largest int64_t, about 9.22e18, so the cast
    // below cannot overflow; it also stops infinities. On refusal v is left unchanged.
    if (FValue != std::floor(FValue) || std::fabs(FValue) > 9e18L) return false;
    v = static_cast<int64_t>(FValue);
    return true;
  }
  bool TryToInt64(int64_t& v) const override { return TryToQBI(v); }
  bool TryToInt32(int32_t& v) const override {
    int64_t w;
    // 3000000000 passes TryToQBI but exceeds INT32_MAX, so it is refused here instead of being cut
    // to 32 bits.
    if (!TryToQBI(w) || w < INT32_MIN || w > INT32_MAX) return false;
    v = static_cast<int32_t>(w);
    return true;
  }
  long double ToRealNumber() const override { return FValue; }
  // A number is a leaf, so it contributes one copy of itself, owned by the list.
  void AddNumbersToArray(TQuorbexArray& AList, int32_t) const override { AList.Add(Clone()); }
  String GetAsSingleLineText(const TFormatOptions&) const override { return ToString(); }
  String ToString() const override {
    int64_t i;
    // Whole values print as integers, others with at most six significant digits, so two different
    // numbers can share a text.
    return TryToQBI(i) ? IntToStr(i) : Utf8ToUtf16(CFormatReal("%.6Lg", FValue));
  }
  TSortClass SortClass() const override { return TSortClass::SORTCLASS_NUMBER; }
  // Compares through ToRealNumber, so other number classes can take part, while Equals below
  // accepts only a TTestNumber.
  int32_t SortClassCompare(const TQuorbexObject& L, const TQuorbexObject& R) const override {
    const long double a = L.ToRealNumber(), b = R.ToRealNumber();
    return a < b ? -1 : a > b ? 1 : 0;
  }
  bool SortClassSameObject(const TQuorbexObject& L, const TQuorbexObject& R, long double eps) const override {
    // The limit itself counts as the same, so an eps of 0 still accepts exactly equal values.
    return std::fabs(L.ToRealNumber() - R.ToRealNumber()) <= eps;
  }
  int32_t SortClassGetHashCode() const override { return HashReal(FValue); }
  bool Equals(const TQuorbexObject* Obj) const override {
    const TTestNumber* n = QBOCast<TTestNumber>(Obj);
    return n && n->FValue == FValue;
  }

 private:
  long double FValue;
};

// A text value: a value container of its characters (each a TTestText of length 1).
class TTestText : public TQuorbexObject {
  QBO_CLASS(TTestText, TQuorbexObject)
 public:
  explicit TTestText(String AText = String()) : FText(std::move(AText)) {}
  explicit TTestText(const TQuorbexObject& AObject) : FText(static_cast<const TTestText&>(AObject).FText) {}
  // Its own loader: the file's text (UTF-8 unless told otherwise).
  static TQBObjectPtr LoadFromFile(const String& AFileName, const TEncoding* AEncoding, const String& AParams);
  int32_t GetValueCount() const override { return static_cast<int32_t>(FText.size()); }
  TQBObjectPtr GetValue(int32_t Index) const override {
    // Makes a new text of one UTF-16 unit, so a character stored as a surrogate pair counts as two
    // values.
    return std::make_unique<TTestText>(String(1, FText[IndexToOffset(Index, GetValueCount())]));
  }
  // Its characters are texts again: no numbers inside, and no single-value conversion.
  void AddNumbersToArray(TQuorbexArray&, int32_t) const override {}
  String GetAsSingleLineText(const TFormatOptions&) const override { return FText; }
  String ToString() const override { return FText; }
  TSortClass SortClass() const override { return TSortClass::SORTCLASS_TEXT; }
  int32_t SortClassCompare(const TQuorbexObject& L, const TQuorbexObject& R) const override {
    // An ordinal comparison in which case matters: B sorts before a.
    return L.ToString().compare(R.ToString());
  }
  // The length is doubled because each character takes two bytes.
  int32_t SortClassGetHashCode() const override { return HashBytes(FText.data(), FText.size() * 2); }
  bool Equals(const TQuorbexObject* Obj) const override {
    const TTestText* t = QBOCast<TTestText>(Obj);
    return t && t->FText == FText;
  }

 private:
  String FText;
};

// A rows × cols grid of numbers r·10 + c, planar value container.
class TTestGrid : public TQuorbexObject {
  QBO_CLASS(TTestGrid, TQuorbexObject)
 public:
  TTestGrid() = default;
  // Cells lie row by row, so a cell's offset is row * FCols + column, counted from 0. The value
  // tells the place: row 2, column 3 holds 23. This is unique only up to ten columns, since column
  // 11 of row 1 would hold 21, like column 1 of row 2.
  TTestGrid(int32_t ARows, int32_t ACols) : FRows(ARows), FCols(ACols), FCells(ARows * ACols) {
    for (int32_t r = 0; r < ARows; ++r)
      for (int32_t c = 0; c < ACols; ++c) FCells[r * ACols + c] = (r + 1) * 10 + c + 1;
  }
  // The extent gives the width first, the reverse of the constructor's order.
  TSize GetPlanarExtent() const override { return {FCols, FRows}; }
  int32_t GetValueCount() const override { return FRows * FCols; }
  TQBObjectPtr GetValue(int32_t Index) const override {
    return std::make_unique<TTestNumber>(FCells[IndexToOffset(Index, GetValueCount())]);
  }
  TQBObjectPtr GetValueFromPoint(TPoint P) const override {
    const TPoint o = PointToOffset(P, GetPlanarExtent());
    // In a grid of 2 rows and 3 columns, the point (3, 2) has the offset (2, 1), which leads to
    // cell 1 * 3 + 2 = 5, the value 23.
    return std::make_unique<TTestNumber>(FCells[o.Y * FCols + o.X]);
  }
  void SetValueFromPoint(TPoint P, TQBObjectPtr V) override {
    const TPoint o = PointToOffset(P, GetPlanarExtent());
    // Only the number is kept; V must not be null and is destroyed when the method returns.
    FCells[o.Y * FCols + o.X] = V->ToRealNumber();
  }
  void SetValue(int32_t Index, TQBObjectPtr V) override {
    FCells[IndexToOffset(Index, GetValueCount())] = V->ToRealNumber();
  }

 private:
  int32_t FRows = 0, FCols = 0;
  // Holds FRows * FCols numbers; the two sizes stand before it and never change after
  // construction.
  std::vector<long double> FCells;
};

inline TQBObjectPtr Num(long double v) { return std::make_unique<TTestNumber>(v); }
inline TQBObjectPtr Txt(const char16_t* s) { return std::make_unique<TTestText>(s); }

// A parameter pack is used because an initializer list could only copy its elements, and owning
// pointers can only be moved. The comma fold pushes them from left to right, so list order is
// argument order.
template <class... T>
std::unique_ptr<TQuorbexArray> List(T&&... values) {
  std::vector<TQBObjectPtr> v;
  (v.push_back(std::forward<T>(values)), ...);
  return std::make_unique<TQuorbexArray>(std::move(v));
}

// The message of the exception of class AClass (or a descendant) that AStatement raises.
#define EXPECT_ERROR_OF_CLASS(AClass, AStatement, AText)                \
  do {                                                                  \
    try {                                                               \
      AStatement;                                                       \
      ADD_FAILURE() << "no exception from " #AStatement;                \
    } catch (const AClass& e_) {                                        \
      EXPECT_EQ(U8(e_.Message()), AText);                               \
    }                                                                   \
  } while (0)
#define EXPECT_OBJ_ERROR(AStatement, AText) EXPECT_ERROR_OF_CLASS(EQuorbexObjectException, AStatement, AText)
// The generic refusal of a value operation.
#define EXPECT_INVARGS_ERROR(AStatement, AText) EXPECT_ERROR_OF_CLASS(EInvArgs, AStatement, AText)

// The boolean value TQuorbexBoolean: a truth with the two texts by which it shows itself.
#pragma once

#include <memory>

#include "QBObjectBase.h"

class TQuorbexBoolean : public TQuorbexObject {
  QBO_CLASS(TQuorbexBoolean, TQuorbexObject)
 public:
  // The two texts a truth shows itself by.
  struct TSymbols {
    String True = u"true";
    String False = u"false";
  };
  // False, with the symbols "true" and "false".
  TQuorbexBoolean() = default;
  explicit TQuorbexBoolean(bool AValue) : FValue(AValue ? 1 : 0) {}
  // The truth of any value that converts; the symbols are the defaults, also for a boolean source.
  explicit TQuorbexBoolean(const TQuorbexObject& AObject) : TQuorbexBoolean(AObject.ToBoolean()) {}
  TQuorbexBoolean(const TQuorbexBoolean& AValue) : TQuorbexBoolean(AValue.Value()) {}
  TQuorbexBoolean& operator=(const TQuorbexBoolean&) = delete;
  ~TQuorbexBoolean() override {
    if (FOwnSymbols) DropSymbols();
  }
  static std::unique_ptr<TQuorbexBoolean> CreateWithValue(bool AValue);

  bool Value() const { return FValue != 0; }
  const String& TrueSymbol() const { return Symbols().True; }
  void SetTrueSymbol(String AValue) { OwnSymbols().True = std::move(AValue); }
  const String& FalseSymbol() const { return Symbols().False; }
  void SetFalseSymbol(String AValue) { OwnSymbols().False = std::move(AValue); }
  // Whether it shows itself as a new truth does, by "true" and "false".
  bool HasPlainSymbols() const {
    return !FOwnSymbols || (Symbols().True == u"true" && Symbols().False == u"false");
  }

  // Always "true" or "false"; the display forms show the symbols.
  String ToString() const override { return Value() ? u"true" : u"false"; }
  String GetAsSingleLineText(const TFormatOptions&) const override {
    return Value() ? TrueSymbol() : FalseSymbol();
  }
  bool ToBoolean() const override { return Value(); }
  // The integer 1 or 0.
  TQBObjectPtr ToNumber() const override;
  long double ToRealNumber() const override { return Value() ? 1 : 0; }
  TQBC ToComplexNumber() const override { return TQBC{ToRealNumber(), 0}; }
  bool TryToQBI(int64_t& AValue) const override {
    AValue = Value() ? 1 : 0;
    return true;
  }
  // A boolean is not a number.
  void AddNumbersToArray(TQuorbexArray&, int32_t) const override {}

  bool Equals(const TQuorbexObject* Obj) const override;
  TSortClass SortClass() const override { return TSortClass::SORTCLASS_BOOLEAN; }
  // False before True, by the truths of both sides.
  int32_t SortClassCompare(const TQuorbexObject& Left, const TQuorbexObject& Right) const override;
  bool SortClassSameObject(const TQuorbexObject& Left, const TQuorbexObject& Right, long double) const override {
    return Left.ToBoolean() == Right.ToBoolean();
  }
  int32_t SortClassGetHashCode() const override { return Value() ? 1 : 0; }

  uint64_t GetMemorySize() const override { return 1; }
  // The one byte 0 or 1.
  bool GetBinaryData(const uint8_t*& Buf, uint64_t& Len) const override;
  // True when any byte is non-zero; no bytes give False.
  void SetBinaryData(const uint8_t* Buf, uint64_t Len) override;
  using TQuorbexObject::SetBinaryData;

 private:
  uint8_t FValue = 0;
  // Only symbols set are kept, in a table beside the truths: nearly every truth shows the defaults, and a truth
  // without even a pointer to texts is two words, so that a list of a million truths takes 16 MB, not 32.
  bool FOwnSymbols = false;

  const TSymbols& Symbols() const;
  TSymbols& OwnSymbols();
  void DropSymbols();
};

// The table value TQuorbexTable: a styled text table whose cells are strings to the language.
#pragma once

#include <memory>

#include "QBArray.h"
#include "QBObjectText.h"
#include "QBTable.h"

// How a cell's text becomes a string value. By default the class registered as "string" is made
// fresh and given the text as its binary form; tests may install their own.
using TTableStringFactory = TQBObjectPtr (*)(const String& AText);
void SetTableStringFactory(TTableStringFactory AFactory);
TQBObjectPtr NewTableCellString(const String& AText);

class TQuorbexTable : public TQuorbexObject {
  QBO_CLASS(TQuorbexTable, TQuorbexObject)
 public:
  // Holds no table until one is given.
  TQuorbexTable() = default;
  explicit TQuorbexTable(std::unique_ptr<TQBTable> AValue) : FValue(std::move(AValue)) {}
  static std::unique_ptr<TQuorbexTable> CreateWithValue(const TQBTable& AValue);
  // The table of AObject's ToTable; a table value's alignment and spacing too.
  explicit TQuorbexTable(const TQuorbexObject& AObject);

  const TQBTable* Value() const { return FValue.get(); }
  TQBTable* Value() { return FValue.get(); }
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment AValue) { FAlignment = AValue; }
  int32_t ColSpacing() const { return FColSpacing; }
  void SetColSpacing(int32_t AValue) { FColSpacing = AValue; }

  // Cells in row order: value k is the cell at column (k − 1) mod width, row (k − 1) div width.
  TQBObjectPtr GetValue(int32_t Index) const override;
  int32_t GetValueCount() const override;
  void SetValue(int32_t Index, TQBObjectPtr AValue) override;
  TSize GetPlanarExtent() const override;
  void SetPlanarExtent(TSize AExtent) override;
  TQBObjectPtr GetValueFromPoint(TPoint APoint) const override;
  void SetValueFromPoint(TPoint APoint, TQBObjectPtr AValue) override;

  // The functionals over the cells as string values (each predicate call sees a value it must not keep).
  using TQuorbexObject::Replace;
  using TQuorbexObject::SaveToFile;
  int32_t Count(const TQBOPredicate& APredicate) const override;
  bool Exists(const TQBOPredicate& APredicate) const override;
  bool ForAll(const TQBOPredicate& APredicate) const override;
  void Apply(const TQBOFunction& AFunction, const TQBOPredicate& ACondition, int32_t ALevel) override;
  void Replace(const TQBOPredicate& APredicate, const TQuorbexObject& ANewValue, int32_t ALevel) override;
  TQBObjectPtr Accumulate(const TQuorbexObject& AInitialValue, const TQBOAccumulator& AFunction) const override;
  std::unique_ptr<TQuorbexArray> AccumulateStepsList(const TQuorbexObject& AInitialValue,
                                                     const TQBOAccumulator& AFunction) const override;
  // A table of the same extent whose cells are the list's texts in cell order.
  TQBObjectPtr WithSpecificValues(const TQuorbexArray& AValues) const override;

  TRealMatrix ToRealMatrix() const override;
  TComplexMatrix ToComplexMatrix() const override;
  TQBTable ToTable() const override;
  // The table's text as a UTF-8 file.
  void SaveToFile(const String& AFileName) const override;

  String ToString() const override;
  String GetAsSingleLineText(const TFormatOptions& AOptions) const override;
  // Columns padded to their widest text by the alignment, ColSpacing spaces between them.
  String GetAsMultilineText(const TFormatOptions& AOptions) const override;
  bool Equals(const TQuorbexObject* Obj) const override;
  TSortClass SortClass() const override { return TSortClass::SORTCLASS_TABLE; }
  int32_t SortClassCompare(const TQuorbexObject& Left, const TQuorbexObject& Right) const override;
  bool SortClassSameObject(const TQuorbexObject& Left, const TQuorbexObject& Right,
                           long double AEpsilon) const override;
  int32_t SortClassGetHashCode() const override;

 private:
  std::unique_ptr<TQBTable> FValue;
  TAlignment FAlignment = TAlignment::taLeftJustify;
  int32_t FColSpacing = 2;

  int32_t Width() const { return FValue ? FValue->GetWidth() : 0; }
  int32_t Height() const { return FValue ? FValue->GetHeight() : 0; }
  // Cell k (0-based, row order).
  TPoint CellOfOffset(int32_t AOffset) const { return {AOffset % Width(), AOffset / Width()}; }
  const String& CellText(int32_t AOffset) const;
  void SetCellText(TPoint ACell, const TQuorbexObject& AValue);
};

// The value factory: a table value holding a copy of AValue.
std::unique_ptr<TQuorbexTable> NewTable(const TQBTable& AValue);

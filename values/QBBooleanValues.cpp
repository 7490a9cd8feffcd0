// Boolean values and the texts and construction of the success signal.
#include "QBBooleanValues.h"

#include <mutex>
#include <unordered_map>

#include "QBFailures.h"
#include "QBNumberValues.h"

// Implements the boolean value, its optional symbols of its own, and the success signal. A boolean
// without its own symbols shares one default set; the others keep theirs in a table keyed by
// object address, with FOwnSymbols telling which case holds. OwnSymbols creates the entry, Symbols
// reads it and DropSymbols removes it, each under the table's lock.
QBO_REGISTER(TQuorbexBoolean, u"boolean", 0, u"")

namespace {

// The symbols of the truths that have their own, by truth. Never freed: a static truth freed at exit may still
// drop its entry.
struct TSymbolTable {
  std::mutex Lock;
  std::unordered_map<const TQuorbexBoolean*, TQuorbexBoolean::TSymbols> Entries;
};
TSymbolTable& SymbolTable() {
  static auto* table = new TSymbolTable;
  return *table;
}

}  // namespace

const TQuorbexBoolean::TSymbols& TQuorbexBoolean::Symbols() const {
  static const TSymbols defaults;
  // The usual case returns here without touching the table or its lock.
  if (!FOwnSymbols) return defaults;
  TSymbolTable& table = SymbolTable();
  const std::lock_guard lock(table.Lock);
  // An entry stays where it is while other entries come and go.
  return table.Entries[this];
}

TQuorbexBoolean::TSymbols& TQuorbexBoolean::OwnSymbols() {
  TSymbolTable& table = SymbolTable();
  const std::lock_guard lock(table.Lock);
  FOwnSymbols = true;
  // The first call creates the entry with default symbols; later calls return the same one for
  // changing.
  return table.Entries[this];
}

void TQuorbexBoolean::DropSymbols() {
  TSymbolTable& table = SymbolTable();
  const std::lock_guard lock(table.Lock);
  // Entries are keyed by address, so one left behind could be found by a later boolean at the same
  // address. Erasing where there is no entry does nothing.
  table.Entries.erase(this);
  FOwnSymbols = false;
}

std::unique_ptr<TQuorbexBoolean> TQuorbexBoolean::CreateWithValue(bool AValue) {
  return std::make_unique<TQuorbexBoolean>(AValue);
}

TQBObjectPtr TQuorbexBoolean::ToNumber() const { return std::make_unique<TQuorbexInteger>(Value() ? 1 : 0); }

bool TQuorbexBoolean::Equals(const TQuorbexObject* Obj) const {
  const TQuorbexBoolean* b = QBOCast<TQuorbexBoolean>(Obj);
  return b && b->Value() == Value();
}

int32_t TQuorbexBoolean::SortClassCompare(const TQuorbexObject& Left, const TQuorbexObject& Right) const {
  const int32_t a = Left.ToBoolean() ? 1 : 0, b = Right.ToBoolean() ? 1 : 0;
  return a < b ? -1 : a > b ? 1 : 0;
}

bool TQuorbexBoolean::GetBinaryData(const uint8_t*& Buf, uint64_t& Len) const {
  // The buffer is the member itself, one byte long, and lasts only as long as this object.
  Buf = &FValue;
  Len = 1;
  return true;
}

void TQuorbexBoolean::SetBinaryData(const uint8_t* Buf, uint64_t Len) {
  // Starting from 0 makes empty input false. A single nonzero byte is enough for true, so 00 00 05
  // stores 1, and FValue ends up as 0 or 1 whatever the bytes were.
  FValue = 0;
  for (uint64_t i = 0; i < Len; ++i)
    if (Buf[i] != 0) {
      FValue = 1;
      break;
    }
}

TQBObjectPtr TQuorbexSuccessIndication::CreateWithValue(bool ASuccess) {
  // Only success has this class; false gives a TQuorbexFailure, so callers must hold the result as
  // a general object.
  if (ASuccess) return std::make_unique<TQuorbexSuccessIndication>();
  return std::make_unique<TQuorbexFailure>();
}

String TQuorbexSuccessIndication::ToString() const { return u"success"; }
String TQuorbexSuccessIndication::GetAsSingleLineText(const TFormatOptions&) const { return u"success"; }
String TQuorbexSuccessIndication::ToInputString() const { return u"DebugObject(\"success indication\")"; }

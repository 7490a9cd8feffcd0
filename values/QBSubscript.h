// One step of a subscript chain: an index, a member name, first/last/random, a row or column, a diagonal.
#pragma once

#include <cstdint>

#include "QBString.h"

class TQuorbexObject;

enum class TSubscriptKind : uint8_t {
  skIndexObject, skIdentifier, skFirst, skLast, skRandom, skRowIndex, skColIndex,
  skMainDiagonal, skSuperdiagonal, skSubdiagonal, skAntidiagonal
};

struct TSubscript {
  TSubscriptKind Kind = TSubscriptKind::skIndexObject;
  String Ident;
  // The index value; borrowed from the caller.
  const TQuorbexObject* Obj = nullptr;
  int32_t Ordinal = 0;

  TSubscript() = default;
  explicit TSubscript(String AIdent) : Kind(TSubscriptKind::skIdentifier), Ident(std::move(AIdent)) {}
  explicit TSubscript(const TQuorbexObject* AObj) : Kind(TSubscriptKind::skIndexObject), Obj(AObj) {}
  TSubscript(TSubscriptKind AKind, int32_t AOrdinal) : Kind(AKind), Ordinal(AOrdinal) {}

  // The step as source text: "[2]", ".name", ".first", ".rows[3]", "[?]" for the diagonals.
  String ToString() const;
};

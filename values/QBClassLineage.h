// Constant-time ancestry of a class record: each record keeps its depth and the chain of its ancestors.
#pragma once

#include <cstdint>

// Filled from the record's Parent as the record is constructed (its parent is constructed first), so a
// class test costs one comparison of depths and one of addresses however deep the hierarchy is.
template <class TInfo>
struct TClassLineage {
  static constexpr int32_t MaxDepth = 24;

  int32_t Depth = 0;
  // Line[d] is the ancestor at depth d, Line[Depth] the record itself; unused beyond MaxDepth.
  const TInfo* Line[MaxDepth] = {};

  static TClassLineage Of(const TInfo* AInfo) {
    TClassLineage l;
    if (const TInfo* parent = AInfo->Parent) {
      l.Depth = parent->Lineage.Depth + 1;
      if (l.Depth < MaxDepth)
        for (int32_t d = 0; d < l.Depth; ++d) l.Line[d] = parent->Lineage.Line[d];
    }
    if (l.Depth < MaxDepth) l.Line[l.Depth] = AInfo;
    return l;
  }

  // AInfo is the record owning this lineage, AClass the class tested for.
  static bool Inherits(const TInfo* AInfo, const TInfo* AClass) {
    const int32_t d = AClass->Lineage.Depth;
    if (AInfo->Lineage.Depth < MaxDepth) return d <= AInfo->Lineage.Depth && AInfo->Lineage.Line[d] == AClass;
    // A hierarchy deeper than the table walks its parents.
    for (const TInfo* c = AInfo; c; c = c->Parent)
      if (c == AClass) return true;
    return false;
  }
};

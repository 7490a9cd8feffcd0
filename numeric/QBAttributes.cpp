// Attribute lists over a shared array, looked up by ASCII-case-insensitive name.
#include "QBAttributes.h"

#include "QBFormat.h"

namespace {

// 'a' (0x61) becomes 'A' (0x41), while a letter such as é passes through unchanged, so names
// differing only in É and é stay distinct.
char16_t FoldAscii(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; }

}  // namespace

// Folding maps one unit to one unit, so unequal lengths already rule out a match.
bool SameAttributeName(StringView A, StringView B) {
  if (A.size() != B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i)
    if (FoldAscii(A[i]) != FoldAscii(B[i])) return false;
  return true;
}

String TQBAttribute::ToString() const { return Format(u"%s: %s", Name, Value); }

// Two bytes per UTF-16 unit plus a flat 8: "color" with "red" counts 2 * (5 + 3) + 8 = 24.
int64_t TQBAttribute::MemorySize() const {
  return 2 * (static_cast<int64_t>(Name.size()) + static_cast<int64_t>(Value.size())) + 8;
}

TQBAttributes::TQBAttributes() : FData(std::make_shared<TData>()) {}

TQBAttributes::TQBAttributes(const std::vector<String>& AData) : TQBAttributes() {
  if (AData.size() % 2 != 0) throw EAttributeException(u"Odd length of attribute name-value list.");
  FData->reserve(AData.size() / 2);
  for (size_t i = 0; i < AData.size(); i += 2) FData->emplace_back(AData[i], AData[i + 1]);
}

// The pointer leads into the shared array and allows writing despite the const method. An append,
// Remove or Clear through any copy of the list can invalidate it, so use it at once.
TQBAttribute* TQBAttributes::Find(StringView AName) const {
  for (TQBAttribute& a : *FData)
    if (SameAttributeName(a.Name, AName)) return &a;
  return nullptr;
}

void TQBAttributes::SetProp(const String& AName, const String& AValue) {
  if (TQBAttribute* a = Find(AName))
    a->Value = AValue;
  else
    FData->emplace_back(AName, AValue);
}

void TQBAttributes::SetProp(const TQBAttribute& AAttribute) { SetProp(AAttribute.Name, AAttribute.Value); }

bool TQBAttributes::TryGetValue(StringView AName, String& AValue) const {
  AValue.clear();
  if (const TQBAttribute* a = Find(AName)) {
    AValue = a->Value;
    return true;
  }
  return false;
}

// An absent name and a stored empty value both give an empty string; TryGetValue tells them apart.
String TQBAttributes::GetValue(StringView AName) const {
  String v;
  TryGetValue(AName, v);
  return v;
}

void TQBAttributes::Remove(StringView AName) {
  for (auto it = FData->begin(); it != FData->end(); ++it)
    if (SameAttributeName(it->Name, AName)) {
      // Erasing invalidates the iterator, hence the immediate return. A later duplicate of the
      // name then becomes the one Find returns.
      FData->erase(it);
      return;
    }
}

void TQBAttributes::Clear() { FData->clear(); }

TQBAttributes TQBAttributes::Clone() const {
  TQBAttributes r;
  *r.FData = *FData;
  return r;
}

// Rebinds ADest to a fresh array; lists that shared its former array keep that one unchanged.
void TQBAttributes::Clone(TQBAttributes& ADest) const { ADest = Clone(); }

int64_t TQBAttributes::MemorySize() const {
  int64_t n = 0;
  for (const TQBAttribute& a : *FData) n += a.MemorySize();
  return n;
}

String TQBAttributes::ToString() const {
  String s;
  for (size_t i = 0; i < FData->size(); ++i) {
    if (i > 0) s += u"; ";
    s += (*FData)[i].ToString();
  }
  return s;
}

// Builds a new array, leaving both operands untouched. {a: 1, b: 2} * {B: 3, c: 4} gives a: 1, b:
// 3, c: 4. Going through SetProp also merges duplicates within one operand, the last value
// winning.
TQBAttributes operator*(const TQBAttributes& Left, const TQBAttributes& Right) {
  TQBAttributes r;
  r.FData->reserve(Left.FData->size() + Right.FData->size());
  for (const TQBAttribute& a : *Left.FData) r.SetProp(a);
  for (const TQBAttribute& a : *Right.FData) r.SetProp(a);
  return r;
}

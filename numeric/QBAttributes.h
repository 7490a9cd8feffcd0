// Ordered name–value lists: the styles of table cells, rows, columns and whole tables.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "QBNumErrors.h"
#include "QBString.h"

struct TQBAttribute {
  String Name;
  String Value;

  TQBAttribute() = default;
  TQBAttribute(String AName, String AValue) : Name(std::move(AName)), Value(std::move(AValue)) {}

  // "name: value"
  String ToString() const;
  explicit operator String() const { return ToString(); }
  int64_t MemorySize() const;
};

// Copies share one array, so a change through one copy is seen by all of them; Clone detaches.
// Names match without regard to the case of A–Z and a–z.
class TQBAttributes {
 public:
  using TData = std::vector<TQBAttribute>;

  TQBAttributes();
  // Name, value, name, value, …; duplicates are kept as given. An odd count raises EAttributeException.
  explicit TQBAttributes(const std::vector<String>& AData);
  TQBAttributes(std::initializer_list<String> AData) : TQBAttributes(std::vector<String>(AData)) {}

  const TData& Data() const { return *FData; }
  int32_t Count() const { return static_cast<int32_t>(FData->size()); }
  bool IsEmpty() const { return FData->empty(); }

  // Replaces the value of the first entry of that name (its stored name and place stay) or appends.
  void SetProp(const String& AName, const String& AValue);
  void SetProp(const TQBAttribute& AAttribute);
  // AValue is emptied first.
  bool TryGetValue(StringView AName, String& AValue) const;
  String GetValue(StringView AName) const;
  // Removes the first entry of that name; nothing when absent.
  void Remove(StringView AName);
  void Clear();
  TQBAttributes Clone() const;
  void Clone(TQBAttributes& ADest) const;
  int64_t MemorySize() const;

  // The entries' texts joined by "; ".
  String ToString() const;
  explicit operator String() const { return ToString(); }

  // Left's names in Left's order with Right's values where names agree, then Right's other entries.
  friend TQBAttributes operator*(const TQBAttributes& Left, const TQBAttributes& Right);

 private:
  std::shared_ptr<TData> FData;

  TQBAttribute* Find(StringView AName) const;
};

// Equality of names under the attribute lists' rule: only ASCII letters are folded.
bool SameAttributeName(StringView A, StringView B);

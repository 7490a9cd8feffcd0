// Structures (ordered named members), structure types (named templates) and typed structures bound to a type.
#pragma once

#include <vector>

#include "QBFailures.h"
#include "QBObjectBase.h"

class TQuorbexStructureType;

// Names follow the identifier rule.
inline bool IsValidMemberName(StringView AName) { return IsValidIdent(AName); }

class TQuorbexStructure : public TQuorbexObject {
  QBO_CLASS(TQuorbexStructure, TQuorbexObject)
 public:
  // A view of a member: owns nothing; a structure given one takes its value over.
  using TMemberRef = ::TMemberRef;
  // One member as the structure holds it: the value is owned and freed with the member.
  class TMemberObj {
   public:
    TMemberObj(String AName, TQBObjectPtr AValue) : Name(std::move(AName)), Value(std::move(AValue)) {}
    // Takes AMember's value over.
    explicit TMemberObj(const TMemberRef& AMember) : Name(AMember.Name), Value(AMember.Value) {}
    TMemberRef Ref() const { return {Name, Value.get()}; }
    String Name;
    TQBObjectPtr Value;
  };

  TQuorbexStructure() = default;
  // AObject must be a structure: its members with clones of their values.
  explicit TQuorbexStructure(const TQuorbexObject& AObject);
  TQuorbexStructure(const TQuorbexStructure& AStructure)
      : TQuorbexStructure(static_cast<const TQuorbexObject&>(AStructure)) {}
  ~TQuorbexStructure() override = default;

  // Each member through Add; on a failure that member's value and all later ones are freed.
  static std::unique_ptr<TQuorbexStructure> CreateWithValue(const std::vector<TMemberRef>& AMembers);
  static std::unique_ptr<TQuorbexStructure> CreateWithValue(const std::vector<String>& ANames,
                                                            std::vector<TQBObjectPtr> AValues);

  int32_t MemberCount() const { return static_cast<int32_t>(FMembers.size()); }
  TMemberRef Members(int32_t Index) const { return GetMember(Index); }

  void Add(const String& AName, TQBObjectPtr AValue, bool ASkipUniquenessCheck = false);
  bool AddElement(TQBObjectPtr AElement) override;
  using TQuorbexObject::Insert;
  // Before position Index (1 to count + 1), with the checks of Add.
  void Insert(int32_t Index, const String& AName, TQBObjectPtr AValue);
  void Delete(int32_t AIndex);
  void Delete(const String& AName);
  void Clear();
  void RenameMember(const String& AOldName, const String& ANewName);

  TMemberRef GetMember(int32_t Index) const;
  TQuorbexObject* GetValueByIndex(int32_t Index) const { return GetMember(Index).Value; }
  TQuorbexObject* GetElement(int32_t Index) const override { return GetValueByIndex(Index); }
  int32_t GetElementCount() const override { return MemberCount(); }
  using TQuorbexObject::GetValue;
  // The stored value (borrowed).
  TQuorbexObject* GetValue(const String& AName) const;
  int32_t IndexOfName(const String& AName) const;
  // The member at Index (1 to the count, unchecked) without the copy of its name that GetMember makes.
  const String& NameAt(int32_t Index) const { return FMembers[static_cast<size_t>(Index - 1)].Name; }
  TQuorbexObject* ValueAt(int32_t Index) const { return FMembers[static_cast<size_t>(Index - 1)].Value.get(); }
  bool HasMember(const String& AName) const { return IndexOfName(AName) != 0; }
  bool HasIntegerMember(const String& AName, int64_t& AValue) const;
  bool HasIntegerMember(const String& AName, int32_t& AValue) const;

  using TQuorbexObject::SetValue;
  // Replaces an existing member's value, or adds the member.
  void SetValue(const String& AName, TQBObjectPtr AValue);
  void SetValueByIndex(int32_t AIndex, TQBObjectPtr AValue);
  void SetElement(int32_t Index, TQBObjectPtr AValue) override { SetValueByIndex(Index, std::move(AValue)); }
  // Replaces the member at Index by AMember, whose value the structure takes over.
  void SetMember(int32_t Index, const TMemberRef& AMember);
  // A new plain structure with this one's members taken over, this one left without members.
  std::unique_ptr<TQuorbexStructure> TakeMembers();
  // Hands the member's value to the caller and leaves its slot empty; the member stays.
  TQBObjectPtr Release(int32_t Index);
  TQBObjectPtr Release(const String& AName);
  void Truncate(int32_t ANewLength) override;
  // A new plain structure with clones of the members whose value satisfies the predicate.
  TQBObjectPtr Filter(const TQBOPredicate& APredicate) const override;
  std::unique_ptr<TQuorbexStructureType> ToStructType(const String& AName) const;
  // Same names in the same order; where the template holds a structure, recursively.
  bool ValidateAgainst(const TQuorbexStructure& AStructureType) const;

  // Called before the member arrangement changes; a plain structure allows everything.
  virtual void CheckArrangementChange() {}
  // Dotted paths to the leaves, one line each.
  virtual String GetMemberPathLines(const String& APrefix, const TFormatOptions& AOptions) const;

  bool TryGetSubscriptedValue(const TSubscript& ASubscript, TQBObjectPtr& AValue) const override;
  bool TryGetSubscriptedRef(const TSubscript& ASubscript, TQuorbexObject*& AValue) override;
  void SetSubscript(const TSubscript& ASubscript, TQBObjectPtr AValue) override;
  uint64_t GetMemorySize() const override;
  String ToSpeech() const override;
  TRGB ToColor() const override;
  String ToString() const override { return GetAsMultilineText(PlainFormatOptions); }
  String GetAsMultilineText(const TFormatOptions& AOptions) const override { return GetMemberPathLines(u"", AOptions); }
  String GetAsSingleLineText(const TFormatOptions& AOptions) const override;
  bool Equals(const TQuorbexObject* Obj) const override;
  TSortClass SortClass() const override { return TSortClass::SORTCLASS_STRUCTURE; }
  int32_t SortClassCompare(const TQuorbexObject& Left, const TQuorbexObject& Right) const override;
  bool SortClassSameObject(const TQuorbexObject& Left, const TQuorbexObject& Right,
                           long double AEpsilon) const override;
  int32_t SortClassGetHashCode() const override;

 protected:
  std::vector<TMemberObj> FMembers;
  // Copies AStructure's members with clones of their values, bypassing the arrangement check.
  void CopyMembersFrom(const TQuorbexStructure& AStructure);
  // After any change of the members' names or order: the name table made anew (or dropped while small).
  void Reindex();

 private:
  // The member name or string index value of a subscript that selects by name.
  static bool SubscriptName(const TSubscript& ASubscript, String& AName);
  void CheckNewName(const String& AName, int32_t AExceptIndex) const;

  // From this many members on, a name is found through a hash table of positions (open addressing, 0 for a free
  // place; a name that occurs twice is found at its first), so that a structure used as a dictionary is read and
  // grown in constant time and copied with one block; only the changing members keep it, reads never write it.
  static constexpr size_t IndexedFrom = 12;
  std::unique_ptr<std::vector<int32_t>> FNameIndex;
  // Enters the member at APosition unless its name is in the table already; False when the table is too full.
  bool IndexMember(int32_t APosition);
};

// The value factory: a structure taking the member values over (see CreateWithValue).
std::unique_ptr<TQuorbexStructure> NewStructure(const std::vector<TMemberRef>& AMembers);

class TQuorbexTypedStructure;

// A structure used as a named template: its members' names and order define the type, its values the defaults.
class TQuorbexStructureType : public TQuorbexStructure {
  QBO_CLASS(TQuorbexStructureType, TQuorbexStructure)
 public:
  TQuorbexStructureType() = default;
  explicit TQuorbexStructureType(String AName) : FName(std::move(AName)) {}
  // The structure copy; a structure type's name too.
  explicit TQuorbexStructureType(const TQuorbexObject& AObject);

  const String& Name() const { return FName; }
  void SetName(String AName) { FName = std::move(AName); }

  std::unique_ptr<TQuorbexTypedStructure> New(const std::vector<TMemberRef>& AMembers) const;
  std::unique_ptr<TQuorbexTypedStructure> New(std::vector<TQBObjectPtr> AValues) const;
  std::unique_ptr<TQuorbexTypedStructure> New() const;

 private:
  String FName;
};

// A structure bound to a structure type; once built, its member arrangement is frozen.
class TQuorbexTypedStructure : public TQuorbexStructure {
  QBO_CLASS(TQuorbexTypedStructure, TQuorbexStructure)
 public:
  TQuorbexTypedStructure() { FConstructed = true; }
  // The structure copy; the type name of a typed structure or the name of a structure type.
  explicit TQuorbexTypedStructure(const TQuorbexObject& AObject);
  // The template with its first values replaced in member order; the values are taken over.
  TQuorbexTypedStructure(const TQuorbexStructureType& AStructureType, std::vector<TQBObjectPtr> AValues);
  // The template with the named members' values replaced; the values are taken over.
  TQuorbexTypedStructure(const TQuorbexStructureType& AStructureType, const std::vector<TMemberRef>& AMembers);

  const String& StructureTypeName() const { return FStructureTypeName; }
  String GetTypeName() const override;
  void CheckArrangementChange() override;

 private:
  String FStructureTypeName;
  bool FConstructed = false;
};

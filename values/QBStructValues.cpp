// Structures, structure types and typed structures: member rules, access by name and position, texts,
// order and hash, validation against a template, and the frozen arrangement of typed structures.
#include "QBStructValues.h"
#include "QBMessages.h"

#include "QBFormat.h"
#include "QBObjectCompare.h"
#include "QBStructTypes.h"

// Keeps named values in order and finds them by name or position. FMembers holds the members; once
// there are IndexedFrom of them, FNameIndex, a hash table of 1-based positions, serves
// IndexOfName, and code that adds, moves, removes or renames members must bring it back into step
// through IndexMember or Reindex. A structure type is a structure whose values are defaults; a
// typed structure clones them and puts given values in their place. Its FConstructed flag then
// makes CheckArrangementChange raise, while values may still be replaced.
QBO_REGISTER(TQuorbexStructure, u"structure", QBO_OBJECT | QBO_ORDERED, u"")
QBO_REGISTER(TQuorbexStructureType, u"structure type", QBO_OBJECT | QBO_ORDERED, u"")
QBO_REGISTER(TQuorbexTypedStructure, u"typed structure", QBO_OBJECT | QBO_ORDERED, u"")

namespace {

[[noreturn]] void RaiseDuplicate(const String& AName) {
  Raise(TMsg::StructureAlreadyContainsMemberNamed, AName);
}
[[noreturn]] void RaiseInvalidName(const String& AName) {
  Raise(TMsg::InvalidMemberName, AName);
}
[[noreturn]] void RaiseNilValue() { Raise(TMsg::MemberValueNil); }
[[noreturn]] void RaiseNoMember(const String& AName) {
  Raise(TMsg::NoMemberNamed, AName);
}

// Takes every given value over at once, so that a failure part-way frees the rest.
std::vector<TQBObjectPtr> TakeValues(const std::vector<TMemberRef>& AMembers) {
  std::vector<TQBObjectPtr> values;
  // Room is made before the first pointer is taken, so no allocation can fail in the middle of the
  // loop.
  values.reserve(AMembers.size());
  for (const TMemberRef& m : AMembers) values.emplace_back(m.Value);
  return values;
}

}  // namespace

// --- Construction ---

TQuorbexStructure::TQuorbexStructure(const TQuorbexObject& AObject) {
  // The source may be of a derived class; a value that is no structure raises.
  const TQuorbexStructure* source = QBOCast<TQuorbexStructure>(&AObject);
  if (!source) RaiseNoCopyConstructor(AObject);
  CopyMembersFrom(*source);
}

void TQuorbexStructure::CopyMembersFrom(const TQuorbexStructure& AStructure) {
  std::vector<TMemberObj> members;
  members.reserve(AStructure.FMembers.size());
  // The copy is built aside and moved in afterwards, so a Clone that raises leaves the present
  // members untouched. A value can be null here because Release leaves its member in place without
  // one.
  for (const TMemberObj& m : AStructure.FMembers) members.emplace_back(m.Name, m.Value ? m.Value->Clone() : nullptr);
  FMembers = std::move(members);
  // The same names in the same order: the source's table serves as it is.
  FNameIndex = AStructure.FNameIndex ? std::make_unique<std::vector<int32_t>>(*AStructure.FNameIndex) : nullptr;
}

namespace {
// IndexMember and IndexOfName must hash alike, or entries would not be found again. Equal names
// have equal hashes, and case counts, as it does for ==.
size_t NameHash(const String& AName) { return std::hash<StringView>{}(AName); }
}  // namespace

// Enters the member at the 1-based APosition into the table. False means that the table is too
// small and has to be rebuilt by Reindex. FNameIndex must exist.
bool TQuorbexStructure::IndexMember(int32_t APosition) {
  std::vector<int32_t>& table = *FNameIndex;
  // At most half full, so that a search ends soon at a free place.
  if (static_cast<size_t>(APosition) * 2 > table.size()) return false;
  const String& name = FMembers[static_cast<size_t>(APosition - 1)].Name;
  // Masking replaces a division, which works because Reindex makes the table's size a power of
  // two.
  const size_t mask = table.size() - 1;
  for (size_t i = NameHash(name) & mask;; i = (i + 1) & mask) {
    // Zero marks a free place, which is why positions are stored from 1. The search wraps round at
    // the end and must stop, as at least half the places are free.
    if (table[i] == 0) {
      table[i] = APosition;
      return true;
    }
    // When a name occurs twice, as it can if Add skipped its uniqueness check, the earlier
    // position stays. The table then answers as the search one by one does, with the first match.
    if (FMembers[static_cast<size_t>(table[i] - 1)].Name == name) return true;
  }
}

void TQuorbexStructure::Reindex() {
  // Dropped first: without a table the names are searched one by one, which is right whatever fails below.
  FNameIndex.reset();
  if (FMembers.size() < IndexedFrom) return;
  // The size is the first power of two from 32 up that is at least four times the member count:
  // 100 members need 400 places and get 512. Add can then go on to 256 members before IndexMember
  // refuses and the table is rebuilt.
  size_t size = 32;
  while (size < FMembers.size() * 4) size *= 2;
  FNameIndex = std::make_unique<std::vector<int32_t>>(size, 0);
  // The results can be ignored: the table ends at most a quarter full, so IndexMember does not
  // refuse.
  for (int32_t i = 1; i <= MemberCount(); ++i) IndexMember(i);
}

// The values in AMembers become the structure's own, also when a name is refused. Since they pass
// through Add, a duplicate or invalid name or a nil value raises.
std::unique_ptr<TQuorbexStructure> TQuorbexStructure::CreateWithValue(const std::vector<TMemberRef>& AMembers) {
  std::vector<TQBObjectPtr> values = TakeValues(AMembers);
  auto s = std::make_unique<TQuorbexStructure>();
  for (size_t i = 0; i < AMembers.size(); ++i) s->Add(AMembers[i].Name, std::move(values[i]));
  return s;
}

std::unique_ptr<TQuorbexStructure> TQuorbexStructure::CreateWithValue(const std::vector<String>& ANames,
                                                                      std::vector<TQBObjectPtr> AValues) {
  if (ANames.size() != AValues.size())
    Raise(TMsg::NumberMemberNamesMustEqual);
  auto s = std::make_unique<TQuorbexStructure>();
  // If Add raises, the values already added are freed with the structure and the others with
  // AValues.
  for (size_t i = 0; i < ANames.size(); ++i) s->Add(ANames[i], std::move(AValues[i]));
  return s;
}

std::unique_ptr<TQuorbexStructure> NewStructure(const std::vector<TMemberRef>& AMembers) {
  return TQuorbexStructure::CreateWithValue(AMembers);
}

// --- Changing the members ---

void TQuorbexStructure::CheckNewName(const String& AName, int32_t AExceptIndex) const {
  // Compares name by name rather than asking IndexOfName, so that the member at the zero-based
  // AExceptIndex can be passed over when it is being renamed. An AExceptIndex of -1 passes over
  // none.
  for (int32_t i = 0; i < MemberCount(); ++i)
    if (i != AExceptIndex && FMembers[i].Name == AName) RaiseDuplicate(AName);
  if (!IsValidMemberName(AName)) RaiseInvalidName(AName);
}

// The tests come before the member is stored, so a refused call leaves the members as they were
// and frees AValue. A caller that skips the uniqueness check must itself know that the name is
// new.
void TQuorbexStructure::Add(const String& AName, TQBObjectPtr AValue, bool ASkipUniquenessCheck) {
  CheckArrangementChange();
  if (!ASkipUniquenessCheck && IndexOfName(AName) != 0) RaiseDuplicate(AName);
  if (!IsValidMemberName(AName)) RaiseInvalidName(AName);
  if (!AValue) RaiseNilValue();
  FMembers.emplace_back(AName, std::move(AValue));
  // Without a table, one is made when the count reaches IndexedFrom. With one, just the new member
  // is entered, and a full rebuild follows when that would leave the table more than half full.
  if (!FNameIndex ? FMembers.size() >= IndexedFrom : !IndexMember(MemberCount())) Reindex();
}

// The name comes from the count: with two members present the new one is Member3. If that name is
// already taken, Add raises.
bool TQuorbexStructure::AddElement(TQBObjectPtr AElement) {
  Add(Format(u"Member%d", MemberCount() + 1), std::move(AElement));
  return true;
}

// Insert applies Add's name rule and nil test too, so no structure ever holds an invalid member.
void TQuorbexStructure::Insert(int32_t Index, const String& AName, TQBObjectPtr AValue) {
  CheckArrangementChange();
  // Positions count from 1, and the count plus 1 appends. Negative positions are not taken here.
  if (Index < 1 || Index > MemberCount() + 1) RaiseAs<EStructureException, TMsg::IndexOutOfBounds>(Index);
  CheckNewName(AName, -1);
  if (!AValue) RaiseNilValue();
  FMembers.emplace(FMembers.begin() + (Index - 1), AName, std::move(AValue));
  // The members behind the new one have moved up by one, so their entries are out of date and
  // entering the new member alone would not do.
  Reindex();
}

void TQuorbexStructure::Delete(int32_t AIndex) {
  CheckArrangementChange();
  FMembers.erase(FMembers.begin() + IndexToOffset(AIndex, MemberCount()));
  // The members behind the gap have moved down, so the table must be rebuilt before the next
  // search by name.
  Reindex();
}

void TQuorbexStructure::Delete(const String& AName) {
  CheckArrangementChange();
  const int32_t i = IndexOfName(AName);
  if (i == 0) RaiseNoMember(AName);
  FMembers.erase(FMembers.begin() + (i - 1));
  Reindex();
}

void TQuorbexStructure::Clear() {
  CheckArrangementChange();
  FMembers.clear();
  // Old positions would point past the end of the emptied list.
  FNameIndex.reset();
}

void TQuorbexStructure::RenameMember(const String& AOldName, const String& ANewName) {
  // Renaming to the same name returns before any test, so it passes on a finished typed structure
  // too, even when there is no such member.
  if (AOldName == ANewName) return;
  CheckArrangementChange();
  const int32_t i = IndexOfName(AOldName);
  if (i == 0) RaiseNoMember(AOldName);
  if (IndexOfName(ANewName) != 0) RaiseDuplicate(ANewName);
  if (!IsValidMemberName(ANewName)) RaiseInvalidName(ANewName);
  FMembers[i - 1].Name = ANewName;
  // A changed name hashes to another place. Its old entry cannot simply be cleared, since a free
  // place ends a search and would hide names entered beyond it.
  Reindex();
}

// An unknown name adds a member, which a finished typed structure refuses. For a known name just
// the value changes, so the table stays valid.
void TQuorbexStructure::SetValue(const String& AName, TQBObjectPtr AValue) {
  const int32_t i = IndexOfName(AName);
  if (i == 0) {
    Add(AName, std::move(AValue));
    return;
  }
  if (!AValue) RaiseNilValue();
  FMembers[i - 1].Value = std::move(AValue);
}

void TQuorbexStructure::SetValueByIndex(int32_t AIndex, TQBObjectPtr AValue) {
  if (!AValue) RaiseNilValue();
  TQBObjectPtr& slot = FMembers[IndexToOffset(AIndex, MemberCount())].Value;
  // If the slot already owns this very object, the assignment would delete it and keep a dangling
  // pointer. Giving up the second ownership leaves one owner.
  if (slot.get() == AValue.get()) {
    AValue.release();
    return;
  }
  slot = std::move(AValue);
}

// SetMember applies Add's uniqueness test to the new name too.
void TQuorbexStructure::SetMember(int32_t Index, const TMemberRef& AMember) {
  // Ownership is taken first, so the value is freed when a later test raises.
  TQBObjectPtr value(AMember.Value);
  if (!value) RaiseNilValue();
  const int32_t offset = IndexToOffset(Index, MemberCount());
  // Keeping the name is no change of arrangement, so a finished typed structure lets its values be
  // replaced this way.
  if (FMembers[offset].Name != AMember.Name) {
    CheckArrangementChange();
    CheckNewName(AMember.Name, offset);
  }
  // This must be asked before the assignment overwrites the old name.
  const bool renamed = FMembers[offset].Name != AMember.Name;
  FMembers[offset] = TMemberObj(AMember.Name, std::move(value));
  if (renamed) Reindex();
}

std::unique_ptr<TQuorbexStructure> TQuorbexStructure::TakeMembers() {
  auto taken = std::make_unique<TQuorbexStructure>();
  taken->FMembers = std::move(FMembers);
  taken->FNameIndex = std::move(FNameIndex);
  // A moved-from vector is valid but its content is unspecified, so it is emptied explicitly. The
  // moved table pointer is already null.
  FMembers.clear();
  return taken;
}

// Hands the value to the caller but keeps the member's name and place, so the table stays right.
// Put a value back, or delete the member, before calling methods such as Equals, Filter or
// ToSpeech, which use the value without testing it.
TQBObjectPtr TQuorbexStructure::Release(int32_t Index) {
  return std::move(FMembers[IndexToOffset(Index, MemberCount())].Value);
}

TQBObjectPtr TQuorbexStructure::Release(const String& AName) {
  const int32_t i = IndexOfName(AName);
  if (i == 0) RaiseNoMember(AName);
  return std::move(FMembers[i - 1].Value);
}

// Removing members changes the arrangement, so a finished typed structure refuses it too.
void TQuorbexStructure::Truncate(int32_t ANewLength) {
  if (ANewLength < 0) Raise(TMsg::NegativeNewLength);
  // A length that removes nothing returns before the arrangement check, so a finished typed
  // structure accepts it.
  if (ANewLength >= MemberCount()) return;
  CheckArrangementChange();
  FMembers.erase(FMembers.begin() + ANewLength, FMembers.end());
  Reindex();
}

// --- Reading ---

TMemberRef TQuorbexStructure::GetMember(int32_t Index) const {
  const int32_t n = MemberCount();
  if (Index == 0 || Index > n || Index < -n) RaiseAs<EStructureException, TMsg::IndexOutOfBounds>(Index);
  // Negative positions count from the end: of five members, -1 gives offset 4, the last, and -5
  // gives offset 0, the first.
  return FMembers[Index > 0 ? Index - 1 : n + Index].Ref();
}

// The structure still owns the object; the pointer holds until the member's value is replaced or
// removed.
TQuorbexObject* TQuorbexStructure::GetValue(const String& AName) const {
  const int32_t i = IndexOfName(AName);
  if (i == 0) RaiseNoMember(AName);
  return FMembers[i - 1].Value.get();
}

int32_t TQuorbexStructure::IndexOfName(const String& AName) const {
  if (FNameIndex) {
    const std::vector<int32_t>& table = *FNameIndex;
    const size_t mask = table.size() - 1;
    // Takes the same path as IndexMember. A free place means that the name is absent, and its 0 is
    // also the result for not found.
    for (size_t i = NameHash(AName) & mask;; i = (i + 1) & mask)
      if (table[i] == 0 || FMembers[static_cast<size_t>(table[i] - 1)].Name == AName) return table[i];
  }
  for (int32_t i = 0; i < MemberCount(); ++i)
    if (FMembers[i].Name == AName) return i + 1;
  return 0;
}

bool TQuorbexStructure::HasIntegerMember(const String& AName, int64_t& AValue) const {
  const int32_t i = IndexOfName(AName);
  // The tests must keep this order: position 0 has no member to look at, and a released member has
  // no value to ask.
  return i != 0 && FMembers[i - 1].Value && FMembers[i - 1].Value->TryToQBI(AValue);
}

bool TQuorbexStructure::HasIntegerMember(const String& AName, int32_t& AValue) const {
  const int32_t i = IndexOfName(AName);
  return i != 0 && FMembers[i - 1].Value && FMembers[i - 1].Value->TryToInt32(AValue);
}

// Members go straight into the new list without Add's tests, as their names come from an existing
// structure; hence the single Reindex at the end. The predicate sees the original value, the
// result gets a clone.
TQBObjectPtr TQuorbexStructure::Filter(const TQBOPredicate& APredicate) const {
  auto result = std::make_unique<TQuorbexStructure>();
  for (const TMemberObj& m : FMembers)
    if (APredicate(*m.Value)) result->FMembers.emplace_back(m.Name, m.Value->Clone());
  result->Reindex();
  return result;
}

std::unique_ptr<TQuorbexStructureType> TQuorbexStructure::ToStructType(const String& AName) const {
  auto type = std::make_unique<TQuorbexStructureType>(AName);
  type->CopyMembersFrom(*this);
  return type;
}

// Names must match in number, order and spelling, and where the template holds a structure, the
// value must be one that matches it in turn. Other values are not compared, so a text passes where
// the template has an integer.
bool TQuorbexStructure::ValidateAgainst(const TQuorbexStructure& AStructureType) const {
  if (MemberCount() != AStructureType.MemberCount()) return false;
  for (int32_t i = 0; i < MemberCount(); ++i) {
    const TMemberObj& mine = FMembers[i];
    const TMemberObj& templ = AStructureType.FMembers[i];
    if (mine.Name != templ.Name) return false;
    if (const TQuorbexStructure* sub = QBOCast<TQuorbexStructure>(templ.Value.get())) {
      const TQuorbexStructure* own = QBOCast<TQuorbexStructure>(mine.Value.get());
      if (!own || !own->ValidateAgainst(*sub)) return false;
    }
  }
  return true;
}

// --- Subscripts by member name ---

bool TQuorbexStructure::SubscriptName(const TSubscript& ASubscript, String& AName) {
  // When the subscript is neither an identifier nor a text, AName stays untouched and the false
  // result makes the callers turn to the base class.
  if (ASubscript.Kind == TSubscriptKind::skIdentifier) {
    AName = ASubscript.Ident;
    return true;
  }
  // A string index value: the string class is the only one of the text sort class.
  if (ASubscript.Kind == TSubscriptKind::skIndexObject && ASubscript.Obj &&
      ASubscript.Obj->SortClass() == TSortClass::SORTCLASS_TEXT) {
    AName = ASubscript.Obj->ToString();
    return true;
  }
  return false;
}

bool TQuorbexStructure::TryGetSubscriptedValue(const TSubscript& ASubscript, TQBObjectPtr& AValue) const {
  String name;
  if (!SubscriptName(ASubscript, name)) return TQuorbexObject::TryGetSubscriptedValue(ASubscript, AValue);
  // The caller gets its own copy here, while TryGetSubscriptedRef hands out the member's object
  // itself. In both an unknown name raises rather than giving false.
  AValue = GetValue(name)->Clone();
  return true;
}

bool TQuorbexStructure::TryGetSubscriptedRef(const TSubscript& ASubscript, TQuorbexObject*& AValue) {
  String name;
  if (!SubscriptName(ASubscript, name)) return TQuorbexObject::TryGetSubscriptedRef(ASubscript, AValue);
  AValue = GetValue(name);
  return true;
}

void TQuorbexStructure::SetSubscript(const TSubscript& ASubscript, TQBObjectPtr AValue) {
  String name;
  if (!SubscriptName(ASubscript, name)) {
    TQuorbexObject::SetSubscript(ASubscript, std::move(AValue));
    return;
  }
  SetValue(name, std::move(AValue));
}

// --- Texts, colour, order and hash ---

uint64_t TQuorbexStructure::GetMemorySize() const {
  uint64_t size = 0;
  for (const TMemberObj& m : FMembers)
    if (m.Value) size += m.Value->GetMemorySize();
  return size;
}

String TQuorbexStructure::ToSpeech() const {
  String s = u"Begin structure.\r\n";
  for (const TMemberObj& m : FMembers)
    s += u"Member name: " + m.Name + u". Member value: " + m.Value->ToSpeech() + u".\r\n";
  return s + u"End structure.";
}

TRGB TQuorbexStructure::ToColor() const { return StructToRGB(*this); }

// Nested structures are flattened into paths. With "." as access separator and "=" as value
// separator, a member a holding b = 1 and c = 2 gives the lines a.b=1 and a.c=2.
String TQuorbexStructure::GetMemberPathLines(const String& APrefix, const TFormatOptions& AOptions) const {
  const String p = APrefix.empty() ? String() : APrefix + AOptions.Structures.AccessSep;
  String s;
  for (size_t i = 0; i < FMembers.size(); ++i) {
    if (i > 0) s += u"\r\n";
    const TMemberObj& m = FMembers[i];
    if (const TQuorbexStructure* sub = QBOCast<TQuorbexStructure>(m.Value.get()))
      s += sub->GetMemberPathLines(p + m.Name, AOptions);
    else
      s += p + m.Name + AOptions.Structures.ValueSep + m.Value->GetAsSingleLineText(AOptions);
  }
  return s;
}

String TQuorbexStructure::GetAsSingleLineText(const TFormatOptions& AOptions) const {
  String s = AOptions.Structures.LeftDelim;
  for (size_t i = 0; i < FMembers.size(); ++i) {
    if (i > 0) s += AOptions.Structures.MemberSep;
    const TMemberObj& m = FMembers[i];
    s += AOptions.Strings.Quoted ? u"\"" + m.Name + u"\"" : m.Name;
    s += AOptions.Structures.ValueSep + m.Value->GetAsSingleLineText(AOptions);
  }
  return s + AOptions.Structures.RightDelim;
}

// Order counts, so the same members in another order are not equal. Type names are not looked at
// here.
bool TQuorbexStructure::Equals(const TQuorbexObject* Obj) const {
  const TQuorbexStructure* other = QBOCast<TQuorbexStructure>(Obj);
  if (!other || other->MemberCount() != MemberCount()) return false;
  for (int32_t i = 0; i < MemberCount(); ++i)
    if (FMembers[i].Name != other->FMembers[i].Name || !FMembers[i].Value->Equals(other->FMembers[i].Value.get()))
      return false;
  return true;
}

// Both arguments must be structures, as the casts are unchecked. The count decides first, then all
// names, then the values: with a = 9, b = 1 against a = 1, c = 1 the result is -1, because b sorts
// before c and the 9 is never reached.
int32_t TQuorbexStructure::SortClassCompare(const TQuorbexObject& Left, const TQuorbexObject& Right) const {
  const auto& l = static_cast<const TQuorbexStructure&>(Left).FMembers;
  const auto& r = static_cast<const TQuorbexStructure&>(Right).FMembers;
  if (l.size() != r.size()) return l.size() < r.size() ? -1 : 1;
  for (size_t i = 0; i < l.size(); ++i) {
    const int c = l[i].Name.compare(r[i].Name);
    if (c != 0) return c < 0 ? -1 : 1;
  }
  for (size_t i = 0; i < l.size(); ++i) {
    const int32_t c = CompareObjects(l[i].Value.get(), r[i].Value.get());
    if (c != 0) return c;
  }
  return 0;
}

// The tolerance goes to the comparison of values; names must match exactly.
bool TQuorbexStructure::SortClassSameObject(const TQuorbexObject& Left, const TQuorbexObject& Right,
                                            long double AEpsilon) const {
  const auto& l = static_cast<const TQuorbexStructure&>(Left).FMembers;
  const auto& r = static_cast<const TQuorbexStructure&>(Right).FMembers;
  if (l.size() != r.size()) return false;
  for (size_t i = 0; i < l.size(); ++i)
    if (l[i].Name != r[i].Name || !SameObjects(l[i].Value.get(), r[i].Value.get(), AEpsilon)) return false;
  return true;
}

// Built from what Equals compares, the count and then names and values in order, so nothing else
// can make equal structures hash differently.
int32_t TQuorbexStructure::SortClassGetHashCode() const {
  std::vector<int32_t> parts;
  parts.reserve(FMembers.size() + 1);
  parts.push_back(MemberCount());
  for (const TMemberObj& m : FMembers)
    parts.push_back(HashIntegers({HashBytes(m.Name.data(), m.Name.size() * sizeof(char16_t)), m.Value->GetHashCode()}));
  return HashIntegers(parts);
}

// --- Structure types ---

TQuorbexStructureType::TQuorbexStructureType(const TQuorbexObject& AObject) : TQuorbexStructure(AObject) {
  // Copying from a plain structure takes its members as defaults and sets no type name.
  if (const TQuorbexStructureType* type = QBOCast<TQuorbexStructureType>(&AObject)) FName = type->FName;
}

std::unique_ptr<TQuorbexTypedStructure> TQuorbexStructureType::New(const std::vector<TMemberRef>& AMembers) const {
  return std::make_unique<TQuorbexTypedStructure>(*this, AMembers);
}

std::unique_ptr<TQuorbexTypedStructure> TQuorbexStructureType::New(std::vector<TQBObjectPtr> AValues) const {
  return std::make_unique<TQuorbexTypedStructure>(*this, std::move(AValues));
}

std::unique_ptr<TQuorbexTypedStructure> TQuorbexStructureType::New() const {
  // The empty vector is spelled out to choose the constructor by position; with no values given,
  // all members keep clones of their defaults.
  return std::make_unique<TQuorbexTypedStructure>(*this, std::vector<TQBObjectPtr>());
}

// --- Typed structures ---

TQuorbexTypedStructure::TQuorbexTypedStructure(const TQuorbexObject& AObject) : TQuorbexStructure(AObject) {
  // The type name comes from a typed structure or from the type itself; a plain structure supplies
  // none, yet the result is frozen all the same.
  if (const TQuorbexTypedStructure* typed = QBOCast<TQuorbexTypedStructure>(&AObject))
    FStructureTypeName = typed->FStructureTypeName;
  else if (const TQuorbexStructureType* type = QBOCast<TQuorbexStructureType>(&AObject))
    FStructureTypeName = type->Name();
  FConstructed = true;
}

TQuorbexTypedStructure::TQuorbexTypedStructure(const TQuorbexStructureType& AStructureType,
                                               std::vector<TQBObjectPtr> AValues)
    : FStructureTypeName(AStructureType.Name()) {
  // Tested first, so that the loop below cannot run past the copied members.
  if (AValues.size() > static_cast<size_t>(AStructureType.MemberCount()))
    Raise(TMsg::TooManyMembersStructureType, static_cast<int32_t>(AValues.size()), AStructureType.Name(),
                                     AStructureType.MemberCount());
  // The defaults fill all members before the given values replace the leading ones: a type with x,
  // y and z, all 0, given 5 and 7 becomes 5, 7, 0.
  CopyMembersFrom(AStructureType);
  for (size_t i = 0; i < AValues.size(); ++i) {
    if (!AValues[i]) Raise(TMsg::MemberValueNil);
    FMembers[i].Value = std::move(AValues[i]);
  }
  FConstructed = true;
}

TQuorbexTypedStructure::TQuorbexTypedStructure(const TQuorbexStructureType& AStructureType,
                                               const std::vector<TMemberRef>& AMembers)
    : FStructureTypeName(AStructureType.Name()) {
  // Taken before anything can raise, so an unknown name further on does not leak the values.
  std::vector<TQBObjectPtr> values = TakeValues(AMembers);
  CopyMembersFrom(AStructureType);
  for (size_t i = 0; i < AMembers.size(); ++i) {
    // Members are matched by name, so their order is free and those left out keep the default. If
    // a name is given twice, the later value replaces the earlier one.
    const int32_t k = IndexOfName(AMembers[i].Name);
    if (k == 0)
      Raise(TMsg::StructureTypeDoesContainMember, AStructureType.Name(), AMembers[i].Name);
    if (!values[i]) Raise(TMsg::MemberValueNil);
    FMembers[k - 1].Value = std::move(values[i]);
  }
  FConstructed = true;
}

String TQuorbexTypedStructure::GetTypeName() const {
  return Format(u"structure of type \"%s\"", FStructureTypeName);
}

// Add, Insert, Delete, Clear, RenameMember, Truncate and a renaming SetMember ask this before they
// change anything. The constructors set the flag last, once the members are in place.
void TQuorbexTypedStructure::CheckArrangementChange() {
  if (FConstructed) Raise(TMsg::AlterMemberArrangementTypedStructure);
}

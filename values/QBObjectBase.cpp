// The value protocol's defaults: refusals naming the type, index checks, subscripts and the generic walks.
#include "QBObjectBase.h"
#include "QBMessages.h"

#include "QBArray.h"
#include "QBFormat.h"
#include "QBRandom.h"

// Gives value operations a fallback for classes that do not override them. Mutating, sorting and
// list operations mostly refuse, while number collection, subscripts, rows and columns are built
// on a few virtual calls such as GetElement, GetValue and GetPlanarExtent. Registry flags of the
// object's class decide whether a value is walked as a container of objects or of values.
// Subscript reads go through a Try method that reports an unsupported form as false, which the Get
// wrappers turn into an exception.
TQuorbexObjectClass TQuorbexObject::MakeStaticClass() {
  // The root has no TInherited, so its record is written out here instead of through QBO_REGISTER.
  // Its copy constructor is deleted, so QBOCopyCreate takes its raising branch.
  static const TQuorbexObjectClassInfo Info{u"TQuorbexObject", nullptr, &QBOCopyCreate<TQuorbexObject>,
                                            QBOPlainCreator<TQuorbexObject>()};
  // Pairs with the acquire load in StaticClass: a thread that sees the pointer also sees a fully
  // built Info. Threads racing on the first call all store the same address.
  QBOClassRecord_.store(&Info, std::memory_order_release);
  return &Info;
}
static const QuorbexObjectAttribute QBOAttribute_TQuorbexObject(u"object", 0, u"");
static const TQuorbexObjectRegistration QBORegistration_TQuorbexObject(TQuorbexObject::StaticClass(),
                                                                       &QBOAttribute_TQuorbexObject);

// Building a record calls StaticClass of the parent, so parents are ready whatever the
// registration order. The numeric entity and number constructors are protected, so those two
// records get no plain creator and a copy creator that raises.
QBO_REGISTER(TQuorbexNullObject, u"null", 0, u"")
QBO_REGISTER(TQuorbexNumericEntity, u"numeric entity", 0, u"")
QBO_REGISTER(TQuorbexNumber, u"number", 0, u"")

void RaiseNoCopyConstructorFor(TQuorbexObjectClass AClass) {
  Raise(TMsg::NoCopyConstructor, QBOClassData(AClass).ClassTypeName);
}

// With Count 5, index 2 gives 1, -1 gives 4 and -5 gives 0, while 6 and -6 raise. With Count 0
// every index raises.
int32_t TQuorbexObject::IndexToOffset(int32_t Index, int32_t Count) {
  if (Index == 0 || Index > Count || Index < -Count)
    RaiseAs<EQuorbexObjectException, TMsg::IndexOutOfBounds>(Index);
  return Index > 0 ? Index - 1 : Count + Index;
}

// Turns a negative index into its positive equal: -1 of 5 becomes offset 4, then 5.
int32_t TQuorbexObject::IndexToPositive(int32_t Index, int32_t Count) { return IndexToOffset(Index, Count) + 1; }

// X is checked against the width and Y against the height. In an extent of 4 columns and 3 rows, X
// = -1, Y = 2 becomes (3, 1).
TPoint TQuorbexObject::PointToOffset(TPoint APoint, TSize AExtent) {
  const auto bad = [](int32_t i, int32_t n) { return i == 0 || i > n || i < -n; };
  if (bad(APoint.X, AExtent.cx) || bad(APoint.Y, AExtent.cy))
    Raise(TMsg::IndexPairOutOfBounds, APoint.Y, APoint.X);
  return {APoint.X > 0 ? APoint.X - 1 : AExtent.cx + APoint.X, APoint.Y > 0 ? APoint.Y - 1 : AExtent.cy + APoint.Y};
}

// AFormat needs exactly one string placeholder, which receives the type name.
void TQuorbexObject::RaiseObjectError(StringView AFormat) const {
  throw EQuorbexObjectException(Format(AFormat, GetTypeName()));
}

void TQuorbexObject::RaiseNoContainer() const { Raise(TMsg::NotASuitableContainer, GetTypeName()); }

void TQuorbexObject::RaiseNotPlanar() const {
  RaiseObjectError(u"Object type \"%s\" is not a container that can be indexed by two integers.");
}

String TQuorbexObject::GetTypeName() const { return ClassTypeName(); }
// RaiseNoContainer is [[noreturn]], so these bodies need no return value.
TQuorbexObject* TQuorbexObject::GetElement(int32_t) const { RaiseNoContainer(); }
int32_t TQuorbexObject::GetElementCount() const { RaiseNoContainer(); }
void TQuorbexObject::SetElement(int32_t, TQBObjectPtr AValue) {
  // Ownership has already passed to this call, so a refused value is destroyed and not handed back
  // to the caller.
  AValue.reset();
  RaiseNoContainer();
}
// The element stays with its container and the caller gets a copy. A value container that stores
// no element objects must override this, or the call ends in GetElement's refusal.
TQBObjectPtr TQuorbexObject::GetValue(int32_t Index) const { return GetElement(Index)->Clone(); }
void TQuorbexObject::SetPlanarExtent(TSize) { RaiseNotPlanar(); }
TQBObjectPtr TQuorbexObject::GetValueFromPoint(TPoint) const { RaiseNotPlanar(); }
void TQuorbexObject::SetValueFromPoint(TPoint, TQBObjectPtr AValue) {
  AValue.reset();
  RaiseNotPlanar();
}

void TQuorbexObject::AddNumbersToArray(TQuorbexArray& AList, int32_t ADepth) const {
  // GetNumbers starts at depth 0, so level 64 is still walked and level 65 raises, which bounds
  // the recursion.
  if (ADepth > 64) Raise(TMsg::AddNumbersTooDeep);
  // A class with both flags is walked through its borrowed elements, which avoids a clone per
  // element. A value that is no container adds nothing here; numbers override this method.
  if (IsObjectContainer()) {
    const int32_t n = GetElementCount();
    for (int32_t i = 1; i <= n; ++i) GetElement(i)->AddNumbersToArray(AList, ADepth + 1);
  } else if (IsValueContainer()) {
    const int32_t n = GetValueCount();
    // The temporary from GetValue lives until the end of the statement, long enough for the nested
    // call.
    for (int32_t i = 1; i <= n; ++i) GetValue(i)->AddNumbersToArray(AList, ADepth + 1);
  }
}

bool TQuorbexObject::GetIsComplex() const {
  // Anything but an object container answers from its class flag, without looking at single
  // values.
  if (!IsObjectContainer()) return ClassFlags() & QBO_COMPLEX;
  const int32_t n = GetElementCount();
  for (int32_t i = 1; i <= n; ++i)
    if (GetElement(i)->GetIsComplex()) return true;
  // An empty object container is therefore not complex.
  return false;
}

int32_t TQuorbexObject::GetMaxLen() const {
  Raise(TMsg::NoMaxLenSetting, GetTypeName());
}
void TQuorbexObject::SetMaxLen(int32_t) {
  Raise(TMsg::NoMaxLenSetting, GetTypeName());
}

// Subscripts at the base level: index, [i, j] on planar value containers, first, last, random.
namespace {

bool IndexFromObject(const TQuorbexObject* AObj, int32_t& AIndex) {
  // The class test comes first so that a non-number which happens to convert to an integer is not
  // taken as an index. AIndex is meaningful only when the result is true.
  return AObj && AObj->Is<TQuorbexNumber>() && AObj->TryToInt32(AIndex);
}

// A list of exactly two numbers (row, column) as the point (X = column, Y = row).
bool PointFromObject(const TQuorbexObject* AObj, TPoint& APoint) {
  // The cast yields null for a null object as well as for another class.
  const TQuorbexArray* list = QBOCast<TQuorbexArray>(AObj);
  if (!list || list->GetElementCount() != 2) return false;
  int32_t i, j;
  if (!IndexFromObject(list->GetElement(1), i) || !IndexFromObject(list->GetElement(2), j)) return false;
  // The order is swapped: the list [2, 5] means row 2, column 5 and becomes X = 5, Y = 2, still
  // 1-based.
  APoint = {j, i};
  return true;
}

}  // namespace

// False means that the subscript form is not supported. Errors raised by GetValue, such as for a
// value that is no container, pass through as exceptions.
bool TQuorbexObject::TryGetSubscriptedValue(const TSubscript& ASubscript, TQBObjectPtr& AValue) const {
  const TSubscript s = ASubscript;
  AValue.reset();
  int32_t n;
  TPoint p;
  switch (s.Kind) {
    case TSubscriptKind::skIndexObject:
      // A number applied to a non-container falls through to the point test, fails there and gives
      // false, not a container error.
      if (IndexFromObject(s.Obj, n) && IsContainer())
        AValue = GetValue(n);
      else if (PointFromObject(s.Obj, p) && IsPlanarValueContainer())
        AValue = GetValueFromPoint(p);
      break;
    case TSubscriptKind::skFirst: AValue = GetValue(1); break;
    case TSubscriptKind::skLast: AValue = GetValue(-1); break;
    // The + 1 shifts the zero-based draw to a 1-based index.
    case TSubscriptKind::skRandom: AValue = GetValue(RandomInt(GetValueCount()) + 1); break;
    default: break;
  }
  return AValue != nullptr;
}

bool TQuorbexObject::TryGetSubscriptedRef(const TSubscript& ASubscript, TQuorbexObject*& AValue) {
  const TSubscript s = ASubscript;
  AValue = nullptr;
  // Only object containers hold element objects that can be lent out. The result stays owned by
  // the container, so it must not be freed or kept beyond the element's life.
  if (!IsObjectContainer()) return false;
  int32_t n;
  switch (s.Kind) {
    case TSubscriptKind::skIndexObject:
      if (s.Obj && s.Obj->Is<TQuorbexNumber>() && s.Obj->TryToInt32(n)) AValue = GetElement(n);
      break;
    case TSubscriptKind::skFirst: AValue = GetElement(1); break;
    // On an empty container this asks for index 0, which IndexToOffset treats as out of bounds.
    case TSubscriptKind::skLast: AValue = GetElement(GetElementCount()); break;
    case TSubscriptKind::skRandom: AValue = GetElement(RandomInt(GetElementCount()) + 1); break;
    default: break;
  }
  return AValue != nullptr;
}

void TQuorbexObject::SetSubscript(const TSubscript& ASubscript, TQBObjectPtr AValue) {
  const TSubscript s = ASubscript;
  int32_t n;
  TPoint p;
  switch (s.Kind) {
    case TSubscriptKind::skFirst: SetValue(1, std::move(AValue)); return;
    case TSubscriptKind::skLast: SetValue(-1, std::move(AValue)); return;
    case TSubscriptKind::skRandom: SetValue(RandomInt(GetValueCount()) + 1, std::move(AValue)); return;
    case TSubscriptKind::skIndexObject:
      // Unlike the reading side there is no container test: a non-container reaches SetValue,
      // whose default ends in the refusal of SetElement.
      if (IndexFromObject(s.Obj, n)) {
        SetValue(n, std::move(AValue));
        return;
      }
      if (PointFromObject(s.Obj, p) && IsPlanarValueContainer()) {
        SetValueFromPoint(p, std::move(AValue));
        return;
      }
      break;
    default: break;
  }
  // Reached only when no case above has moved AValue away.
  AValue.reset();
  Raise(TMsg::UnsupportedSubscript);
}

TQBObjectPtr TQuorbexObject::UnaryMinus() const {
  RaiseObjectError(u"Cannot compute unary minus of an object of type \"%s\".");
}

void TQuorbexObject::RemoveFirst(int32_t) { RaiseNoContainer(); }
bool TQuorbexObject::AddElement(TQBObjectPtr AElement) {
  AElement.reset();
  RaiseNoContainer();
}
TQBObjectPtr TQuorbexObject::Random() const { return GetValue(RandomInt(GetValueCount()) + 1); }

TQBObjectPtr TQuorbexObject::Part2d(const std::vector<TRange>& ARangesX, const std::vector<TRange>& ARangesY) const {
  const TSize ext = GetPlanarExtent();
  // The expanded indices go to the virtual index overload, so a class that overrides just that one
  // supports ranges too.
  return Part2d(ExpandIndexRanges(ARangesX, ext.cx), ExpandIndexRanges(ARangesY, ext.cy));
}

TQBObjectPtr TQuorbexObject::Part2d(const std::vector<int32_t>&, const std::vector<int32_t>&) const {
  RaiseObjectError(u"Cannot extract two-dimensional part of an object of type \"%s\".");
}

// The overloads refuse independently and none forwards to another, so a sortable class overrides
// each form it supports. Overriding one hides the others by name in that class unless a using
// declaration brings them back.
void TQuorbexObject::Sort() { Raise(TMsg::CannotSortWithComparer, GetTypeName()); }
void TQuorbexObject::Sort(const IComparer<const TQuorbexObject*>&) { Raise(TMsg::CannotSortWithComparer, GetTypeName()); }
void TQuorbexObject::Sort(const IComparer<long double>&) { Raise(TMsg::CannotSortWithComparer, GetTypeName()); }
void TQuorbexObject::Sort(const IComparer<TQBC>&) { Raise(TMsg::CannotSortWithComparer, GetTypeName()); }
void TQuorbexObject::SafeSort(const IComparer<const TQuorbexObject*>&) { Raise(TMsg::CannotSortWithComparer, GetTypeName()); }
void TQuorbexObject::Shuffle() { RaiseObjectError(u"An object of type \"%s\" cannot be shuffled."); }
void TQuorbexObject::Reverse() { RaiseObjectError(u"An object of type \"%s\" cannot be reversed."); }
TQBObjectPtr TQuorbexObject::RemoveDuplicates() const {
  Raise(TMsg::CannotRemoveDuplicates, GetTypeName());
}
// The tolerance form does not fall back to the exact one; a class has to override both.
TQBObjectPtr TQuorbexObject::RemoveDuplicatesEps(long double) const {
  Raise(TMsg::CannotRemoveDuplicates, GetTypeName());
}
TQBObjectPtr TQuorbexObject::RemoveAdjacentDuplicates() const {
  Raise(TMsg::CannotRemoveAdjacentDuplicates, GetTypeName());
}
TQBObjectPtr TQuorbexObject::RemoveAdjacentDuplicatesEps(long double) const {
  Raise(TMsg::CannotRemoveAdjacentDuplicates, GetTypeName());
}
std::unique_ptr<TQuorbexArray> TQuorbexObject::Frequencies() const {
  Raise(TMsg::CannotComputeFrequencies, GetTypeName());
}
std::unique_ptr<TQuorbexArray> TQuorbexObject::FrequenciesEps(long double) const {
  Raise(TMsg::CannotComputeFrequencies, GetTypeName());
}
std::unique_ptr<TQuorbexArray> TQuorbexObject::CollapseSequences() const {
  Raise(TMsg::CannotCollapseSequences, GetTypeName());
}
std::unique_ptr<TQuorbexArray> TQuorbexObject::CollapseSequencesEps(long double) const {
  Raise(TMsg::CannotCollapseSequences, GetTypeName());
}
TQBObjectPtr TQuorbexObject::RotLeft(int32_t) const {
  Raise(TMsg::CannotRotate, GetTypeName());
}
TQBObjectPtr TQuorbexObject::RotRight(int32_t) const {
  Raise(TMsg::CannotRotate, GetTypeName());
}
void TQuorbexObject::Append(TQBObjectPtr AElement) {
  AElement.reset();
  RaiseNoContainer();
}
void TQuorbexObject::ExtendWith(TQBObjectPtr AElement) {
  AElement.reset();
  RaiseNoContainer();
}
void TQuorbexObject::Insert(int32_t, TQBObjectPtr AElement) {
  AElement.reset();
  RaiseNoContainer();
}
void TQuorbexObject::Remove(const std::vector<int32_t>&) { RaiseNoContainer(); }
void TQuorbexObject::Truncate(int32_t) { RaiseNoContainer(); }
void TQuorbexObject::Swap(int32_t, int32_t) { RaiseNoContainer(); }

bool TQuorbexObject::GetBinaryData(const uint8_t*& Buf, uint64_t& Len) const {
  // Both outputs are cleared so that a caller ignoring the result sees an empty buffer and not
  // stale values.
  Buf = nullptr;
  Len = 0;
  return false;
}
void TQuorbexObject::SetBinaryData(const uint8_t*, uint64_t) {
  RaiseObjectError(u"An object of type \"%s\" cannot be set using binary data.");
}
void TQuorbexObject::SetBinaryData(const std::vector<uint8_t>& AData) {
  // data() of an empty vector may or may not be null, so overrides get one uniform form for no
  // bytes.
  if (AData.empty())
    SetBinaryData(nullptr, 0);
  else
    SetBinaryData(AData.data(), AData.size());
}

// QBOClassType is virtual, so the copy has the object's own class. A derived class without
// QBO_CLASS would report its parent's record and be cloned as the parent.
TQBObjectPtr TQuorbexObject::Clone() const { return TQBObjectPtr(QBOClassType()->CopyCreate(*this)); }

TQBObjectPtr TQuorbexObject::GetSubscriptedValue(const TSubscript& ASubscript) const {
  TQBObjectPtr v;
  if (!TryGetSubscriptedValue(ASubscript, v)) Raise(TMsg::UnsupportedSubscript);
  return v;
}

TQuorbexObject* TQuorbexObject::GetSubscriptedRef(const TSubscript& ASubscript) {
  TQuorbexObject* v;
  // v starts uninitialised, so each override of TryGetSubscriptedRef must set it before returning
  // true.
  if (!TryGetSubscriptedRef(ASubscript, v)) Raise(TMsg::UnsupportedSubscript);
  return v;
}

TQBObjectPtr TQuorbexObject::Row(int32_t AIndex) const {
  // The base TryGetSubscriptedValue has no case for row or column kinds, so this raises unless the
  // class overrides that method.
  return GetSubscriptedValue(TSubscript(TSubscriptKind::skRowIndex, AIndex));
}
TQBObjectPtr TQuorbexObject::Column(int32_t AIndex) const {
  return GetSubscriptedValue(TSubscript(TSubscriptKind::skColIndex, AIndex));
}
std::unique_ptr<TQuorbexArray> TQuorbexObject::Rows() const {
  auto list = std::make_unique<TQuorbexArray>();
  // The default extent is 1 by 1, so a value without rows still tries Row(1) and raises instead of
  // returning an empty list.
  const int32_t n = GetPlanarExtent().cy;
  for (int32_t i = 1; i <= n; ++i) list->Add(Row(i));
  return list;
}
std::unique_ptr<TQuorbexArray> TQuorbexObject::Columns() const {
  auto list = std::make_unique<TQuorbexArray>();
  const int32_t n = GetPlanarExtent().cx;
  for (int32_t i = 1; i <= n; ++i) list->Add(Column(i));
  return list;
}

// Values that are neither numbers nor containers are skipped, so the list may come back empty.
std::unique_ptr<TQuorbexArray> TQuorbexObject::GetNumbers() const {
  auto list = std::make_unique<TQuorbexArray>();
  AddNumbersToArray(*list, 0);
  return list;
}

void TQuorbexObject::RaiseNoCopyConstructor(const TQuorbexObject& AObject) const {
  // The type being built is named first, the source type second.
  Raise(TMsg::NoCopyConstructorFrom, GetTypeName(), AObject.GetTypeName());
}

// All null values are equal to each other, while a null pointer casts to null and compares false.
bool TQuorbexNullObject::Equals(const TQuorbexObject* Obj) const { return QBOCast<TQuorbexNullObject>(Obj); }

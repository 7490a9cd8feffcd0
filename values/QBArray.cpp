// The list value: storage growth, ownership of elements, indexing, text forms, order and hash.
#include "QBArray.h"
#include "QBMessages.h"
#include "QBPollHook.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "GenHelpers.h"
#include "QBFormat.h"
#include "QBNumberValues.h"
#include "QBObjectCompare.h"
#include "QBStringValues.h"

// Keeps a list in a vector of owning pointers whose size is the capacity, while FActualLength
// counts the slots in use. Callers mostly address elements from 1, with negative indices counting
// from the end; inside, offsets start at 0. A slot within the length can be null after Release or
// CreateUninitialized, and must be filled before the text, compare and copy methods dereference
// it. FOwnsObjects decides in Truncate, Remove and Clear whether dropped elements are freed or
// merely let go. Long copies and builds poll as they go so that they can be aborted.
QBO_REGISTER(TQuorbexArray, u"array", QBO_OBJECT | QBO_ORDERED, u"")
QBO_REGISTER(TQuorbexAssignmentList, u"assignment list", QBO_OBJECT | QBO_ORDERED, u"")

// A copy of an element: an integer or real made at once (their copies keep the value and the format code, which
// is all they hold), a plain text from its text (its copy keeps no display limit either), anything else cloned.
TQBObjectPtr TQuorbexArray::CopyOfElement(const TQuorbexObject& AElement) {
  // The class is compared exactly, so an object of a derived class falls through to Clone and
  // keeps its own type and state.
  const TQuorbexObjectClass c = AElement.QBOClassType();
  TQuorbexNumericEntity* copy;
  if (c == TQuorbexString::StaticClass()) {
    // A long text is copied in blocks between polls by its own copy.
    const auto& text = static_cast<const TQuorbexString&>(AElement);
    // A text of 256 characters still takes the short copy; one of 257 goes through Clone.
    return text.Value().size() <= 256 ? TQBObjectPtr(TQuorbexString::ShortCopy(text)) : AElement.Clone();
  }
  if (c == TQuorbexRealNumber::StaticClass())
    copy = new TQuorbexRealNumber(static_cast<const TQuorbexRealNumber&>(AElement).Value());
  else if (c == TQuorbexInteger::StaticClass())
    copy = new TQuorbexInteger(static_cast<const TQuorbexInteger&>(AElement).Value());
  else
    return AElement.Clone();
  // Only the two number branches get here, which is what makes the cast of AElement valid.
  copy->SetFormatCode(static_cast<const TQuorbexNumericEntity&>(AElement).GetFormatCode());
  return TQBObjectPtr(copy);
}

// The range is half-open and 0-based: AFrom 2 and ATo 5 append copies of the elements at offsets
// 2, 3 and 4. The source slots in it must be filled.
void TQuorbexArray::PushCopies(const TQuorbexArray& ASource, int32_t AFrom, int32_t ATo) {
  if (ATo <= AFrom) return;
  ReserveAsAdded(FActualLength + (ATo - AFrom));
  // The room is made first, so the source's storage stays where it is also when it is this list.
  const TQBObjectPtr* from = ASource.FElements.data();
  for (int32_t i = AFrom; i < ATo; ++i) FElements[static_cast<size_t>(FActualLength++)] = CopyOfElement(*from[i]);
}

// A list is copied element by element, any other container through its GetElement, and a single
// value becomes a list of one element.
TQuorbexArray::TQuorbexArray(const TQuorbexObject& AObject) {
  if (AObject.QBOClassType() == StaticClass() || AObject.QBOClassType() == TQuorbexAssignmentList::StaticClass()) {
    const auto& list = static_cast<const TQuorbexArray&>(AObject);
    const int32_t n = list.FActualLength;
    FElements.reserve(n);
    for (int32_t i = 0; i < n; ++i) {
      NumericPollEvery(static_cast<size_t>(i) + 1);
      FElements.push_back(CopyOfElement(*list.FElements[i]));
    }
    FActualLength = n;
  } else if (AObject.IsObjectContainer()) {
    const int32_t n = AObject.GetElementCount();
    FElements.reserve(n);
    // GetElement counts from 1, unlike the direct access to FElements above.
    for (int32_t i = 1; i <= n; ++i) {
      NumericPollEvery(static_cast<size_t>(i));
      FElements.push_back(AObject.GetElement(i)->Clone());
    }
    FActualLength = n;
  } else {
    FElements.push_back(AObject.Clone());
    FActualLength = 1;
  }
  // The display limit belongs to the list, not to its elements, so it is carried over separately.
  if (const TQuorbexArray* list = QBOCast<TQuorbexArray>(&AObject)) FMaxLen = list->FMaxLen;
}

// Makes this list the mirror image of ASource, reusing number objects already in place. ASource
// must be a different list: offset 0 is overwritten first, yet the last step would still need its
// old value.
void TQuorbexArray::AssignReversed(const TQuorbexArray& ASource) {
  const int32_t n = ASource.FActualLength;
  // Surplus elements go through Truncate so that FOwnsObjects is respected; the resize below would
  // free them in any case.
  Truncate(n);
  FElements.resize(static_cast<size_t>(n));
  FActualLength = n;
  for (int32_t i = 0; i < n; ++i) {
    NumericPollEvery(static_cast<size_t>(i) + 1);
    const TQuorbexObject& source = *ASource.FElements[static_cast<size_t>(n - 1 - i)];
    TQBObjectPtr& kept = FElements[static_cast<size_t>(i)];
    const TQuorbexObjectClass c = source.QBOClassType();
    TQuorbexNumericEntity* number = nullptr;
    // Only an object of exactly the same class can be rebuilt in its own memory. The slot's
    // pointer stays valid and no allocation is needed.
    if (kept && kept->QBOClassType() == c && c == TQuorbexInteger::StaticClass()) {
      auto* integer = static_cast<TQuorbexInteger*>(kept.get());
      integer->~TQuorbexInteger();
      number = ::new (static_cast<void*>(integer)) TQuorbexInteger(static_cast<const TQuorbexInteger&>(source).Value());
    } else if (kept && kept->QBOClassType() == c && c == TQuorbexRealNumber::StaticClass()) {
      auto* real = static_cast<TQuorbexRealNumber*>(kept.get());
      real->~TQuorbexRealNumber();
      number = ::new (static_cast<void*>(real)) TQuorbexRealNumber(static_cast<const TQuorbexRealNumber&>(source).Value());
    }
    if (number)
      number->SetFormatCode(static_cast<const TQuorbexNumericEntity&>(source).GetFormatCode());
    else
      kept = CopyOfElement(source);
  }
  FMaxLen = ASource.FMaxLen;
}

TQuorbexArray::TQuorbexArray(std::vector<TQBObjectPtr> AValues) {
  // All values are checked before any is taken over, so a null raises with its 0-based place while
  // the list is still empty.
  for (size_t i = 0; i < AValues.size(); ++i)
    if (!AValues[i])
      Raise(TMsg::ElementIsNil, static_cast<int32_t>(i));
  FElements = std::move(AValues);
  FActualLength = static_cast<int32_t>(FElements.size());
}

// Clear lets go of elements the list does not own; the vector's own destructor would free them.
TQuorbexArray::~TQuorbexArray() { Clear(); }

// Moves the whole storage in one step, spare slots included, without copying an element. This list
// stays usable and empty, with its ownership flag and display limit unchanged.
std::unique_ptr<TQuorbexArray> TQuorbexArray::TakeElements() {
  auto list = std::make_unique<TQuorbexArray>();
  list->FElements = std::move(FElements);
  list->FActualLength = FActualLength;
  list->FOwnsObjects = FOwnsObjects;
  list->FMaxLen = FMaxLen;
  // A moved-from vector has no guaranteed content, so it is emptied explicitly to agree with the
  // length of 0.
  FElements.clear();
  FActualLength = 0;
  return list;
}

std::unique_ptr<TQuorbexArray> TQuorbexArray::ClonePrefix(int32_t ACount, bool APolled) const {
  auto list = std::make_unique<TQuorbexArray>();
  // Any count is accepted: for a list of 4, a request for 10 copies 4 elements and -3 copies none.
  const int32_t n = std::clamp(ACount, 0, FActualLength);
  list->FElements.reserve(n);
  for (int32_t i = 0; i < n; ++i) {
    if (APolled) NumericPollEvery(static_cast<size_t>(i) + 1);
    list->FElements.push_back(CopyOfElement(*FElements[i]));
  }
  list->FActualLength = n;
  list->FMaxLen = FMaxLen;
  return list;
}

// All slots start out null and the length already counts them, so the caller has to fill each one
// before using the list as a value.
std::unique_ptr<TQuorbexArray> TQuorbexArray::CreateUninitialized(int32_t Size) {
  auto list = std::make_unique<TQuorbexArray>();
  list->SetElementCount(std::max(Size, 0));
  return list;
}

// With 5 elements, 1 gives offset 0, 5 and -1 give 4, and -5 gives 0; the indices 0, 6 and -6
// raise.
int32_t TQuorbexArray::CheckedOffset(int32_t Index) const {
  if (Index == 0 || Index > FActualLength || Index < -FActualLength)
    RaiseAs<EArrayException, TMsg::IndexOutOfBounds>(Index);
  return Index > 0 ? Index - 1 : FActualLength + Index;
}

TQuorbexObject* TQuorbexArray::GetElement(int32_t Index) const { return FElements[CheckedOffset(Index)].get(); }

// A null value is ignored and the old element stays.
void TQuorbexArray::SetElement(int32_t Index, TQBObjectPtr AValue) {
  if (!AValue) return;
  const int32_t offset = IndexToOffset(Index, FActualLength);
  TQBObjectPtr& slot = FElements[offset];
  // The element already there: one owner must remain.
  if (slot.get() == AValue.get()) {
    AValue.release();
    return;
  }
  slot = std::move(AValue);
}

// Lowering the count lets go of the elements beyond it without freeing them, whatever FOwnsObjects
// says, so they must be held elsewhere; Truncate is the method that frees. Raising it adds null
// slots that count as elements.
void TQuorbexArray::SetElementCount(int32_t AValue) {
  AValue = std::max(AValue, 0);
  for (size_t i = AValue; i < FElements.size(); ++i) FElements[i].release();
  FElements.resize(AValue);
  FActualLength = AValue;
}

void TQuorbexArray::SetCapacity(int32_t AValue) {
  AValue = std::max(AValue, 0);
  // Elements in use are dropped by the ownership rule first; the resize then only adds or removes
  // empty slots.
  if (AValue < FActualLength) Truncate(AValue);
  FElements.resize(AValue);
}

// Counts 4 bytes for each slot, spare ones included, plus the elements themselves: a capacity of
// 20 with 3 elements gives 80 plus their three sizes.
uint64_t TQuorbexArray::GetMemorySize() const {
  uint64_t size = static_cast<uint64_t>(FElements.size()) * 4;
  for (int32_t i = 0; i < FActualLength; ++i)
    if (FElements[i]) size += FElements[i]->GetMemorySize();
  return size;
}

// The capacity runs 20, 30, 45, 68 and so on, growing by half rounded up, which keeps the number
// of reallocations small in a long build.
void TQuorbexArray::Grow() {
  const size_t cap = FElements.size();
  FElements.resize(cap < 10 ? 20 : cap + (cap + 1) / 2);
}

// Resizes at most once, to the capacity that single additions would have reached: from 20 slots, a
// need for 50 steps over 30 and 45 to 68. It never shrinks the storage.
void TQuorbexArray::ReserveAsAdded(int32_t ACount) {
  // Grow's steps from the capacity there is.
  size_t capacity = FElements.size();
  while (capacity < static_cast<size_t>(std::max(ACount, 0))) capacity = capacity < 10 ? 20 : capacity + (capacity + 1) / 2;
  if (capacity > FElements.size()) FElements.resize(capacity);
}

// Returns the 0-based offset of the new element, so the first one added to an empty list yields 0.
int32_t TQuorbexArray::Add(TQBObjectPtr AElement) {
  if (!AElement) Raise(TMsg::InsertNilIntoArray);
  // Every list that is built grows here: a long build stays abortable.
  NumericPollEvery(static_cast<size_t>(FActualLength) + 1);
  if (static_cast<size_t>(FActualLength) == FElements.size()) Grow();
  FElements[FActualLength] = std::move(AElement);
  return FActualLength++;
}

bool TQuorbexArray::AddElement(TQBObjectPtr AElement) {
  Add(std::move(AElement));
  return true;
}

// A list's element is one owning pointer: moved by its bits, it needs no move assignment per element (which
// tests and clears each one), so a removal or an insertion shifts the pointers behind it in one go.
static_assert(sizeof(TQBObjectPtr) == sizeof(TQuorbexObject*), "an element's pointer is its whole state");

// Closes the gap at AOffset with the ACount pointers behind it. The slot there must already be
// moved out, because its bits are overwritten without freeing anything.
void TQuorbexArray::ShiftDown(size_t AOffset, size_t ACount) {
  TQBObjectPtr* at = FElements.data() + AOffset;
  std::memmove(static_cast<void*>(at), static_cast<const void*>(at + 1), ACount * sizeof(TQBObjectPtr));
  // The last slot's bits now belong to the one before it: made empty without freeing what they point to.
  new (at + ACount) TQBObjectPtr();
}

// Opens a gap at AOffset. The slot at AOffset + ACount must exist and be empty, since its bits are
// overwritten. The gap is then made null so that the assignment that fills it does not free the
// element that moved up.
void TQuorbexArray::ShiftUp(size_t AOffset, size_t ACount) {
  TQBObjectPtr* at = FElements.data() + AOffset;
  std::memmove(static_cast<void*>(at + 1), static_cast<const void*>(at), ACount * sizeof(TQBObjectPtr));
  new (at) TQBObjectPtr();
}

// APosition counts from 1 and is not checked here. Taking position 2 out of 5 moves the 3 pointers
// behind it down.
TQBObjectPtr TQuorbexArray::TakeOut(int32_t APosition) {
  TQBObjectPtr element = std::move(FElements[static_cast<size_t>(APosition) - 1]);
  ShiftDown(static_cast<size_t>(APosition) - 1, static_cast<size_t>(FActualLength - APosition));
  --FActualLength;
  return element;
}

// APosition may be one past the end: with 4 elements, position 5 shifts nothing and appends.
// Growing first provides the empty slot that ShiftUp needs.
void TQuorbexArray::PutIn(int32_t APosition, TQBObjectPtr AElement) {
  if (static_cast<size_t>(FActualLength) == FElements.size()) Grow();
  ShiftUp(static_cast<size_t>(APosition) - 1, static_cast<size_t>(FActualLength - APosition + 1));
  FElements[static_cast<size_t>(APosition) - 1] = std::move(AElement);
  ++FActualLength;
}

void TQuorbexArray::Insert(int32_t AIndex, TQBObjectPtr AElement) {
  if (!AElement) Raise(TMsg::InsertNilIntoArray);
  // A list of n elements has n + 1 places to insert at, hence the longer length; the final + 1
  // turns the offset into PutIn's 1-based position.
  PutIn(IndexToOffset(AIndex, FActualLength + 1) + 1, std::move(AElement));
}

// The slot stays in the list as null and the length does not change, so the caller must refill or
// remove it before the elements are read again.
TQBObjectPtr TQuorbexArray::Release(int32_t Index) { return std::move(FElements[CheckedOffset(Index)]); }

void TQuorbexArray::Swap(int32_t Index1, int32_t Index2) {
  const int32_t a = IndexToOffset(Index1, FActualLength);
  const int32_t b = IndexToOffset(Index2, FActualLength);
  std::swap(FElements[a], FElements[b]);
}

// A length at or above the present one changes nothing. Otherwise the spare capacity goes too:
// after a cut to 3, the next Add grows the storage to 20.
void TQuorbexArray::Truncate(int32_t ANewLength) {
  if (ANewLength < 0) Raise(TMsg::NegativeNewLength);
  if (ANewLength >= FActualLength) return;
  for (int32_t i = FActualLength - 1; i >= ANewLength; --i) {
    if (FOwnsObjects)
      FElements[i].reset();
    else
      FElements[i].release();
  }
  FElements.resize(ANewLength);
  FActualLength = ANewLength;
}

void TQuorbexArray::Remove(const std::vector<int32_t>& AIndices) {
  // In place: the elements after the first one removed move up over the ones removed (out-of-range indices
  // ignored, duplicates counted once), as one element's removal moves only those behind it.
  if (AIndices.size() == 1) {
    const int32_t i = AIndices[0];
    if (i < 1 || i > FActualLength) return;
    TQBObjectPtr removed = TakeOut(i);
    // An owned element is freed when the local pointer goes out of scope; one that is not owned
    // must be let go before that.
    if (!FOwnsObjects) removed.release();
    return;
  }
  std::vector<bool> removed;
  // Starts at the length, so when no index is valid the loop below does not run and the list stays
  // as it is.
  int32_t first = FActualLength;
  for (const int32_t i : AIndices)
    if (i >= 1 && i <= FActualLength) {
      if (removed.empty()) removed.assign(FActualLength, false);
      removed[i - 1] = true;
      first = std::min(first, i - 1);
    }
  int32_t kept = first;
  // For a, b, c, d, e and the indices 4, 2, 2, 9, offsets 1 and 3 are marked. Then c moves to
  // offset 1 and e to offset 2, and the length becomes 3.
  for (int32_t i = first; i < FActualLength; ++i) {
    if (!removed[i]) {
      if (kept != i) FElements[kept] = std::move(FElements[i]);
      ++kept;
    } else if (FOwnsObjects) {
      FElements[i].reset();
    } else {
      FElements[i].release();
    }
  }
  // The storage keeps its size; the slots behind the new length are empty by now, either moved out
  // or dropped.
  FActualLength = kept;
}

void TQuorbexArray::RemoveFirst(int32_t N) {
  if (N <= 0) return;
  const int32_t k = std::min(N, FActualLength);
  for (int32_t i = 0; i < k; ++i) FElements[i].reset();
  // Moving leaves the source slots null, so those past the shortened length hold nothing.
  std::move(FElements.begin() + k, FElements.begin() + FActualLength, FElements.begin());
  FActualLength -= k;
}

// Empties another list into this one by moving its elements, without copying; null slots are
// skipped. The emptied list is freed when the parameter goes away.
void TQuorbexArray::ExtendWith(TQBObjectPtr AElement) {
  TQuorbexArray* other = QBOCast<TQuorbexArray>(AElement.get());
  if (!other) {
    // The name is read before the reset, which destroys the object it comes from.
    const String name = AElement ? AElement->GetTypeName() : String(u"nil");
    AElement.reset();
    Raise(TMsg::NotASuitableContainer, name);
  }
  for (int32_t i = 0; i < other->FActualLength; ++i)
    if (other->FElements[i]) Add(std::move(other->FElements[i]));
  other->FActualLength = 0;
}

void TQuorbexArray::Clear() {
  if (!FOwnsObjects) {
    // Every slot must be let go before the vector is cleared, as clearing it would free what the
    // slots still point to.
    for (TQBObjectPtr& e : FElements) e.release();
  } else {
    // Freed from the front, as clear frees them: a long list's elements lie beyond the caches, so the ones a few
    // places ahead are fetched early.
    constexpr size_t Ahead = 8;
    const size_t n = static_cast<size_t>(FActualLength);
    // Up to 8 elements there is nothing far enough ahead to fetch, and the clear below frees them.
    if (n > Ahead)
      for (size_t i = 0; i < n; ++i) {
        if (i + Ahead < n) __builtin_prefetch(FElements[i + Ahead].get());
        FElements[i].reset();
      }
  }
  FElements.clear();
  FActualLength = 0;
}

// The pointers are borrowed: the list keeps its elements, and each pointer lasts only as long as
// its element does.
std::vector<TQuorbexObject*> TQuorbexArray::AsArray() const {
  std::vector<TQuorbexObject*> a;
  a.reserve(FActualLength);
  for (int32_t i = 0; i < FActualLength; ++i) a.push_back(FElements[i].get());
  return a;
}

std::vector<String> TQuorbexArray::ToStringArray() const {
  std::vector<String> a;
  a.reserve(FActualLength);
  for (int32_t i = 0; i < FActualLength; ++i) a.push_back(FElements[i]->ToString());
  return a;
}

String TQuorbexArray::ToSpeech() const {
  if (FActualLength == 0) return u"Empty list.";
  String s = u"Begin list of length " + IntToStr(FActualLength) + u".\r\n";
  for (int32_t i = 0; i < FActualLength; ++i)
    s += u"Element " + IntToStr(i + 1) + u": " + FElements[i]->ToSpeech() + u".\r\n";
  return s + u"End list.";
}

int32_t TQuorbexArray::ShownCount(const TFormatOptions& AOptions) const {
  // The list's own limit wins over the option when it is at least 1. With 10 elements, FMaxLen 0
  // and MaxLen 4, 4 are shown; a negative option shows none.
  const int32_t limit = FMaxLen >= 1 ? FMaxLen : AOptions.Lists.MaxLen;
  return std::max(0, std::min(FActualLength, limit));
}

String TQuorbexArray::GetAsSingleLineText(const TFormatOptions& AOptions) const {
  const int32_t shown = ShownCount(AOptions);
  String s = AOptions.Lists.LeftDelim;
  for (int32_t i = 0; i < shown; ++i) {
    NumericPollEvery(static_cast<size_t>(i) + 1, 0xFFF);  // the text of a large list (a file's) takes long
    if (i > 0) s += AOptions.Lists.ElementSep;
    s += FElements[i]->GetAsSingleLineText(AOptions);
  }
  // A cut list ends in an ellipsis, with a separator before it only if some element was shown;
  // with a limit of 0 the ellipsis stands alone between the delimiters.
  if (shown < FActualLength) {
    if (shown >= 1) s += AOptions.Lists.ElementSep;
    s += u'\u2026';
  }
  return s + AOptions.Lists.RightDelim;
}

// Each element takes one line, also when it is a list itself, because elements are written in
// their single-line form.
String TQuorbexArray::GetAsMultilineText(const TFormatOptions& AOptions) const {
  const int32_t shown = ShownCount(AOptions);
  String s;
  for (int32_t i = 0; i < shown; ++i) {
    if (i > 0) s += u"\r\n";
    s += FElements[i]->GetAsSingleLineText(AOptions);
  }
  if (shown < FActualLength) {
    if (shown >= 1) s += u"\r\n";
    s += u'\u22EE';
  }
  return s;
}

// Length decides before content, so a list holding 9 sorts before one holding 1 and 2. At equal
// length the first differing pair decides.
int32_t TQuorbexArray::SortClassCompare(const TQuorbexObject& Left, const TQuorbexObject& Right) const {
  const int32_t n = Left.GetElementCount(), m = Right.GetElementCount();
  if (n != m) return n < m ? -1 : 1;
  // Two lists, the everyday case (pairs and tuples sorted): their elements walked without the bounds checks.
  if (const auto* l = QBOCast<TQuorbexArray>(&Left)) {
    if (const auto* r = QBOCast<TQuorbexArray>(&Right)) {
      for (int32_t i = 0; i < n; ++i) {
        const TQuorbexObject& a = *l->FElements[i];
        const TQuorbexObject& b = *r->FElements[i];
        int32_t c;
        // The quick comparison sets c only when it applies; otherwise the general one supplies it.
        if (!CompareSmallIntegers(a, b, c)) c = CompareObjects(&a, &b);
        if (c != 0) return c;
      }
      return 0;
    }
  }
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t c = CompareObjects(Left.GetElement(i), Right.GetElement(i));
    if (c != 0) return c;
  }
  return 0;
}

// AEpsilon applies to each pair of elements separately; differences are not added up.
bool TQuorbexArray::SortClassSameObject(const TQuorbexObject& Left, const TQuorbexObject& Right,
                                        long double AEpsilon) const {
  const int32_t n = Left.GetElementCount();
  if (n != Right.GetElementCount()) return false;
  for (int32_t i = 1; i <= n; ++i)
    if (!SameObjects(Left.GetElement(i), Right.GetElement(i), AEpsilon)) return false;
  return true;
}

// Combines the length and then the element hashes in list order, so every slot in use must be
// filled.
int32_t TQuorbexArray::SortClassGetHashCode() const {
  std::vector<int32_t> parts;
  parts.reserve(FActualLength + 1);
  parts.push_back(FActualLength);
  for (int32_t i = 0; i < FActualLength; ++i) parts.push_back(FElements[i]->GetHashCode());
  return HashIntegers(parts);
}

// A display limit set on the list itself still cuts this text, because ShownCount prefers FMaxLen
// to the options.
String TQuorbexArray::ToString() const { return GetAsMultilineText(PlainFormatOptions); }

// Elements are compared pairwise in order by their own Equals; the display limit and spare
// capacity play no part.
bool TQuorbexArray::Equals(const TQuorbexObject* Obj) const {
  const TQuorbexArray* other = QBOCast<TQuorbexArray>(Obj);
  if (!other || other->FActualLength != FActualLength) return false;
  for (int32_t i = 0; i < FActualLength; ++i)
    if (!FElements[i]->Equals(other->FElements[i].get())) return false;
  return true;
}

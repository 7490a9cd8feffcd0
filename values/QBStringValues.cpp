// String values: the container of characters, its text forms, order and hash, and the character algorithms.
#include "QBStringValues.h"
#include "QBMessages.h"
#include "QBPollHook.h"

#include <algorithm>

#include "QBFormat.h"
#include "QBObjectCompare.h"
#include "QBRandom.h"
#include "QBStrFcns.h"
#include "QBValueFactories.h"

// Keeps a text as UTF-16 code units and treats each unit as a one-character element, so list-style
// operations work on strings; a character outside the basic plane counts as two. Methods such as
// Part, Filter and RotLeft return a new string, while Append, Insert, Remove, Swap and their like
// change FValue in place. Element indices count from 1 and offsets into FValue from 0. Methods
// taking callbacks pass one view object whose single character is overwritten for each call, so a
// callback must not hold on to it.
QBO_REGISTER(TQuorbexString, u"string", QBO_VALUE | QBO_ORDERED,
             u"txt, log, ini, url, reg, inf, xml, xsd, xsl, svg, rss, atom, xul, wml, xhtml, html, htm, asp, php, "
             u"inc, css, pas, dpr, c, h, cpp, cs, java, js, vba, py, pl, bat, cmd, ps1")

// A string's copy is made a block at a time with a poll between blocks: reading a long text stays abortable.
TQuorbexString::TQuorbexString(const TQuorbexObject& AObject) {
  const auto* text = QBOCast<TQuorbexString>(&AObject);
  if (!text) {
    // A value of another class is not refused: the new string takes its text form.
    FValue = AObject.ToString();
    return;
  }
  constexpr size_t kBlock = size_t(1) << 20;
  const String& from = text->FValue;
  if (from.size() <= kBlock) {
    FValue = from;
    return;
  }
  FValue.reserve(from.size());
  for (size_t k = 0; k < from.size(); k += kBlock) {
    // The first block needs no poll, and append clips the last one to what is left. A text of 2.5
    // million units is copied in three blocks with two polls.
    if (k > 0) NumericPoll();
    FValue.append(from, k, kBlock);
  }
}

namespace {

[[noreturn]] void RaiseIndex(int64_t AIndex) {
  RaiseAs<EQuorbexObjectException, TMsg::IndexOutOfBounds>(AIndex);
}

// (N mod ALength) in 0 .. ALength − 1, without overflow for any N.
size_t RotationOffset(int64_t N, size_t ALength) {
  const int64_t len = static_cast<int64_t>(ALength);
  // The remainder of a negative N is negative or zero, hence the added length: N = -1 with length
  // 5 gives -1, then 4. ALength must not be zero.
  return static_cast<size_t>(((N % len) + len) % len);
}

}  // namespace

std::unique_ptr<TQuorbexString> TQuorbexString::CreateWithValue(String AValue) {
  return std::make_unique<TQuorbexString>(std::move(AValue));
}

std::unique_ptr<TQuorbexString> TQuorbexString::Concat(const std::vector<const TQuorbexString*>& AArgs) {
  // The lengths are summed first so that the text is allocated once. The pointers in AArgs must
  // not be null.
  size_t total = 0;
  for (const TQuorbexString* s : AArgs) total += s->FValue.size();
  String text;
  text.reserve(total);
  for (const TQuorbexString* s : AArgs) text += s->FValue;
  return CreateWithValue(std::move(text));
}

std::unique_ptr<TQuorbexString> TQuorbexString::Sub(size_t APos, size_t ACount) const {
  // APos is an offset from 0. The test is needed because substr throws for a start past the end; a
  // count that is too large is merely clipped.
  return CreateWithValue(APos < FValue.size() ? FValue.substr(APos, ACount) : String());
}

std::unique_ptr<TQuorbexString> TQuorbexString::OfCharacter(char16_t ACharacter) {
  return std::unique_ptr<TQuorbexString>(new TQuorbexString(1, ACharacter));
}

TQBObjectPtr TQuorbexString::GetValue(int32_t Index) const {
  return OfCharacter(FValue[IndexToOffset(Index, GetValueCount())]);
}

std::unique_ptr<TQuorbexArray> TQuorbexString::ToList() const { return CharactersOf(FValue); }

std::unique_ptr<TQuorbexArray> TQuorbexString::CharactersOf(const String& AText) {
  const size_t n = AText.size();
  auto list = std::make_unique<TQuorbexArray>();
  list->SetCapacity(static_cast<int32_t>(n));
  // A long text's list stays abortable, as every list built does.
  PolledLoop(n, [&](size_t i) { list->Push(OfCharacter(AText[i])); });
  return list;
}

void TQuorbexString::CharactersInto(TQuorbexArray& AList, StringView AText) {
  const auto n = static_cast<int32_t>(AText.size());
  AList.SetCapacity(n);
  AList.SetMaxLen(0);
  const size_t kept = static_cast<size_t>(AList.GetElementCount());
  // The span is read only for positions below kept, which come before the first Push, so growth of
  // the list cannot leave it stale.
  const std::span<const TQBObjectPtr> elements = AList.Elements();
  PolledLoop(AText.size(), [&](size_t i) {
    if (i >= kept) return AList.Push(OfCharacter(AText[i]));
    if (TQuorbexObject* e = elements[i].get(); e && e->QBOClassType() == StaticClass()) {
      auto* s = static_cast<TQuorbexString*>(e);
      // An element is rewritten in place only if it is exactly this class, has no display length
      // of its own and holds one character. Others are replaced by a fresh object.
      if (s->FMaxLen == 0 && s->FValue.size() == 1) {
        s->FValue[0] = AText[i];
        return;
      }
    }
    AList.SetElement(static_cast<int32_t>(i), OfCharacter(AText[i]));
  });
}

void TQuorbexString::SortedCharactersInto(TQuorbexArray& AList, StringView AText) {
  constexpr size_t Few = 32;
  const size_t n = AText.size();
  // One key a unit, its folded form above it: equal keys are equal units, so any sort gives sort's one order.
  const auto key = [](char16_t c) { return static_cast<uint32_t>(c >= u'a' && c <= u'z' ? c - 32 : c) << 16 | c; };
  if (n <= Few) {
    // A word's few units, each one's place the count of those before it (its own place below the key breaking
    // ties), counted without branches.
    int64_t keys[Few];
    // The position fits in five bits because there are at most 32 units; with the 32-bit key above
    // it, the sum needs a 64-bit integer.
    for (size_t i = 0; i < n; ++i) keys[i] = static_cast<int64_t>(key(AText[i])) << 5 | static_cast<int64_t>(i);
    char16_t placed[Few];
    for (size_t i = 0; i < n; ++i) {
      const int64_t k = keys[i];
      int64_t place = 0;
      // The keys are all different thanks to the position, so every slot is filled exactly once.
      // For "baB" the places are 2, 0 and 1, giving "aBb".
      for (size_t j = 0; j < n; ++j) place += keys[j] < k;
      placed[place] = AText[i];
    }
    return CharactersInto(AList, StringView(placed, n));
  }
  if (n > 4096) {
    // A long text: its units counted, then written in the keys' order, each letter's capital before its small one.
    std::vector<uint32_t> counts(0x10000, 0);
    PolledLoop(n, [&](size_t i) { ++counts[AText[i]]; });
    String sorted(n, u'\0');
    size_t at = 0;
    const auto put = [&](uint32_t c) {
      for (uint32_t k = counts[c]; k > 0; --k) sorted[at++] = static_cast<char16_t>(c);
    };
    // The counter is wider than a character, as a 16-bit one would wrap after 0xFFFF and the loop
    // would not end.
    for (uint32_t c = 0; c < 0x10000; ++c) {
      // Small letters were already written right after their capitals, where the folded key puts
      // them, so they must not be written again.
      if (c >= u'a' && c <= u'z') continue;
      put(c);
      if (c >= u'A' && c <= u'Z') put(c + 32);
    }
    return CharactersInto(AList, sorted);
  }
  std::vector<uint32_t> keys(n);
  for (size_t i = 0; i < n; ++i) keys[i] = key(AText[i]);
  const auto less = [](uint32_t l, uint32_t r) { return l < r; };
  std::sort(keys.begin(), keys.end(), TPollingCompare<decltype(less) const>{less});
  String sorted(n, u'\0');
  // The cast drops the folded form in the upper 16 bits and leaves the original unit.
  for (size_t i = 0; i < n; ++i) sorted[i] = static_cast<char16_t>(keys[i]);
  CharactersInto(AList, sorted);
}

void TQuorbexString::SetValue(int32_t Index, TQBObjectPtr AValue) {
  // Checked before the write, because an element is exactly one character and the length must stay
  // as it is.
  if (!IsCharacterString(AValue.get()))
    Raise(TMsg::CharacterExpectedObjectTypeGiven, AValue ? AValue->GetTypeName() : String(u"nil"));
  FValue[IndexToOffset(Index, GetValueCount())] = static_cast<const TQuorbexString&>(*AValue).FValue[0];
}

// A quoted form (the input and plain forms) must read back: the string's own display length does not cut it.
String TQuorbexString::GetAsMultilineText(const TFormatOptions& AOptions) const {
  // A positive display length of the string itself overrides the one in the options, unless the
  // form is quoted.
  const int32_t limit = FMaxLen > 0 && !AOptions.Strings.Quoted ? FMaxLen : AOptions.Strings.MaxLen;
  String text;
  // With a limit of 4, "abcdef" becomes "abcd" and an ellipsis, so the result is one longer than
  // the limit. A negative limit leaves the ellipsis alone.
  if (limit < GetValueCount())
    text = FValue.substr(0, static_cast<size_t>(std::max(limit, 0))) + u"\u2026";
  else
    text = FValue;
  if (!AOptions.Strings.Quoted) return text;
  String quoted;
  quoted.reserve(text.size() + 2);
  quoted += u'"';
  for (char16_t c : text) {
    quoted += c;
    // An inner quote is doubled, so a"b is written as "a""b".
    if (c == u'"') quoted += c;
  }
  quoted += u'"';
  return quoted;
}

String TQuorbexString::GetAsSingleLineText(const TFormatOptions& AOptions) const {
  // Cutting and quoting are done before line breaks are replaced, so the length of NewLineStr does
  // not count towards the limit.
  const String text = GetAsMultilineText(AOptions);
  String line;
  line.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Only the pair CR LF is replaced; a lone CR or LF passes through unchanged.
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
      line += AOptions.Strings.NewLineStr;
      ++i;
    } else {
      line += text[i];
    }
  }
  return line;
}

bool TQuorbexString::Equals(const TQuorbexObject* Obj) const {
  const TQuorbexString* s = QBOCast<TQuorbexString>(Obj);
  // The sizes must agree before the test below, which reads the first character of both texts.
  if (!s || s->FValue.size() != FValue.size()) return false;
  // A character, as lists of them are compared over and over, without the call of a comparison of any length.
  return FValue.size() == 1 ? s->FValue[0] == FValue[0] : s->FValue == FValue;
}

// The length is passed in bytes, two for each unit.
int32_t TQuorbexString::SortClassGetHashCode() const { return HashBytes(FValue.data(), 2 * FValue.size()); }

int32_t TQuorbexString::SortClassCompare(const TQuorbexObject& Left, const TQuorbexObject& Right) const {
  // Texts of the plain class are compared where they are kept, as a sort compares them over and over.
  if (Left.QBOClassType() == StaticClass() && Right.QBOClassType() == StaticClass())
    return CompareValues(static_cast<const TQuorbexString&>(Left).FValue,
                         static_cast<const TQuorbexString&>(Right).FValue);
  return CompareValues(Left.ToString(), Right.ToString());
}

bool TQuorbexString::SortClassSameObject(const TQuorbexObject& Left, const TQuorbexObject& Right,
                                         long double) const {
  return Left.ToString() == Right.ToString();
}

TQBObjectPtr TQuorbexString::First(int32_t N) const { return Sub(0, N < 1 ? 0 : static_cast<size_t>(N)); }

TQBObjectPtr TQuorbexString::Last(int32_t N) const {
  if (N < 1) return CreateWithValue(String());
  // An N beyond the length yields the whole text, and the minimum also keeps the subtraction below
  // from wrapping.
  const size_t n = std::min(static_cast<size_t>(N), FValue.size());
  return Sub(FValue.size() - n, n);
}

TQBObjectPtr TQuorbexString::Part(int32_t A, int32_t B) const {
  // Computed in 64 bits, since the difference of two extreme 32-bit indices would overflow.
  // Part(2, 4) gives count 3 from offset 1.
  const int64_t count = static_cast<int64_t>(B) - A + 1;
  if (count <= 0) return CreateWithValue(String());
  return Sub(A < 1 ? 0 : static_cast<size_t>(A - 1), static_cast<size_t>(count));
}

TQBObjectPtr TQuorbexString::Part(int32_t A) const { return Sub(A < 1 ? 0 : static_cast<size_t>(A - 1), String::npos); }

TQBObjectPtr TQuorbexString::Part(const std::vector<TRange>& ARanges) const {
  return Part(ExpandIndexRanges(ARanges, GetValueCount()));
}

TQBObjectPtr TQuorbexString::Part(const std::vector<int32_t>& AIndices) const {
  String text;
  text.reserve(AIndices.size());
  for (int32_t i : AIndices) {
    // Unlike First and Last, which clip, an index outside the text is an error here. Order and
    // repeats are kept: indices 3, 1, 1 of "abc" give "caa".
    if (i < 1 || i > GetValueCount()) RaiseIndex(i);
    text += FValue[i - 1];
  }
  return CreateWithValue(std::move(text));
}

// Character i of the result is character (i + N) mod length; RotRight is the same with −N.
std::unique_ptr<TQuorbexString> TQuorbexString::Rotated(int64_t N) const {
  // Empty text has to leave early, as the offset is a remainder by the length.
  if (FValue.empty()) return CreateWithValue(String());
  const size_t k = RotationOffset(N, FValue.size());
  // "abcde" with N = 2 gives "cde" followed by "ab"; with N = -1 the offset is 4 and the result is
  // "eabcd".
  return CreateWithValue(FValue.substr(k) + FValue.substr(0, k));
}

TQBObjectPtr TQuorbexString::RotLeft(int32_t N) const { return Rotated(N); }

// Widened before the negation, because the lowest 32-bit value has no positive counterpart.
TQBObjectPtr TQuorbexString::RotRight(int32_t N) const { return Rotated(-static_cast<int64_t>(N)); }

TQBObjectPtr TQuorbexString::RemoveDuplicates() const { return CreateWithValue(RemoveDuplicateChars(FValue)); }

TQBObjectPtr TQuorbexString::RemoveAdjacentDuplicates() const {
  return CreateWithValue(RemoveAdjacentDuplicateChars(FValue));
}

TQBObjectPtr TQuorbexString::Filter(const TQBOPredicate& APredicate) const {
  auto view = NewView();
  String kept;
  for (char16_t c : FValue) {
    view->FValue[0] = c;
    if (APredicate(*view)) kept += c;
  }
  return CreateWithValue(std::move(kept));
}

int32_t TQuorbexString::Count(const TQBOPredicate& APredicate) const {
  auto view = NewView();
  int32_t n = 0;
  for (char16_t c : FValue) {
    view->FValue[0] = c;
    if (APredicate(*view)) ++n;
  }
  return n;
}

// Stops at the first match, so later characters are not tested; empty text gives false.
bool TQuorbexString::Exists(const TQBOPredicate& APredicate) const {
  auto view = NewView();
  for (char16_t c : FValue) {
    view->FValue[0] = c;
    if (APredicate(*view)) return true;
  }
  return false;
}

// Stops at the first character that fails; empty text gives true.
bool TQuorbexString::ForAll(const TQBOPredicate& APredicate) const {
  auto view = NewView();
  for (char16_t c : FValue) {
    view->FValue[0] = c;
    if (!APredicate(*view)) return false;
  }
  return true;
}

TQBObjectPtr TQuorbexString::IndexOfValue(const TQuorbexObject& AObj) const {
  const TQuorbexString* s = QBOCast<TQuorbexString>(&AObj);
  // Looks for the whole text of AObj, not just one character, and returns its first position from
  // 1. An empty search text is excluded because find would report it at the start; it gives the
  // null signal, as does an object that is not a string.
  if (s && !s->FValue.empty()) {
    const size_t p = FValue.find(s->FValue);
    if (p != String::npos) return NewInteger(static_cast<int64_t>(p) + 1);
  }
  return CreateSignalObject(TSignalObjectKind::soNull, String());
}

TQBObjectPtr TQuorbexString::Accumulate(const TQuorbexObject& AInitialValue, const TQBOAccumulator& AFunction) const {
  // Cloned because the result is owned by the caller: for empty text this copy is what comes back.
  TQBObjectPtr r = AInitialValue.Clone();
  auto view = NewView();
  for (char16_t c : FValue) {
    view->FValue[0] = c;
    r = AFunction(*r, *view);
  }
  return r;
}

std::unique_ptr<TQuorbexArray> TQuorbexString::AccumulateStepsList(const TQuorbexObject& AInitialValue,
                                                                   const TQBOAccumulator& AFunction) const {
  auto list = std::make_unique<TQuorbexArray>();
  list->SetCapacity(GetValueCount());
  const TQuorbexObject* a = &AInitialValue;
  auto view = NewView();
  for (char16_t c : FValue) {
    view->FValue[0] = c;
    TQBObjectPtr next = AFunction(*a, *view);
    // The address has to be taken before the move empties next. The list then keeps the object
    // alive for the following step, and the initial value itself is not added.
    a = next.get();
    list->Add(std::move(next));
  }
  return list;
}

void TQuorbexString::Apply(const TQBOFunction& AFunction, const TQBOPredicate& ACondition, int32_t ALevel) {
  // Characters are the elements at level 1 and contain nothing deeper, so a higher level changes
  // nothing.
  if (ALevel > 1) return;
  auto view = NewView();
  for (size_t i = 0; i < FValue.size(); ++i) {
    view->FValue[0] = FValue[i];
    if (ACondition && !ACondition(*view)) continue;
    const TQBObjectPtr r = AFunction(*view);
    // The result must be one character, so the length stays fixed. Characters handled before the
    // error keep their new values.
    if (!IsCharacterString(r.get()))
      Raise(TMsg::CharacterApplicationFunctionMustReturn);
    FValue[i] = static_cast<const TQuorbexString&>(*r).FValue[0];
  }
}

void TQuorbexString::Replace(const TQBOPredicate& APredicate, const TQuorbexObject& ANewValue, int32_t ALevel) {
  if (ALevel > 1) return;
  // Converted once ahead of the loop, so a string that is not one character long raises its error
  // before anything is changed.
  const char16_t c = ANewValue.ToCharacter();
  auto view = NewView();
  for (char16_t& x : FValue) {
    view->FValue[0] = x;
    if (!APredicate || APredicate(*view)) x = c;
  }
}

void TQuorbexString::Append(TQBObjectPtr AElement) { FValue += AElement->ToCharacter(); }

// Takes the element's whole text, of whatever length, where Append insists on a single character.
void TQuorbexString::ExtendWith(TQBObjectPtr AElement) { FValue += AElement->ToString(); }

void TQuorbexString::Insert(int32_t AIndex, TQBObjectPtr AElement) {
  // A text of n characters has n + 1 places to insert at, the last one being behind its end.
  const int32_t pos = IndexToPositive(AIndex, GetValueCount() + 1);
  FValue.insert(static_cast<size_t>(pos - 1), AElement->ToString());
}

void TQuorbexString::Remove(const std::vector<int32_t>& AIndices) {
  // Marking first lets all indices refer to the original text, so repeated ones do no extra harm
  // and those out of range are skipped: 1, 1, 9 on "abc" leaves "bc".
  std::vector<bool> drop(FValue.size(), false);
  for (int32_t i : AIndices)
    if (i >= 1 && i <= GetValueCount()) drop[i - 1] = true;
  String kept;
  kept.reserve(FValue.size());
  for (size_t i = 0; i < FValue.size(); ++i)
    if (!drop[i]) kept += FValue[i];
  FValue = std::move(kept);
}

void TQuorbexString::RemoveFirst(int32_t N) {
  if (N > 0) FValue.erase(0, std::min(static_cast<size_t>(N), FValue.size()));
}

void TQuorbexString::Truncate(int32_t ANewLength) {
  if (ANewLength < 0) Raise(TMsg::NegativeNewLength);
  // Only shortens: a new length at or above the current one leaves the text alone.
  if (static_cast<size_t>(ANewLength) < FValue.size()) FValue.resize(static_cast<size_t>(ANewLength));
}

void TQuorbexString::Swap(int32_t Index1, int32_t Index2) {
  const int32_t a = IndexToOffset(Index1, GetValueCount()), b = IndexToOffset(Index2, GetValueCount());
  if (a != b) std::swap(FValue[a], FValue[b]);
}

void TQuorbexString::Shuffle() {
  // Works from the end, swapping each character with one at or before its own place, so it may
  // also stay put. This relies on RandomInt(i + 1) lying in 0 to i.
  for (int32_t i = GetValueCount() - 1; i > 0; --i) std::swap(FValue[i], FValue[RandomInt(i + 1)]);
}

void TQuorbexString::Reverse() { std::reverse(FValue.begin(), FValue.end()); }

char16_t TQuorbexString::ToCharacter() const {
  if (FValue.size() != 1)
    Raise(TMsg::StringLengthConvertedCharacter, static_cast<int64_t>(FValue.size()));
  return FValue[0];
}

bool TQuorbexString::GetBinaryData(const uint8_t*& Buf, uint64_t& Len) const {
  // Points into the string's own buffer, so the pointer holds only until the text is changed or
  // destroyed.
  Buf = reinterpret_cast<const uint8_t*>(FValue.data());
  Len = 2 * static_cast<uint64_t>(FValue.size());
  return true;
}

void TQuorbexString::SetBinaryData(const uint8_t* Buf, uint64_t Len) {
  // An odd last byte is dropped: five bytes give two units. The low byte comes first, so 41 00 in
  // hexadecimal becomes U+0041.
  String text(static_cast<size_t>(Len / 2), u'\0');
  for (size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(Buf[2 * i] | (static_cast<uint16_t>(Buf[2 * i + 1]) << 8));
  // The new text is complete before the old one is released, so Buf may even point into this
  // string's own data.
  FValue = std::move(text);
}

bool IsCharacterString(const TQuorbexObject* AObject) {
  const TQuorbexString* s = QBOCast<TQuorbexString>(AObject);
  // Counts code units, so a surrogate pair does not pass as one character.
  return s && s->Value().size() == 1;
}

// The base class's conversions (single-value rule, lists, tables) and its text forms' fallbacks.
#include "QBObjectText.h"
#include "QBMessages.h"

#include "QBArray.h"
#include "QBFormat.h"
#include "QBPollHook.h"
#include "QBTable.h"

String TQuorbexObject::ToInputString() const { return GetAsSingleLineText(InputFormatOptions); }

String TQuorbexObject::ToPreviewString() const {
  String s = GetAsSingleLineText(DefaultFormatOptions);
  // Only longer text is cut: 1024 characters pass unchanged, 1025 lose the last one.
  if (s.size() > 1024) s.resize(1024);
  return s;
}

namespace {

// A container converts like its only member; anything else fails.
template <class T, class Conv>
bool SingleElementTry(const TQuorbexObject& AObj, T& AValue, Conv AConv) {
  // Object containers are judged by their elements alone and never reach the value branch below:
  // two elements give false whatever GetValueCount would say.
  if (AObj.IsObjectContainer()) {
    if (AObj.GetElementCount() == 1) return AConv(*AObj.GetElement(1), AValue);
    return false;
  }
  if (AObj.IsValueContainer() && AObj.GetValueCount() == 1) {
    // v keeps the value alive while AConv reads it; the element above is used through a plain
    // pointer instead.
    const TQBObjectPtr v = AObj.GetValue(1);
    // A one-value container whose value is again such a container of its own class would ask itself forever.
    if (v->QBOClassType() == AObj.QBOClassType() && v->IsValueContainer() && v->GetValueCount() == 1) return false;
    // AConv repeats the caller's own conversion on the member, so a container inside a container
    // is unwrapped one level per call.
    return AConv(*v, AValue);
  }
  return false;
}

// The single-value rule of the number conversions, with their emptiness and multiplicity errors.
template <class T, class Conv>
T SingleValue(const TQuorbexObject& AObj, Conv AConv, StringView AScalarError) {
  // Unlike SingleElementTry, this tells the failures apart: no member, several members and not a
  // container each raise their own error.
  if (AObj.IsContainer()) {
    // The count must come from the same kind of member that is fetched below: elements for an
    // object container, values for the others.
    const int32_t n = AObj.IsObjectContainer() ? AObj.GetElementCount() : AObj.GetValueCount();
    if (n == 0) Raise(TMsg::EmptyContainerConvertedNumber);
    if (n > 1)
      Raise(TMsg::ContainerMoreSingleValueConverted);
    if (AObj.IsObjectContainer()) return AConv(*AObj.GetElement(1));
    const TQBObjectPtr v = AObj.GetValue(1);
    return AConv(*v);
  }
  // Reached only when the object is no container; AScalarError needs one %s, which takes the type
  // name.
  throw EQuorbexObjectException(Format(AScalarError, AObj.GetTypeName()));
}

}  // namespace

// The base versions of the Try conversions know only the single-member rule, so an object that is
// no container gets false here. When the rule itself fails, AValue is left unwritten.
bool TQuorbexObject::TryToQBI(int64_t& AValue) const {
  return SingleElementTry(*this, AValue, [](const TQuorbexObject& o, int64_t& v) { return o.TryToQBI(v); });
}
bool TQuorbexObject::TryToRat(TRationalNumber& AValue) const {
  return SingleElementTry(*this, AValue, [](const TQuorbexObject& o, TRationalNumber& v) { return o.TryToRat(v); });
}
bool TQuorbexObject::TryToInt32(int32_t& AValue) const {
  return SingleElementTry(*this, AValue, [](const TQuorbexObject& o, int32_t& v) { return o.TryToInt32(v); });
}
bool TQuorbexObject::TryToInt64(int64_t& AValue) const {
  return SingleElementTry(*this, AValue, [](const TQuorbexObject& o, int64_t& v) { return o.TryToInt64(v); });
}
bool TQuorbexObject::TryToQBR(long double& AValue) const {
  return SingleElementTry(*this, AValue, [](const TQuorbexObject& o, long double& v) { return o.TryToQBR(v); });
}
bool TQuorbexObject::TryToQBC(TQBC& AValue) const {
  return SingleElementTry(*this, AValue, [](const TQuorbexObject& o, TQBC& v) { return o.TryToQBC(v); });
}

// v starts uninitialised and is read only after TryToQBI returned true; the other conversions
// built on a Try method keep to the same order.
int64_t TQuorbexObject::ToInteger() const {
  int64_t v;
  if (!TryToQBI(v)) Raise(TMsg::NotRepresentableAsInteger, 64);
  return v;
}

TRationalNumber TQuorbexObject::ToRationalNumber() const {
  TRationalNumber v;
  if (!TryToRat(v)) Raise(TMsg::NotARationalNumber);
  return v;
}

// Goes through SingleValue rather than TryToQBR, so the error names the cause; ToQBR raises the
// same error for every failure.
long double TQuorbexObject::ToRealNumber() const {
  return SingleValue<long double>(*this, [](const TQuorbexObject& o) { return o.ToRealNumber(); },
                                  u"An object of type %s cannot be converted to a real number.");
}

TQBC TQuorbexObject::ToComplexNumber() const {
  return SingleValue<TQBC>(*this, [](const TQuorbexObject& o) { return o.ToComplexNumber(); },
                           u"An object of type %s cannot be converted to a complex number.");
}

// Elements that are not numbers are skipped, so the vector can be shorter than the container:
// number, text, number gives two components. An empty object container gives an empty vector,
// while a container of values only raises.
TRealVector TQuorbexObject::ToRealVector() const {
  if (!IsObjectContainer()) RaiseObjectError(u"An object of type \"%s\" cannot be converted to a real vector.");
  std::vector<TQBR> components;
  const int32_t n = GetElementCount();
  for (int32_t i = 1; i <= n; ++i) {
    NumericPollEvery(static_cast<size_t>(i));
    const TQuorbexObject* e = GetElement(i);
    if (e->Is<TQuorbexNumber>()) components.push_back(e->ToRealNumber());
  }
  return TRealVector(std::move(components));
}

TRealMatrix TQuorbexObject::ToRealMatrix() const {
  RaiseObjectError(u"An object of type \"%s\" cannot be converted to a real matrix.");
}

char16_t TQuorbexObject::ToCharacter() const {
  RaiseObjectError(u"An object of type \"%s\" cannot be converted to a character.");
}

// A container is true when it holds at least one value, and every other object is true here,
// whatever it stands for.
bool TQuorbexObject::ToBoolean() const { return IsContainer() ? GetValueCount() > 0 : true; }

// Only one level is opened: a value that is itself a container becomes a single item. An object
// that is no container gives a list of one clone, so the list does not hold this object itself.
std::unique_ptr<TQuorbexArray> TQuorbexObject::ToList() const {
  auto list = std::make_unique<TQuorbexArray>();
  if (IsContainer()) {
    const int32_t n = GetValueCount();
    for (int32_t i = 1; i <= n; ++i) {
      NumericPollEvery(static_cast<size_t>(i));
      list->Add(GetValue(i));
    }
  } else {
    list->Add(Clone());
  }
  return list;
}

TQBTable TQuorbexObject::ToTable() const {
  TQBTable table;
  // The planar test comes first because a planar container that also passes a later test would
  // otherwise lose its grid and become a single column.
  if (IsPlanarValueContainer()) {
    const TSize ext = GetPlanarExtent();
    table.SetSize(ext.cx, ext.cy);
    // k counts cells across both loops, so polling follows the work done and not the row length:
    // an extent of 3 by 2 takes it from 1 to 6.
    size_t k = 0;
    for (int32_t y = 1; y <= ext.cy; ++y)
      for (int32_t x = 1; x <= ext.cx; ++x) {
        NumericPollEvery(++k, 0x3FF);
        // Points count from 1 and table cells from 0: with that extent the last point {3, 2} lands
        // in cell {2, 1}.
        table.SetString({x - 1, y - 1}, GetValueFromPoint({x, y})->ToString());
      }
  } else if (IsObjectContainer()) {
    const int32_t n = GetElementCount();
    table.SetSize(1, n);
    // The poll stands after ++i in the loop header, so it runs once each row is written and sees 2
    // to n + 1.
    for (int32_t i = 1; i <= n; ++i, NumericPollEvery(static_cast<size_t>(i), 0x3FF))
      table.SetString({0, i - 1}, GetElement(i)->ToString());
  } else if (IsValueContainer()) {
    const int32_t n = GetValueCount();
    table.SetSize(1, n);
    for (int32_t i = 1; i <= n; ++i, NumericPollEvery(static_cast<size_t>(i), 0x3FF))
      table.SetString({0, i - 1}, GetValue(i)->ToString());
  } else {
    table.SetSize(1, 1);
    table.SetString({0, 0}, ToString());
  }
  return table;
}

TRGB TQuorbexObject::ToColor() const { RaiseObjectError(u"An object of type \"%s\" cannot be converted to a colour."); }

// The Is tests run the whole conversion and drop the result, so they agree with the matching Try
// method by construction.
bool TQuorbexObject::IsQBI() const {
  int64_t v;
  return TryToQBI(v);
}
bool TQuorbexObject::IsRat() const {
  TRationalNumber v;
  return TryToRat(v);
}
bool TQuorbexObject::IsInt32() const {
  int32_t v;
  return TryToInt32(v);
}
bool TQuorbexObject::IsInt64() const {
  int64_t v;
  return TryToInt64(v);
}
bool TQuorbexObject::IsQBR() const {
  long double v;
  return TryToQBR(v);
}
bool TQuorbexObject::IsQBC() const {
  TQBC v;
  return TryToQBC(v);
}

int64_t TQuorbexObject::ToQBI() const {
  int64_t v;
  if (!TryToQBI(v)) Raise(TMsg::NotRepresentableAsInteger, 64);
  return v;
}
int64_t TQuorbexObject::ToInt64() const {
  int64_t v;
  if (!TryToInt64(v)) Raise(TMsg::NotRepresentableAsInteger, 64);
  return v;
}
int32_t TQuorbexObject::ToInt32() const {
  int32_t v;
  if (!TryToInt32(v)) Raise(TMsg::NotRepresentableAsInteger, 32);
  return v;
}
TRationalNumber TQuorbexObject::ToRat() const {
  TRationalNumber v;
  if (!TryToRat(v)) Raise(TMsg::NotARationalNumber);
  return v;
}
long double TQuorbexObject::ToQBR() const {
  long double v;
  if (!TryToQBR(v)) RaiseAs<EQuorbexObjectException, TMsg::NotARealNumber>();
  return v;
}
TQBC TQuorbexObject::ToQBC() const {
  TQBC v;
  if (!TryToQBC(v)) Raise(TMsg::NotAComplexNumber);
  return v;
}

// Pads with spaces and never shortens: text as long as AWidth or longer comes back unchanged, as
// it does for a zero or negative width.
String AlignText(const String& AText, int32_t AWidth, TAlignment AAlignment) {
  // The size is made signed before subtracting, so text longer than AWidth gives a negative p and
  // not a huge unsigned one.
  const int32_t p = AWidth - static_cast<int32_t>(AText.size());
  if (p <= 0) return AText;
  switch (AAlignment) {
    case TAlignment::taLeftJustify: return AText + String(p, u' ');
    case TAlignment::taRightJustify: return String(p, u' ') + AText;
    // An odd space goes to the right: width 10 with 3 characters leaves p = 7, so 3 spaces before
    // and 4 after.
    case TAlignment::taCenter: return String(p / 2, u' ') + AText + String(p - p / 2, u' ');
  }
  return AText;
}

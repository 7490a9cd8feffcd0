// The argument cursor's readers of strings, string and character options, Booleans, colours and value records.
#include "QBArgCursor.h"
#include "QBArgErrors.h"
#include "QBBooleanValues.h"
#include "QBStringValues.h"
#include "QBSysColors.h"

namespace {

// The characters of a string that are all at most 127.
TCharSet AsciiSet(const String& S) {
  TCharSet set;
  for (char16_t c : S) {
    if (c > 127) Raise(TMsg::NonAsciiChar);
    set.set(c);
  }
  return set;
}

}  // namespace

// --- records behind values ----------------------------------------------------------------------------------

TArgCursor TArgCursor::GetRealVector(TRealVector& AValue) const {
  TQuorbexVector* v;
  TArgCursor next = Get(v);
  AValue = v->AsRealVector();
  return next;
}

TArgCursor TArgCursor::GetRealMatrix(TRealMatrix& AValue) const {
  TQuorbexMatrix* m;
  TArgCursor next = Get(m);
  AValue = m->AsRealMatrix();
  return next;
}

TArgCursor TArgCursor::GetPixmap(TQBPixmap& AValue) const {
  TQuorbexPixmap* p;
  TArgCursor next = Get(p);
  AValue = p->Value();
  return next;
}

TArgCursor TArgCursor::GetSound(TQBSound& AValue) const {
  TQuorbexSound* s;
  TArgCursor next = Get(s);
  AValue = s->Value();
  return next;
}

TArgCursor TArgCursor::GetBoolean(bool& AValue) const {
  TQuorbexBoolean* b;
  TArgCursor next = Get(b);
  AValue = b->Value();
  return next;
}

TArgCursor TArgCursor::GetString(String& AValue) const {
  TQuorbexString* s;
  TArgCursor next = Get(s);
  AValue = s->Value();
  return next;
}

TArgCursor TArgCursor::GetReferenceID(TGUID& AValue) const {
  TQuorbexReference* r;
  TArgCursor next = Get(r);
  AValue = r->GUID();
  return next;
}

// --- string and character options ---------------------------------------------------------------------------

TArgCursor TArgCursor::GetStringOneOf(String& AValue, const std::vector<String>& AAllowed) const {
  TArgCursor next = GetString(AValue);
  for (const String& s : AAllowed)
    if (s == AValue) return next;
  String list;
  for (size_t i = 0; i < AAllowed.size(); ++i) {
    if (i > 0) list += u"\", \"";
    list += AAllowed[i];
  }
  Raise(TMsg::StringNotAllowed, AValue, list);
}

TArgCursor TArgCursor::GetChar(char16_t& AValue) const {
  String s;
  TArgCursor next = GetString(s);
  if (s.size() != 1) Raise(TMsg::CharExpected, Index + 1, s);
  AValue = s[0];
  return next;
}

TArgCursor TArgCursor::GetCharOneOf(char16_t& AValue, const String& AAllowed) const {
  TArgCursor next = GetChar(AValue);
  if (AAllowed.find(AValue) == String::npos) Raise(TMsg::CharNotAllowed, String(1, AValue), AAllowed);
  return next;
}

TArgCursor TArgCursor::GetASCIICharSet(TCharSet& AValue) const {
  String s;
  TArgCursor next = GetString(s);
  AValue = AsciiSet(s);
  return next;
}

TArgCursor TArgCursor::GetCharSetWithin(TCharSet& AValue, const TCharSet& AAllowed) const {
  TArgCursor next = GetASCIICharSet(AValue);
  for (size_t c = 0; c < AValue.size(); ++c)
    if (AValue[c] && !AAllowed[c]) Raise(TMsg::UnsupportedChar, String(1, static_cast<char16_t>(c)));
  return next;
}

// --- colours ------------------------------------------------------------------------------------------------

TArgCursor TArgCursor::GetColor(TRGB& AValue) const {
  TQuorbexColor* c;
  TQuorbexInteger* i;
  TQuorbexString* s;
  if (IsNext(c))
    AValue = c->Value();
  else if (IsNext(i))
    AValue = TRGB(ColorToRGB(static_cast<TColor>(static_cast<uint64_t>(i->Value()) & 0xFFFFFFFFu)));
  else if (IsNext(s))
    AValue = TRGB(ColorToRGB(StrToColor(s->Value())));
  else
    Fcn->RaiseArgTypeError(Index, TQuorbexColor::StaticClass());
  return Skip();
}


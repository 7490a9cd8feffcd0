// The argument cursor's readers of strings, string and character options, Booleans, colours and value records.
#include "QBArgCursor.h"
#include "QBBooleanValues.h"
#include "QBFormat.h"
#include "QBStringValues.h"
#include "QBSysColors.h"

namespace {

// The characters of a string that are all at most 127.
TCharSet AsciiSet(const String& S) {
  TCharSet set;
  for (char16_t c : S) {
    if (c > 127) throw EInvArgs(u"Invalid character in string of supposedly ASCII characters.");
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

TArgCursor TArgCursor::GetRealVectorOpt(TRealVector& AValue, const TRealVector& ADefault) const {
  if (!HasMoreArgs()) {
    AValue = ADefault;
    return Skip();
  }
  return GetRealVector(AValue);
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

TArgCursor TArgCursor::GetBooleanOpt(bool& AValue, bool ADefault) const {
  if (!HasMoreArgs()) {
    AValue = ADefault;
    return Skip();
  }
  return GetBoolean(AValue);
}

TArgCursor TArgCursor::GetString(String& AValue) const {
  TQuorbexString* s;
  TArgCursor next = Get(s);
  AValue = s->Value();
  return next;
}

TArgCursor TArgCursor::GetStringOpt(String& AValue, const String& ADefault) const {
  if (!HasMoreArgs()) {
    AValue = ADefault;
    return Skip();
  }
  return GetString(AValue);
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
  throw EInvArgs(Format(u"String \"%s\" not allowed as argument. Expected one of \"%s\".", AValue, list));
}

TArgCursor TArgCursor::GetStringOneOfOpt(String& AValue, const std::vector<String>& AAllowed,
                                         const String& ADefault) const {
  if (!HasMoreArgs()) {
    AValue = ADefault;
    return Skip();
  }
  return GetStringOneOf(AValue, AAllowed);
}

TArgCursor TArgCursor::GetChar(char16_t& AValue) const {
  String s;
  TArgCursor next = GetString(s);
  if (s.size() != 1) throw EInvArgs(Format(u"A character was expected as argument %d, but \"%s\" was given.", Index + 1, s));
  AValue = s[0];
  return next;
}

TArgCursor TArgCursor::GetCharOpt(char16_t& AValue, char16_t ADefault) const {
  if (!HasMoreArgs()) {
    AValue = ADefault;
    return Skip();
  }
  return GetChar(AValue);
}

TArgCursor TArgCursor::GetCharOneOf(char16_t& AValue, const String& AAllowed) const {
  TArgCursor next = GetChar(AValue);
  if (AAllowed.find(AValue) == String::npos)
    throw EInvArgs(Format(u"Character \"%s\" not allowed as argument. Expected one of \"%s\".", String(1, AValue),
                          AAllowed));
  return next;
}

TArgCursor TArgCursor::GetCharOneOfOpt(char16_t& AValue, const String& AAllowed, char16_t ADefault) const {
  if (!HasMoreArgs()) {
    AValue = ADefault;
    return Skip();
  }
  return GetCharOneOf(AValue, AAllowed);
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
    if (AValue[c] && !AAllowed[c])
      throw EInvArgs(Format(u"Unsupported character \"%s\".", String(1, static_cast<char16_t>(c))));
  return next;
}

TArgCursor TArgCursor::GetCharSetWithinOpt(TCharSet& AValue, const TCharSet& AAllowed, const TCharSet& ADefault) const {
  if (!HasMoreArgs()) {
    AValue = ADefault;
    return Skip();
  }
  return GetCharSetWithin(AValue, AAllowed);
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

TArgCursor TArgCursor::GetColorOpt(TRGB& AValue, const TRGB& ADefault) const {
  if (!HasMoreArgs()) {
    AValue = ADefault;
    return Skip();
  }
  return GetColor(AValue);
}

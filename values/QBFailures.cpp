// Failures, breaks, continues and the success signal; exceptions turned into failures; value factories.
#include "QBFailures.h"
#include "QBMessages.h"

#include "QBFormat.h"

// Implements the values that carry failures, breaks, continues and success through ordinary
// results, and the factories that make them. Control-flow values are compared by class alone, so
// their contents do not count. FailureFromException turns a caught exception into the failure
// class that fits it, and CreateSignalObject makes a signal from its kind, given as an enum or as
// a plain number.
QBO_REGISTER(TQuorbexControlFlowObject, u"control flow object", 0, u"")
QBO_REGISTER(TQuorbexFailure, u"failure object", 0, u"")
QBO_REGISTER_NO_ATTRIBUTE(TQuorbexSyntaxError)
QBO_REGISTER_NO_ATTRIBUTE(TQuorbexParserError)
QBO_REGISTER(TQuorbexBreak, u"break object", 0, u"")
QBO_REGISTER(TQuorbexContinue, u"continue object", 0, u"")
QBO_REGISTER(TQuorbexSuccessIndication, u"success indication", 0, u"")

bool TQuorbexControlFlowObject::SortClassSameObject(const TQuorbexObject& Left, const TQuorbexObject& Right,
                                                    long double) const {
  // Only the exact class counts: two failures with different reasons are the same, as are break(1)
  // and break(3), but a syntax error differs from a plain failure.
  return Left.QBOClassType() == Right.QBOClassType();
}

bool TQuorbexControlFlowObject::Equals(const TQuorbexObject* Obj) const {
  return Obj && Obj->QBOClassType() == QBOClassType();
}

TQuorbexFailure::TQuorbexFailure(const TQuorbexObject& AObject) {
  // Derived failures match too, so a syntax error hands over its reason and chain. The object
  // being built keeps its own class.
  if (const TQuorbexFailure* f = QBOCast<TQuorbexFailure>(&AObject)) {
    FFailureReason = f->FFailureReason;
    FFailureSource.insert(FFailureSource.end(), f->FFailureSource.begin(), f->FFailureSource.end());
  }
}

String TQuorbexFailure::ToInputString() const {
  String quoted;
  quoted.reserve(FFailureReason.size() + 8);
  // The reason say "no" comes out as fail("say ""no""").
  for (char16_t c : FFailureReason) {
    quoted += c;
    if (c == u'"') quoted += c;
  }
  return u"fail(\"" + quoted + u"\")";
}

std::unique_ptr<TQuorbexBreak> TQuorbexBreak::CreateWithValue(int32_t ADepth) {
  auto b = std::make_unique<TQuorbexBreak>();
  b->FDepth = ADepth;
  return b;
}

String TQuorbexBreak::ToString() const {
  // ExitDepth is the mark for leaving everything and shows as exit(); a depth of 2 shows as
  // break(2).
  return FDepth == ExitDepth ? String(u"exit()") : Format(u"break(%d)", FDepth);
}

bool TQuorbexSuccessIndication::SortClassSameObject(const TQuorbexObject& Left, const TQuorbexObject& Right,
                                                    long double) const {
  return Left.QBOClassType() == Right.QBOClassType();
}

bool TQuorbexSuccessIndication::Equals(const TQuorbexObject* Obj) const {
  return QBOCast<TQuorbexSuccessIndication>(Obj);
}

std::unique_ptr<TQuorbexFailure> FailureFromException(const Exception& E) {
  // The special classes are tested before the general fallback. A further exception class with its
  // own failure value has to be tested above the last line, or it ends as a plain failure.
  if (dynamic_cast<const ESyntaxException*>(&E)) return std::make_unique<TQuorbexSyntaxError>(E.Message());
  if (dynamic_cast<const EParseException*>(&E)) return std::make_unique<TQuorbexParserError>(E.Message());
  return std::make_unique<TQuorbexFailure>(E.Message());
}

TQBObjectPtr CreateSignalObject(int32_t AKind, const String& AReason) {
  // The switch runs on the plain number so that one outside the enum reaches the default branch
  // and raises.
  switch (AKind) {
    case static_cast<int32_t>(TSignalObjectKind::soSuccess): return std::make_unique<TQuorbexSuccessIndication>();
    case static_cast<int32_t>(TSignalObjectKind::soFailure): return std::make_unique<TQuorbexFailure>(AReason);
    case static_cast<int32_t>(TSignalObjectKind::soNull): return std::make_unique<TQuorbexNullObject>();
    // The break has the default depth of 1 and so leaves only the innermost loop; NewBreak takes
    // other depths.
    case static_cast<int32_t>(TSignalObjectKind::soBreak): return std::make_unique<TQuorbexBreak>();
    case static_cast<int32_t>(TSignalObjectKind::soContinue): return std::make_unique<TQuorbexContinue>();
    default: Raise(TMsg::UnsupportedSignalObjectType, AKind);
  }
}

TQBObjectPtr CreateSignalObject(TSignalObjectKind AKind, const String& AReason) {
  // The cast picks the overload for numbers; without it this function would call itself without
  // end.
  return CreateSignalObject(static_cast<int32_t>(AKind), AReason);
}

// Both a null pointer and a TQuorbexNullObject count as null.
bool IsNonNull(const TQuorbexObject* AObject) { return AObject && !AObject->Is<TQuorbexNullObject>(); }

// Only the pointer is stored, and TMemberRef does not free it, so the value has to be taken over
// by a structure or released by the caller.
TMemberRef MakeMemberRef(String AName, TQuorbexObject* AValue) { return {std::move(AName), AValue}; }

std::unique_ptr<TQuorbexBreak> NewBreak(int32_t ADepth) { return TQuorbexBreak::CreateWithValue(ADepth); }
std::unique_ptr<TQuorbexContinue> NewContinue() { return std::make_unique<TQuorbexContinue>(); }
std::unique_ptr<TQuorbexArray> NewArray(std::vector<TQBObjectPtr> AValues) {
  return std::make_unique<TQuorbexArray>(std::move(AValues));
}

// The argument cursor's readers of kernel structures, dates and times, integer ranges and member structures.
#include <cmath>

#include "QBArgCursor.h"
#include "QBArgErrors.h"
#include "QBStructs.h"

// --- TQBFunction: kernel structure tests --------------------------------------------------------------------

void TQBFunction::CheckArg(int32_t AIndex, TKernelStructType AType) const {
  // The index is tested first because ArgValueAt is called with it on the next line.
  if (AIndex < 0 || AIndex >= ChildCount()) RaiseArgIndexOutOfRange(u"TQBFunction.CheckArg");
  if (!IsKernelStruct(AType, ArgValueAt(AIndex))) RaiseArgStructTypeError(AType, AIndex);
}

void TQBFunction::RaiseArgStructTypeError(TKernelStructType AType, int32_t AIndex) const {
  // An index outside the arguments is reported with a null value instead of being looked up. The
  // :: below selects the free function over the member of the same name.
  const TQuorbexObject* v = AIndex >= 0 && AIndex < ChildCount() ? ArgValueAt(AIndex) : nullptr;
  ::RaiseArgTypeError(KernelStructTypeName(AType), AIndex, v);
}

// --- kernel structures --------------------------------------------------------------------------------------

TArgCursor TArgCursor::GetKernelStruct(TKernelStructType AType, TQuorbexTypedStructure*& AValue) const {
  // Two tests with separate errors: the argument must be a typed structure at all, then one of
  // kind AType.
  TArgCursor next = GetTypedStructure(AValue);
  if (!IsKernelStruct(AType, AValue)) Raise(TMsg::StructTypeExpected, Index + 1, KernelStructTypeName(AType));
  return next;
}

TArgCursor TArgCursor::TakeKernelStruct(TKernelStructType AType,
                                        std::unique_ptr<TQuorbexTypedStructure>& AValue) const {
  // Tested ahead of CheckArg, so that an absent argument is reported as missing, with the expected
  // type, and not as an index out of range.
  if (!HasMoreArgs()) MissingArgument(KernelStructTypeName(AType));
  // The type is checked before the value is released, so a wrong argument stays with the call. The
  // cast below depends on this check.
  Fcn->CheckArg(Index, AType);
  AValue.reset(static_cast<TQuorbexTypedStructure*>(ReleaseValue().release()));
  return Skip();
}

std::unique_ptr<TQuorbexStructure> TArgCursor::GetMemberStruct() const {
  const TQuorbexObject* first = ArgValue(Index);
  // Either one complete structure or a series of StructMember arguments is accepted. A
  // StructMember may itself be a TQuorbexStructure, so it is excluded here or a single member
  // would be returned as the whole result.
  if (QBOCast<TQuorbexStructure>(first) && !IsKernelStruct(TKernelStructType::StructMember, first)) {
    // Surplus arguments raise before Take moves the structure out of the call.
    Skip().CheckNoMoreArgs();
    std::unique_ptr<TQuorbexStructure> whole;
    Take(whole);
    return whole;
  }
  auto result = std::make_unique<TQuorbexStructure>();
  // With no arguments left the loop does not run and the result is an empty structure.
  for (TArgCursor c = *this; c.HasMoreArgs();) {
    TQuorbexTypedStructure* member;
    c = c.GetKernelStruct(TKernelStructType::StructMember, member);
    const TQuorbexObject* nameValue = member->GetValue(u"name");
    String name = nameValue ? nameValue->ToString() : String();
    // Hyphens and spaces are removed from the name, so "line-width" and "line width" both become
    // "linewidth". A member without a name gets the empty string.
    std::erase(name, u'-');
    std::erase(name, u' ');
    // The value is released from the member and handed to the result, so the argument no longer
    // holds it afterwards.
    result->Add(name, member->Release(u"value"));
  }
  return result;
}

// --- dates and times ----------------------------------------------------------------------------------------

namespace {

// A number that converts to a real, as a date-time value.
bool TryNumberAsDateTime(const TQuorbexObject* AValue, TDateTime& ADateTime) {
  // The class test keeps out objects that are not numbers, even if they could convert to a real.
  // ADateTime is untouched on failure.
  long double x;
  if (!QBOCast<TQuorbexNumber>(AValue) || !AValue->TryToQBR(x)) return false;
  ADateTime = static_cast<TDateTime>(x);
  return true;
}

}  // namespace

TArgCursor TArgCursor::GetDate(TDateTime& AValue) const {
  TQuorbexObject* v;
  TArgCursor next = GetObject(v);
  // The condition stores AValue, hence the empty body. A number is taken unchanged, including any
  // fraction; only a DateTime structure is cut to its day.
  if (TryNumberAsDateTime(v, AValue)) {
  } else if (IsKernelStruct(TKernelStructType::Date, v)) {
    AValue = StructToDateTime(*v);
  } else if (IsKernelStruct(TKernelStructType::DateTime, v)) {
    // The whole part is the day, so 45000.75 becomes 45000.
    AValue = std::trunc(StructToDateTime(*v));
  } else {
    Fcn->RaiseArgStructTypeError(TKernelStructType::Date, Index);
  }
  return next;
}

TArgCursor TArgCursor::GetTime(TDateTime& AValue) const {
  TQuorbexObject* v;
  TArgCursor next = GetObject(v);
  if (TryNumberAsDateTime(v, AValue)) {
  } else if (IsKernelStruct(TKernelStructType::Time, v)) {
    AValue = StructToDateTime(*v);
  } else if (IsKernelStruct(TKernelStructType::DateTime, v)) {
    const TDateTime x = StructToDateTime(*v);
    // The fraction is the time of day: 45000.75 gives 0.75, three quarters of a day or 18:00.
    AValue = x - std::trunc(x);
  } else {
    Fcn->RaiseArgStructTypeError(TKernelStructType::Time, Index);
  }
  return next;
}

TArgCursor TArgCursor::GetDateTime(TDateTime& AValue) const {
  TQuorbexObject* v;
  TArgCursor next = GetObject(v);
  if (TryNumberAsDateTime(v, AValue)) {
  } else if (IsKernelStruct(TKernelStructType::DateTime, v) || IsKernelStruct(TKernelStructType::Date, v)) {
    AValue = StructToDateTime(*v);
  } else {
    Fcn->RaiseArgStructTypeError(TKernelStructType::DateTime, Index);
  }
  return next;
}

// --- integer ranges -----------------------------------------------------------------------------------------

namespace {

TRange IntRangeOf(const TQuorbexObject& AValue) {
  TRange r;
  StructToIntRange(AValue, r.From, r.To, r.Step);
  return r;
}

}  // namespace

TArgCursor TArgCursor::GetRanges(std::vector<TRange>& AValue) const {
  TQuorbexObject* v;
  TArgCursor next = GetObject(v);
  std::vector<TRange> out;
  // One number or one range gives a single entry; an array gives one entry per element, in order,
  // and may mix both kinds. An empty array gives an empty list.
  if (QBOCast<TQuorbexNumber>(v)) {
    out.emplace_back(v->ToInt32());
  } else if (IsKernelStruct(TKernelStructType::IntRange, v)) {
    out.push_back(IntRangeOf(*v));
  } else if (const auto* list = QBOCast<TQuorbexArray>(v)) {
    out.reserve(static_cast<size_t>(list->GetElementCount()));
    for (const TQuorbexObject* e : list->AsArray()) {
      if (!e) RaiseInvalidFcnArgs();
      if (QBOCast<TQuorbexNumber>(e))
        out.emplace_back(e->ToInt32());
      else
        out.push_back(IntRangeOf(*e));
    }
  } else {
    RaiseInvalidFcnArgs();
  }
  // Assigned last, so a bad element part way through an array leaves the caller's ranges as they
  // were.
  AValue = std::move(out);
  return next;
}

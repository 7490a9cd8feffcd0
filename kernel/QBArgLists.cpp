// The argument cursor's readers of lists (separate arguments or one array), arrays of one class and point sets.
#include <cmath>

#include "QBArgCursor.h"
#include "QBArgErrors.h"
#include "QBStringValues.h"

namespace {

// A null element has no class to ask for its name, so GivenTypeName(nullptr) supplies the text for
// the second part of the message.
[[noreturn]] void RaiseArrayElementError(TQuorbexObjectClass AClass, const TQuorbexObject* AElement) {
  // The element is named by its class, a typed structure as "typed structure".
  Raise(TMsg::ArrayElementType, ArgTypeName(AClass), AElement ? AElement->ClassTypeName() : GivenTypeName(nullptr));
}

// Every element passes the class test for AClass (no test for nullptr); the first failure raises.
void CheckElements(const std::vector<TQuorbexObject*>& AElements, TQuorbexObjectClass AClass) {
  // With no class given the elements are passed through unexamined, which is how GetObjectList
  // accepts mixed arrays.
  if (!AClass) return;
  for (const TQuorbexObject* e : AElements)
    if (!e || !e->InheritsFrom(AClass)) RaiseArrayElementError(AClass, e);
}

// Both spellings of a list: one array argument whose elements are of AElementClass (converted by AFromElement),
// or every remaining argument read by AReadArg.
template <class R, class FromElement, class ReadArg>
std::vector<R> ReadList(const TArgCursor& C, TQuorbexObjectClass AElementClass, FromElement AFromElement,
                        ReadArg AReadArg) {
  // The argument at the cursor alone decides the spelling. An array there must also be the last
  // argument, so ({1, 2}, 3) raises, while (1, 2, 3) is read one argument at a time.
  std::vector<R> out;
  if (QBOCast<TQuorbexArray>(C.ArgValue(C.Index))) {
    TQuorbexArray* list;
    const TArgCursor next = C.Get(list);
    const std::vector<TQuorbexObject*> elements = list->AsArray();
    // The whole array is tested before the first conversion, because AFromElement may cast an
    // element without looking at its class again.
    CheckElements(elements, AElementClass);
    next.CheckNoMoreArgs();
    out.reserve(elements.size());
    for (TQuorbexObject* e : elements) out.push_back(AFromElement(*e));
    return out;
  }
  // No arguments left means an empty list, not an error. Whether a list may be empty is for the
  // caller to decide.
  if (!C.HasMoreArgs()) return out;
  out.reserve(static_cast<size_t>(C.ArgCount() - C.Index));
  // The loop runs on a copy of the cursor and ends only because AReadArg returns a cursor past the
  // argument it read. A new reader must return that next cursor and fill the item, or raise.
  for (TArgCursor c = C; c.HasMoreArgs();) {
    R item;
    c = AReadArg(c, item);
    out.push_back(std::move(item));
  }
  return out;
}

// Within the default tolerance of an exact comparison of x and its nearest integer.
bool IsIntegralPointComponent(long double X, int64_t& AValue) {
  // The comparison is negated so that NaN fails as well. The range is tested ahead of the cast
  // below, since converting an out-of-range floating value to an integer is undefined.
  if (!(X >= -9223372036854775807.0L && X <= 9223372036854775806.0L)) return false;
  const long double r = std::nearbyint(X);
  // The tolerance is relative to the smaller magnitude, with a floor of 1e-16 for values around
  // zero. For X = 1000 it is 1e-13; for X = 1e-17 the nearest integer is 0 and the floor lets it
  // pass as 0; 3.0000001 fails, being 1e-7 away with only 3e-16 allowed.
  const long double tol = std::fmax(std::fmin(std::fabs(X), std::fabs(r)) * 1e-16L, 1e-16L);
  if (!(std::fabs(X - r) <= tol)) return false;
  AValue = static_cast<int64_t>(r);
  return true;
}

// The components of one point of dimension ADim appended to AOut; "Invalid point list." otherwise.
void AppendPoint(const TQuorbexObject* AValue, int32_t ADim, std::vector<double>& AOut) {
  // The count is compared before the conversion and the length again after it, so the loop can
  // index v up to ADim - 1.
  if (!AValue || AValue->GetValueCount() != ADim) RaiseInvalidPointList();
  const TRealVector v = AValue->AsRealVector();
  if (v.Length() != ADim) RaiseInvalidPointList();
  for (int32_t k = 0; k < ADim; ++k) AOut.push_back(static_cast<double>(v[k]));
}

}  // namespace

// --- lists --------------------------------------------------------------------------------------------------

std::vector<TQuorbexObject*> TArgCursor::GetObjectList() const {
  // The result holds plain pointers and takes no ownership; in the array spelling they point at
  // the objects the array handed out.
  return ReadList<TQuorbexObject*>(
      *this, nullptr, [](TQuorbexObject& e) { return &e; },
      [](const TArgCursor& c, TQuorbexObject*& v) { return c.GetObject(v); });
}

// The two spellings differ in strictness: array elements must be TQuorbexInteger, while a separate
// argument goes through GetInt64, which also takes integral reals, rationals and complex numbers.
std::vector<int64_t> TArgCursor::GetInt64List() const {
  return ReadList<int64_t>(
      *this, TQuorbexInteger::StaticClass(), [](TQuorbexObject& e) { return e.ToInt64(); },
      [](const TArgCursor& c, int64_t& v) { return c.GetInt64(v); });
}

// The element class is the wider TQuorbexNumber, so the class test admits any number and ToQBR
// does the conversion.
std::vector<long double> TArgCursor::GetRealList() const {
  return ReadList<long double>(
      *this, TQuorbexNumber::StaticClass(), [](TQuorbexObject& e) { return e.ToQBR(); },
      [](const TArgCursor& c, long double& v) { return c.GetReal(v); });
}

std::vector<TQBC> TArgCursor::GetComplexList() const {
  return ReadList<TQBC>(
      *this, TQuorbexNumber::StaticClass(), [](TQuorbexObject& e) { return e.ToQBC(); },
      [](const TArgCursor& c, TQBC& v) { return c.GetComplex(v); });
}

std::vector<TRealVector> TArgCursor::GetRealVectorList() const {
  return ReadList<TRealVector>(
      *this, TQuorbexVector::StaticClass(), [](TQuorbexObject& e) { return e.AsRealVector(); },
      [](const TArgCursor& c, TRealVector& v) { return c.GetRealVector(v); });
}

std::vector<TComplexVector> TArgCursor::GetComplexVectorList() const {
  return ReadList<TComplexVector>(
      *this, TQuorbexVector::StaticClass(), [](TQuorbexObject& e) { return e.AsComplexVector(); },
      [](const TArgCursor& c, TComplexVector& v) {
        // The argument is fetched as a vector object and converted here, so both spellings end in
        // the same AsComplexVector call.
        TQuorbexVector* x;
        TArgCursor next = c.Get(x);
        v = x->AsComplexVector();
        return next;
      });
}

// The unchecked cast of an element relies on ReadList having tested every element against
// TQuorbexString first.
std::vector<String> TArgCursor::GetStringList() const {
  return ReadList<String>(
      *this, TQuorbexString::StaticClass(), [](TQuorbexObject& e) { return static_cast<TQuorbexString&>(e).Value(); },
      [](const TArgCursor& c, String& v) { return c.GetString(v); });
}

std::vector<TRealMatrix> TArgCursor::GetRealMatrixList() const {
  return ReadList<TRealMatrix>(
      *this, TQuorbexMatrix::StaticClass(), [](TQuorbexObject& e) { return e.AsRealMatrix(); },
      [](const TArgCursor& c, TRealMatrix& v) { return c.GetRealMatrix(v); });
}

std::vector<TComplexMatrix> TArgCursor::GetComplexMatrixList() const {
  return ReadList<TComplexMatrix>(
      *this, TQuorbexMatrix::StaticClass(), [](TQuorbexObject& e) { return e.AsComplexMatrix(); },
      [](const TArgCursor& c, TComplexMatrix& v) {
        TQuorbexMatrix* x;
        TArgCursor next = c.Get(x);
        v = x->AsComplexMatrix();
        return next;
      });
}

// --- single array arguments ---------------------------------------------------------------------------------

TArgCursor TArgCursor::GetArrayOf(TQuorbexObjectClass AClass, TQuorbexArray*& AValue) const {
  // Unlike ReadList, this leaves further arguments alone: the caller goes on from the returned
  // cursor. AValue is already set when an element fails the test.
  TArgCursor next = GetArray(AValue);
  CheckElements(AValue->AsArray(), AClass);
  return next;
}

TArgCursor TArgCursor::GetStringArray(std::vector<String>& AValue) const {
  TQuorbexArray* list;
  TArgCursor next = GetArrayOf(TQuorbexString::StaticClass(), list);
  // The strings are gathered in a local vector and moved out at the end, so AValue keeps its old
  // content if anything raises. The casts are valid because GetArrayOf has tested each element.
  std::vector<String> out;
  out.reserve(static_cast<size_t>(list->GetElementCount()));
  for (const TQuorbexObject* e : list->AsArray()) out.push_back(static_cast<const TQuorbexString*>(e)->Value());
  AValue = std::move(out);
  return next;
}

TArgCursor TArgCursor::GetSoundArray(std::vector<TQBSound>& AValue) const {
  TQuorbexArray* list;
  TArgCursor next = GetArrayOf(TQuorbexSound::StaticClass(), list);
  std::vector<TQBSound> out;
  out.reserve(static_cast<size_t>(list->GetElementCount()));
  for (const TQuorbexObject* e : list->AsArray()) out.push_back(static_cast<const TQuorbexSound*>(e)->Value());
  AValue = std::move(out);
  return next;
}

TArgCursor TArgCursor::GetIntPointList(std::vector<TPoint>& AValue) const {
  TQuorbexObject* v;
  TArgCursor next = GetObject(v);
  // Index counts from 0 and the message from 1, so a cursor at Index 0 reports argument 1.
  auto fail = [this] { Raise(TMsg::IntPointListExpected, Index + 1); };
  if (!v->IsObjectContainer()) fail();
  // Any object container will do, not just an array, and GetElement counts from 1. An empty
  // container gives an empty list.
  const int32_t count = v->GetElementCount();
  std::vector<TPoint> out;
  out.reserve(static_cast<size_t>(count));
  for (int32_t i = 1; i <= count; ++i) {
    const TQuorbexObject* e = v->GetElement(i);
    if (!e) fail();
    const TRealVector p = e->AsRealVector();
    int64_t x = 0, y = 0;
    // The length test comes first, so p[0] and p[1] are read only when both exist.
    if (p.Length() != 2 || !IsIntegralPointComponent(p[0], x) || !IsIntegralPointComponent(p[1], y)) fail();
    // Points are 32-bit: a component beyond that range is no point, not one whose high bits are dropped.
    if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) fail();
    out.push_back(TPoint{static_cast<int32_t>(x), static_cast<int32_t>(y)});
  }
  AValue = std::move(out);
  return next;
}

// --- points -------------------------------------------------------------------------------------------------

std::vector<double> TArgCursor::GetPointCoords(int32_t& ADim) const {
  // ADim works both ways: a nonzero value is the dimension the caller demands, and 0 accepts the
  // dimension found and returns it. The points come as one array of points, one matrix with a
  // point in each row, or separate arguments.
  const TQuorbexObject* v = ArgValue(Index);
  const auto* list = QBOCast<TQuorbexArray>(v);
  const auto* matrix = QBOCast<TQuorbexMatrix>(v);
  // This dimension stands when no argument is left: ADim = 0 then comes back as 2 with no
  // coordinates, while ADim = 3 raises because 2 differs from 3.
  int32_t d = 2;
  if (list) {
    // The first element sets the dimension, so an empty array cannot supply one and raises,
    // although leaving out the argument altogether does not.
    if (list->GetElementCount() == 0) RaiseInvalidPointList();
    const TQuorbexObject* first = list->GetElement(1);
    if (!first) RaiseInvalidPointList();
    d = first->GetValueCount();
  } else if (matrix) {
    d = matrix->AsRealMatrix().Cols();
  } else if (HasMoreArgs()) {
    if (!v) Fcn->RaiseArgTypeError(Index, TQuorbexObject::StaticClass());
    d = v->GetValueCount();
  }
  // From here on d and ADim are equal, and every point below is held to that number.
  if (ADim != 0 && d != ADim) RaiseInvalidPointList();
  ADim = d;

  std::vector<double> out;
  if (list) {
    TQuorbexArray* a;
    // The argument is read again through the cursor so that anything following the array raises.
    Get(a).CheckNoMoreArgs();
    out.reserve(static_cast<size_t>(a->GetElementCount()) * static_cast<size_t>(d));
    for (const TQuorbexObject* e : a->AsArray()) AppendPoint(e, d, out);
  } else if (matrix) {
    TQuorbexMatrix* m;
    Get(m).CheckNoMoreArgs();
    const TRealMatrix rm = m->AsRealMatrix();
    if (rm.Cols() != ADim) RaiseInvalidPointList();
    out.reserve(static_cast<size_t>(rm.ElementCount()));
    // Coordinates are stored point after point: rows (1, 2) and (3, 4) become 1, 2, 3, 4, with
    // component j of point i at i * d + j.
    for (int32_t i = 0; i < rm.Rows(); ++i)
      for (int32_t j = 0; j < rm.Cols(); ++j) out.push_back(static_cast<double>(rm(i, j)));
  } else if (HasMoreArgs()) {
    out.reserve(static_cast<size_t>(ArgCount() - Index) * static_cast<size_t>(d));
    // Only the first argument has been measured so far; AppendPoint raises for a later one with a
    // different number of components.
    for (TArgCursor c = *this; c.HasMoreArgs();) {
      TQuorbexObject* p;
      c = c.GetObject(p);
      AppendPoint(p, d, out);
    }
  }
  return out;
}

std::vector<TQBR2> TArgCursor::GetPoints2D() const {
  // A nonzero dimension makes GetPointCoords refuse anything but pairs, so the flat list has an
  // even length.
  int32_t dim = 2;
  return DoublesToQBR2Array(GetPointCoords(dim));
}

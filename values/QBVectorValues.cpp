// The common vector protocol: addressing, the one-line, vertical, plain and spoken texts, order and the operators.
#include "QBVectorValues.h"
#include "QBMessages.h"
#include "QBPollHook.h"

#include "QBFormat.h"
#include "QBNumErrors.h"
#include "QBObjectCompare.h"
#include "QBObjectText.h"

// Both classes registered here are abstract bases with protected constructors. The vectors a
// program holds are TQuorbexRealVector and TQuorbexComplexVector.
QBO_REGISTER(TQuorbexNumericArray, u"numeric array", 0, u"")
QBO_REGISTER(TQuorbexVector, u"vector", 0, u"")

void TQuorbexVector::SetPlanarExtent(TSize AExtent) {
  // An extent is columns by rows, so {1, 5} asks for five components, while {5, 1} is refused even
  // though it counts five cells too. The test comes before the resize, so a refused extent leaves
  // the vector as it was.
  if (AExtent.cx != 1) Raise(TMsg::VectorMustSingleColumn);
  SetDimension(AExtent.cy);
}

// The value's own limit counts only when positive; 0, its initial value, and negatives fall
// through to the options. The result is not clamped, so callers must cope with 0 or less if the
// options say so.
int32_t TQuorbexNumericArray::ShownLength(const TFormatOptions& AOptions) const {
  return FMaxLen > 0 ? FMaxLen : AOptions.Vectors.MaxLen;
}

// The first component is written outside the loop, so a separator stands only before later ones,
// and it is shown even when the limit is 0. With five components and a limit of 3 the text holds
// components 0, 1 and 2, then a separator and the ellipsis.
String TQuorbexVector::GetAsSingleLineText(const TFormatOptions& AOptions) const {
  const auto& v = AOptions.Vectors;
  const int32_t n = GetDimension(), L = ShownLength(AOptions);
  String s = v.LeftDelim;
  if (n > 0) s += GetComponentText(0, AOptions);
  for (int32_t k = 1; k < std::min(L, n); ++k) {
    NumericPollEvery(static_cast<size_t>(k), 0xFFF);  // the text of a large vector (a file's) takes long
    s += v.ComponentSep + GetComponentText(k, AOptions);
  }
  if (L < n) s += v.ComponentSep + u"…";
  return s + v.RightDelim;
}

// Stacks the components between tall brackets, or falls back to the one-line form when the vector
// is longer than VerticalUntil or has fewer than two components, since the brackets need separate
// top and bottom rows.
String TQuorbexVector::GetAsMultilineText(const TFormatOptions& AOptions) const {
  const int32_t n = GetDimension(), L = ShownLength(AOptions);
  // A shown length below 1 leaves nothing to stack: the one-line form says it all.
  if (n > AOptions.Vectors.VerticalUntil || n <= 1 || L < 1) return GetAsSingleLineText(AOptions);
  // A cut vector gets one row more than the limit, for the ellipsis: ten components with a limit
  // of 4 give five rows. As n is at least 2 and L at least 1 here, there are at least two rows, so
  // the first and the last are never the same.
  const int32_t lines = n <= L ? n : L + 1;
  std::vector<String> text(lines);
  int32_t w = 0;
  // The texts are gathered before any row is written, because the padding of the first row already
  // depends on the widest one.
  for (int32_t i = 0; i < lines; ++i) {
    text[i] = GetComponentText(i, AOptions);
    w = std::max(w, static_cast<int32_t>(text[i].size()));
  }
  if (L < n) text[lines - 1] = u"⋮";
  // The basis mark stands on the middle row, or on the lower of two middle ones: row 2 of five
  // rows, and also row 2 of four. Other rows get a space in its place, which keeps the brackets in
  // one column.
  const int32_t marked = lines / 2;
  String s;
  for (int32_t i = 0; i < lines; ++i) {
    if (i > 0) s += u"\r\n";
    s += i == marked ? AOptions.Vectors.BasisChar : u' ';
    const char16_t* open = i == 0 ? u"⎛" : i == lines - 1 ? u"⎝" : u"⎜";
    const char16_t* close = i == 0 ? u"⎞" : i == lines - 1 ? u"⎠" : u"⎟";
    s += open + AlignText(text[i], w, TAlignment::taCenter) + close;
  }
  return s;
}

// The full plain text, one component to a line, without delimiters. It ignores the length limit
// and takes no options from the caller; an empty vector gives an empty string, and no line break
// follows the last component.
String TQuorbexVector::ToString() const {
  String s;
  for (int32_t k = 0; k < GetDimension(); ++k) {
    NumericPollEvery(static_cast<size_t>(k) + 1, 0xFFF);  // the text of a large vector (a file's) takes long
    if (k > 0) s += u"\r\n";
    s += GetComponentText(k, PlainFormatOptions);
  }
  return s;
}

// Speaks the components in order without applying the length limit; the dimension is announced
// first, so a listener knows how many will follow.
String TQuorbexVector::ToSpeech() const {
  const int32_t n = GetDimension();
  String s = Format(u"Begin vector of dimension %d. ", n);
  if (n > 0) s += GetComponentText(0, DefaultFormatOptions);
  for (int32_t k = 1; k < n; ++k) s += u". Next: " + GetComponentText(k, DefaultFormatOptions) + u".";
  return s + u" End vector.";
}

// Only the kind of this vector matters, not its components. A complex vector given a list of real
// numbers still yields a complex vector, so the kind is never narrowed.
TQBObjectPtr TQuorbexVector::WithSpecificValues(const TQuorbexArray& AValues) const {
  if (GetIsComplex() || AValues.GetIsComplex()) return std::make_unique<TQuorbexComplexVector>(AValues);
  return std::make_unique<TQuorbexRealVector>(AValues);
}

namespace {

// Takes plain objects rather than vectors, so that it can also pair a vector with a number.
bool EitherComplex(const TQuorbexObject& A, const TQuorbexObject& B) { return A.GetIsComplex() || B.GetIsComplex(); }

}  // namespace

// A value that is not a vector is unequal, whatever it holds. Real and complex vectors can be
// equal: (1, 2) is widened to (1+0i, 2+0i) before the comparison.
bool TQuorbexVector::Equals(const TQuorbexObject* Obj) const {
  if (!QBOCast<TQuorbexVector>(Obj)) return false;
  if (EitherComplex(*this, *Obj)) return AsComplexVector() == Obj->AsComplexVector();
  return AsRealVector() == Obj->AsRealVector();
}

// Orders by dimension first, so (9, 9) comes before (1, 1, 1); only equal dimensions go on to the
// components, where the first nonzero comparison decides. That check also keeps the shared index
// within both vectors. The comparisons use a tolerance of 0.
int32_t TQuorbexVector::SortClassCompare(const TQuorbexObject& Left, const TQuorbexObject& Right) const {
  const TQuorbexVector* l = QBOCast<TQuorbexVector>(&Left);
  const TQuorbexVector* r = QBOCast<TQuorbexVector>(&Right);
  if (!l || !r) return 0;
  const int32_t n = l->GetDimension(), m = r->GetDimension();
  if (n != m) return n < m ? -1 : 1;
  if (EitherComplex(Left, Right)) {
    const TComplexVector u = l->AsComplexVector(), v = r->AsComplexVector();
    for (int32_t i = 0; i < n; ++i)
      if (const int32_t c = CompareComplexEps(u[i], v[i], 0)) return c;
  } else {
    const TRealVector u = l->AsRealVector(), v = r->AsRealVector();
    for (int32_t i = 0; i < n; ++i)
      if (const int32_t c = CompareNear(u[i], v[i], 0)) return c;
  }
  return 0;
}

// Unlike the order above, which answers 0 for a non-vector, this answers false. Complex components
// are compared by real and imaginary part separately, each against AEpsilon, not by the modulus of
// their difference. Two empty vectors are the same.
bool TQuorbexVector::SortClassSameObject(const TQuorbexObject& Left, const TQuorbexObject& Right,
                                         long double AEpsilon) const {
  const TQuorbexVector* l = QBOCast<TQuorbexVector>(&Left);
  const TQuorbexVector* r = QBOCast<TQuorbexVector>(&Right);
  if (!l || !r || l->GetDimension() != r->GetDimension()) return false;
  const int32_t n = l->GetDimension();
  if (EitherComplex(Left, Right)) {
    const TComplexVector u = l->AsComplexVector(), v = r->AsComplexVector();
    for (int32_t i = 0; i < n; ++i)
      if (!NearlyEqual(u[i].Re, v[i].Re, AEpsilon) || !NearlyEqual(u[i].Im, v[i].Im, AEpsilon)) return false;
  } else {
    const TRealVector u = l->AsRealVector(), v = r->AsRealVector();
    for (int32_t i = 0; i < n; ++i)
      if (!NearlyEqual(u[i], v[i], AEpsilon)) return false;
  }
  return true;
}

// --- The operators: complex as soon as one operand is ---

namespace {

using TVecPtr = TQuorbexVector::TVecPtr;
// This and ComplexResult return the base pointer, which lets the helpers below choose the concrete
// class at run time.
TVecPtr RealResult(const TRealVector& v) { return std::make_unique<TQuorbexRealVector>(v); }
TVecPtr ComplexResult(const TComplexVector& v) { return std::make_unique<TQuorbexComplexVector>(v); }

// Each operator passes its formula twice, once for each record type, and just one of them runs.
// Dimensions are not compared here; operands that differ in length reach the record's operation as
// they are.
template <class TReal, class TComplex>
TVecPtr VectorVector(const TQuorbexVector& L, const TQuorbexVector& R, TReal ARealOp, TComplex AComplexOp) {
  if (EitherComplex(L, R)) return ComplexResult(AComplexOp(L.AsComplexVector(), R.AsComplexVector()));
  return RealResult(ARealOp(L.AsRealVector(), R.AsRealVector()));
}

// The number can widen the vector as well: (1, 2) times i takes the complex branch and gives (i,
// 2i).
template <class TReal, class TComplex>
TVecPtr VectorNumber(const TQuorbexVector& L, const TQuorbexNumber& R, TReal ARealOp, TComplex AComplexOp) {
  if (EitherComplex(L, R)) {
    const TQBC z = R.ToQBC();
    return ComplexResult(AComplexOp(L.AsComplexVector(), z));
  }
  const TQBR x = R.ToQBR();
  return RealResult(ARealOp(L.AsRealVector(), x));
}

}  // namespace

TVecPtr TQuorbexVector::Add(const TQuorbexVector& Left, const TQuorbexVector& Right) {
  return VectorVector(
      Left, Right, [](const TRealVector& u, const TRealVector& v) { return u + v; },
      [](const TComplexVector& u, const TComplexVector& v) { return u + v; });
}

// The kind of the result follows the operands, not the outcome: (1+i) minus (0+i) leaves a complex
// vector holding 1+0i.
TVecPtr TQuorbexVector::Subtract(const TQuorbexVector& Left, const TQuorbexVector& Right) {
  return VectorVector(
      Left, Right, [](const TRealVector& u, const TRealVector& v) { return u - v; },
      [](const TComplexVector& u, const TComplexVector& v) { return u - v; });
}

TVecPtr TQuorbexVector::Add(const TQuorbexVector& Left, const TQuorbexNumber& Right) {
  return VectorNumber(
      Left, Right, [](const TRealVector& u, TQBR x) { return u + x; },
      [](const TComplexVector& u, const TQBC& z) { return u + z; });
}

TVecPtr TQuorbexVector::Subtract(const TQuorbexVector& Left, const TQuorbexNumber& Right) {
  return VectorNumber(
      Left, Right, [](const TRealVector& u, TQBR x) { return u - x; },
      [](const TComplexVector& u, const TQBC& z) { return u - z; });
}

TVecPtr TQuorbexVector::Multiply(const TQuorbexVector& Left, const TQuorbexNumber& Right) {
  return VectorNumber(
      Left, Right, [](const TRealVector& u, TQBR x) { return u * x; },
      [](const TComplexVector& u, const TQBC& z) { return u * z; });
}

TVecPtr TQuorbexVector::Divide(const TQuorbexVector& Left, const TQuorbexNumber& Right) {
  return VectorNumber(
      Left, Right, [](const TRealVector& u, TQBR x) { return u / x; },
      [](const TComplexVector& u, const TQBC& z) { return u / z; });
}

// The result is a complex number value whenever an operand is complex, even if its imaginary part
// is 0: for the one-component vectors (i) and (i) it is 1+0i. Swapping complex operands conjugates
// the result.
std::unique_ptr<TQuorbexNumber> TQuorbexVector::InnerProduct(const TQuorbexVector& Left,
                                                             const TQuorbexVector& Right) {
  if (EitherComplex(Left, Right))
    return std::make_unique<TQuorbexComplexNumber>(Left.AsComplexVector() * Right.AsComplexVector());
  return std::make_unique<TQuorbexRealNumber>(Left.AsRealVector() * Right.AsRealVector());
}

// The leading :: is needed: inside this member function the bare name would find the static member
// itself, which takes vector values and not records.
TVecPtr TQuorbexVector::CrossProduct(const TQuorbexVector& Left, const TQuorbexVector& Right) {
  return VectorVector(
      Left, Right, [](const TRealVector& u, const TRealVector& v) { return ::CrossProduct(u, v); },
      [](const TComplexVector& u, const TComplexVector& v) { return ::CrossProduct(u, v); });
}

std::unique_ptr<TQuorbexNumber> TQuorbexVector::Angle(const TQuorbexVector& Left, const TQuorbexVector& Right) {
  if (EitherComplex(Left, Right))
    return std::make_unique<TQuorbexRealNumber>(AngleBetween(Left.AsComplexVector(), Right.AsComplexVector()));
  return std::make_unique<TQuorbexRealNumber>(AngleBetween(Left.AsRealVector(), Right.AsRealVector()));
}

// Works in two passes, since the class and the size of the result must be known before it is
// filled. One complex argument makes the whole result complex.
TVecPtr TQuorbexVector::Concat(const std::vector<const TQuorbexVector*>& Args) {
  bool complex = false;
  int32_t total = 0;
  for (const TQuorbexVector* a : Args) {
    complex = complex || a->GetIsComplex();
    total += a->GetDimension();
  }
  TVecPtr r;
  if (complex)
    r = std::make_unique<TQuorbexComplexVector>();
  else
    r = std::make_unique<TQuorbexRealVector>();
  // Sized once, then overwritten. Values are numbered from 1, unlike the 0-based component texts;
  // pos runs on across the arguments while k restarts, so dimensions 2 and 3 fill positions 1 to
  // 2, then 3 to 5.
  r->SetDimension(total);
  int32_t pos = 1;
  for (const TQuorbexVector* a : Args) {
    const int32_t n = a->GetValueCount();
    for (int32_t k = 1; k <= n; ++k) r->SetValue(pos++, a->GetValue(k));
  }
  return r;
}

std::unique_ptr<TQuorbexRealVector> NewRealVector(const TRealVector& AValue) {
  return std::make_unique<TQuorbexRealVector>(AValue);
}
std::unique_ptr<TQuorbexComplexVector> NewComplexVector(const TComplexVector& AValue) {
  return std::make_unique<TQuorbexComplexVector>(AValue);
}

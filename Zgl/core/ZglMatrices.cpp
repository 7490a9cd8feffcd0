// 3×3 and 4×4 single-precision matrices. Products accumulate in double over k = 0, 1, … and round once.
#include "ZglMatrices.h"

#include <cmath>
#include <numbers>

#include "ZglNumText.h"

namespace {

// Builds and combines 3×3 and 4×4 matrices stored row by row in elem, so that entry (i, j) sits at
// N·i + j. The templates hold the loops shared by both sizes, and the operators pass them the
// dimension; sum and difference differ just in ASign. Vectors are columns on the right of a
// matrix, so in A * B the factor B acts first, and translations sit in the last column. The
// camera, projection and rotation builders at the end depend on this layout.
template <std::size_t N, typename M>
M Elementwise(const M& A, const M& B, float ASign) {
  M r;
  for (std::size_t i = 0; i < N * N; ++i) r.elem[i] = A.elem[i] + ASign * B.elem[i];
  return r;
}

template <std::size_t N, typename M>
M Scaled(const M& A, float S) {
  M r;
  for (std::size_t i = 0; i < N * N; ++i) r.elem[i] = A.elem[i] * S;
  return r;
}

// Divides each element instead of multiplying by 1 / S, which would round twice. A zero S gives
// infinities or NaN, not an exception.
template <std::size_t N, typename M>
M Divided(const M& A, float S) {
  M r;
  for (std::size_t i = 0; i < N * N; ++i) r.elem[i] = A.elem[i] / S;
  return r;
}

template <std::size_t N, typename M>
M Product(const M& A, const M& B) {
  M r;
  for (std::size_t i = 0; i < N; ++i)
    for (std::size_t j = 0; j < N; ++j) {
      double s = 0;
      // Row i of A times column j of B. Widening first makes each product of two singles exact in
      // double, so only the additions and the final cast can round.
      for (std::size_t k = 0; k < N; ++k) s += double(A.elem[N * i + k]) * B.elem[N * k + j];
      r.elem[N * i + j] = static_cast<float>(s);
    }
  return r;
}

template <std::size_t N, typename M>
M Transposed(const M& A) {
  M r;
  for (std::size_t i = 0; i < N; ++i)
    for (std::size_t j = 0; j < N; ++j) r.elem[N * j + i] = A.elem[N * i + j];
  return r;
}

// Exact comparison without tolerance: 0 equals -0, and a matrix holding a NaN is unequal even to
// itself.
template <typename M>
bool Equal(const M& A, const M& B) {
  for (std::size_t i = 0; i < A.elem.size(); ++i)
    if (!(A.elem[i] == B.elem[i])) return false;
  return true;
}

}  // namespace

zglm zglm::Create(float A11, float A12, float A13, float A21, float A22, float A23, float A31, float A32, float A33) {
  zglm r;
  r.elem = {A11, A12, A13, A21, A22, A23, A31, A32, A33};
  return r;
}

// Each vector is spread down a column: C1 lands in elem[0], elem[3] and elem[6].
zglm zglm::CreateFromColumns(const zglv& C1, const zglv& C2, const zglv& C3) {
  return Create(C1.x, C2.x, C3.x, C1.y, C2.y, C3.y, C1.z, C2.z, C3.z);
}

zglm zglm::Identity() { return Create(1, 0, 0, 0, 1, 0, 0, 0, 1); }
zglm zglm::Zero() { return zglm(); }
zglm zglm::Transpose() const { return Transposed<3>(*this); }

// Inverts by adjugate over determinant, in double until the final cast. A singular matrix has det
// 0 and yields infinities or NaN, so callers needing a check must make it themselves.
zglm zglm::Inverse() const {
  const double a = elem[0], b = elem[1], c = elem[2], d = elem[3], e = elem[4], f = elem[5], g = elem[6], h = elem[7],
               i = elem[8];
  // The cofactors are listed already transposed: adj[1] belongs to d, not to b.
  const double adj[9] = {e * i - f * h, c * h - b * i, b * f - c * e, f * g - d * i, a * i - c * g,
                         c * d - a * f, d * h - e * g, b * g - a * h, a * e - b * d};
  // Expansion along the first row, reusing the first column of adj. For a diagonal of 2, 4, 5 it
  // is 2 · 20 = 40, and the first element of the inverse is 20 / 40 = 0.5.
  const double det = a * adj[0] + b * adj[3] + c * adj[6];
  zglm r;
  for (int k = 0; k < 9; ++k) r.elem[k] = static_cast<float>(adj[k] / det);
  return r;
}

String zglm::ToString() const {
  String s;
  for (int i = 0; i < 3; ++i) {
    if (i > 0) s += u"\r\n";
    for (int j = 0; j < 3; ++j) {
      if (j > 0) s += u' ';
      s += ZglFixed4(m(i, j));
    }
  }
  return s;
}

zglm MakeMatrix3ColumnMajor(float A11, float A21, float A31, float A12, float A22, float A32, float A13, float A23,
                            float A33) {
  // Arguments arrive column by column and are reordered for row storage: the second one, A21, ends
  // up in elem[3].
  return zglm::Create(A11, A12, A13, A21, A22, A23, A31, A32, A33);
}
zglm operator+(const zglm& A, const zglm& B) { return Elementwise<3>(A, B, 1); }
zglm operator-(const zglm& A, const zglm& B) { return Elementwise<3>(A, B, -1); }
zglm operator*(float S, const zglm& A) { return Scaled<3>(A, S); }
zglm operator*(const zglm& A, float S) { return Scaled<3>(A, S); }
zglm operator/(const zglm& A, float S) { return Divided<3>(A, S); }
zglv operator*(const zglm& M, const zglv& V) {
  return {static_cast<float>(double(M.elem[0]) * V.x + double(M.elem[1]) * V.y + double(M.elem[2]) * V.z),
          static_cast<float>(double(M.elem[3]) * V.x + double(M.elem[4]) * V.y + double(M.elem[5]) * V.z),
          static_cast<float>(double(M.elem[6]) * V.x + double(M.elem[7]) * V.y + double(M.elem[8]) * V.z)};
}
zglm operator*(const zglm& A, const zglm& B) { return Product<3>(A, B); }
bool operator==(const zglm& A, const zglm& B) { return Equal(A, B); }
bool operator!=(const zglm& A, const zglm& B) { return !Equal(A, B); }

zglm4 zglm4::Create(float A11, float A12, float A13, float A14, float A21, float A22, float A23, float A24, float A31,
                    float A32, float A33, float A34, float A41, float A42, float A43, float A44) {
  zglm4 r;
  r.elem = {A11, A12, A13, A14, A21, A22, A23, A24, A31, A32, A33, A34, A41, A42, A43, A44};
  return r;
}

zglm4 zglm4::Identity() { return Create(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1); }

zglm4::zglm4(const zglm& A) {
  // Starting from the identity leaves the last row and column at 0, 0, 0, 1, so the result neither
  // translates nor changes w.
  elem = Identity().elem;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m(i, j) = A.m(i, j);
}

// Keeps the upper left block; translation and bottom row are dropped.
zglm4::operator zglm() const {
  return zglm::Create(m(0, 0), m(0, 1), m(0, 2), m(1, 0), m(1, 1), m(1, 2), m(2, 0), m(2, 1), m(2, 2));
}

zglm4 zglm4::Transpose() const { return Transposed<4>(*this); }

zglm4 MakeMatrix4(float A11, float A12, float A13, float A14, float A21, float A22, float A23, float A24, float A31,
                  float A32, float A33, float A34, float A41, float A42, float A43, float A44) {
  return zglm4::Create(A11, A12, A13, A14, A21, A22, A23, A24, A31, A32, A33, A34, A41, A42, A43, A44);
}
zglm4 operator+(const zglm4& A, const zglm4& B) { return Elementwise<4>(A, B, 1); }
zglm4 operator-(const zglm4& A, const zglm4& B) { return Elementwise<4>(A, B, -1); }
zglm4 operator*(float S, const zglm4& A) { return Scaled<4>(A, S); }
zglm4 operator*(const zglm4& A, float S) { return Scaled<4>(A, S); }
zglm4 operator/(const zglm4& A, float S) { return Divided<4>(A, S); }
// The result keeps its w; dividing by it after a perspective matrix is left to the caller.
zglv4 operator*(const zglm4& M, const zglv4& V) {
  float r[4];
  for (int i = 0; i < 4; ++i)
    r[i] = static_cast<float>(double(M.m(i, 0)) * V.x + double(M.m(i, 1)) * V.y + double(M.m(i, 2)) * V.z +
                              double(M.m(i, 3)) * V.w);
  return {r[0], r[1], r[2], r[3]};
}
zglm4 operator*(const zglm4& A, const zglm4& B) { return Product<4>(A, B); }
bool operator==(const zglm4& A, const zglm4& B) { return Equal(A, B); }
bool operator!=(const zglm4& A, const zglm4& B) { return !Equal(A, B); }

// Builds a right-handed view matrix looking along -z. The target must differ from the eye and AUp
// must not be parallel to the line of sight, or the directions below are undefined.
zglm4 LookAtMatrix(const zglv& AEye, const zglv& ATarget, const zglv& AUp) {
  const zglv f = (ATarget - AEye).Normalized();
  const zglv u0 = AUp.Normalized();
  const zglv s = (f ^ u0).Normalized();
  // Recomputed because AUp need not be perpendicular to the sight line; s and f are perpendicular
  // unit vectors, so this needs no normalizing.
  const zglv u = s ^ f;
  const zglm4 r = zglm4::Create(s.x, s.y, s.z, 0, u.x, u.y, u.z, 0, -f.x, -f.y, -f.z, 0, 0, 0, 0, 1);
  // The translation acts first, bringing the eye to the origin before the axes turn. With the eye
  // at (0, 0, 5), the target at the origin and y up, the rotation is the identity and the target
  // maps to (0, 0, -5).
  return r * TranslationMatrix(-AEye.x, -AEye.y, -AEye.z);
}

zglm4 LookAtMatrix(float AEyeX, float AEyeY, float AEyeZ, float ATargetX, float ATargetY, float ATargetZ, float AUpX,
                   float AUpY, float AUpZ) {
  return LookAtMatrix({AEyeX, AEyeY, AEyeZ}, {ATargetX, ATargetY, ATargetZ}, {AUpX, AUpY, AUpZ});
}

zglm4 PerspectiveMatrix(double AFov, double AAspect, double ANear, double AFar) {
  // AFov is the full vertical angle in degrees, so π / 360 both halves it and converts it to
  // radians: 90° gives tan 45° and c = 1.
  const double c = 1.0 / std::tan(AFov * std::numbers::pi / 360.0);
  zglm4 r;
  r.m(0, 0) = static_cast<float>(c / AAspect);
  r.m(1, 1) = static_cast<float>(c);
  // Together with the next entry this maps -ANear to -1 and -AFar to 1 after division by w. For 1
  // and 3 the entries are -2 and -3: z = -3 gives 6 - 3 = 3 over w = 3.
  r.m(2, 2) = static_cast<float>((ANear + AFar) / (ANear - AFar));
  r.m(2, 3) = static_cast<float>(2 * AFar * ANear / (ANear - AFar));
  // Puts -z into w, so that the division by w shrinks distant points.
  r.m(3, 2) = -1;
  return r;
}

zglm4 OrthographicMatrix(double ALeft, double ARight, double ABottom, double ATop, double ANear, double AFar) {
  zglm4 r;
  // Scale and offset map each range onto -1 … 1: for 0 … 4 they are 0.5 and -1. Opposite bounds
  // must differ.
  r.m(0, 0) = static_cast<float>(2 / (ARight - ALeft));
  r.m(0, 3) = static_cast<float>(-(ARight + ALeft) / (ARight - ALeft));
  r.m(1, 1) = static_cast<float>(2 / (ATop - ABottom));
  r.m(1, 3) = static_cast<float>(-(ATop + ABottom) / (ATop - ABottom));
  // Negative because the camera looks along -z while depth grows with distance.
  r.m(2, 2) = static_cast<float>(-2 / (AFar - ANear));
  r.m(2, 3) = static_cast<float>(-(AFar + ANear) / (AFar - ANear));
  r.m(3, 3) = 1;
  return r;
}

zglm4 TranslationMatrix(float AX, float AY, float AZ) {
  zglm4 r = zglm4::Identity();
  r.m(0, 3) = AX;
  r.m(1, 3) = AY;
  r.m(2, 3) = AZ;
  return r;
}

zglm4 TranslationMatrix(const zglv& AV) { return TranslationMatrix(AV.x, AV.y, AV.z); }

zglm4 ScaleMatrix(float AX, float AY, float AZ) {
  zglm4 r = zglm4::Identity();
  r.m(0, 0) = AX;
  r.m(1, 1) = AY;
  r.m(2, 2) = AZ;
  return r;
}

// Turns counterclockwise by degrees about an axis that must already have unit length, as it is not
// normalized here. For 90° about z, c = 0 and s = 1, which takes +x to +y.
zglm4 RotationMatrix(float AAngle, float AX, float AY, float AZ) {
  const double a = double(AAngle) * std::numbers::pi / 180.0;
  const double c = std::cos(a), s = std::sin(a), k = 1 - c;
  const double x = AX, y = AY, z = AZ;
  const auto f = [](double v) { return static_cast<float>(v); };
  return zglm4::Create(f(c + x * x * k), f(x * y * k - z * s), f(x * z * k + y * s), 0,  //
                       f(x * y * k + z * s), f(c + y * y * k), f(y * z * k - x * s), 0,  //
                       f(x * z * k - y * s), f(y * z * k + x * s), f(c + z * z * k), 0,  //
                       0, 0, 0, 1);
}

zglm4 RotationMatrix(const zglv& AAxis, float AAngle) {
  // Returning before the axis is normalized lets a zero axis pass when there is practically no
  // rotation.
  if (std::fabs(AAngle) <= 1e-4f) return zglm4::Identity();
  const zglv a = AAxis.Normalized();
  return RotationMatrix(AAngle, a.x, a.y, a.z);
}

// Single-precision vectors of the 3D layer. Sums of products are formed in double and rounded to single once,
// so a result does not depend on how the compiler orders the float operations.
#include "ZglVectors.h"

#include <cmath>

#include "QBException.h"
#include "QBRealVector.h"

namespace {

// A product of two singles fits a double exactly (24 + 24 significant bits against 53), so only
// the two additions and the final narrowing can round.
float Dot3(const zglv& A, const zglv& B) {
  return static_cast<float>(double(A.x) * B.x + double(A.y) * B.y + double(A.z) * B.z);
}

}  // namespace

zglv::zglv(const TRealVector& A) {
  // The length is tested before any element is read, so a shorter vector is not indexed past its
  // end.
  if (A.Length() != 3) throw Exception(u"Vector must be three-dimensional.");
  x = static_cast<float>(A[0]);
  y = static_cast<float>(A[1]);
  z = static_cast<float>(A[2]);
}

// The masks drop everything above the third byte. For example, 0x00FF8000 gives red 0, green 128 /
// 255 ≈ 0.502 and blue 1.
zglv zglv::FromColor(TColor AColor) {
  return {float(AColor & 0xFF) / 255.0f, float((AColor >> 8) & 0xFF) / 255.0f, float((AColor >> 16) & 0xFF) / 255.0f};
}

float zglv::NormSquare() const { return Dot3(*this, *this); }
// The root is taken of the square already narrowed to single, so components near 1e20 give an
// infinite norm although the length itself would fit.
float zglv::Norm() const { return std::sqrt(NormSquare()); }
// One reciprocal scales all three components: (3, 0, 4) has norm 5 and becomes about (0.6, 0,
// 0.8). The roundings can leave the length slightly off 1.
zglv zglv::Normalized() const { return *this * (1.0f / Norm()); }
zglv2 zglv::xy() const { return {x, y}; }

zglv MakeVector3(float AX, float AY, float AZ) { return {AX, AY, AZ}; }
zglv operator+(const zglv& A, const zglv& B) { return {A.x + B.x, A.y + B.y, A.z + B.z}; }
zglv operator-(const zglv& A, const zglv& B) { return {A.x - B.x, A.y - B.y, A.z - B.z}; }
zglv operator-(const zglv& A) { return {-A.x, -A.y, -A.z}; }
zglv operator*(float S, const zglv& A) { return {S * A.x, S * A.y, S * A.z}; }
zglv operator*(const zglv& A, float S) { return {A.x * S, A.y * S, A.z * S}; }
// Each component is divided separately, so the last bit may differ from multiplying by 1 / S. A
// zero S gives infinities, or NaN where the component is zero.
zglv operator/(const zglv& A, float S) { return {A.x / S, A.y / S, A.z / S}; }
float operator*(const zglv& A, const zglv& B) { return Dot3(A, B); }

// Swapping the operands flips the sign: (1, 0, 0) ^ (0, 1, 0) is (0, 0, 1). A finite vector
// crossed with itself gives exactly zero, since the products cancel without rounding.
zglv operator^(const zglv& A, const zglv& B) {
  return {static_cast<float>(double(A.y) * B.z - double(A.z) * B.y),
          static_cast<float>(double(A.z) * B.x - double(A.x) * B.z),
          static_cast<float>(double(A.x) * B.y - double(A.y) * B.x)};
}

bool operator==(const zglv& A, const zglv& B) { return A.x == B.x && A.y == B.y && A.z == B.z; }
// Defined as the negation of ==, so a vector with a NaN component differs even from itself.
bool operator!=(const zglv& A, const zglv& B) { return !(A == B); }

zglv2::zglv2(const TRealVector& A) {
  if (A.Length() != 2) throw Exception(u"Vector must be two-dimensional.");
  x = static_cast<float>(A[0]);
  y = static_cast<float>(A[1]);
}

// Two vector operands select the dot product, while the float factor in Normalized selects
// scaling.
float zglv2::NormSquare() const { return *this * *this; }
float zglv2::Norm() const { return std::sqrt(NormSquare()); }
zglv2 zglv2::Normalized() const { return *this * (1.0f / Norm()); }

zglv2 MakeVector2(float AX, float AY) { return {AX, AY}; }
zglv2 operator+(const zglv2& A, const zglv2& B) { return {A.x + B.x, A.y + B.y}; }
zglv2 operator-(const zglv2& A, const zglv2& B) { return {A.x - B.x, A.y - B.y}; }
zglv2 operator*(float S, const zglv2& A) { return {S * A.x, S * A.y}; }
zglv2 operator*(const zglv2& A, float S) { return {A.x * S, A.y * S}; }
zglv2 operator/(const zglv2& A, float S) { return {A.x / S, A.y / S}; }
float operator*(const zglv2& A, const zglv2& B) { return static_cast<float>(double(A.x) * B.x + double(A.y) * B.y); }
bool operator==(const zglv2& A, const zglv2& B) { return A.x == B.x && A.y == B.y; }
bool operator!=(const zglv2& A, const zglv2& B) { return !(A == B); }

// w counts like the other components, with no division by it: (3, 0, 4, 1) gives 26.
float zglv4::NormSquare() const { return *this * *this; }
float zglv4::Norm() const { return std::sqrt(NormSquare()); }
zglv4 zglv4::Normalized() const { return *this * (1.0f / Norm()); }

zglv4 operator+(const zglv4& A, const zglv4& B) { return {A.x + B.x, A.y + B.y, A.z + B.z, A.w + B.w}; }
zglv4 operator-(const zglv4& A, const zglv4& B) { return {A.x - B.x, A.y - B.y, A.z - B.z, A.w - B.w}; }
zglv4 operator*(const zglv4& A, float S) { return {A.x * S, A.y * S, A.z * S, A.w * S}; }
zglv4 operator/(const zglv4& A, float S) { return {A.x / S, A.y / S, A.z / S, A.w / S}; }
float operator*(const zglv4& A, const zglv4& B) {
  return static_cast<float>(double(A.x) * B.x + double(A.y) * B.y + double(A.z) * B.z + double(A.w) * B.w);
}
// Homogeneous multiples are not treated as equal: (1, 0, 0, 1) differs from (2, 0, 0, 2).
bool operator==(const zglv4& A, const zglv4& B) { return A.x == B.x && A.y == B.y && A.z == B.z && A.w == B.w; }
bool operator!=(const zglv4& A, const zglv4& B) { return !(A == B); }

// Single-precision vectors of the 3D layer and the vertex formats of its GL buffers.
#pragma once

#include <array>
#include <cstdint>

#include "QBSysColors.h"

class TRealVector;

// Vertex formats: singles stored back to back, as GL reads them from a buffer.
using GLfloat2 = std::array<float, 2>;
using GLfloat3 = std::array<float, 3>;
using GLfloat4 = std::array<float, 4>;
// Position x, y, z, then normal x, y, z (attribute 0 at byte 0, attribute 2 at byte 12).
using GLfloat6 = std::array<float, 6>;
// A point of an advanced scatter plot: x, y, z, red, green, blue, relative size.
using GLfloat7 = std::array<float, 7>;
// Position, colour, normal.
using GLfloat9 = std::array<float, 9>;
// A vector-field element as uploaded: origin, the three columns of its linear map, colour.
using GLfloat15 = std::array<float, 15>;

static_assert(sizeof(GLfloat2) == 8 && sizeof(GLfloat3) == 12 && sizeof(GLfloat4) == 16);
static_assert(sizeof(GLfloat6) == 24 && sizeof(GLfloat7) == 28 && sizeof(GLfloat9) == 36);
static_assert(sizeof(GLfloat15) == 60);

struct zglv2;

// Three singles: a point, a direction or a colour (r, g, b) or texture coordinates (s, t, p).
struct zglv {
  float x = 0, y = 0, z = 0;

  constexpr zglv() = default;
  constexpr zglv(float AX, float AY, float AZ) : x(AX), y(AY), z(AZ) {}
  constexpr zglv(const GLfloat3& A) : x(A[0]), y(A[1]), z(A[2]) {}
  // The three components rounded to single; any other length raises "Vector must be three-dimensional.".
  zglv(const TRealVector& A);
  // R / 255, G / 255, B / 255 of the value's low, middle and high byte (a system-colour code is not resolved).
  static zglv FromColor(TColor AColor);
  static constexpr zglv Create(float AX, float AY, float AZ) { return {AX, AY, AZ}; }
  static constexpr zglv Zero() { return {}; }

  constexpr operator GLfloat3() const { return {x, y, z}; }
  GLfloat3 elem() const { return {x, y, z}; }

  float& r() { return x; }
  float& g() { return y; }
  float& b() { return z; }
  float r() const { return x; }
  float g() const { return y; }
  float b() const { return z; }
  float s() const { return x; }
  float t() const { return y; }
  float p() const { return z; }

  float Norm() const;
  float NormSquare() const;
  // The vector times 1 / Norm: the zero vector gives NaN components.
  zglv Normalized() const;
  zglv2 xy() const;
  // Address of x, for GL calls that take three floats.
  const float* ptr() const { return &x; }
  float* ptr() { return &x; }
};
static_assert(sizeof(zglv) == 12);

zglv MakeVector3(float AX, float AY, float AZ);
zglv operator+(const zglv& A, const zglv& B);
zglv operator-(const zglv& A, const zglv& B);
zglv operator-(const zglv& A);
zglv operator*(float S, const zglv& A);
zglv operator*(const zglv& A, float S);
zglv operator/(const zglv& A, float S);
// The dot product, rounded to single.
float operator*(const zglv& A, const zglv& B);
// The cross product A × B (mind the precedence of ^: bracket it inside sums).
zglv operator^(const zglv& A, const zglv& B);
// Exact componentwise comparison; a NaN component makes = false.
bool operator==(const zglv& A, const zglv& B);
bool operator!=(const zglv& A, const zglv& B);

// Two singles: (x, y), (u, v) or (s, t).
struct zglv2 {
  float x = 0, y = 0;

  constexpr zglv2() = default;
  constexpr zglv2(float AX, float AY) : x(AX), y(AY) {}
  constexpr zglv2(const GLfloat2& A) : x(A[0]), y(A[1]) {}
  // Raises "Vector must be two-dimensional." unless the vector has exactly two components.
  zglv2(const TRealVector& A);
  static constexpr zglv2 Create(float AX, float AY) { return {AX, AY}; }
  static constexpr zglv2 Zero() { return {}; }

  constexpr operator GLfloat2() const { return {x, y}; }
  GLfloat2 elem() const { return {x, y}; }
  float u() const { return x; }
  float v() const { return y; }
  float s() const { return x; }
  float t() const { return y; }

  float Norm() const;
  float NormSquare() const;
  zglv2 Normalized() const;
  const float* ptr() const { return &x; }
  float* ptr() { return &x; }
};
static_assert(sizeof(zglv2) == 8);

zglv2 MakeVector2(float AX, float AY);
zglv2 operator+(const zglv2& A, const zglv2& B);
zglv2 operator-(const zglv2& A, const zglv2& B);
zglv2 operator*(float S, const zglv2& A);
zglv2 operator*(const zglv2& A, float S);
zglv2 operator/(const zglv2& A, float S);
float operator*(const zglv2& A, const zglv2& B);
bool operator==(const zglv2& A, const zglv2& B);
bool operator!=(const zglv2& A, const zglv2& B);

// Four singles: a homogeneous point (x, y, z, w) or an RGBA colour (r, g, b, a).
struct zglv4 {
  float x = 0, y = 0, z = 0, w = 0;

  constexpr zglv4() = default;
  constexpr zglv4(float AX, float AY, float AZ, float AW) : x(AX), y(AY), z(AZ), w(AW) {}
  constexpr zglv4(const GLfloat4& A) : x(A[0]), y(A[1]), z(A[2]), w(A[3]) {}
  static constexpr zglv4 Create(float AX, float AY, float AZ, float AW) { return {AX, AY, AZ, AW}; }
  static constexpr zglv4 Zero() { return {}; }

  constexpr operator GLfloat4() const { return {x, y, z, w}; }
  GLfloat4 elem() const { return {x, y, z, w}; }
  float r() const { return x; }
  float g() const { return y; }
  float b() const { return z; }
  float a() const { return w; }

  float Norm() const;
  float NormSquare() const;
  zglv4 Normalized() const;
  const float* ptr() const { return &x; }
  float* ptr() { return &x; }
};
static_assert(sizeof(zglv4) == 16);

zglv4 operator+(const zglv4& A, const zglv4& B);
zglv4 operator-(const zglv4& A, const zglv4& B);
zglv4 operator*(const zglv4& A, float S);
zglv4 operator/(const zglv4& A, float S);
float operator*(const zglv4& A, const zglv4& B);
bool operator==(const zglv4& A, const zglv4& B);
bool operator!=(const zglv4& A, const zglv4& B);

// 3×3 and 4×4 single-precision matrices of the 3D layer and the view, projection and model matrices built from them.
// Matrices are stored row by row and act on column vectors (M·p); in A * B * p the matrix B acts first.
// Angles of the constructors are in degrees.
#pragma once

#include <array>

#include "QBString.h"
#include "ZglVectors.h"

// 3×3, element (i, j) at 3i + j.
struct zglm {
  std::array<float, 9> elem{};

  static zglm Create(float A11, float A12, float A13, float A21, float A22, float A23, float A31, float A32,
                     float A33);
  static zglm CreateFromColumns(const zglv& C1, const zglv& C2, const zglv& C3);
  static zglm Identity();
  static zglm Zero();

  float& m(int I, int J) { return elem[3 * I + J]; }
  float m(int I, int J) const { return elem[3 * I + J]; }
  zglm Transpose() const;
  // The adjugate divided by the determinant; a singular matrix gives non-finite elements.
  zglm Inverse() const;
  // Rows of "d.dddd" elements joined by one space, rows by CR LF, in the layer's invariant format.
  String ToString() const;
  const float* ptr() const { return elem.data(); }
};
static_assert(sizeof(zglm) == 36);

// Nine singles given column by column.
zglm MakeMatrix3ColumnMajor(float A11, float A21, float A31, float A12, float A22, float A32, float A13, float A23,
                            float A33);
zglm operator+(const zglm& A, const zglm& B);
zglm operator-(const zglm& A, const zglm& B);
zglm operator*(float S, const zglm& A);
zglm operator*(const zglm& A, float S);
zglm operator/(const zglm& A, float S);
zglv operator*(const zglm& M, const zglv& V);
zglm operator*(const zglm& A, const zglm& B);
bool operator==(const zglm& A, const zglm& B);
bool operator!=(const zglm& A, const zglm& B);

// 4×4, element (i, j) at 4i + j.
struct zglm4 {
  std::array<float, 16> elem{};

  static zglm4 Create(float A11, float A12, float A13, float A14, float A21, float A22, float A23, float A24,
                      float A31, float A32, float A33, float A34, float A41, float A42, float A43, float A44);
  static zglm4 Identity();
  zglm4() = default;
  // The 4×4 identity with its upper-left block replaced by the matrix.
  explicit zglm4(const zglm& A);
  // The upper-left 3×3 block.
  explicit operator zglm() const;

  float& m(int I, int J) { return elem[4 * I + J]; }
  float m(int I, int J) const { return elem[4 * I + J]; }
  zglm4 Transpose() const;
  const float* ptr() const { return elem.data(); }
};
static_assert(sizeof(zglm4) == 64);

zglm4 MakeMatrix4(float A11, float A12, float A13, float A14, float A21, float A22, float A23, float A24, float A31,
                  float A32, float A33, float A34, float A41, float A42, float A43, float A44);
zglm4 operator+(const zglm4& A, const zglm4& B);
zglm4 operator-(const zglm4& A, const zglm4& B);
zglm4 operator*(float S, const zglm4& A);
zglm4 operator*(const zglm4& A, float S);
zglm4 operator/(const zglm4& A, float S);
zglv4 operator*(const zglm4& M, const zglv4& V);
zglm4 operator*(const zglm4& A, const zglm4& B);
bool operator==(const zglm4& A, const zglm4& B);
bool operator!=(const zglm4& A, const zglm4& B);

// The camera at the eye looking at the target; an up vector parallel to the view gives non-finite entries.
zglm4 LookAtMatrix(float AEyeX, float AEyeY, float AEyeZ, float ATargetX, float ATargetY, float ATargetZ, float AUpX,
                   float AUpY, float AUpZ);
zglm4 LookAtMatrix(const zglv& AEye, const zglv& ATarget, const zglv& AUp);
// AFov is the full vertical angle; the visible volume maps to [−1, 1] looking down eye space's −z.
zglm4 PerspectiveMatrix(double AFov, double AAspect, double ANear, double AFar);
zglm4 OrthographicMatrix(double ALeft, double ARight, double ABottom, double ATop, double ANear, double AFar);
zglm4 TranslationMatrix(float AX, float AY, float AZ);
zglm4 TranslationMatrix(const zglv& AV);
zglm4 ScaleMatrix(float AX, float AY, float AZ);
// A right-handed rotation about the axis, taken as given (not normalized).
zglm4 RotationMatrix(float AAngle, float AX, float AY, float AZ);
// The identity for |angle| ≤ 1e−4 whatever the axis; otherwise about the normalized axis.
zglm4 RotationMatrix(const zglv& AAxis, float AAngle);

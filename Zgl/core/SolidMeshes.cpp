// The solids' meshes. The polyhedra are built from their corners and outward face directions: a face is the set of
// corners farthest along its direction, ordered counter-clockwise about it and fanned from its first corner.
#include "SolidMeshes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ZglError.h"

namespace {

// Builds the vertex lists of the solids and of the vector-field arrow, and the matrix columns that
// place one arrow. The flat-faced solids differ only in data: each hands corners and face
// directions to one routine that finds, orders and triangulates the faces. The cylinder, cone and
// arrow walk around a circle instead and append vertices in drawing order, as fans and strips for
// the first two and as separate triangles for the arrow. No state is kept between calls.
struct TD3 {
  double x, y, z;
};
TD3 operator-(const TD3& A, const TD3& B) { return {A.x - B.x, A.y - B.y, A.z - B.z}; }
double Dot(const TD3& A, const TD3& B) { return A.x * B.x + A.y * B.y + A.z * B.z; }
TD3 Cross(const TD3& A, const TD3& B) { return {A.y * B.z - A.z * B.y, A.z * B.x - A.x * B.z, A.x * B.y - A.y * B.x}; }
// A zero vector would give NaN components, so callers pass non-zero ones: a face direction, a
// corner relative to its face's centre, or a cone normal with z = 1.
TD3 Unit(const TD3& A) {
  const double n = std::sqrt(Dot(A, A));
  return {A.x / n, A.y / n, A.z / n};
}

GLfloat6 Vertex(const TD3& P, const TD3& N) {
  return {float(P.x), float(P.y), float(P.z), float(N.x), float(N.y), float(N.z)};
}

// The faces of a convex polyhedron, in the order of their directions.
std::vector<GLfloat6> Polyhedron(const std::vector<TD3>& ACorners, const std::vector<TD3>& AFaceDirections) {
  std::vector<GLfloat6> out;
  for (const TD3& direction : AFaceDirections) {
    const TD3 n = Unit(direction);
    // The largest projection on the outward normal locates the face's plane; for the cube's
    // direction (1, 0, 0) it is 0.5, reached by four corners.
    double farthest = -INFINITY;
    for (const TD3& c : ACorners) farthest = std::max(farthest, Dot(c, n));
    std::vector<TD3> face;
    // Corners of one face agree only up to rounding, so an exact comparison could drop some of
    // them.
    for (const TD3& c : ACorners)
      if (Dot(c, n) >= farthest - 1e-9) face.push_back(c);
    TD3 centre{0, 0, 0};
    for (const TD3& c : face) centre = {centre.x + c.x / face.size(), centre.y + c.y / face.size(), centre.z + c.z / face.size()};
    // u points from the centre to the first corner and w lies a quarter turn counter-clockwise
    // from it, so the first corner has angle 0.
    const TD3 u = Unit(face[0] - centre), w = Cross(n, u);
    const auto angle = [&](const TD3& c) {
      // Rounding can put the first corner just below 0. It is left there, since wrapping it to
      // nearly 2π would sort it last.
      const double a = std::atan2(Dot(c - centre, w), Dot(c - centre, u));
      return a < -1e-12 ? a + 2 * std::numbers::pi : a;
    };
    std::sort(face.begin(), face.end(), [&](const TD3& a, const TD3& b) { return angle(a) < angle(b); });
    // A face of k corners gives k − 2 triangles: a pentagon gives 3, so the dodecahedron has 12 ·
    // 3 · 3 = 108 vertices.
    for (std::size_t i = 1; i + 1 < face.size(); ++i) {
      out.push_back(Vertex(face[0], n));
      out.push_back(Vertex(face[i], n));
      out.push_back(Vertex(face[i + 1], n));
    }
  }
  return out;
}

// All sign combinations of the non-zero components.
std::vector<TD3> Signs(const TD3& A) {
  std::vector<TD3> r;
  for (int sx : {1, -1})
    for (int sy : {1, -1})
      for (int sz : {1, -1}) {
        // A zero component has no second sign; without the skip a corner would be listed twice.
        // Signs({0, 1, Phi}) gives 4 corners, not 8.
        if ((A.x == 0 && sx < 0) || (A.y == 0 && sy < 0) || (A.z == 0 && sz < 0)) continue;
        r.push_back({sx * A.x, sy * A.y, sz * A.z});
      }
  return r;
}

std::vector<TD3> Join(std::initializer_list<std::vector<TD3>> AParts) {
  std::vector<TD3> r;
  for (const auto& p : AParts) r.insert(r.end(), p.begin(), p.end());
  return r;
}

constexpr double Phi = std::numbers::phi;

std::vector<TD3> IcosahedronCorners() {
  return Join({Signs({0, 1, Phi}), Signs({1, Phi, 0}), Signs({Phi, 0, 1})});
}
std::vector<TD3> DodecahedronCorners() {
  // The position of the zero in each triple must match IcosahedronCorners, because each list also
  // serves as the other solid's face directions.
  return Join({Signs({1, 1, 1}), Signs({0, Phi, 1 / Phi}), Signs({1 / Phi, 0, Phi}), Signs({Phi, 1 / Phi, 0})});
}

}  // namespace

std::vector<GLfloat6> CubeMesh() {
  return Polyhedron(Signs({0.5, 0.5, 0.5}), {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}});
}

std::vector<GLfloat6> TetrahedronMesh() {
  const double s2 = std::sqrt(2.0), s23 = std::sqrt(2.0 / 3);
  // The four corners have length 1 and sum to zero, so the direction opposite a corner is the
  // normal of the face through the other three.
  const TD3 a{2 * s2 / 3, 0, -1.0 / 3}, b{-s2 / 3, s23, -1.0 / 3}, c{-s2 / 3, -s23, -1.0 / 3}, d{0, 0, 1};
  // Faces ABD, BCD, CAD, ACB: each faces away from the corner it leaves out.
  const auto away = [](const TD3& p) { return TD3{-p.x, -p.y, -p.z}; };
  return Polyhedron({a, b, c, d}, {away(c), away(a), away(b), away(d)});
}

std::vector<GLfloat6> OctahedronMesh() {
  return Polyhedron(Join({Signs({1, 0, 0}), Signs({0, 1, 0}), Signs({0, 0, 1})}),
                    {{1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, -1}, {1, -1, -1}});
}

std::vector<GLfloat6> DodecahedronMesh() {
  // The faces of the dodecahedron point at the corners of the icosahedron.
  return Polyhedron(DodecahedronCorners(), IcosahedronCorners());
}

std::vector<GLfloat6> IcosahedronMesh() { return Polyhedron(IcosahedronCorners(), DodecahedronCorners()); }

std::vector<GLfloat6> PyramidMesh() {
  // The corners (0.5, ±0.5, −0.5) and the apex all have the dot product 0.5 with (2, 0, 1), so
  // that direction selects exactly one sloping side.
  return Polyhedron({{0.5, 0.5, -0.5}, {-0.5, 0.5, -0.5}, {-0.5, -0.5, -0.5}, {0.5, -0.5, -0.5}, {0, 0, 0.5}},
                    {{0, 0, -1}, {2, 0, 1}, {0, -2, 1}, {-2, 0, 1}, {0, 2, 1}});
}

int32_t CylinderSegments(double AAngle) {
  // The lower clamp keeps the result at 1 or more, so CylinderMesh can divide by it; 100 degrees
  // gives ⌈35.6⌉ = 36.
  const double a = std::clamp(AAngle, 0.1, 360.0);
  return static_cast<int32_t>(std::ceil(128 * a / 360));
}

TCylinderMesh CylinderMesh(double AInnerRadius, double AAngle) {
  const double a = std::clamp(AAngle, 0.1, 360.0), alpha = a * std::numbers::pi / 180;
  const bool partial = a < 360;
  const int32_t J = CylinderSegments(AAngle);
  const double rho = std::clamp(AInnerRadius, 0.0, 1.0);
  std::vector<TD3> rim;
  // J segments need J + 1 points; a full circle repeats its start, which closes the fans and
  // strips.
  for (int32_t j = 0; j <= J; ++j) rim.push_back({std::cos(alpha * j / J), std::sin(alpha * j / J), 0});
  const auto at = [&](int32_t j, double r, double z) { return TD3{r * rim[j].x, r * rim[j].y, z}; };
  // The cuts face away from the sector: towards −y at angle 0, and along the growing angle at
  // alpha, which is (−1, 0, 0) for 90 degrees.
  const TD3 up{0, 0, 1}, down{0, 0, -1}, cut0{0, -1, 0}, cutA{-std::sin(alpha), std::cos(alpha), 0};
  TCylinderMesh m;
  auto& v = m.Vertices;
  const auto add = [&](const TD3& P, const TD3& N) { v.push_back(Vertex(P, N)); };
  const auto outerWall = [&] {
    add(at(0, 1, 1), rim[0]);
    for (int32_t j = 0; j < J; ++j) {
      add(at(j, 1, 0), rim[j]);
      add(at(j + 1, 1, 1), rim[j + 1]);
    }
    add(at(J, 1, 0), rim[J]);
  };
  if (rho == 0) {
    m.Counts = {J + 2, 2 * J + 2 + 8 * partial, J + 2};
    add({0, 0, 1}, up);
    for (int32_t j = 0; j <= J; ++j) add(at(j, 1, 1), up);
    // The cut ends on the edge where the wall begins, so the joining triangles have no area and
    // the side stays one strip. The edge is repeated because cut and wall need different normals.
    if (partial) {
      add({0, 0, 1}, cut0), add({0, 0, 0}, cut0), add(at(0, 1, 1), cut0), add(at(0, 1, 0), cut0);
    }
    outerWall();
    if (partial) {
      add(at(J, 1, 1), cutA), add(at(J, 1, 0), cutA), add({0, 0, 1}, cutA), add({0, 0, 0}, cutA);
    }
    add({0, 0, 0}, down);
    // Runs backwards so that the fan is counter-clockwise seen from below.
    for (int32_t j = J; j >= 0; --j) add(at(j, 1, 0), down);
  } else {
    m.Counts = {2 * J + 2, 4 * J + 4 + 8 * partial, 2 * J + 2};
    // A full tube has no cuts to link its walls, and a single strip would draw triangles from the
    // outer wall across to the inner one.
    m.TwoSides = !partial;
    for (int32_t j = 0; j <= J; ++j) add(at(j, rho, 1), up), add(at(j, 1, 1), up);
    if (partial) {
      add(at(0, rho, 1), cut0), add(at(0, rho, 0), cut0), add(at(0, 1, 1), cut0), add(at(0, 1, 0), cut0);
    }
    outerWall();
    if (partial) {
      add(at(J, 1, 1), cutA), add(at(J, 1, 0), cutA), add(at(J, rho, 1), cutA), add(at(J, rho, 0), cutA);
    }
    // The inner wall faces the axis: its normals point inwards, out of the material.
    const auto inward = [&](int32_t k) { return TD3{-rim[k].x, -rim[k].y, 0}; };
    add(at(J, rho, 1), inward(J));
    for (int32_t k = J - 1; k >= 0; --k) add(at(k + 1, rho, 0), inward(k + 1)), add(at(k, rho, 1), inward(k));
    add(at(0, rho, 0), inward(0));
    for (int32_t k = J; k >= 0; --k) add(at(k, rho, 0), down), add(at(k, 1, 0), down);
  }
  // Counts comes from formulas and the vertices from loops, so a change to one section must be
  // made in both.
  ZglCheck(int64_t(v.size()) == int64_t(m.Counts[0]) + m.Counts[1] + m.Counts[2],
           u"the cylinder mesh does not match its counts.");
  return m;
}

std::vector<GLfloat6> ConeMesh() {
  std::vector<GLfloat6> v;
  v.push_back(Vertex({0, 0, 1}, {0, 0, 0}));
  const auto rim = [](int32_t i) {
    const double t = 2 * std::numbers::pi * i / ConeSegments;
    return TD3{std::cos(t), std::sin(t), 0};
  };
  for (int32_t i = 0; i <= ConeSegments; ++i) {
    const TD3 c = rim(i);
    // The side falls by 1 over a radius of 1, so its normal leans equally outwards and upwards.
    v.push_back(Vertex(c, Unit({c.x, c.y, 1})));
  }
  v.push_back(Vertex({0, 0, 0}, {0, 0, -1}));
  for (int32_t i = ConeSegments; i >= 0; --i) v.push_back(Vertex(rim(i), {0, 0, -1}));
  ZglCheck(v.size() == 2 * ConeSegments + 4, u"the cone mesh has not 260 vertices.");
  return v;
}

std::vector<GLfloat6> VectorFieldArrowMesh() {
  constexpr int32_t K = 32;
  float C[K + 1], S[K + 1];
  for (int32_t k = 0; k <= K; ++k) {
    C[k] = static_cast<float>(std::cos(2 * std::numbers::pi * k / K));
    S[k] = static_cast<float>(std::sin(2 * std::numbers::pi * k / K));
  }
  std::vector<GLfloat6> v;
  // Each of the 32 segments adds 3 + 6 + 3 + 3 = 15 vertices.
  v.reserve(480);
  const auto add = [&](float x, float y, float z, const zglv& n) { v.push_back({x, y, z, n.x, n.y, n.z}); };
  const zglv back{0, 0, -1};
  for (int32_t k = 0; k < K; ++k) {
    add(0, 0, -0.5f, back);
    add(0.03f * C[k + 1], 0.03f * S[k + 1], -0.5f, back);
    add(0.03f * C[k], 0.03f * S[k], -0.5f, back);
  }
  for (int32_t k = 0; k < K; ++k) {
    const auto wall = [&](int32_t m, float z) { add(0.03f * C[m], 0.03f * S[m], z, {C[m], S[m], 0}); };
    wall(k, -0.5f), wall(k + 1, -0.5f), wall(k, 0.15f);
    wall(k + 1, -0.5f), wall(k + 1, 0.15f), wall(k, 0.15f);
  }
  for (int32_t k = 0; k < K; ++k) {
    add(0, 0, 0.15f, back);
    add(0.1f * C[k + 1], 0.1f * S[k + 1], 0.15f, back);
    add(0.1f * C[k], 0.1f * S[k], 0.15f, back);
  }
  const auto N = [&](int32_t m) { return zglv(C[m], S[m], 3.5f).Normalized(); };
  for (int32_t k = 0; k < K; ++k) {
    add(0, 0, 0.5f, N(k));
    add(0.1f * C[k], 0.1f * S[k], 0.15f, N(k));
    add(0.1f * C[k + 1], 0.1f * S[k + 1], 0.15f, N(k + 1));
  }
  return v;
}

std::array<zglv, 3> VectorFieldElementMap(const zglv& AVector, long double& ANorm) {
  const long double x = AVector.x, y = AVector.y, z = AVector.z;
  const long double n = std::sqrt(x * x + y * y + z * z);
  ANorm = n;
  if (std::fabs(n) <= 1e-16L) return {zglv(), zglv(), zglv()};
  // Must come before the division below: for (0, 0, −2), f is −1 and f + 1 is zero.
  if (std::fabs(AVector.x) <= 1e-4f && std::fabs(AVector.y) <= 1e-4f)
    return {zglv(AVector.z, 0, 0), zglv(0, AVector.z, 0), zglv(0, 0, AVector.z)};
  // For (3, 0, 4), n is 5 and g is −1 / 1.8, which gives the columns (4, 0, −3), (0, 5, 0) and (3,
  // 0, 4): perpendicular, each of length 5.
  const long double d = x / n, e = y / n, f = z / n, g = -1 / (f + 1);
  const auto col = [&](long double a, long double b, long double c) {
    return zglv(float(n * a), float(n * b), float(n * c));
  };
  return {col(1 + g * d * d, g * d * e, -d), col(g * d * e, 1 + g * e * e, -e), AVector};
}

// The fixed meshes of the solids and of the vector-field arrow, as the flat GLfloat6 (position, normal) lists their
// buffers hold, and the linear map that places one vector-field arrow. Pure geometry: no GL.
#pragma once

#include <array>
#include <vector>

#include "ZglVectors.h"

// Flat-shaded polyhedra in their own coordinates; every triangle counter-clockwise seen from outside, its three
// vertices carrying the face's outward unit normal.
std::vector<GLfloat6> CubeMesh();          // edge 1 centred at the origin; 36 vertices
std::vector<GLfloat6> TetrahedronMesh();   // inscribed in the unit sphere; 12
std::vector<GLfloat6> OctahedronMesh();    // vertices (±1, 0, 0), (0, ±1, 0), (0, 0, ±1); 24
std::vector<GLfloat6> DodecahedronMesh();  // circumradius √3; 108
std::vector<GLfloat6> IcosahedronMesh();   // circumradius √(1 + φ²); 60
std::vector<GLfloat6> PyramidMesh();       // square base (±0.5, ±0.5, −0.5), apex (0, 0, 0.5); 18

// The unit cylinder (radius 1 around the z axis, z from 0 to 1), or its sector from angle 0 to AAngle degrees
// (clamped to 0.1 … 360), with a hole of relative radius AInnerRadius (clamped to 0 … 1) when that is above 0: the
// top, the side and the bottom one after the other, each a fan (no hole) or a strip (with a hole).
struct TCylinderMesh {
  std::vector<GLfloat6> Vertices;
  std::array<int32_t, 3> Counts{};
  // A full tube: its side strip is the outer and the inner wall, drawn as two strips of half the count each.
  bool TwoSides = false;
};
// The segment count of the rim: ⌈128 · a / 360⌉ for the clamped angle a.
int32_t CylinderSegments(double AAngle);
TCylinderMesh CylinderMesh(double AInnerRadius, double AAngle);

// The unit cone (base circle of radius 1 at z = 0, apex (0, 0, 1)), 128 segments: the side as a fan from the apex
// (whose normal is zero, so the rim normals shade the side), then the base as a fan; 260 vertices.
constexpr int32_t ConeSegments = 128;
std::vector<GLfloat6> ConeMesh();

// The vector-field arrow along the local z axis from the tail at z = −0.5 to the tip at z = 0.5: tail disk, shaft,
// base of the head, head cone; 480 vertices as triangles.
std::vector<GLfloat6> VectorFieldArrowMesh();

// The linear map of one vector-field element, as three columns: |v| times the rotation that turns the local z axis
// onto v; v.z times the identity for a vector along the z axis (a point reflection for −z); zero for a vector of
// length 0. ANorm receives |v|.
std::array<zglv, 3> VectorFieldElementMap(const zglv& AVector, long double& ANorm);

// How a scene is fitted to what it shows, as a plot's view is fitted in 2D: a box round the data (rounded out to
// label steps, the origin included so the axes meet inside it), a scale per axis that gives the box a readable
// shape (a height that shows over a wide domain), and a camera distance at which the whole box is in view.
#pragma once

#include <cstdint>

#include "ZglMatrices.h"
#include "ZglVectors.h"

// An empty box (Lo above Hi) that Grow widens round points; NaN and infinite points are left out.
struct TBox3D {
  zglv Lo{1, 1, 1}, Hi{-1, -1, -1};
  bool Empty() const { return !(Lo.x <= Hi.x && Lo.y <= Hi.y && Lo.z <= Hi.z); }
  void Grow(const zglv& APoint);
  void Grow(const TBox3D& ABox);
  // The eight corners of the box under the matrix.
  TBox3D Transformed(const zglm4& AMatrix) const;
};

// 1, 2 or 5 times a power of ten, near a fifth of the range (1 for a range of 0 or less).
double NiceStep(double ARange);
// The digits after the decimal point a label of that step needs (0 for steps of 1 and more).
int32_t StepDecimals(double AStep);

struct TSceneFit {
  // The fitted box in scene coordinates and the label step of each axis.
  zglv Lo, Hi, Step;
  // The scale of each axis and the box's centre: the scene matrix is Scale · Translation(−Centre).
  zglv Scale{1, 1, 1}, Centre;
  // The radius of the scaled box's bounding sphere, and the camera distance at which that sphere fills the view.
  double Radius = 10, R = 25;
  zglm4 Matrix() const;
};

// The fit of a non-empty box for a vertical field of view in degrees and a view aspect (width / height).
TSceneFit FitScene(const TBox3D& ABox, double AFovDegrees, double AAspect);

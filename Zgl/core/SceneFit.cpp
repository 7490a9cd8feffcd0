// Fitting a scene to its data.
#include "SceneFit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

void TBox3D::Grow(const zglv& APoint) {
  if (!std::isfinite(APoint.x) || !std::isfinite(APoint.y) || !std::isfinite(APoint.z)) return;
  if (Empty()) {
    Lo = Hi = APoint;
    return;
  }
  Lo = {std::min(Lo.x, APoint.x), std::min(Lo.y, APoint.y), std::min(Lo.z, APoint.z)};
  Hi = {std::max(Hi.x, APoint.x), std::max(Hi.y, APoint.y), std::max(Hi.z, APoint.z)};
}

void TBox3D::Grow(const TBox3D& ABox) {
  if (ABox.Empty()) return;
  Grow(ABox.Lo);
  Grow(ABox.Hi);
}

TBox3D TBox3D::Transformed(const zglm4& AMatrix) const {
  TBox3D box;
  if (Empty()) return box;
  for (int i = 0; i < 8; ++i) {
    const zglv4 p = AMatrix * zglv4(i & 1 ? Hi.x : Lo.x, i & 2 ? Hi.y : Lo.y, i & 4 ? Hi.z : Lo.z, 1);
    box.Grow(zglv(p.x, p.y, p.z));
  }
  return box;
}

double NiceStep(double ARange) {
  if (!(ARange > 0) || !std::isfinite(ARange)) return 1;
  const double raw = ARange / 5;
  const double p = std::pow(10.0, std::floor(std::log10(raw)));
  for (const double m : {1.0, 2.0, 5.0})
    if (m * p >= raw * 0.999) return m * p;
  return 10 * p;
}

int32_t StepDecimals(double AStep) {
  if (!(AStep > 0) || AStep >= 1) return 0;
  // 0.25 is no step here (NiceStep gives 1, 2 and 5 only): the exponent says it.
  return std::clamp(int32_t(std::ceil(-std::log10(AStep) - 1e-9)), 0, 12);
}

zglm4 TSceneFit::Matrix() const { return ScaleMatrix(Scale.x, Scale.y, Scale.z) * TranslationMatrix(-Centre); }

TSceneFit FitScene(const TBox3D& ABox, double AFovDegrees, double AAspect) {
  TSceneFit fit;
  // The axes start at the origin: the box holds it.
  double lo[3] = {std::min(0.0f, ABox.Lo.x), std::min(0.0f, ABox.Lo.y), std::min(0.0f, ABox.Lo.z)};
  double hi[3] = {std::max(0.0f, ABox.Hi.x), std::max(0.0f, ABox.Hi.y), std::max(0.0f, ABox.Hi.z)};
  double e[3], step[3];
  for (int i = 0; i < 3; ++i) {
    step[i] = NiceStep(hi[i] - lo[i]);
    // Rounded out to whole steps, so the axes end on labels; a flat direction gets one step each way.
    lo[i] = std::floor(lo[i] / step[i] + 1e-6) * step[i];
    hi[i] = std::ceil(hi[i] / step[i] - 1e-6) * step[i];
    if (hi[i] <= lo[i]) {
      lo[i] -= step[i];
      hi[i] += step[i];
    }
    e[i] = hi[i] - lo[i];
  }
  // The shape: neither floor direction thinner than a quarter of the other, the height between half and all of the
  // wider one.
  const double wide = std::max(e[0], e[1]);
  double s[3] = {1, 1, 1};
  for (int i = 0; i < 2; ++i)
    if (e[i] < wide / 4) s[i] = wide / 4 / e[i];
  if (e[2] < wide / 2)
    s[2] = wide / 2 / e[2];
  else if (e[2] > wide)
    s[2] = wide / e[2];
  // Then the whole box to the size of the default axes' box, so that camera, clipping planes and rod widths suit
  // any data.
  double longest = 0;
  for (int i = 0; i < 3; ++i) longest = std::max(longest, e[i] * s[i]);
  const double g = 20 / longest;
  double diagonal = 0;
  for (int i = 0; i < 3; ++i) {
    s[i] *= g;
    diagonal += e[i] * s[i] * e[i] * s[i];
  }
  fit.Lo = {float(lo[0]), float(lo[1]), float(lo[2])};
  fit.Hi = {float(hi[0]), float(hi[1]), float(hi[2])};
  fit.Step = {float(step[0]), float(step[1]), float(step[2])};
  fit.Scale = {float(s[0]), float(s[1]), float(s[2])};
  fit.Centre = 0.5f * (fit.Lo + fit.Hi);
  const double half = std::min(AFovDegrees, 2 * std::atan(std::tan(AFovDegrees * std::numbers::pi / 360) *
                                                           std::max(AAspect, 1e-3)) * 180 / std::numbers::pi) /
                      2 * std::numbers::pi / 180;
  // The box's bounding sphere just inside the narrower angle of view.
  fit.Radius = std::sqrt(diagonal) / 2;
  fit.R = std::clamp(fit.Radius / std::sin(std::max(half, 1e-3)), 0.01, 900.0);
  return fit;
}

// Blend modes: their display names and the per-pixel blend used by the pixmap compositing.
#pragma once

#include "qbpixmap.h"

enum TBlendMode : int32_t {
  bmNormal,
  bmAverage,
  bmGeometricMean,
  bmHarmonicMean,
  bmLighten,
  bmDarken,
  bmAdd,
  bmAddRed,
  bmSubtract,
  bmInvSubtract,
  bmIncSubtract,
  bmInvIncSubtract,
  bmDistance,
  bmNegation,
  bmExclusion,
  bmMultiply,
  bmScreen,
  bmSoftLight,
  bmHardLight,
  bmOverlay,
  bmDodge,
  bmInvDodge,
  bmBurn,
  bmInvBurn,
  bmReflect,
  bmInvReflect,
  bmFreeze,
  bmInvFreeze,
  bmStamp,
  bmInvStamp,
  bmCosine,
  bmXor,
  bmAnd,
  bmOr,
  bmRed,
  bmYellow,
  bmGreen,
  bmCyan,
  bmBlue,
  bmMagenta,
  bmHue,
  bmSaturation,
  bmValue,
  bmLightness,
  bmDissolve,
  bmPartialDissolve
};
constexpr int32_t kBlendModeCount = 46;

String BlendModeName(TBlendMode AMode);
// The first mode whose name equals the text ignoring case; otherwise "Undefined blend mode "%s".".
TBlendMode BlendModeFromName(StringView AName);
// The blend of a bottom colour D and a top colour S; a mode outside the enumeration raises EPixmapException.
TRGB PixelBlend(const TRGB& D, const TRGB& S, TBlendMode AMode);

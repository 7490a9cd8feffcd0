// The names of the norm types and their parser (the numeric entity itself lives with the value base class).
#pragma once

#include "QBObjectBase.h"

String NormTypeName(TNormType AType);
String NormTypeShortName(TNormType AType);
// Short name first, then long name, ignoring the case of A to Z; the first type that matches wins.
TNormType ParseNormType(const String& AName);

// The shape of a simple real domain: a half-line or an interval, ends open (e) or closed (i).
enum TSDDKind : uint8_t { sddLt, sddLeq, sddGt, sddGeq, sddBii, sddBei, sddBie, sddBee };

// The real domain of a function of one real argument; outside it the function is computed in the complex plane.
struct TSimpleDomainDescription {
  long double a = 0;
  long double b = 0;
  TSDDKind Kind = sddLt;
  bool Complement = false;
  // A NaN satisfies every comparison, so it lies in every shape.
  bool Contains(long double x) const;
};

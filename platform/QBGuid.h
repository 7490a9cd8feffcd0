// Globally unique identifiers of visual objects and their registry text form.
#pragma once

#include <cstdint>

#include "QBString.h"

struct TGUID {
  uint32_t D1 = 0;
  uint16_t D2 = 0;
  uint16_t D3 = 0;
  uint8_t D4[8] = {};

  friend bool operator==(const TGUID&, const TGUID&) = default;
};

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" with upper-case hexadecimal digits.
String GUIDToString(const TGUID& AGUID);
// A new random (version 4) GUID; False, leaving AGUID empty, when the system has no random source.
bool CreateGUID(TGUID& AGUID);

// The registry text form of GUIDs.
#include "QBGuid.h"

#include "QBFormat.h"

String GUIDToString(const TGUID& AGUID) {
  String s = Format(u"{%.8x-%.4x-%.4x-", AGUID.D1, AGUID.D2, AGUID.D3);
  for (int i = 0; i < 8; ++i) {
    if (i == 2) s += u'-';
    s += Format(u"%.2x", AGUID.D4[i]);
  }
  return s + u'}';
}

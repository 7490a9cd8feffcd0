// Setting values of the 3D drivers' command lines: true/false, an integer, a real, (a,b,…) a real vector, [a,b,…] a
// list of texts, #RRGGBB a colour, else text; and KEY=VALUE as a structure of one member, as a kernel request sends it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "QBArray.h"
#include "QBBooleanValues.h"
#include "QBColorValues.h"
#include "QBFailures.h"
#include "QBFormat.h"
#include "QBNumberValues.h"
#include "QBStringValues.h"
#include "QBStructValues.h"
#include "QBVectorValues.h"

// Turns command-line text into typed setting values by trying one reading after another; the first
// that fits decides the type, so 1 is an integer and not a Boolean. The integer reader must
// consume the whole text: "12ab" stops after 2 of 4 characters and is refused, and a number too
// large for 64 bits is refused as well, which leaves both to the later readings. A refusal may
// already have written the output, so callers use it only on success.
inline bool TryDriverInteger(const std::string& S, int64_t& AValue) {
  if (S.empty()) return false;
  std::size_t used = 0;
  try {
    AValue = std::stoll(S, &used, 10);
  } catch (const std::exception&) {
    return false;
  }
  return used == S.size();
}

inline TQBObjectPtr ParseDriverValue(const std::string& V) {
  if (V == "true" || V == "false") return std::make_unique<TQuorbexBoolean>(V == "true");
  int64_t i = 0;
  if (TryDriverInteger(V, i)) return std::make_unique<TQuorbexInteger>(i);
  long double r = 0;
  if (TryCStrToReal(V, r)) return std::make_unique<TQuorbexRealNumber>(r);
  if (V.size() >= 2 && V.front() == '(' && V.back() == ')') {
    std::vector<TQBR> components;
    std::size_t from = 1;
    while (from < V.size()) {
      std::size_t to = V.find(',', from);
      // The last component ends at the closing bracket. For "(1,2)" the pieces run from 1 to 2 and
      // from 3 to 4, then from is 5 and the loop ends.
      if (to == std::string::npos) to = V.size() - 1;
      long double c = 0;
      if (!TryCStrToReal(V.substr(from, to - from), c)) throw Exception(Utf8ToUtf16("not a real vector: " + V));
      components.push_back(c);
      from = to + 1;
    }
    return std::make_unique<TQuorbexRealVector>(TRealVector(std::move(components)));
  }
  if (V.size() >= 2 && V.front() == '[' && V.back() == ']') {
    std::vector<TQBObjectPtr> texts;
    std::size_t from = 1;
    // Stops before the closing bracket, so "[]" gives an empty list and "[a,]" just one text,
    // while "[a,,b]" keeps an empty text in the middle.
    while (from < V.size() - 1) {
      std::size_t to = V.find(',', from);
      if (to == std::string::npos) to = V.size() - 1;
      texts.push_back(std::make_unique<TQuorbexString>(Utf8ToUtf16(V.substr(from, to - from))));
      from = to + 1;
    }
    return NewArray(std::move(texts));
  }
  if (V.size() == 7 && V[0] == '#' && V.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
    const unsigned long rgb = std::stoul(V.substr(1), nullptr, 16);
    // TColor holds red in the lowest byte, so red and blue change places: #102030 becomes
    // 0x302010.
    return std::make_unique<TQuorbexColor>(static_cast<TColor>(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16)),
                                           1.0);
  }
  return std::make_unique<TQuorbexString>(Utf8ToUtf16(V));
}

// KEY=VALUE as a structure of one member.
inline std::unique_ptr<TQuorbexStructure> DriverSetting(const std::string& AAssignment) {
  // Splits at the first equals sign, so the value may contain more of them: "a=b=c" sets a to
  // "b=c".
  const std::size_t eq = AAssignment.find('=');
  if (eq == std::string::npos) throw Exception(Utf8ToUtf16("set needs KEY=VALUE: " + AAssignment));
  auto s = std::make_unique<TQuorbexStructure>();
  s->Add(Utf8ToUtf16(AAssignment.substr(0, eq)), ParseDriverValue(AAssignment.substr(eq + 1)), true);
  return s;
}

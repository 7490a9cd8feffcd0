// The twelve GLSL programs of the 3D engine, compiled into the library from Zgl/glsl.
#pragma once

#include <string>
#include <vector>

#include "QBString.h"

struct TGlslResource {
  const char* Name;  // the file name without ".glsl", in capitals: "DEFAULT" … "TEX"
  const char* Text;
};
const std::vector<TGlslResource>& GlslResources();

// The program's text, its name matched without regard to case ("uclight" finds "UCLIGHT"); a name that is no program
// raises EResNotFound "Resource NAME not found".
std::string GlslProgramText(StringView AName);

// Lookup of the embedded GLSL programs.
#include "ZglGlsl.h"

#include "QBFormat.h"
#include "QBResourceLibrary.h"

namespace {

char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

// Only AName is raised to capitals, so AResource must already be in them. The closing length check
// rejects a shorter resource: "TEXT" against "TEX" leaves i at 3 with a size of 4.
bool SameName(StringView AName, const char* AResource) {
  std::size_t i = 0;
  for (; AResource[i] != 0; ++i)
    if (i >= AName.size() || Upper(AName[i]) != static_cast<unsigned char>(AResource[i])) return false;
  return i == AName.size();
}

}  // namespace

std::string GlslProgramText(StringView AName) {
  for (const TGlslResource& r : GlslResources())
    if (SameName(AName, r.Name)) return r.Text;
  throw EResNotFound(Format(u"Resource %s not found", String(AName)));
}

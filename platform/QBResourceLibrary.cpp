// Resource bundles: entry naming and the lookup of a resource's bytes.
#include "QBResourceLibrary.h"

#include <cerrno>

#include "QBFormat.h"
#include "QBOSError.h"

// Finds resources in a ZIP bundle: the constructor opens the archive, and LoadResource turns type
// and name into an entry name, so that "logo" as a bitmap is read from "BITMAP/LOGO".
std::string ResourceEntryName(TResourceType AType, StringView AName) {
  std::string name = Utf16ToUtf8(AName);
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return (AType == TResourceType::rtBitmap ? "BITMAP/" : "RCDATA/") + name;
}

TResourceLibrary::TResourceLibrary(const String& AFileName) {
  if (AFileName.empty() || AFileName[0] != u'/') RaiseOSError(EINVAL);
  try {
    FZip = TZipReader::OpenFile(Utf16ToUtf8(AFileName));
  } catch (const EZipError&) {
    // A zero code means no system error was recorded, so the failure is reported as ENOEXEC.
    const int32_t err = ZipOpenSystemError();
    RaiseOSError(err != 0 ? err : ENOEXEC);
  }
}

std::string TResourceLibrary::LoadResource(TResourceType AType, StringView AName) const {
  const int64_t index = FZip->FindEntry(ResourceEntryName(AType, AName));
  if (index < 0) throw EResNotFound(Format(u"Resource %s not found", String(AName)));
  return FZip->ReadEntry(index);
}

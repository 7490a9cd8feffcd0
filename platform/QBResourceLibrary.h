// A resource library: a ZIP bundle of typed, named resources, opened only by its absolute path.
#pragma once

#include <memory>
#include <string>

#include "QBException.h"
#include "QBString.h"
#include "QBZipArchive.h"

// A resource the library does not hold: "Resource %s not found".
QB_DECLARE_EXCEPTION(EResNotFound, Exception)

enum class TResourceType : uint8_t { rtRCData, rtBitmap };

// The bundle's entry of a resource: "RCDATA/NAME" or "BITMAP/NAME" with the name's ASCII letters in upper
// case, since resource names are case-insensitive.
std::string ResourceEntryName(TResourceType AType, StringView AName);

class TResourceLibrary {
 public:
  // Opens nothing but the file at this absolute path: no search. A relative path, a missing or unreadable
  // file raise EOSError with the system's code; a file that is no bundle raises EOSError ENOEXEC.
  explicit TResourceLibrary(const String& AFileName);
  // The resource's bytes; EResNotFound when the library holds no such resource.
  std::string LoadResource(TResourceType AType, StringView AName) const;

 private:
  std::unique_ptr<TZipReader> FZip;
};

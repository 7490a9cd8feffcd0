// The resource readers: each opens the bundle by its absolute path, copies what it needs and closes it.
#include "QBResources.h"
#include "QBMessages.h"

#include <mutex>
#include <sstream>

#include "QBFormat.h"
#include "QBImageCodecs.h"
#include "QBProgramDir.h"
#include "QBResourceLibrary.h"
#include "qbwavefile.h"

namespace {

// Guards LibraryNameOverride. The name is copied out under the lock, so no reader holds it while
// the library is being read.
std::mutex LibraryNameLock;
String LibraryNameOverride;

bool SameAsciiCaseless(StringView A, StringView B) {
  if (A.size() != B.size()) return false;
  // Folds only A to Z, so the result does not depend on a locale and other letters must match
  // exactly.
  const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; };
  for (size_t i = 0; i < A.size(); ++i)
    if (lower(A[i]) != lower(B[i])) return false;
  return true;
}

// Empty pieces are kept: "a\t\tb" split at a tab gives "a", "" and "b", and an empty text gives
// one empty piece. The pieces are views into AText, whose storage must outlive them, and
// ASeparator must not be empty, or the search would never advance.
std::vector<StringView> SplitAt(StringView AText, StringView ASeparator) {
  std::vector<StringView> parts;
  for (size_t start = 0;;) {
    const size_t at = AText.find(ASeparator, start);
    if (at == StringView::npos) {
      parts.push_back(AText.substr(start));
      return parts;
    }
    parts.push_back(AText.substr(start, at - start));
    start = at + ASeparator.size();
  }
}

std::string LoadResource(TResourceType AType, const String& AResName) {
  const TResourceLibrary library(ResourceLibraryFileName());
  return library.LoadResource(AType, AResName);
}

}  // namespace

String ResourceLibraryFileName() {
  {
    const std::lock_guard<std::mutex> lock(LibraryNameLock);
    if (!LibraryNameOverride.empty()) return LibraryNameOverride;
  }
  return ExecutableDir() + u"/qbres.dll";
}

void SetResourceLibraryFileName(const String& AAbsolutePath) {
  // Checked before the assignment, so a refused path leaves the earlier override in place.
  if (!AAbsolutePath.empty() && AAbsolutePath[0] != u'/')
    Raise(TMsg::ResourceLibraryMustGivenAbsolute, AAbsolutePath);
  const std::lock_guard<std::mutex> lock(LibraryNameLock);
  LibraryNameOverride = AAbsolutePath;
}

void FindResInfo(const String& AName, TResInfo& AInfo) {
  // Kept in a local because the lines and fields below are views into it.
  const String index = LoadResText(u"residx");
  for (StringView line : SplitAt(index, u"\r\n")) {
    const std::vector<StringView> fields = SplitAt(line, u"\t");
    // Skips lines of fewer than four fields, such as the empty piece after a final line break.
    if (fields.size() < 4 || !SameAsciiCaseless(fields[0], AName)) continue;
    static constexpr struct {
      const char16_t* Word;
      TResKind Kind;
    } kKinds[] = {{u"text", TResKind::rkText},
                  {u"bitmap", TResKind::rkBitmap},
                  {u"sound", TResKind::rkSound},
                  {u"model", TResKind::rkModel}};
    for (const auto& k : kKinds)
      if (SameAsciiCaseless(fields[1], k.Word)) {
        // AInfo is written only here, so it keeps its old values when the lookup raises.
        AInfo.ResKind = k.Kind;
        AInfo.ResName = String(fields[2]);
        AInfo.Meta = String(fields[3]);
        return;
      }
    // The name matched but its kind word did not; later lines of the same name are not tried.
    Raise(TMsg::UnsupportedResourceType);
  }
  Raise(TMsg::ResourceNotFound, AName);
}

String GetResMeta(const String& AName) {
  TResInfo info;
  FindResInfo(AName, info);
  return info.Meta;
}

// AResName goes to the library directly, without an index lookup, which lets FindResInfo load the
// index itself through here.
String LoadResText(const String& AResName) { return Utf8ToUtf16(LoadResource(TResourceType::rtRCData, AResName)); }

String LoadResZippedText(const String& AResName) {
  const std::unique_ptr<TZipReader> archive = TZipReader::OpenBytes(LoadResource(TResourceType::rtRCData, AResName));
  return Utf8ToUtf16(archive->ReadEntry(0));
}

std::unique_ptr<TBitmap> LoadResBitmap(const String& AResName) {
  return std::make_unique<TBitmap>(DecodeImage(LoadResource(TResourceType::rtBitmap, AResName)));
}

void LoadResSound(const String& AResName, TQBSound& ASound) {
  // The stream holds its own bytes, since the library is already closed when parsing starts.
  std::istringstream stream(LoadResource(TResourceType::rtRCData, AResName));
  LoadWaveFromStream(stream, AResName, ASound);
}

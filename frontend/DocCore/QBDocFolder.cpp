// The documentation folder fixed once per process from the user's settings or the program's folder.
#include "QBDocFolder.h"

#include <cstdio>

#include "QBDoc.h"
#include "QBProgramDir.h"
#include "QBRegistry.h"

String ResolveDocFolder(TRegistryStore& ARegistry, const String& AProgramDir,
                        const std::function<void(const String&)>& AReport) {
  const std::optional<TRegValue> value =
      ARegistry.ReadValue(TRegRoot::CurrentUser, u"Software\\Kestrane\\Quorbex", u"DocPath");
  if (value) {
    if (value->Data.empty()) return String();
    if (value->Type == TRegValueType::Sz || value->Type == TRegValueType::ExpandSz) return value->AsString();
    // A setting of another type must not stop the program: the folder beside it still serves.
    if (AReport) AReport(u"Invalid data type for 'DocPath'");
  }
  return AProgramDir + u"/Doc";
}

void InitializeDocFolder() {
  String programDir;
  try {
    programDir = ExecutableDir();
  } catch (const Exception&) {
  }
  TQBDoc::SetDocFolder(ResolveDocFolder(TRegistryStore::Default(), programDir, [](const String& AMessage) {
    std::fprintf(stderr, "%s\n", Utf16ToUtf8(AMessage).c_str());
  }));
}

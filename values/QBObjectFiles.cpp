// Values in files and on the clipboard through their plain text, and loading by the file's extension.
#include "QBClipboardText.h"
#include "QBFiles.h"
#include "QBFormat.h"
#include "QBKernelDefs.h"
#include "QBObjectBase.h"
#include "QBSaveDialog.h"
#include "QBStrTransforms.h"
#include "QBValueFactories.h"
#include "TextEncodings.h"

void TQuorbexObject::SaveToFile(const String& AFileName) const {
  // Written beside the target and renamed over it: a failed write leaves the old file as it was.
  WriteFileReplacing(AFileName, Utf16ToUtf8(ToString()));
}

void TQuorbexObject::SaveToFile(const String& AFileName, const TQuorbexStructure*, TExecutionContextRefObject*) const {
  SaveToFile(AFileName);
}

void TQuorbexObject::SaveToFile(void* ADlgOwner, const String& ADefFileName) const {
  TSaveDialogRequest request;
  request.Owner = ADlgOwner;
  const std::vector<String>& exts = ClassData().ExportExts;
  if (exts.empty()) {
    request.FileTypes = {{u"All files", u"*.*"}};
  } else {
    // Only the first extension is offered.
    const String& e = exts.front();
    request.FileTypes = {{TxtSentenceCase(e) + u" files", u"*." + e}};
    request.DefaultExtension = u"." + e;
  }
  request.FileName = ADefFileName;
  String fileName;
  int32_t fileType = 0;
  if (SaveDialog().Execute(request, fileName, fileType)) SaveToFile(fileName);
}

TQBObjectPtr TQuorbexObject::LoadFromFile(const String& AFileName, const TEncoding* AEncoding, const String& AParams) {
  return LoadFromFileAs(QBOClassByFileName(AFileName), AFileName, AEncoding, AParams);
}

TQBObjectPtr TQuorbexObject::LoadFromFileAs(TQuorbexObjectClass AClass, const String& AFileName,
                                            const TEncoding* AEncoding, const String& AParams) {
  if (AClass == StaticClass()) return LoadFromFile(AFileName, AEncoding, AParams);
  if (AClass->LoadFromFile) return TQBObjectPtr(AClass->LoadFromFile(AFileName, AEncoding, AParams));
  // Whether the class can be made from a string, and the error when not, is its constructor's business.
  const TQBObjectPtr text = NewString(ReadTextFile(AFileName, AEncoding ? AEncoding : TEncoding::UTF8()));
  return TQBObjectPtr(AClass->CopyCreate(*text));
}

void TQuorbexObject::CopyToClipboard() const { SetClipboardText(ToString()); }

// The file-save dialog as the core sees it; the front end installs its own, the headless one serves tests.
#pragma once

#include <vector>

#include "QBString.h"

struct TFileType {
  String Name;  // "PNG images"
  String Mask;  // "*.png", several separated by ";"
};

struct TSaveDialogRequest {
  void* Owner = nullptr;  // the owning window, opaque to the core
  std::vector<TFileType> FileTypes;
  String DefaultExtension;  // ".bmp"
  String FileName;          // preset name
};

class ISaveDialog {
 public:
  virtual ~ISaveDialog() = default;
  // False when the user cancels; otherwise the chosen name and the 1-based index of the chosen file type.
  virtual bool Execute(const TSaveDialogRequest& ARequest, String& AFileName, int32_t& AFileTypeIndex) = 0;
};

// No user to ask: answers with the reply set beforehand (cancel unless one is set), and keeps the last request.
class THeadlessSaveDialog : public ISaveDialog {
 public:
  void SetReply(bool AConfirm, String AFileName = String(), int32_t AFileTypeIndex = 1);
  bool Execute(const TSaveDialogRequest& ARequest, String& AFileName, int32_t& AFileTypeIndex) override;
  const TSaveDialogRequest& LastRequest() const { return FLastRequest; }

 private:
  bool FConfirm = false;
  String FFileName;
  int32_t FFileTypeIndex = 1;
  TSaveDialogRequest FLastRequest;
};

// The dialog in use: the headless one until the front end installs another (null restores it).
ISaveDialog& SaveDialog();
THeadlessSaveDialog& HeadlessSaveDialog();
void SetSaveDialog(ISaveDialog* ADialog);

// The kernel's dialog commands over the program's own task dialog and Qt's input dialog.
#pragma once

#include "QBKernelCommands.h"

class TQtKernelDialogs : public IKernelDialogs {
 public:
  void MessageBox(TMsgBoxInfo& AInfo) override;
  bool InputBox(const String& APrompt, const String& ADefault, String& AText) override;
  // Qt's own (non-native) file dialog, so that tests can drive it.
  bool FileDialog(const TFileDialogInfo& AInfo, const std::vector<TFileType>& ATypes, const String& ADefaultExt,
                  std::vector<String>& AChosen) override;
};

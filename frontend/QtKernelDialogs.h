// The kernel's dialog commands over the program's own task dialog and colour selector, and Qt's input, file and
// font dialogs.
#pragma once

#include "QBKernelCommands.h"

class TQtKernelDialogs : public IKernelDialogs {
 public:
  void MessageBox(TMsgBoxInfo& AInfo) override;
  bool InputBox(const String& APrompt, const String& ADefault, String& AText) override;
  // Qt's own (non-native) file dialog, so that tests can drive it.
  bool FileDialog(const TFileDialogInfo& AInfo, const std::vector<TFileType>& ATypes, const String& ADefaultExt,
                  std::vector<String>& AChosen) override;
  // The program's own colour selector.
  bool ColorDialog(uint32_t& AColor) override;
  // Qt's own (non-native) font dialog.
  bool FontDialog(TFontRequest& AFont) override;
};

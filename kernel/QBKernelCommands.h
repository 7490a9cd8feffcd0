// The kernel's own handlers of the commands the front end leaves: opening a file, message and input boxes, file
// dialogs, new processes of the program for its tests, and MIDI notes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "QBExecutionContext.h"
#include "QBKernelChannel.h"

// The modal dialogs the commands show, on the GUI thread: the program installs its own (Qt dialogs), tests
// theirs with scripted answers. None installed: the dialog commands answer false.
class IKernelDialogs {
 public:
  virtual ~IKernelDialogs() = default;
  // Fills Result: the index of the chosen button, CancelButton when cancelled or closed.
  virtual void MessageBox(TMsgBoxInfo& AInfo) = 0;
  // The entered text, or false when cancelled.
  virtual bool InputBox(const String& APrompt, const String& ADefault, String& AText) = 0;
  // An open or save dialog: the request with its file types already parsed and the save dialog's default
  // extension without leading full stops; true when the user confirmed, with the chosen files in AChosen.
  struct TFileType {
    String Name, Mask;
  };
  virtual bool FileDialog(const TFileDialogInfo& AInfo, const std::vector<TFileType>& ATypes, const String& ADefaultExt,
                          std::vector<String>& AChosen) = 0;
  // The colour dialog started with AColor (a 32-bit colour); true when the user confirmed, with the choice in AColor.
  virtual bool ColorDialog(uint32_t& AColor) = 0;
  // The font dialog started with AFont; true when the user confirmed, with the choice in AFont.
  virtual bool FontDialog(TFontRequest& AFont) = 0;
};

// The file types of a request: each element split at "|", taken only when it gives exactly two parts.
std::vector<IKernelDialogs::TFileType> FileDialogTypes(const std::vector<String>& AFilters);

void SetKernelDialogs(IKernelDialogs* ADialogs);
IKernelDialogs* KernelDialogs();

// Starts AProgram with the argument vector AArgs (its own name in front) as a new process: no shell, no
// splitting, no expansion; the caller does not wait for it. False when it cannot be started.
bool StartProgram(const std::string& AProgram, const std::vector<std::string>& AArgs);
// The running program's own executable.
std::string OwnExecutablePath();
// The program that the self-test and graphics-test commands start ("/SelfTest", "/GrphTest"): the program's
// entry sets its own executable; unset (a tool or a test embedding the kernel) those commands answer false, so
// no binary starts itself again.
void SetTestProgram(const std::string& AProgram);

// Commands 3 (opening a file or starting a program as the desktop would, never through a shell), 9, 10, 13, 16, 17,
// 18, 23, 24 (the clipboard's content) and 101 to 112; any other command answers not handled.
TCmdRes RunKernelCommand(uint32_t ACommand, intptr_t AParam1, intptr_t AParam2);

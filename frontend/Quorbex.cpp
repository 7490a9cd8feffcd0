// The program's entry: "/selftest" as the first parameter runs the console self-test without a window; anything
// else opens the main window and runs the event loop until it closes.

#include <cstdio>
#include <exception>

#include "AudioOut.h"
#include "ClientVisuals.h"
#include "DocViewPort.h"
#include "FormFader.h"
#include "FrontEndUnit.h"
#include "HypertextSetup.h"
#include "IdentForm.h"
#include "MainForm.h"
#include "TaskForm.h"
#include "QuorbexApplication.h"
#include "QuitSignals.h"
#include "QBDocFolder.h"
#include "QBKernelCommands.h"
#include "SelfTestUI.h"
#include "StartMode.h"

namespace {

int RunWindowed(int argc, char** argv) {
  TQuorbexApplication app(argc, argv);
  // The title that captions dialogs without a caption of their own.
  QApplication::setApplicationName(QStringLiteral("Quorbex"));
  InitializeFrontEndUnit();
  InitializeDocView();
  SetTestProgram(OwnExecutablePath());
  PrepareAudioOut();
  InstallHypertextCompiler();
  int code = 0;
  CreateVisualRegistries();
  {
    TQuorbexMainForm form;
    // After the main window, which docks them at its first show and owns them.
    new TIdentFrm(&form);
    new TTaskFrm(&form);
    // Ctrl+C, kill or a logout close the window as its close box does, a running job aborted without a question;
    // the accepted close ends the program.
    TQuitSignals quit([&form] { form.CloseBySignal(); });
    form.show();
    // The start-up file and the welcome follow the first activation.
    form.activateWindow();
    code = QApplication::exec();
    // While the main window and its imaging panel still exist.
    SweepVisualRegistries();
  }
  FinalizeDocView();
  FinalizeFrontEndUnit();
  TQuitSignals::EndByReceivedSignal();
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  // In every mode, before any window.
  InitializeFormFader();
  struct TFinalize {
    ~TFinalize() { FinalizeFormFader(); }
  } finalize;
  try {
    // The documentation folder is fixed before any mode runs, the self-test's included.
    InitializeDocFolder();
    if (StartModeOf(FirstParameter(argc, argv)) == smSelfTest) {
      TSelfTestCUI::RunSelfTest();
      return 0;
    }
    return RunWindowed(argc, argv);
  } catch (const std::exception& e) {
    // What escapes the entry ends the program with code 1 after naming the error.
    std::fprintf(stderr, "Application Error: %s\n", e.what());
    return 1;
  }
}

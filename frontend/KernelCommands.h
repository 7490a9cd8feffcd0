// The front end's side of the kernel's command channel: the numbered commands it serves on the GUI thread. The
// kernel offers every command here first and serves those left unhandled itself.
#pragma once

#include <cstdint>

#include "FrontEndPorts.h"
#include "QBKernelChannel.h"
#include "QBObjectBase.h"

class TQBSound;
class TQuorbexStructure;

// The visual-target service's state, written only by the diagram and scene commands: the current diagram and
// scene names, one pop-up flag for both (unnamed visuals open windows at start) and the numbers of the latest
// unnamed diagram and scene windows, which only grow.
struct TVisualTargetState {
  String DiagramName, SceneName;
  bool PopupTarget = true;
  uint64_t UnnamedDiagramCount = 0, UnnamedSceneCount = 0;
};

// What the command handler needs of the main window beyond the console. The main window implements it over
// its windows; the tests over memory.
class IFrontEndCommands {
 public:
  virtual ~IFrontEndCommands() = default;
  // Cancels a mouse capture and posts a close request to the main window; its close query decides.
  virtual void CloseMainWindow() = 0;
  // Opens a file (or starts a program with its parameters) without a shell; False when that fails.
  virtual bool ShellOpen(const String& AFile, const String& AParams) = 0;
  // A value in a window of its kind, or in the imaging panel; nil shows nothing.
  virtual void ShowObject(const TQuorbexObject* AObject, const String& ACaption, bool AInWindow) = 0;
  // The value's own save dialog, owned by the main window.
  virtual void SaveObjectAs(const TQuorbexObject& AObject) = 0;
  // Queues on the GUI thread, never running inside the current call, a procedure that raises the delayed
  // exception: a client exception (its message shown alone) or a plain one.
  virtual void QueueDelayedException(bool AClientException) = 0;
  // The text-buffer windows.
  virtual void TextBufferAppend(const String& ABufferName, const String& AText) = 0;
  virtual void TextBufferCleared(const String& ABufferName) = 0;
  virtual void TextBufferRemoved(const String& ABufferName) = 0;

  // The visual-target service. The target lookups give a new reference to the target control's diagram or
  // scene (creating the control when needed) and raise when the front end holds no such control.
  virtual TVisualTargetState& VisualTargets() = 0;
  virtual TQBObjectPtr TargetDiagramReference(bool AClear) = 0;
  virtual TQBObjectPtr TargetSceneReference(bool AClear) = 0;
  // The other visual commands with their raw request parameters (2: the visual and the reference address; 3 to
  // 5: the GUID address with options and file name; 9: the info record; 10: the GUID list). Their Boolean
  // answers the command result (only 9 can be False).
  virtual bool VisualCommand(uint32_t ACommand, intptr_t AParam1, intptr_t AParam2, intptr_t AParam3) = 0;
};

// A front end without a diagram or visualisation layer: no target control exists, no drawable has a GUID.
class TNoVisualLayer {
 public:
  static TQBObjectPtr TargetDiagramReference();  // raises "No diagram control."
  static TQBObjectPtr TargetSceneReference();    // raises "No visualization control."
  static bool VisualCommand(uint32_t ACommand, intptr_t AParam1, intptr_t AParam2, intptr_t AParam3);
};

class TKernelCommands {
 public:
  // Without front-end services only the console commands are served.
  explicit TKernelCommands(IConsole& AConsole, IFrontEndCommands* AFrontEnd = nullptr)
      : FConsole(AConsole), FFrontEnd(AFrontEnd) {}
  virtual ~TKernelCommands() = default;

  // One command with its four pointer-sized parameters (all the sender's; parameter 4 is read by none). The
  // handler catches nothing: errors of the work it starts reach the kernel.
  virtual TCmdRes Execute(uint32_t ACommand, intptr_t AParam1, intptr_t AParam2, intptr_t AParam3, intptr_t AParam4);

  // The message of the delayed exception of command 20.
  static const char16_t* DelayedExceptionText() { return u"(Delayed) front-end exception triggered programmatically."; }
  // The control word the GUI thread's floating-point mode stands for (all faults masked, extended precision,
  // round to nearest), and the worker's (invalid operation, division by zero and overflow raise).
  static constexpr uint16_t GuiControlWord = 0x133F;
  static constexpr uint16_t WorkerControlWord = 0x1332;

 protected:
  IConsole& FConsole;
  IFrontEndCommands* FFrontEnd;

 private:
  TCmdRes SelectTarget(bool AScene, intptr_t AParam1, intptr_t AParam2);
  TCmdRes ClearTarget(bool AScene, intptr_t AParam1, intptr_t AParam2);
};

// A command's text parameter: a zero-terminated UTF-16 text; nil reads as empty.
String CommandText(intptr_t AParam);
// A command's value parameter, checked for its class (nil passes); the wrong class raises.
template <class T>
const T* CommandValue(intptr_t AParam);

// The front end's side of the kernel's command channel.
#include "KernelCommands.h"

#include "QBException.h"
#include "QBFpMode.h"
#include "QBMessages.h"
#include "QBReferenceValues.h"
#include "QBStructValues.h"
#include "qbsounds.h"

// Turns numbered kernel commands with raw pointer-sized parameters into calls on the console and
// the front-end interface. Execute first serves the commands that can work without a front end,
// then answers the rest as unhandled if there is none. CommandText and CommandValue decode the
// parameters, and null is a legal input to both. The select and clear commands share one target
// state, which they update before asking the front end for a reference.
String CommandText(intptr_t AParam) {
  return AParam ? String(reinterpret_cast<const char16_t*>(AParam)) : String();
}

template <class T>
const T* CommandValue(intptr_t AParam) {
  // Null passes through so that each command decides for itself: displaying hands it on, saving
  // raises.
  if (!AParam) return nullptr;
  // The sender must pass a TQuorbexObject address, since this cast neither checks nor adjusts the
  // pointer; only the dynamic_cast after it tests the class.
  const auto* obj = reinterpret_cast<const TQuorbexObject*>(AParam);
  const T* typed = dynamic_cast<const T*>(obj);
  if (!typed) Raise(TMsg::InvalidClassTypecast);
  return typed;
}
// The template's body is visible in this file alone, so a value class used from elsewhere needs
// its own instantiation here or the program does not link.
template const TQuorbexObject* CommandValue<TQuorbexObject>(intptr_t);
template const TQuorbexStructure* CommandValue<TQuorbexStructure>(intptr_t);

TQBObjectPtr TNoVisualLayer::TargetDiagramReference() { throw Exception(u"No diagram control."); }
TQBObjectPtr TNoVisualLayer::TargetSceneReference() { throw Exception(u"No visualization control."); }

bool TNoVisualLayer::VisualCommand(uint32_t ACommand, intptr_t, intptr_t, intptr_t) {
  switch (ACommand) {
    case pcAddVisual: throw Exception(u"No diagram control.");
    case pcGetVisualInfo: return false;  // no drawable has the GUID
    default: return true;                // removal, options, export and the list: nothing to act on
  }
}

TCmdRes TKernelCommands::Execute(uint32_t ACommand, intptr_t AParam1, intptr_t AParam2, intptr_t AParam3,
                                 intptr_t AParam4) {
  switch (ACommand) {
    case pcClearConsole:
      // A null first parameter means the console itself, any other names a text buffer; pcOutput
      // follows the same rule, with its text then moving from the second parameter to the third.
      if (!AParam1) FConsole.CliClear();
      else if (FFrontEnd) FFrontEnd->TextBufferCleared(CommandText(AParam1));
      return true;
    case pcOutput:
      if (!AParam1) {
        FConsole.CliWrite(CommandText(AParam2), CommandText(AParam3));
        return true;
      }
      if (!FFrontEnd) return TCmdRes::Unhandled();
      FFrontEnd->TextBufferAppend(CommandText(AParam1), CommandText(AParam2));
      return true;
    case pcGetFPUControlWord:
      if (!AParam1) return false;
      *reinterpret_cast<uint16_t*>(AParam1) = GetFpMode() == TFpMode::fpGui ? GuiControlWord : WorkerControlWord;
      return true;
    case pcResetFPUControlWord:
      FpClearFlags();
      SetFpMode(TFpMode::fpGui);
      return true;
    default: break;
  }
  // Everything below dereferences FFrontEnd without a further test, so a command that must work
  // without a front end belongs in the switch above.
  if (!FFrontEnd) return TCmdRes::Unhandled();
  switch (ACommand) {
    case pcCloseMainWindow: FFrontEnd->CloseMainWindow(); return true;
    case pcShellExecute: return FFrontEnd->ShellOpen(CommandText(AParam1), CommandText(AParam2));
    case pcRemoveBuffer: FFrontEnd->TextBufferRemoved(CommandText(AParam1)); return true;
    case pcDisplayObject:
    case pcShowObjectWindow:
      FFrontEnd->ShowObject(CommandValue<TQuorbexObject>(AParam1), CommandText(AParam2),
                            ACommand == pcShowObjectWindow);
      return true;
    case pcSaveObjectAs: {
      const TQuorbexObject* obj = CommandValue<TQuorbexObject>(AParam1);
      if (!obj) Raise(TMsg::InvalidClassTypecast);
      // A reference names a drawable, which exports itself through its own save dialog.
      if (const auto* ref = QBOCast<TQuorbexReference>(obj))
        return FFrontEnd->VisualCommand(pcExportVisual, reinterpret_cast<intptr_t>(&ref->GUID()), 0, AParam3);
      FFrontEnd->SaveObjectAs(*obj);
      return true;
    }
    // Exactly 1 asks for the client exception; 0, 2 or another value gives the plain one.
    case pcRaiseFrontEndException: FFrontEnd->QueueDelayedException(AParam1 == 1); return true;
    case pcPlaySound:
      if (!AParam1) return false;
      reinterpret_cast<TQBSound*>(AParam1)->Play(0.0);
      return true;
    case pcStopSound: TQBSound().Stop(); return true;
    case pcSelectDiagram: return SelectTarget(false, AParam1, AParam2);
    case pcSelectScene: return SelectTarget(true, AParam1, AParam2);
    case pcClearDiagram: return ClearTarget(false, AParam1, AParam2);
    case pcClearScene: return ClearTarget(true, AParam1, AParam2);
    case pcExportVisual:
      // The reason of a failed export reaches the language through the caller's text (the channel drops it).
      try {
        return FFrontEnd->VisualCommand(ACommand, AParam1, AParam2, AParam3);
      } catch (const Exception& e) {
        // The fourth parameter, when given, is the address of a live String of the sender, filled
        // before the exception travels on.
        if (AParam4) *reinterpret_cast<String*>(AParam4) = e.Message();
        throw;
      }
    case pcAddVisual:
    case pcRemoveVisual:
    case pcAdjustVisual:
    case pcGetVisualInfo:
    case pcListVisuals: return FFrontEnd->VisualCommand(ACommand, AParam1, AParam2, AParam3);
    default: return TCmdRes::Unhandled();
  }
}

TCmdRes TKernelCommands::SelectTarget(bool AScene, intptr_t AParam1, intptr_t AParam2) {
  const String name = CommandText(AParam1);
  TVisualTargetState& state = FFrontEnd->VisualTargets();
  // These two names are switches rather than targets: they set the pop-up flag shared by diagrams
  // and scenes, and return with the current names and the sender's reference untouched.
  if (name == u"@popup" || name == u"@panel") {
    state.PopupTarget = name == u"@popup";
    return true;
  }
  (AScene ? state.SceneName : state.DiagramName) = name;
  // A name alone creates no control: that waits for the first visual or the first reference asked for.
  if (AParam2) {
    *reinterpret_cast<TQBObjectPtr*>(AParam2) =
        AScene ? FFrontEnd->TargetSceneReference(false) : FFrontEnd->TargetDiagramReference(false);
  }
  return true;
}

TCmdRes TKernelCommands::ClearTarget(bool AScene, intptr_t AParam1, intptr_t AParam2) {
  TVisualTargetState& state = FFrontEnd->VisualTargets();
  (AScene ? state.SceneName : state.DiagramName) = CommandText(AParam1);
  // The lookup receives only the clear flag, so the name must already be in the state. It runs
  // even when no reference is wanted, because it also does the clearing.
  TQBObjectPtr ref = AScene ? FFrontEnd->TargetSceneReference(true) : FFrontEnd->TargetDiagramReference(true);
  // Assignment releases what the pointer held before, so the sender must pass an initialised
  // TQBObjectPtr, not raw memory.
  if (AParam2) *reinterpret_cast<TQBObjectPtr*>(AParam2) = std::move(ref);
  return true;
}

// The kernel's callback window and command channel: how worker threads reach the GUI thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include "QBMessageWindow.h"
#include "QBObjectBase.h"

class TQBKernel;

// The numbers of the commands that running code sends through Perform.
enum TPerformCommand : uint32_t {
  pcClearConsole = 1,
  pcCloseMainWindow = 2,
  pcShellExecute = 3,
  pcMessageBox = 9,
  pcInputBox = 10,
  pcOutput = 11,
  pcRemoveBuffer = 12,
  pcRunSelfTest = 13,
  pcDisplayObject = 14,
  pcShowObjectWindow = 15,
  pcColorDialog = 16,
  pcFontDialog = 17,
  pcFileDialog = 18,
  pcSaveObjectAs = 19,
  pcRaiseFrontEndException = 20,
  pcGetFPUControlWord = 21,
  pcResetFPUControlWord = 22,
  pcRunGraphicsTest = 23,
  pcReadClipboard = 24,
  pcMidiSetInstrument = 101,
  pcMidiGetInstrument = 102,
  pcMidiSetVolume = 103,
  pcMidiGetVolume = 104,
  pcMidiNoteOn = 105,
  pcMidiNoteOff = 106,
  pcMidiPercussionNoteOn = 107,
  pcMidiPercussionNoteOff = 108,
  pcMidiSilence = 109,
  pcMidiForcedSilence = 110,
  pcMidiReset = 111,
  pcMidiMessage = 112,
  pcPlaySound = 201,
  pcStopSound = 204,
  pcSelectDiagram = 301,
  pcAddVisual = 302,
  pcRemoveVisual = 303,
  pcAdjustVisual = 304,
  pcExportVisual = 305,
  pcSelectScene = 306,
  pcClearScene = 307,
  pcClearDiagram = 308,
  pcGetVisualInfo = 309,
  pcListVisuals = 310,
};

// A command handler's answer: whether it took the command, and the command's result.
struct TCmdRes {
  bool Handled = false;
  bool Result = false;

  constexpr TCmdRes() = default;
  // A handler that returns a Boolean has handled the command with that result.
  constexpr TCmdRes(bool AResult) : Handled(true), Result(AResult) {}  // NOLINT: implicit on purpose
  static constexpr TCmdRes Unhandled() { return TCmdRes(); }
};

// The front end's hook (the kernel's OnCommand): every parameter is pointer-sized and stays the sender's.
using TCommandHandler =
    std::function<TCmdRes(uint32_t ACommand, intptr_t AParam1, intptr_t AParam2, intptr_t AParam3, intptr_t AParam4)>;

// A kernel state (0..4) or -1, which in a notice means that the work queue changed.
using TExecStateEx = int8_t;

// The kernel's OnQueueChanged: state and error flag of a notice, on the GUI thread.
using TQueueChangedEvent = std::function<void(TQBKernel* AKernel, TExecStateEx AState, bool AError)>;

// The kernel's OnOutput, over the kernel's work-item type: a finished job and its result (both borrowed).
template <class TWorkItem>
using TKernelOutputHandler = std::function<void(const TWorkItem& AWorkItem, const TQuorbexObject* AResult)>;

// Tick count (ms) of the last message a kernel window received through a send from another thread; the task
// display's activity light reads it.
extern std::atomic<uint64_t> LastKernelSendTick;

// What the callback window needs of its kernel. All of it is called on the GUI thread.
class TKernelChannelHost {
 public:
  virtual ~TKernelChannelHost() = default;
  // Set first thing in the kernel's destructor.
  virtual bool IsDestroying() const = 0;
  // Calls OnOutput with the work item (the kernel's own type) and the result; False when OnOutput is not set.
  virtual bool DeliverJobResult(const void* AWorkItem, const TQuorbexObject* AResult) = 0;
  // The kernel's Perform, run on the GUI thread for a command that came from another thread.
  virtual bool Perform(uint32_t ACommand, intptr_t AParam1, intptr_t AParam2, intptr_t AParam3, intptr_t AParam4) = 0;
  // The value at a dotted path of the root property store (a new object); raises like the store does.
  virtual TQBObjectPtr GetPropertyValue(const String& APath) = 0;
  // Calls OnQueueChanged; False when it is not set.
  virtual bool QueueChanged(TExecStateEx AState, bool AError) = 0;
  // The front end's command hook (may be empty).
  virtual const TCommandHandler& CommandHandler() const = 0;
  // The kernel's own handlers of the dialog, process and MIDI commands.
  virtual TCmdRes KernelCommand(uint32_t ACommand, intptr_t AParam1, intptr_t AParam2, intptr_t AParam3,
                                intptr_t AParam4) {
    return TCmdRes::Unhandled();
  }
};

// The callback window of one kernel and the command channel over it. The kernel owns it; it is created and
// destroyed on the GUI thread, whose id it keeps.
class TKernelChannel {
 public:
  // The four messages, numbered from the platform's first user message (1024).
  static constexpr uint32_t MsgJobFinished = 1025;   // wParam: work item; lParam: address of the result pointer
  static constexpr uint32_t MsgCommand = 1026;       // wParam: kernel; lParam: TPerformRecord*
  static constexpr uint32_t MsgPropertyRead = 1027;  // wParam: kernel; lParam: zero-terminated UTF-16 key
  static constexpr uint32_t MsgStateNotice = 1028;   // wParam: kernel; lParam: encoded state

  // The five values of a command sent from another thread.
  struct TPerformRecord {
    intptr_t Command, Param1, Param2, Param3, Param4;
  };

  // AKernel is the kernel's address as the messages carry it (and as the first field of its work items
  // holds it); nullptr takes the host's address.
  explicit TKernelChannel(TKernelChannelHost& AHost, const void* AKernel = nullptr);
  ~TKernelChannel();
  TKernelChannel(const TKernelChannel&) = delete;
  TKernelChannel& operator=(const TKernelChannel&) = delete;

  static const String& WindowClassName();  // "QBExecMsgWndClass"
  // "QBExecMsgWnd" and the kernel's address in upper-case hexadecimal, at least eight digits.
  static String WindowNameFor(const void* AKernel);

  // The window; nullptr once destroyed. The GUI thread pumps it (or the front end through the wake hook).
  TMessageWindow* Window() const { return FWindow.get(); }
  std::thread::id GuiThread() const { return FGuiThread; }
  bool OnGuiThread() const { return std::this_thread::get_id() == FGuiThread; }
  uintptr_t KernelAddress() const { return FKernel; }
  // Destroys the window; afterwards sends and posts fail silently. Only once no other thread uses it.
  void DestroyWindow();

  // The command channel: on the GUI thread the front end's hook, then the kernel's own handlers; from any
  // other thread a send to the window, waiting for the GUI thread's answer (exceptions there give false).
  bool Perform(uint32_t ACommand, intptr_t AParam1 = 0, intptr_t AParam2 = 0, intptr_t AParam3 = 0,
               intptr_t AParam4 = 0);
  // The commands the kernel answers itself when the front end leaves them.
  static bool IsKernelCommand(uint32_t ACommand);

  // The worker's side. A finished job, delivered synchronously: True when OnOutput got it. The work item's
  // first field must be the kernel (its address as given to the constructor).
  bool SendJobFinished(const void* AWorkItem, const TQuorbexObject* AResult);
  // A property read by dotted path: the value or a failure value (the caller's), nullptr without a window or
  // while the kernel is being destroyed.
  TQBObjectPtr SendPropertyRead(const String& APath);
  void PostStateChanged(TExecStateEx AState, bool AError);
  void PostQueueChanged();

  // The state notice's lParam: state in the low byte, error flag from bit 16, each limited to 7 bits; a
  // queue notice is -1 (state -1, error set).
  static intptr_t EncodeStateNotice(TExecStateEx AState, bool AError);
  static void DecodeStateNotice(intptr_t ALParam, TExecStateEx& AState, bool& AError);

  // The window procedure shared by every kernel window: it acts on the kernel its wParam names, and a wParam
  // that is no live kernel gives 0.
  static intptr_t KernelWndProc(TMessageWindow& AWindow, const TMessage& AMessage);

  // Pumps the window on the GUI thread until ADone holds (the kernel's wait for its worker, so that the
  // worker's sends are still answered). Checks ADone at least every 10 ms; exceptions of the handlers it
  // runs are dropped, as the wait cannot be left before the worker ends.
  void PumpUntil(const std::function<bool()>& ADone);

 private:
  TKernelChannelHost& FHost;
  uintptr_t FKernel;
  std::thread::id FGuiThread;
  std::unique_ptr<TMessageWindow> FWindow;
};

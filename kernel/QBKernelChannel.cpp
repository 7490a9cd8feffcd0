// The kernel's callback window: its four messages, the live-kernel table and the command channel.
#include "QBKernelChannel.h"

#include <chrono>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "QBFailures.h"
#include "QBTicks.h"

// Lets other threads reach a kernel on its GUI thread through a message window. Job results,
// commands and property reads go as sends that wait for the procedure's answer, while state and
// queue notices are posted without one. The constructor enters the channel in a table under its
// kernel's address, and the shared KernelWndProc finds it there before it calls the host.
// DestroyWindow removes the entry before the window, so a later lookup finds nothing. GKernelsLock
// guards both this table and the set of work items in flight, and is released before the host is
// called.
std::atomic<uint64_t> LastKernelSendTick{0};

namespace {

// Kernels with a live window, by the address their messages carry. A message's wParam is looked up here
// rather than dereferenced, so a value that is no kernel is answered with 0 and never touched.
std::mutex GKernelsLock;
std::unordered_map<uintptr_t, TKernelChannel*> GKernels;

// Work items on their way through SendJobFinished: only these are read for their kernel field.
std::unordered_multiset<uintptr_t> GItemsInFlight;

// Keeps a work item's address registered for the length of one send. The multiset counts
// duplicates, so an item sent twice at once stays readable until the second send ends.
struct TItemInFlight {
  uintptr_t Item;
  explicit TItemInFlight(uintptr_t AItem) : Item(AItem) {
    std::lock_guard<std::mutex> g(GKernelsLock);
    GItemsInFlight.insert(Item);
  }
  ~TItemInFlight() {
    std::lock_guard<std::mutex> g(GKernelsLock);
    // Erasing through the iterator takes out one entry. Erasing by value would drop equal entries
    // too, and the other guard's find would then give end(), which must not be erased.
    GItemsInFlight.erase(GItemsInFlight.find(Item));
  }
};

bool ItemInFlight(uintptr_t AItem) {
  std::lock_guard<std::mutex> g(GKernelsLock);
  return GItemsInFlight.count(AItem) != 0;
}

// The pointer is used after the lock is released, which relies on channels being destroyed on the
// GUI thread, where the procedure runs.
TKernelChannel* FindChannel(uintptr_t AKernel) {
  if (AKernel == 0) return nullptr;
  std::lock_guard<std::mutex> g(GKernelsLock);
  auto it = GKernels.find(AKernel);
  return it == GKernels.end() ? nullptr : it->second;
}

// Stamps LastKernelSendTick when the procedure leaves, for messages sent from another thread only.
struct TSendTickStamp {
  bool CrossThread = TMessageWindow::InSendMessage();
  ~TSendTickStamp() {
    if (CrossThread) LastKernelSendTick.store(GetTickCount64());
  }
};

// Takes the lowest four bits first and puts each digit in front, then pads: 0x1A2B gives
// "00001A2B", and 0 gives eight zeros. Longer addresses keep all their digits.
String HexAddress(uintptr_t AValue) {
  static const char16_t Digits[] = u"0123456789ABCDEF";
  String s;
  do {
    s.insert(s.begin(), Digits[AValue & 0xF]);
    AValue >>= 4;
  } while (AValue != 0);
  if (s.size() < 8) s.insert(0, 8 - s.size(), u'0');
  return s;
}

}  // namespace

TKernelChannel::TKernelChannel(TKernelChannelHost& AHost, const void* AKernel)
    : FHost(AHost),
      FKernel(reinterpret_cast<uintptr_t>(AKernel ? AKernel : static_cast<const void*>(&AHost))),
      FGuiThread(std::this_thread::get_id()) {
  // The window comes before the table entry, so if its creation throws, no entry is left pointing
  // to a dead channel.
  FWindow = std::make_unique<TMessageWindow>(WindowClassName(), WindowNameFor(reinterpret_cast<const void*>(FKernel)),
                                             &TKernelChannel::KernelWndProc);
  std::lock_guard<std::mutex> g(GKernelsLock);
  GKernels[FKernel] = this;
}

TKernelChannel::~TKernelChannel() { DestroyWindow(); }

const String& TKernelChannel::WindowClassName() {
  static const String Name = u"QBExecMsgWndClass";
  return Name;
}

String TKernelChannel::WindowNameFor(const void* AKernel) {
  return u"QBExecMsgWnd" + HexAddress(reinterpret_cast<uintptr_t>(AKernel));
}

void TKernelChannel::DestroyWindow() {
  {
    std::lock_guard<std::mutex> g(GKernelsLock);
    auto it = GKernels.find(FKernel);
    // The constructor overwrites an entry with the same address, so the entry may belong to a
    // newer channel and is then left alone.
    if (it != GKernels.end() && it->second == this) GKernels.erase(it);
  }
  FWindow.reset();
}

bool TKernelChannel::IsKernelCommand(uint32_t ACommand) {
  switch (ACommand) {
    case pcShellExecute:
    case pcMessageBox:
    case pcInputBox:
    case pcRunSelfTest:
    case pcColorDialog:
    case pcFontDialog:
    case pcFileDialog:
    case pcRunGraphicsTest:
    case pcReadClipboard:
      return true;
    default:
      // The MIDI commands are one unbroken range, 101 to 112: 105 passes, 201 does not.
      return ACommand >= pcMidiSetInstrument && ACommand <= pcMidiMessage;
  }
}

bool TKernelChannel::Perform(uint32_t ACommand, intptr_t AParam1, intptr_t AParam2, intptr_t AParam3,
                             intptr_t AParam4) {
  if (FHost.IsDestroying()) return false;
  if (!OnGuiThread()) {
    if (!FWindow) return false;
    // The record may live on this stack because the send returns only after the GUI thread has
    // answered.
    TPerformRecord rec{static_cast<intptr_t>(ACommand), AParam1, AParam2, AParam3, AParam4};
    return FWindow->SendMessage(MsgCommand, FKernel, reinterpret_cast<intptr_t>(&rec)) != 0;
  }
  // On the GUI thread handlers' exceptions pass to the caller.
  if (const TCommandHandler& handler = FHost.CommandHandler()) {
    TCmdRes res = handler(ACommand, AParam1, AParam2, AParam3, AParam4);
    // A hook that returns plain false has still handled the command, so the kernel's handlers are
    // not asked. Only Unhandled() falls through to them.
    if (res.Handled) return res.Result;
  }
  if (!IsKernelCommand(ACommand)) return false;
  TCmdRes res = FHost.KernelCommand(ACommand, AParam1, AParam2, AParam3, AParam4);
  return res.Handled && res.Result;
}

bool TKernelChannel::SendJobFinished(const void* AWorkItem, const TQuorbexObject* AResult) {
  if (!FWindow || !AWorkItem) return false;
  // The address of this local is sent, not the result itself, so a null result still gives a
  // nonzero lParam and is delivered.
  const TQuorbexObject* result = AResult;
  // Must be registered before the send, as the procedure reads the kernel field of registered
  // items only.
  TItemInFlight inFlight(reinterpret_cast<uintptr_t>(AWorkItem));
  return FWindow->SendMessage(MsgJobFinished, reinterpret_cast<uintptr_t>(AWorkItem),
                              reinterpret_cast<intptr_t>(&result)) != 0;
}

TQBObjectPtr TKernelChannel::SendPropertyRead(const String& APath) {
  if (!FWindow) return nullptr;
  intptr_t r = FWindow->SendMessage(MsgPropertyRead, FKernel, reinterpret_cast<intptr_t>(APath.c_str()));
  // Takes over the object that the procedure released into its return value; 0 becomes an empty
  // pointer.
  return TQBObjectPtr(reinterpret_cast<TQuorbexObject*>(r));
}

void TKernelChannel::PostStateChanged(TExecStateEx AState, bool AError) {
  if (FWindow) FWindow->PostMessage(MsgStateNotice, FKernel, EncodeStateNotice(AState, AError));
}

void TKernelChannel::PostQueueChanged() {
  // The raw -1 bypasses EncodeStateNotice, whose mask would turn state -1 into 127. Decoding gives
  // 0xFF, which is -1, with the error flag set.
  if (FWindow) FWindow->PostMessage(MsgStateNotice, FKernel, -1);
}

intptr_t TKernelChannel::EncodeStateNotice(TExecStateEx AState, bool AError) {
  // State 3 with an error becomes 0x10003: 3 in the low byte and 1 from bit 16.
  return static_cast<intptr_t>((static_cast<uint8_t>(AState) & 0x7F) | ((static_cast<uint32_t>(AError) & 0x7F) << 16));
}

void TKernelChannel::DecodeStateNotice(intptr_t ALParam, TExecStateEx& AState, bool& AError) {
  AState = static_cast<TExecStateEx>(static_cast<uint8_t>(ALParam & 0xFF));
  AError = (static_cast<uintptr_t>(ALParam) >> 16) != 0;
}

intptr_t TKernelChannel::KernelWndProc(TMessageWindow& AWindow, const TMessage& AMessage) {
  TSendTickStamp stamp;
  switch (AMessage.Msg) {
    case MsgJobFinished: {
      // The work item's first field is its kernel.
      uintptr_t kernel = 0;
      // An unregistered item leaves kernel at 0, for which FindChannel returns nullptr, so the
      // message is answered with 0.
      if (ItemInFlight(AMessage.WParam)) std::memcpy(&kernel, reinterpret_cast<const void*>(AMessage.WParam), sizeof kernel);
      TKernelChannel* ch = FindChannel(kernel);
      if (!ch || AMessage.LParam == 0) return 0;
      try {
        if (ch->FHost.IsDestroying()) return 0;
        const TQuorbexObject* result = *reinterpret_cast<const TQuorbexObject* const*>(AMessage.LParam);
        return ch->FHost.DeliverJobResult(reinterpret_cast<const void*>(AMessage.WParam), result) ? 1 : 0;
      } catch (const std::exception&) {
        return 0;
      }
    }
    case MsgCommand: {
      TKernelChannel* ch = FindChannel(AMessage.WParam);
      if (!ch || AMessage.LParam == 0) return 0;
      const auto& rec = *reinterpret_cast<const TPerformRecord*>(AMessage.LParam);
      try {
        return ch->FHost.Perform(static_cast<uint32_t>(rec.Command), rec.Param1, rec.Param2, rec.Param3, rec.Param4)
                   ? 1
                   : 0;
      } catch (const std::exception&) {
        return 0;
      }
    }
    case MsgPropertyRead: {
      TKernelChannel* ch = FindChannel(AMessage.WParam);
      if (!ch || AMessage.LParam == 0 || ch->FHost.IsDestroying()) return 0;
      TQBObjectPtr value;
      try {
        // A failed read must still answer the waiting sender, so exceptions become failure values
        // here. Other standard exceptions are first wrapped in an Exception with their message
        // converted to UTF-16.
        value = ch->FHost.GetPropertyValue(String(reinterpret_cast<const char16_t*>(AMessage.LParam)));
      } catch (const Exception& e) {
        value = FailureFromException(e);
      } catch (const std::exception& e) {
        value = FailureFromException(Exception(Utf8ToUtf16(e.what())));
      }
      // Ownership leaves through the return value; SendPropertyRead puts it back into a
      // TQBObjectPtr.
      return reinterpret_cast<intptr_t>(value.release());
    }
    case MsgStateNotice: {
      TKernelChannel* ch = FindChannel(AMessage.WParam);
      if (!ch) return 0;
      TExecStateEx state;
      bool error;
      DecodeStateNotice(AMessage.LParam, state, error);
      // An exception of the handler is left to the GUI thread's message loop.
      return ch->FHost.QueueChanged(state, error) ? 1 : 0;
    }
    default:
      return 0;
  }
}

void TKernelChannel::PumpUntil(const std::function<bool()>& ADone) {
  while (!ADone()) {
    if (FWindow && OnGuiThread()) {
      // The wait serves the kernel's destructor: a notice handler's exception must not end it.
      try {
        FWindow->ProcessMessages();
      } catch (const std::exception&) {
      }
      // Asked again because the messages just handled may have met the condition, which saves a
      // wait of up to 10 ms.
      if (ADone()) break;
      FWindow->WaitForMessage(10);
    } else {
      // Without a window, or on another thread, there is nothing to pump, so the condition is
      // merely polled.
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
}

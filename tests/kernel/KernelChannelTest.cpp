// The kernel's callback window and command channel, with a stand-in kernel and a worker thread.
#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <thread>
#include <vector>

#include "QBFailures.h"
#include "QBKernelChannel.h"
#include "QBKernelDefs.h"
#include "QBNumberValues.h"
#include "QBPropMan.h"
#include "QBTestSupport.h"
#include "QBTicks.h"

namespace {

// Drives TKernelChannel through a reduced kernel that owns the channel and answers its callbacks
// with handlers a test can set. Workers post notices or send results, property reads and commands,
// while the thread that built the kernel pumps the window and runs the handlers. A send waits for
// its answer, so OnWorker keeps pumping until the worker is done. The tests then take away a
// handler, the window or the kernel's readiness and check that callers get an empty answer instead
// of hanging.
class TFakeKernel;

// Shaped like the kernel's work item: the kernel comes first.
struct TFakeItem {
  // SendJobFinished receives an untyped pointer and finds the kernel at the start of the item, so
  // this field has to stay first.
  TFakeKernel* Kernel;
  int Id;
};

struct TCall {
  uint32_t Command;
  intptr_t P1, P2, P3, P4;
  // The thread the call ran on, which shows whether a worker's command was really moved to the GUI
  // thread.
  std::thread::id Thread;
};

// A kernel reduced to what its callback window needs.
class TFakeKernel : public TKernelChannelHost {
 public:
  // Atomic because the channel may ask for it from a worker as well as from the GUI thread.
  std::atomic<bool> Destroying{false};
  TCommandHandler OnCommand;
  std::function<void(const TFakeItem&, const TQuorbexObject*)> OnOutput;
  std::function<void(TExecStateEx, bool)> OnQueueChanged;
  std::vector<TCall> KernelCalls;
  TPropertyStore Root{u"global"};
  // Declared last and so destroyed first, while the handlers and the property store it calls back
  // into still exist.
  std::unique_ptr<TKernelChannel> Channel;

  TFakeKernel() {
    auto os = std::make_unique<TMultiProcPropertyStore>(u"os");
    os->Add(u"CPUCount", [] { return std::make_unique<TQuorbexInteger>(8); });
    Root.AddSubstore(std::move(os));
    // Created after the store is filled. The thread that runs this constructor becomes the owner
    // of the window and is the one that has to pump it.
    Channel = std::make_unique<TKernelChannel>(*this, this);
  }

  bool IsDestroying() const override { return Destroying; }
  bool DeliverJobResult(const void* AWorkItem, const TQuorbexObject* AResult) override {
    // False tells the sender that nobody took the result.
    if (!OnOutput) return false;
    OnOutput(*static_cast<const TFakeItem*>(AWorkItem), AResult);
    return true;
  }
  bool Perform(uint32_t ACommand, intptr_t AParam1, intptr_t AParam2, intptr_t AParam3, intptr_t AParam4) override {
    return Channel->Perform(ACommand, AParam1, AParam2, AParam3, AParam4);
  }
  TQBObjectPtr GetPropertyValue(const String& APath) override { return Root.GetValue(APath); }
  bool QueueChanged(TExecStateEx AState, bool AError) override {
    if (!OnQueueChanged) return false;
    OnQueueChanged(AState, AError);
    return true;
  }
  const TCommandHandler& CommandHandler() const override { return OnCommand; }
  TCmdRes KernelCommand(uint32_t ACommand, intptr_t AParam1, intptr_t AParam2, intptr_t AParam3,
                        intptr_t AParam4) override {
    // Recorded before the answer is chosen, so commands left unhandled show up as well.
    KernelCalls.push_back({ACommand, AParam1, AParam2, AParam3, AParam4, std::this_thread::get_id()});
    // Unhandled is not the same as false: it means that nobody decided, while false is a decision.
    return ACommand == pcMidiReset ? TCmdRes(true) : TCmdRes::Unhandled();
  }

  // Usable only while the window exists, since Window() gives null after DestroyWindow.
  TMessageWindow& Window() { return *Channel->Window(); }
  uintptr_t Address() const { return reinterpret_cast<uintptr_t>(this); }
};

// Runs AWork on a worker thread while this (the GUI) thread pumps the kernel's window until it is done.
void OnWorker(TFakeKernel& AKernel, const std::function<void()>& AWork) {
  std::atomic<bool> done{false};
  std::thread worker([&] {
    // AWork must not throw: an exception that leaves a thread's function ends the program.
    AWork();
    done = true;
  });
  // Joining straight away would deadlock, as a send in AWork waits for this thread to answer it.
  AKernel.Channel->PumpUntil([&] { return done.load(); });
  worker.join();
}

}  // namespace

TEST(KernelChannel, WindowClassAndNameCarryTheKernelAddress) {
  // The address is written in upper-case hex, padded to 8 digits: 0xAB becomes 000000AB. The
  // longer address below keeps all its 12 digits.
  EXPECT_EQ(TKernelChannel::WindowNameFor(reinterpret_cast<const void*>(0xAB)), u"QBExecMsgWnd000000AB");
  EXPECT_EQ(TKernelChannel::WindowNameFor(reinterpret_cast<const void*>(0x7FFE12345678)), u"QBExecMsgWnd7FFE12345678");
  TFakeKernel a, b;
  EXPECT_EQ(a.Window().ClassName(), u"QBExecMsgWndClass");
  EXPECT_EQ(a.Window().Name(), TKernelChannel::WindowNameFor(&a));
  // All kernels share the window class, so only the name tells their windows apart.
  EXPECT_NE(a.Window().Name(), b.Window().Name());
  EXPECT_EQ(a.Window().OwnerThread(), std::this_thread::get_id());
}

TEST(KernelChannel, StateNoticeEncodingRoundTrips) {
  struct TCase {
    TExecStateEx State;
    bool Error;
    // The state sits in the low bits and the error flag is bit 16: state 3 with an error gives
    // 0x10003.
    intptr_t LParam;
  } cases[] = {{0, false, 0}, {1, false, 1}, {4, false, 4}, {0, true, 0x10000}, {3, true, 0x10003}};
  for (const TCase& c : cases) {
    EXPECT_EQ(TKernelChannel::EncodeStateNotice(c.State, c.Error), c.LParam);
    TExecStateEx state = 99;
    // Both variables start with values that differ from the expected ones, so a decoder that left
    // them alone would fail.
    bool error = !c.Error;
    TKernelChannel::DecodeStateNotice(c.LParam, state, error);
    EXPECT_EQ(state, c.State);
    EXPECT_EQ(error, c.Error);
  }
  // The queue notice: state -1 with the error flag set.
  TExecStateEx state = 0;
  bool error = false;
  // All bits of -1 are set, so the state part has to be read as signed to give -1, and the error
  // bit comes out true.
  TKernelChannel::DecodeStateNotice(-1, state, error);
  EXPECT_EQ(state, -1);
  EXPECT_TRUE(error);
  // Each operand is cut to 7 bits.
  EXPECT_EQ(TKernelChannel::EncodeStateNotice(-1, false), 0x7F);
}

TEST(KernelChannel, PostedNoticesReachOnQueueChangedInOrder) {
  TFakeKernel k;
  std::vector<std::pair<int, bool>> seen;
  k.OnQueueChanged = [&](TExecStateEx s, bool e) { seen.push_back({s, e}); };
  std::thread worker([&] {
    k.Channel->PostStateChanged(1, false);
    k.Channel->PostQueueChanged();
    k.Channel->PostStateChanged(0, true);
  });
  // After the join all three notices are waiting in the queue, so one pump has to handle them
  // together.
  worker.join();
  EXPECT_TRUE(seen.empty());  // nothing happens before the GUI thread pumps
  EXPECT_EQ(k.Window().ProcessMessages(), 3);
  EXPECT_EQ(seen, (std::vector<std::pair<int, bool>>{{1, false}, {-1, true}, {0, true}}));

  const uintptr_t kernel = k.Address();
  // The answer is 1 when a handler took the notice and 0 when none is set.
  EXPECT_EQ(k.Window().SendMessage(TKernelChannel::MsgStateNotice, kernel, 2), 1);
  k.OnQueueChanged = nullptr;
  EXPECT_EQ(k.Window().SendMessage(TKernelChannel::MsgStateNotice, kernel, 2), 0);
  // The handler's exception is not caught: it reaches the loop that pumps.
  k.OnQueueChanged = [](TExecStateEx, bool) { throw EKernelException(u"boom"); };
  k.Channel->PostQueueChanged();
  EXPECT_EQ(MessageText([&] { k.Window().ProcessMessages(); }), "boom");
}

TEST(KernelChannel, JobResultsAreDeliveredUnlessNoHandlerOrDestroying) {
  TFakeKernel k;
  TQuorbexInteger result(7);
  TFakeItem item{&k, 42};
  std::vector<std::pair<int, const TQuorbexObject*>> delivered;
  k.OnOutput = [&](const TFakeItem& i, const TQuorbexObject* r) { delivered.push_back({i.Id, r}); };

  bool sent = false;
  // The send has to come from a worker with this thread pumping, as it returns only after the
  // handler has run.
  OnWorker(k, [&] { sent = k.Channel->SendJobFinished(&item, &result); });
  EXPECT_TRUE(sent);
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].first, 42);
  // The same address arrives: the result is lent to the handler, not copied, and stays with the
  // sender.
  EXPECT_EQ(delivered[0].second, &result);

  k.OnOutput = [&](const TFakeItem&, const TQuorbexObject*) { throw EKernelException(u"output failed"); };
  OnWorker(k, [&] { sent = k.Channel->SendJobFinished(&item, &result); });
  // The handler's exception does not reach the worker; it only turns the answer into false.
  EXPECT_FALSE(sent);

  k.OnOutput = nullptr;
  // Called on the window's own thread, the send is handled at once and needs no pump.
  EXPECT_FALSE(k.Channel->SendJobFinished(&item, &result));

  // The working handler is put back so that only the Destroying flag can explain the refusal.
  k.OnOutput = [&](const TFakeItem& i, const TQuorbexObject* r) { delivered.push_back({i.Id, r}); };
  k.Destroying = true;
  EXPECT_FALSE(k.Channel->SendJobFinished(&item, &result));
  EXPECT_EQ(delivered.size(), 1u);
}

TEST(KernelChannel, PropertyReadsAnswerValuesOrFailures) {
  TFakeKernel k;
  TQBObjectPtr value, missing;
  OnWorker(k, [&] {
    value = k.Channel->SendPropertyRead(u"os.CPUCount");
    missing = k.Channel->SendPropertyRead(u"os.nothing");
  });
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->ToString(), u"8");
  // A property that does not exist gives a failure object with a reason, while null means that the
  // kernel gave no answer at all.
  auto* failure = dynamic_cast<TQuorbexFailure*>(missing.get());
  ASSERT_NE(failure, nullptr);
  EXPECT_EQ(failure->FailureReason(), u"There is no property named \"nothing\" in store \"os\".");

  k.Destroying = true;
  EXPECT_EQ(k.Channel->SendPropertyRead(u"os.CPUCount"), nullptr);
}

TEST(KernelChannel, AWParamThatIsNoKernelGivesZeroAndNoAction) {
  TFakeKernel k;
  // One counter for all handlers, so a single check for zero covers every wrong call up to that
  // point.
  int calls = 0;
  k.OnCommand = [&](uint32_t, intptr_t, intptr_t, intptr_t, intptr_t) {
    ++calls;
    return TCmdRes(true);
  };
  k.OnQueueChanged = [&](TExecStateEx, bool) { ++calls; };
  k.OnOutput = [&](const TFakeItem&, const TQuorbexObject*) { ++calls; };

  int notAKernel = 0;
  TKernelChannel::TPerformRecord rec{pcOutput, 0, 0, 0, 0};
  const String key = u"os.CPUCount";
  // Zero, and the address of a live int: real memory that has to be refused because it is not a
  // known kernel.
  for (uintptr_t w : {uintptr_t(0), reinterpret_cast<uintptr_t>(&notAKernel)}) {
    EXPECT_EQ(k.Window().SendMessage(TKernelChannel::MsgCommand, w, reinterpret_cast<intptr_t>(&rec)), 0);
    EXPECT_EQ(k.Window().SendMessage(TKernelChannel::MsgPropertyRead, w, reinterpret_cast<intptr_t>(key.c_str())), 0);
    EXPECT_EQ(k.Window().SendMessage(TKernelChannel::MsgStateNotice, w, 1), 0);
  }
  // A work item whose kernel field is no kernel, and one that was never handed to the channel.
  TQuorbexInteger result(1);
  // The message's lParam is the address of a result pointer, not of the result, hence the extra
  // variable.
  const TQuorbexObject* resultVar = &result;
  struct {
    void* Kernel;
  } stray{&notAKernel};
  // The stray item starts with a pointer just as a real work item does, but the pointer leads to
  // no kernel.
  EXPECT_FALSE(k.Channel->SendJobFinished(&stray, &result));
  TFakeItem item{&k, 1};
  // Here the item names a real kernel, but it was put into the message directly instead of through
  // SendJobFinished, and that alone is enough to refuse it.
  EXPECT_EQ(k.Window().SendMessage(TKernelChannel::MsgJobFinished, reinterpret_cast<uintptr_t>(&item),
                                   reinterpret_cast<intptr_t>(&resultVar)),
            0);
  // A kernel whose window is gone is no kernel either.
  TFakeKernel gone;
  gone.OnQueueChanged = [&](TExecStateEx, bool) { ++calls; };
  const uintptr_t goneAddress = gone.Address();
  // The object itself lives on, so it is the loss of its window that makes its address invalid.
  gone.Channel->DestroyWindow();
  EXPECT_EQ(k.Window().SendMessage(TKernelChannel::MsgStateNotice, goneAddress, 1), 0);
  // Other messages go nowhere.
  EXPECT_EQ(k.Window().SendMessage(TKernelChannel::MsgStateNotice + 1, k.Address(), 1), 0);
  EXPECT_EQ(calls, 0);

  // The procedure serves the kernel its wParam names, whichever kernel window received it.
  TFakeKernel other;
  other.OnQueueChanged = [&](TExecStateEx, bool) { ++calls; };
  // Sent to k's window but naming other, so it is other's handler that counts; k's own would have
  // counted too, which is why the total must be exactly 1.
  EXPECT_EQ(k.Window().SendMessage(TKernelChannel::MsgStateNotice, other.Address(), 1), 1);
  EXPECT_EQ(calls, 1);
}

TEST(KernelChannel, OnlyCrossThreadSendsStampTheSendTick) {
  // The largest value stands for no stamp, as the tick count will not reach it during a test.
  constexpr uint64_t Unset = std::numeric_limits<uint64_t>::max();
  TFakeKernel k;
  k.OnQueueChanged = [](TExecStateEx, bool) {};
  LastKernelSendTick = Unset;
  std::thread poster([&] { k.Channel->PostQueueChanged(); });
  poster.join();
  // The notice came from another thread, but it was posted, not sent, so it leaves no stamp.
  EXPECT_EQ(k.Window().ProcessMessages(), 1);
  EXPECT_EQ(k.Window().SendMessage(TKernelChannel::MsgStateNotice, k.Address(), 1), 1);  // owner's own send
  EXPECT_TRUE(k.Channel->Perform(pcMidiReset));
  EXPECT_EQ(LastKernelSendTick.load(), Unset);

  // Any message sent from another thread stamps it, even one that is answered with 0.
  const uint64_t before = GetTickCount64();
  OnWorker(k, [&] { k.Window().SendMessage(TKernelChannel::MsgStateNotice + 7, 0, 0); });
  const uint64_t stamped = LastKernelSendTick.load();
  // The stamp has to lie between a tick read before the send and one read after it.
  EXPECT_GE(stamped, before);
  EXPECT_LE(stamped, GetTickCount64());
}

TEST(KernelChannel, PerformOnTheGuiThreadAsksTheFrontEndFirstThenTheKernel) {
  TFakeKernel k;
  std::vector<TCall> frontEnd;
  k.OnCommand = [&](uint32_t c, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4) -> TCmdRes {
    // Recorded first, so the list also shows the commands the front end declines.
    frontEnd.push_back({c, p1, p2, p3, p4, std::this_thread::get_id()});
    if (c == pcOutput) return true;
    if (c == pcClearConsole) return false;
    return TCmdRes::Unhandled();
  };
  const String text = u"hello";
  EXPECT_TRUE(k.Channel->Perform(pcOutput, 0, reinterpret_cast<intptr_t>(text.c_str()), 3, 4));
  ASSERT_EQ(frontEnd.size(), 1u);
  // The parameters pass through unchanged, so the handler sees the caller's own text pointer.
  EXPECT_EQ(frontEnd[0].P2, reinterpret_cast<intptr_t>(text.c_str()));
  EXPECT_EQ(frontEnd[0].P3, 3);
  EXPECT_EQ(frontEnd[0].P4, 4);
  EXPECT_FALSE(k.Channel->Perform(pcClearConsole));  // handled with false: the kernel is not asked
  EXPECT_TRUE(k.KernelCalls.empty());

  // Left by the front end: the kernel's own handler decides its commands, nobody answers the others.
  EXPECT_TRUE(k.Channel->Perform(pcMidiReset, 5));
  // This one does reach the kernel's handler, which leaves it unhandled, and a command nobody
  // decides gives false.
  EXPECT_FALSE(k.Channel->Perform(pcMessageBox, 6));
  EXPECT_FALSE(k.Channel->Perform(pcRemoveBuffer, 7));
  EXPECT_FALSE(k.Channel->Perform(999));
  // Of the four commands the front end left, only the first two were offered to the kernel; the
  // remove-buffer command and 999 were not.
  ASSERT_EQ(k.KernelCalls.size(), 2u);
  EXPECT_EQ(k.KernelCalls[0].Command, pcMidiReset);
  EXPECT_EQ(k.KernelCalls[0].P1, 5);
  EXPECT_EQ(k.KernelCalls[1].Command, pcMessageBox);
  // Two commands answered by the front end and four left by it: it is asked every time.
  EXPECT_EQ(frontEnd.size(), 6u);

  // Without a front-end handler the kernel's handler still answers.
  k.OnCommand = nullptr;
  EXPECT_TRUE(k.Channel->Perform(pcMidiReset));

  // On the GUI thread a handler's exception reaches the caller.
  k.OnCommand = [](uint32_t, intptr_t, intptr_t, intptr_t, intptr_t) -> TCmdRes {
    throw EKernelException(u"front end failed");
  };
  EXPECT_EQ(MessageText([&] { k.Channel->Perform(pcOutput); }), "front end failed");

  k.Destroying = true;
  // This handler would answer true, so the false below comes from the Destroying flag.
  k.OnCommand = [](uint32_t, intptr_t, intptr_t, intptr_t, intptr_t) { return TCmdRes(true); };
  EXPECT_FALSE(k.Channel->Perform(pcOutput));
}

TEST(KernelChannel, PerformFromAnotherThreadRunsOnTheGuiThread) {
  TFakeKernel k;
  std::vector<TCall> frontEnd;
  String written;
  k.OnCommand = [&](uint32_t c, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4) -> TCmdRes {
    frontEnd.push_back({c, p1, p2, p3, p4, std::this_thread::get_id()});
    if (c == pcOutput && p1 == 0) {
      // The pointer belongs to the worker's side and can be read here because the worker waits
      // inside Perform until this returns.
      written += reinterpret_cast<const char16_t*>(p2);
      return true;
    }
    if (c == pcRaiseFrontEndException) throw EKernelException(u"front end failed");
    return TCmdRes::Unhandled();
  };
  const String text = u"Quorbex\r\n";
  // Each flag starts as the opposite of what is expected, so a call that never ran cannot pass.
  bool output = false, raised = true, removed = true, midi = false;
  std::thread::id workerId;
  OnWorker(k, [&] {
    workerId = std::this_thread::get_id();
    output = k.Channel->Perform(pcOutput, 0, reinterpret_cast<intptr_t>(text.c_str()), 0, 9);
    raised = k.Channel->Perform(pcRaiseFrontEndException, 1);
    removed = k.Channel->Perform(pcRemoveBuffer, reinterpret_cast<intptr_t>(u"buf"));
    midi = k.Channel->Perform(pcMidiReset);
  });
  EXPECT_TRUE(output);
  EXPECT_EQ(written, text);
  EXPECT_FALSE(raised);  // the exception stayed on the GUI thread
  EXPECT_FALSE(removed);
  EXPECT_TRUE(midi);
  // All four commands were offered to the front end, including the one that made it throw.
  ASSERT_EQ(frontEnd.size(), 4u);
  EXPECT_EQ(frontEnd[0].P4, 9);
  for (const TCall& c : frontEnd) EXPECT_EQ(c.Thread, std::this_thread::get_id());
  // Only the reset went on to the kernel: the others were answered, ended in an exception or are
  // not among its commands.
  ASSERT_EQ(k.KernelCalls.size(), 1u);
  EXPECT_EQ(k.KernelCalls[0].Thread, std::this_thread::get_id());
  EXPECT_NE(workerId, std::this_thread::get_id());
}

TEST(KernelChannel, ADestroyingKernelStillAnswersItsWorkerWithNothing) {
  TFakeKernel k;
  int calls = 0;
  k.OnCommand = [&](uint32_t, intptr_t, intptr_t, intptr_t, intptr_t) {
    ++calls;
    return TCmdRes(true);
  };
  k.OnOutput = [&](const TFakeItem&, const TQuorbexObject*) { ++calls; };
  k.OnQueueChanged = [](TExecStateEx, bool) { throw EKernelException(u"notice failed"); };
  k.Destroying = true;
  TFakeItem item{&k, 1};
  TQuorbexInteger result(1);
  bool delivered = true, performed = true, sentPerform = true;
  TQBObjectPtr prop = std::make_unique<TQuorbexInteger>(0);
  TKernelChannel::TPerformRecord rec{pcOutput, 0, 0, 0, 0};
  // The GUI thread waits for the worker while pumping, as the kernel's destructor does.
  OnWorker(k, [&] {
    // PumpUntil has to swallow this exception, unlike ProcessMessages, or the worker's later sends
    // would find nobody pumping.
    k.Channel->PostStateChanged(4, false);  // its handler raises, and the wait goes on
    delivered = k.Channel->SendJobFinished(&item, &result);
    prop = k.Channel->SendPropertyRead(u"os.CPUCount");
    performed = k.Channel->Perform(pcOutput);
    // Sent to the window directly, so the refusal has to come from the window's side and not from
    // Perform.
    sentPerform = k.Window().SendMessage(TKernelChannel::MsgCommand, k.Address(), reinterpret_cast<intptr_t>(&rec));
  });
  EXPECT_FALSE(delivered);
  EXPECT_EQ(prop, nullptr);
  EXPECT_FALSE(performed);
  EXPECT_FALSE(sentPerform);
  // The notice handler does not count its calls, so zero means that neither commands nor results
  // got through.
  EXPECT_EQ(calls, 0);
}

TEST(KernelChannel, WithoutAWindowSendsFailSilentlyAndTheGuiThreadStillPerforms) {
  TFakeKernel k;
  int calls = 0;
  k.OnCommand = [&](uint32_t, intptr_t, intptr_t, intptr_t, intptr_t) {
    ++calls;
    return TCmdRes(true);
  };
  k.OnOutput = [&](const TFakeItem&, const TQuorbexObject*) { ++calls; };
  // Done on the thread that owns the window, before the worker starts.
  k.Channel->DestroyWindow();
  EXPECT_EQ(k.Channel->Window(), nullptr);
  TFakeItem item{&k, 1};
  TQuorbexInteger result(1);
  bool delivered = true, performed = true;
  TQBObjectPtr prop;
  std::thread worker([&] {  // nobody pumps: nothing may wait
    delivered = k.Channel->SendJobFinished(&item, &result);
    prop = k.Channel->SendPropertyRead(u"os.CPUCount");
    performed = k.Channel->Perform(pcOutput);
    // Gives no answer to check; the point is that posting without a window returns quietly.
    k.Channel->PostQueueChanged();
  });
  worker.join();
  EXPECT_FALSE(delivered);
  EXPECT_EQ(prop, nullptr);
  EXPECT_FALSE(performed);
  EXPECT_EQ(calls, 0);
  // On the GUI thread Perform calls the handler directly, so it works without a window, while the
  // worker's attempt above had no way across.
  EXPECT_TRUE(k.Channel->Perform(pcOutput));
  EXPECT_EQ(calls, 1);
}

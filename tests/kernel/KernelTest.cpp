// The kernel: queued jobs in order, abort, pause, the client lock, destruction with a running job, the last
// error, faults outside the exception hierarchy, property reads from the worker, identifier lists.
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "QBFcnMgr.h"
#include "QBFunctionNode.h"
#include "QBFunctionValues.h"
#include "QBKernel.h"
#include "QBStructValues.h"
#include "QBValueFactories.h"
#include "TestValues.h"

using namespace std::chrono_literals;

namespace {

// The test thread and the functions run by the kernel's worker meet in these globals. GSpins lets
// a test see that a job has started or is still moving, and GRelease lets a test end the blocking
// job. Both are atomic because the two threads use them at the same time. GPropKey is a plain
// string, so it may change only while no job that reads it is queued or running.
std::atomic<int> GSpins{0};
std::atomic<bool> GRelease{false};
String GPropKey;

// Polls for abort and pause until aborted.
class TKernelTestSpin : public TQBFunction {
  QB_NODE_CLASS(TKernelTestSpin, TQBFunction)
 protected:
  // The loop has no exit of its own: the job ends only when CheckAbortOrPause throws. While the
  // kernel is paused that call does not return, so GSpins stands still, which the pause test
  // relies on.
  void DoExecute() override {
    for (;;) {
      ++GSpins;
      CheckAbortOrPause();
      std::this_thread::sleep_for(1ms);
    }
  }
};

// One long computation that never polls: waits up to 3 s for GRelease.
class TKernelTestBlock : public TQBFunction {
  QB_NODE_CLASS(TKernelTestBlock, TQBFunction)
 protected:
  void DoExecute() override {
    // Counted once, on entry, so GSpins > 0 tells a waiting test that this job is running.
    ++GSpins;
    // The time limit ends the job even if a test fails before it sets GRelease.
    const auto end = std::chrono::steady_clock::now() + 3s;
    while (!GRelease && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(2ms);
    Value = std::make_unique<TQuorbexString>(u"done");
  }
};

// What becomes of the exception depends on the route: a queued job delivers a failure whose reason
// is the what() text, while a synchronous Evaluate lets the std::runtime_error through to its
// caller.
class TKernelTestThrowStd : public TQBFunction {
  QB_NODE_CLASS(TKernelTestThrowStd, TQBFunction)
 protected:
  void DoExecute() override { throw std::runtime_error("outside the hierarchy"); }
};

// Reads the property GPropKey through the context.
class TKernelTestProp : public TQBFunction {
  QB_NODE_CLASS(TKernelTestProp, TQBFunction)
 protected:
  void DoExecute() override {
    Value = GetContext().GetPropVal(GPropKey);
    // A missing value is turned into the text "nil", so the delivery holds a real object and
    // differs from the "(nil)" that Text gives for a null pointer.
    if (!Value) Value = std::make_unique<TQuorbexString>(u"nil");
  }
};

// Writes a line to the console through the command channel; the result says whether it was handled.
class TKernelTestPrint : public TQBFunction {
  QB_NODE_CLASS(TKernelTestPrint, TQBFunction)
 protected:
  void DoExecute() override {
    const String text = u"from the worker";
    // The pointer to the local text travels as an integer and is valid only until DoExecute
    // returns. That is enough, because Perform comes back with the handler's answer, and the
    // fixture's handler has copied the text by then.
    Value = NewBoolean(GetContext().Perform(pcOutput, 0, reinterpret_cast<intptr_t>(text.c_str()), 0, 0));
  }
};

// One finished job as the output callback saw it. Result is a clone owned by the test, so it can
// be examined after the callback has returned; it is null if the kernel passed no result.
struct TDelivery {
  TQBKernel::TWorkQueueItem Item;
  TQBObjectPtr Result;
};

// A kernel whose deliveries and notices the test collects on its own (GUI) thread.
struct TKernelFixture {
  // Declared before the kernel, whose destructor still answers messages.
  std::vector<TDelivery> Deliveries;
  // The state is kept as an int because the tests look for -1, the queue notice, as well as for
  // real states such as esReady.
  std::vector<std::pair<int, bool>> Notices;
  std::vector<String> Console;
  TQBKernel K;

  // The globals are reset here since they outlive each fixture; a GRelease left true by an earlier
  // test would let KernelTestBlock return at once.
  TKernelFixture() {
    GSpins = 0;
    GRelease = false;
    K.SetOnOutput([this](const TQBKernel::TWorkQueueItem& AItem, const TQuorbexObject* AResult) {
      Deliveries.push_back({AItem, AResult ? AResult->Clone() : nullptr});
    });
    K.SetOnQueueChanged([this](TQBKernel*, TExecStateEx AState, bool AError) { Notices.emplace_back(AState, AError); });
    // Only pcOutput is taken; its text arrives as a pointer in the second parameter and is copied
    // into Console. Any other command is reported as unhandled, so the kernel does not take it for
    // answered.
    K.SetOnCommand([this](uint32_t ACommand, intptr_t, intptr_t AParam2, intptr_t, intptr_t) -> TCmdRes {
      if (ACommand != pcOutput) return TCmdRes::Unhandled();
      Console.push_back(reinterpret_cast<const char16_t*>(AParam2));
      return true;
    });
  }
  // The body runs before the members are destroyed, so a job still waiting in KernelTestBlock is
  // let go before the kernel's own destructor starts.
  ~TKernelFixture() { GRelease = true; }

  // Pumps the callback window until APred holds; False after the time-out.
  template <class P>
  bool PumpUntil(P APred, std::chrono::milliseconds ATimeout = 5000ms) {
    const auto end = std::chrono::steady_clock::now() + ATimeout;
    // The condition is tested first, so one that already holds returns without handling a message.
    // Callbacks run inside ProcessMessages on this thread, which is why Deliveries and Notices
    // need no lock. The wait is kept short because the worker can change GSpins without sending a
    // message.
    while (!APred()) {
      if (std::chrono::steady_clock::now() > end) return false;
      K.CallbackWindow()->WaitForMessage(5);
      K.CallbackWindow()->ProcessMessages();
    }
    return true;
  }
  bool WaitSpinning() {
    // Asks for three more rounds, counted from now: from 10 it waits for 13. One more would not
    // do, since the job raises GSpins before it checks for a pause and could still count once on
    // its way into one.
    const int start = GSpins;
    return PumpUntil([&] { return GSpins > start + 2; });
  }
  void PumpFor(std::chrono::milliseconds ATime) {
    const auto end = std::chrono::steady_clock::now() + ATime;
    // The condition is the deadline itself, and the time-out lies a second later, so the condition
    // ends the wait: PumpFor(50ms) stops after about 50 ms, well before the limit of 1050 ms.
    PumpUntil([&] { return std::chrono::steady_clock::now() > end; }, ATime + 1000ms);
  }
};

std::string Text(const TQuorbexObject* AValue) { return AValue ? U8(AValue->ToString()) : "(nil)"; }
// Gives a fixed text for a value that is not a failure, so a test can compare reasons without a
// cast and can also check that no failure was recorded.
std::string Reason(const TQuorbexObject* AValue) {
  const auto* f = QBOCast<TQuorbexFailure>(AValue);
  return f ? U8(f->FailureReason()) : "(not a failure)";
}

}  // namespace

// Makes the function callable by name from command text, so that "KernelTestSpin()" given to
// EvaluateAsync runs TKernelTestSpin.
QB_REGISTER_FUNCTION(TKernelTestSpin, FunctionAttribute(u"KernelTestSpin"), CategoryAttribute(fcSystem))
QB_REGISTER_FUNCTION(TKernelTestBlock, FunctionAttribute(u"KernelTestBlock"), CategoryAttribute(fcSystem))
QB_REGISTER_FUNCTION(TKernelTestThrowStd, FunctionAttribute(u"KernelTestThrowStd"), CategoryAttribute(fcSystem))
QB_REGISTER_FUNCTION(TKernelTestProp, FunctionAttribute(u"KernelTestProp"), CategoryAttribute(fcSystem))
QB_REGISTER_FUNCTION(TKernelTestPrint, FunctionAttribute(u"KernelTestPrint"), CategoryAttribute(fcSystem))

TEST(Kernel, InitWritesTheBanner) {
  TKernelFixture f;
  f.K.Init();
  EXPECT_EQ(f.Console, (std::vector<String>{u"Quorbex kernel 3.1.0\r\n"}));
  EXPECT_EQ(ExecStateName(esPausing), u"Pausing...");
  // 9 is not one of the named states; such a number gets a fallback name.
  EXPECT_EQ(ExecStateName(9), u"Unknown");
}

TEST(Kernel, SynchronousEvaluationKeepsAnsHistoryAndLastError) {
  TKernelFixture f;
  f.K.SetSaveHistResults(true);
  const TQuorbexObject* r = f.K.Evaluate(u"12");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(Text(r), "12");
  EXPECT_EQ(Reason(f.K.Context()->GetLastError().get()), "(not a failure)");
  // With no error recorded, the last error is a null object and not a null pointer, so callers can
  // use it without a check.
  EXPECT_TRUE(f.K.Context()->GetLastError()->Is<TQuorbexNullObject>());

  // A failure becomes the last error; "ans" keeps the previous value. The copy handed out is independent.
  const TQuorbexObject* failed = f.K.Evaluate(u"nosuchname");
  EXPECT_EQ(Reason(failed), "Unknown identifier \"nosuchname\".");
  TQBObjectPtr copy = f.K.Context()->GetLastError();
  ASSERT_EQ(Reason(copy.get()), Reason(failed));
  static_cast<TQuorbexFailure*>(copy.get())->SetFailureReason(u"changed");
  EXPECT_EQ(Reason(f.K.Context()->GetLastError().get()), "Unknown identifier \"nosuchname\".");
  EXPECT_EQ(Text(f.K.Evaluate(u"ans")), "12");

  // Parser errors reach the caller and leave no history item.
  EXPECT_THROW(f.K.Evaluate(u"(1]"), ESyntaxException);
  // The three items are "12", "nosuchname" and "ans": a failed evaluation is recorded, a syntax
  // error is not.
  ASSERT_EQ(f.K.CommandHistoryLength(), 3);
  TExecutionContextRef& ctx = *f.K.Context();
  // Positive indexes count from the oldest item, starting at 1, and negative ones from the newest,
  // so -1 is "ans" here and 1 is "12". Index 0 belongs to neither and throws.
  EXPECT_EQ(U8(ctx.HistItem(-1)->Cmd), "ans");
  EXPECT_EQ(Text(ctx.HistItem(1)->Result.get()), "12");
  // The same item read through HistItemNoObj comes without its result, although HistItem(1) has
  // just shown that one is stored.
  EXPECT_EQ(ctx.HistItemNoObj(1)->Result, nullptr);
  f.K.SetSaveHistResults(false);
  f.K.Evaluate(u"5");
  EXPECT_EQ(ctx.HistItem(-1)->Result, nullptr);
  try {
    ctx.HistItem(0);
    ADD_FAILURE();
  } catch (const EKernelException& e) {
    EXPECT_EQ(U8(e.Message()), "Index 0 out of bounds.");
  }
}

TEST(Kernel, ThreeQueuedJobsAreDeliveredInOrder) {
  TKernelFixture f;
  std::vector<TQBKernel::TWorkQueueItem> items;
  for (const char16_t* cmd : {u"1", u"2", u"3"}) items.push_back(f.K.EvaluateAsync(cmd));
  ASSERT_TRUE(f.PumpUntil([&] { return f.Deliveries.size() == 3; }));
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(f.Deliveries[i].Item.UID, items[i].UID);
    // The delivered item has no dequeue time, whereas the entry in WorkQueue has one while its job
    // runs. Jobs are therefore matched by UID.
    EXPECT_EQ(f.Deliveries[i].Item.Dequeued, 0);
    EXPECT_EQ(f.Deliveries[i].Item.Kernel, &f.K);
    EXPECT_EQ(Text(f.Deliveries[i].Result.get()), std::to_string(i + 1));
  }
  EXPECT_EQ(Text(f.K.Evaluate(u"ans")), "3");
  // Three queued jobs plus the "ans" evaluated just above make four.
  EXPECT_EQ(f.K.CommandHistoryLength(), 4);
  // The last delivery can arrive before the kernel is back to ready, so the state has to be pumped
  // for as well.
  EXPECT_TRUE(f.PumpUntil([&] { return f.K.State() == esReady; }));
  // A queue notice is state -1 with the error flag.
  EXPECT_NE(std::find(f.Notices.begin(), f.Notices.end(), std::make_pair(-1, true)), f.Notices.end());
}

TEST(Kernel, QueuedSyntaxErrorIsDeliveredWithoutTouchingAnsOrHistory) {
  TKernelFixture f;
  f.K.Evaluate(u"7");
  f.K.EvaluateAsync(u"(1]");
  f.K.EvaluateAsync(u"nosuchname");
  ASSERT_TRUE(f.PumpUntil([&] { return f.Deliveries.size() == 2; }));
  EXPECT_TRUE(f.Deliveries[0].Result->Is<TQuorbexSyntaxError>());
  EXPECT_TRUE(f.Deliveries[1].Result->Is<TQuorbexFailure>());
  // The second job's ready notice may follow its delivery; counting notices before this wait could
  // find only one.
  ASSERT_TRUE(f.PumpUntil([&] { return f.K.State() == esReady; }));
  // Both jobs ended with the error flag; only the evaluated one left a history item and the last error.
  EXPECT_EQ(std::count(f.Notices.begin(), f.Notices.end(), std::make_pair(int(esReady), true)), 2);
  EXPECT_EQ(Text(f.K.Evaluate(u"ans")), "7");
  // The items are "7", "nosuchname" and "ans"; "(1]" left none.
  EXPECT_EQ(f.K.CommandHistoryLength(), 3);
}

TEST(Kernel, AbortEndsTheRunningJobAndQueuedJobsStillRun) {
  TKernelFixture f;
  const auto spin = f.K.EvaluateAsync(u"KernelTestSpin()");
  const auto second = f.K.EvaluateAsync(u"2");
  const auto third = f.K.EvaluateAsync(u"3");
  // The queue is read only once the first job is known to run. Until then its entry could still
  // show as queued.
  ASSERT_TRUE(f.WaitSpinning());
  const auto queue = f.K.WorkQueue();
  // A running job stays in the work queue until it ends, so all three are listed.
  ASSERT_EQ(queue.size(), 3u);
  EXPECT_EQ(queue[0].UID, spin.UID);
  EXPECT_NE(queue[0].Dequeued, 0);
  EXPECT_NE(queue[0].ToString().find(u"Status: Running"), String::npos);
  EXPECT_NE(queue[1].ToString().find(u"Status: Queued\r\n"), String::npos);
  EXPECT_NE(queue[1].ToString().find(u"Dequeued: Not yet\r\nCommand: 2"), String::npos);

  f.K.AbortJob(third.UID);  // a queued item is removed
  EXPECT_EQ(f.K.WorkQueue().size(), 2u);
  f.K.AbortJob(spin.UID);
  ASSERT_TRUE(f.PumpUntil([&] { return f.Deliveries.size() == 2; }));
  EXPECT_EQ(Reason(f.Deliveries[0].Result.get()), "Evaluation aborted on request.");
  EXPECT_EQ(f.Deliveries[1].Item.UID, second.UID);
  // Gives a delivery for the removed third job time to turn up, so that the count of two means
  // something.
  f.PumpFor(50ms);
  EXPECT_EQ(f.Deliveries.size(), 2u);

  // AbortAll on an idle kernel reports aborting until the next job.
  f.K.AbortAll();
  EXPECT_EQ(f.K.State(), esAborting);
  EXPECT_TRUE(f.K.WorkQueue().empty());
}

TEST(Kernel, PauseAndResume) {
  TKernelFixture f;
  f.K.EvaluateAsync(u"KernelTestSpin()");
  ASSERT_TRUE(f.WaitSpinning());
  f.K.Pause();
  // Pause is only a request. The job stops at its next CheckAbortOrPause, so the state must be
  // waited for.
  ASSERT_TRUE(f.PumpUntil([&] { return f.K.State() == esPaused; }));
  EXPECT_FALSE(f.K.AsyncRunning());
  const int spins = GSpins;
  f.PumpFor(30ms);
  EXPECT_EQ(GSpins, spins);

  f.K.Resume();
  ASSERT_TRUE(f.WaitSpinning());

  // Nested client locks: the first pauses the job, which resumes only after the second unlock.
  TQBKernel::TLockInfo outer, inner;
  f.K.LockObjStore(outer);
  // Paused records whether this very lock stopped the job. The outer lock found it running, the
  // inner one found it already stopped, so each TLockInfo must go back to the unlock that matches
  // it.
  EXPECT_TRUE(outer.Paused);
  EXPECT_EQ(f.K.State(), esPaused);
  f.K.LockObjStore(inner);
  EXPECT_FALSE(inner.Paused);
  f.K.UnlockObjStore(inner);
  EXPECT_EQ(f.K.State(), esPaused);
  f.K.UnlockObjStore(outer);
  ASSERT_TRUE(f.WaitSpinning());
  EXPECT_EQ(f.K.State(), esRunning);
  try {
    // Both locks are already released, so one unlock too many throws and does not push the count
    // below zero.
    f.K.UnlockObjStore(outer);
    ADD_FAILURE();
  } catch (const EKernelException& e) {
    EXPECT_EQ(U8(e.Message()), "Client hasn't locked the object store.");
  }

  // A synchronous evaluation meanwhile pauses the job, runs, and resumes it.
  EXPECT_EQ(Text(f.K.Evaluate(u"41")), "41");
  ASSERT_TRUE(f.WaitSpinning());
  EXPECT_EQ(f.K.State(), esRunning);
  f.K.AbortCurrent();
  ASSERT_TRUE(f.PumpUntil([&] { return f.Deliveries.size() == 1; }));
}

TEST(Kernel, AbortedPausedJobLeavesThePauseAndTheNextJobStartsPaused) {
  TKernelFixture f;
  f.K.EvaluateAsync(u"KernelTestSpin()");
  ASSERT_TRUE(f.WaitSpinning());
  f.K.EvaluateAsync(u"KernelTestSpin()");
  f.K.Pause();
  ASSERT_TRUE(f.PumpUntil([&] { return f.K.State() == esPaused; }));
  f.K.AbortCurrent();
  // Both conditions are needed: the state is still paused from the first job until the abort takes
  // effect. Once that job has been delivered, a paused state belongs to the second one.
  ASSERT_TRUE(f.PumpUntil([&] { return f.Deliveries.size() == 1 && f.K.State() == esPaused; }));
  EXPECT_EQ(Reason(f.Deliveries[0].Result.get()), "Evaluation aborted on request.");
  // Aborting also reaches a job that is paused; it is delivered without a Resume.
  f.K.AbortAll();
  ASSERT_TRUE(f.PumpUntil([&] { return f.Deliveries.size() == 2; }));
}

TEST(Kernel, ClientLockFailsAfterHalfASecondAgainstAJobThatDoesNotPoll) {
  TKernelFixture f;
  f.K.EvaluateAsync(u"KernelTestBlock()");
  ASSERT_TRUE(f.PumpUntil([&] { return GSpins > 0; }));
  const auto start = std::chrono::steady_clock::now();
  try {
    // A synchronous evaluation needs the client lock, which it gets only when the running job
    // reaches a pause point. KernelTestBlock has none, so the attempt times out.
    f.K.Evaluate(u"1");
    ADD_FAILURE() << "no exception";
  } catch (const EObjStoreLocked& e) {
    EXPECT_EQ(U8(e.Message()), "Object store is locked.");
  }
  // The limit is half a second; 10 ms are allowed for clock and timer rounding.
  EXPECT_GE(std::chrono::steady_clock::now() - start, 490ms);
  // The withdrawn pause request leaves the job undisturbed.
  EXPECT_EQ(f.K.State(), esRunning);
  GRelease = true;
  ASSERT_TRUE(f.PumpUntil([&] { return f.Deliveries.size() == 1; }));
  EXPECT_EQ(Text(f.Deliveries[0].Result.get()), "done");
  EXPECT_FALSE(f.K.VariableExists(u"nosuchname"));
  EXPECT_TRUE(f.K.VariableExists(u"ans"));
}

TEST(Kernel, DestroyingAKernelWithARunningJobReturnsWithoutDelivering) {
  // Declared outside the block because the callback holds a reference to it and the kernel's
  // destructor may still handle messages.
  int delivered = 0;
  {
    auto k = std::make_unique<TQBKernel>();
    k->SetOnOutput([&](const TQBKernel::TWorkQueueItem&, const TQuorbexObject*) { ++delivered; });
    GSpins = 0;
    k->EvaluateAsync(u"KernelTestSpin()");
    k->EvaluateAsync(u"1");
    // This loop sleeps and does not pump, so no callback can run before the kernel is destroyed. A
    // delivery could only come from the destructor.
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (GSpins < 3 && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(1ms);
    ASSERT_GE(GSpins, 3);
    k.reset();
  }
  EXPECT_EQ(delivered, 0);
}

TEST(Kernel, AnExceptionOutsideTheHierarchyBecomesAFailureAndTheWorkerGoesOn) {
  TKernelFixture f;
  f.K.EvaluateAsync(u"KernelTestThrowStd()");
  f.K.EvaluateAsync(u"5");
  ASSERT_TRUE(f.PumpUntil([&] { return f.Deliveries.size() == 2; }));
  EXPECT_EQ(Reason(f.Deliveries[0].Result.get()), "outside the hierarchy");
  EXPECT_EQ(Text(f.Deliveries[1].Result.get()), "5");
  // The object-store lock was released on the way out.
  TQBKernel::TLockInfo info;
  // TryLockObjStore would fail here if the throwing job had kept the lock.
  ASSERT_TRUE(f.K.TryLockObjStore(info));
  f.K.UnlockObjStore(info);
  // Synchronously the exception reaches the caller, and the lock is released all the same.
  EXPECT_THROW(f.K.Evaluate(u"KernelTestThrowStd()"), std::runtime_error);
  EXPECT_EQ(Text(f.K.Evaluate(u"ans")), "5");
}

TEST(Kernel, TheWorkerReachesTheGUIThreadForCommandsAndProperties) {
  TKernelFixture f;
  f.K.EvaluateAsync(u"KernelTestPrint()");
  ASSERT_TRUE(f.PumpUntil([&] { return f.Deliveries.size() == 1; }));
  EXPECT_EQ(f.Console, (std::vector<String>{u"from the worker"}));
  EXPECT_EQ(Text(f.Deliveries[0].Result.get()), U8(NewBoolean(true)->ToString()));

  for (const char16_t* key : {u"os.UserName", u"os.NoSuchProperty", u"session.ID"}) {
    // Set before the job is queued and after the previous one was delivered, so the worker never
    // reads the key while it changes.
    GPropKey = key;
    // Emptied for each key, so that a size of one means this job's delivery and not an earlier
    // one.
    f.Deliveries.clear();
    f.K.EvaluateAsync(u"KernelTestProp()");
    ASSERT_TRUE(f.PumpUntil([&] { return f.Deliveries.size() == 1; }));
    const TQuorbexObject* r = f.Deliveries[0].Result.get();
    if (GPropKey == u"os.UserName")
      EXPECT_TRUE(r->Is<TQuorbexString>()) << Text(r);
    else if (GPropKey == u"session.ID")
      EXPECT_EQ(Text(r), U8(GUIDToString(f.K.SessionID())));
    else
      EXPECT_EQ(Reason(r), "There is no property named \"NoSuchProperty\" in store \"os\".");
  }
  // On the GUI thread the store's error reaches the caller.
  EXPECT_THROW(f.K.Context()->GetPropVal(u"os"), EPropStoreException);
  EXPECT_NE(f.K.SessionID(), TGUID());
}

TEST(Kernel, MatchingIdents) {
  TKernelFixture f;
  f.K.Evaluate(u"3");
  // A variable that holds a function object is listed as itFcnVariable and not as itVariable,
  // which is why "fn" is missing from the first list below and is alone in the second.
  f.K.Context()->SaveVariable(u"fn", std::make_unique<TKernelFunctionObj>(FindFunctionClass(u"length")));
  auto names = [&](TQBKernel::TIdentTypes ATypes, const String& AText, bool AHide) {
    std::vector<std::string> out;
    for (const auto& i : f.K.GetMatchingIdents(ATypes, AText, AHide)) out.push_back(U8(i.FullDescription()));
    return out;
  };
  const auto vars = TQBKernel::IdentTypeBit(TQBKernel::itVariable);
  const auto fcnVars = TQBKernel::IdentTypeBit(TQBKernel::itFcnVariable);
  EXPECT_EQ(names(vars, u"ANS", false), (std::vector<std::string>{"ans (variable)"}));
  EXPECT_EQ(names(fcnVars, u"", false), (std::vector<std::string>{"fn (user-defined function)"}));
  // With AHide set, the constants true, false, i and ∞ are left out, while π and e stay.
  const auto visible = names(vars, u"", true);
  for (const char* hidden : {"true (constant)", "false (constant)", "i (constant)", "∞ (constant)"})
    EXPECT_EQ(std::count(visible.begin(), visible.end(), hidden), 0) << hidden;
  for (const char* shown : {"π (constant)", "e (constant)"})
    EXPECT_EQ(std::count(visible.begin(), visible.end(), shown), 1) << shown;
  // Kinds in order, functions first, names compared without case.
  const auto all = f.K.GetMatchingIdents(TQBKernel::AllIdentTypes, u"n", false);
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.front().IdentType, TQBKernel::itFunction);
  // The only function variable is "fn", so the text "n" matches inside a name and not just at its
  // start.
  EXPECT_EQ(all.back().IdentType, TQBKernel::itFcnVariable);
  const auto ops = f.K.GetMatchingIdents(TQBKernel::IdentTypeBit(TQBKernel::itOperator), u"", false);
  EXPECT_EQ(ops.size(), size_t(OperatorCount));
}

TEST(ExecutionContext, ValidateRequestRecordsAndOperatorList) {
  try {
    TExecutionContextRef::Validate(nullptr);
    ADD_FAILURE();
  } catch (const EExpressionException& e) {
    EXPECT_EQ(U8(e.Message()), "No context defined.");
  }
  try {
    TExecutionContext c(nullptr);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(U8(e.Message()), "Cannot create an execution context without specifying a kernel.");
  }
  TMsgBoxInfo box;
  // A single & marks the shortcut letter and is dropped, a doubled one stands for a real &. In
  // "a&&&b" the first two give "&" and the third is dropped before "b", which leaves "a&b".
  box.Buttons = {u"&Save", u"Fish && &Chips", u"a&&&b", u"&&"};
  EXPECT_EQ(box.DisplayCaptions(), (std::vector<String>{u"Save", u"Fish & Chips", u"a&b", u"&"}));
  // The four captions have indexes 0 to 3; an index on either side of that range gives an empty
  // text and no exception.
  EXPECT_EQ(box.DisplayCaption(4), u"");
  EXPECT_EQ(box.DisplayCaption(-1), u"");

  TQBKernel k;
  TQBObjectPtr ops = k.Context()->GetOperatorList();
  // The list and the structures taken from it are borrowed from ops, which has to stay alive while
  // they are used.
  const auto* list = QBOCast<TQuorbexArray>(ops.get());
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetElementCount(), OperatorCount);
  // Assignment lists both sides, the mapping operator only its left one.
  for (TOperator op : {TOperator::oAssign, TOperator::oMapsTo, TOperator::oPlus}) {
    // List elements count from 1.
    const auto* data = QBOCast<TQuorbexStructure>(list->GetElement(static_cast<int32_t>(op) + 1));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetValue(u"symbol")->ToString(), String(1, TOperatorHelper::Symbol(op)));
    EXPECT_EQ(data->GetValue(u"ListLeft")->ToBoolean(), op != TOperator::oPlus);
    EXPECT_EQ(data->GetValue(u"ListRight")->ToBoolean(), op == TOperator::oAssign);
    EXPECT_TRUE(data->GetValue(u"function")->Is<TKernelFunctionObj>());
  }
}

TEST(ExecutionContext, VariablesThroughTheKernelsContext) {
  TQBKernel k;
  TExecutionContextRef& ctx = *k.Context();
  ctx.SaveVariable(u"v", NewInteger(4));
  TQBObjectPtr copy;
  ctx.GetValue(u"v", copy);
  TQuorbexObject* stored = nullptr;
  // GetValue fills an owned pointer with a copy, while GetObjRef hands out the stored object
  // itself, which the caller must not delete.
  ctx.GetObjRef(u"v", stored);
  ASSERT_NE(copy.get(), nullptr);
  EXPECT_NE(copy.get(), stored);
  EXPECT_EQ(Text(copy.get()), "4");
  EXPECT_EQ(Text(k.Evaluate(u"v")), "4");
  const std::vector<String> names = ctx.GetVariableList();
  EXPECT_NE(std::count(names.begin(), names.end(), u"v"), 0);
  EXPECT_TRUE(ctx.TryRemoveVariable(u"v"));
  // Removing a name that is already gone is reported by the result, whereas reading it throws.
  EXPECT_FALSE(ctx.TryRemoveVariable(u"v"));
  try {
    ctx.GetValue(u"v", copy);
    ADD_FAILURE();
  } catch (const EUnknownIdentifier& e) {
    EXPECT_EQ(U8(e.Message()), "Unknown identifier \"v\".");
  }
  // The client lock guards GetVariableRef; a wrong key gives nothing.
  EXPECT_THROW(k.GetVariableRef(u"e", TQBKernel::VariableRefKey), EObjStoreLocked);
  TQBKernel::TLockInfo info;
  k.LockObjStore(info);
  EXPECT_NE(k.GetVariableRef(u"e", TQBKernel::VariableRefKey), nullptr);
  // Flipping the lowest bit makes a wrong key whatever the real value is. The lock is held here,
  // so the null comes from the key alone; with the right key an unknown name throws.
  EXPECT_EQ(k.GetVariableRef(u"e", TQBKernel::VariableRefKey ^ 1), nullptr);
  EXPECT_THROW(k.GetVariableRef(u"nosuchname", TQBKernel::VariableRefKey), EUnknownIdentifier);
  k.UnlockObjStore(info);
  // The format options are the kernel's, a copy each way.
  TFormatOptions o = k.FormatOptions();
  // This changes only the local copy; the kernel and its context see it after SetFormatOptions.
  o.Numbers.NumDigits = 3;
  k.SetFormatOptions(o);
  EXPECT_EQ(ctx.FormatOptions().Numbers.NumDigits, 3);
}

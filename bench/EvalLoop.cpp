// Time per step of loops evaluated synchronously by the kernel: summing integer and real accumulators, calling a
// user function, and walking a list with ForEach; in GUI floating-point mode and in worker mode (where every
// function node tests the fault flags); then the everyday shapes in worker mode: a branch, a count by a
// comparison, a sum of an elementary function, two recursive functions (a step is a call), a string appended to,
// a ∑ over 10^7 indices and a nested loop over matrix entries. bench/compare-cpython sets these figures beside
// CPython's.
#include <benchmark/benchmark.h>

#include "QBCompiledLoops.h"
#include "QBFailures.h"
#include "QBFpMode.h"
#include "QBKernel.h"
#include "QBString.h"

namespace {

// Default step count of RunLoop, also passed by name in many of the table entries below. It only
// scales the reported time per step: the programs spell their bounds as literals, such as 1000000
// or two nested loops of 1000. Changing it alone leaves the work as it is and shifts each figure
// that uses it, so a program's bound, its expected text and its step count have to change
// together. The last parameter of QB_EVERYDAY has the same name: an argument written Steps is put
// in its place and then means this constant, while a number such as 2864311 simply replaces it.
constexpr int64_t Steps = 1000000;

// ASetup runs once per kernel, outside the timing; AProgram is timed, must give AExpected (any value but a failure
// when nullptr: a random result) and takes ASteps steps. tree_share is the share of the function nodes the
// timed runs evaluated on the tree, among those they evaluated there and those compiled steps stood in for.
void RunLoop(benchmark::State& state, TFpMode AMode, const char16_t* ASetup, const char16_t* AProgram,
             const char16_t* AExpected, int64_t ASteps = Steps) {
  // The scope is a named local, so the mode holds until RunLoop returns; an unnamed temporary
  // would end with its own statement and leave the loop in whatever mode was set before. Locals
  // are destroyed in reverse order, so the kernel declared after it is also gone before the scope
  // ends. Setup and program thus run in the same mode.
  TFpModeScope mode(AMode);
  // One kernel serves all iterations of this call, and names keep their values from one Evaluate
  // to the next: that is how the program sees what the setup defined. It is also why the programs
  // start by resetting what they accumulate. Without the s ≔ 0 in front, the second evaluation of
  // BM_ForLoopIntegerSum would go on from 333333833333500000, reach twice that and be reported as
  // wrong. The benchmark library may call the function several times while it looks for a suitable
  // iteration count, and each call begins with a fresh kernel.
  TQBKernel kernel;
  // A null setup means the program needs nothing prepared. The result of the setup is not
  // examined; what it defined is tested only through the text the program produces. It has to run
  // before the two counters are read and before the timed loop, so that building a list of a
  // million elements, for example, enters neither the time nor tree_share. The program must not
  // destroy what the setup made, since the setup is not repeated between iterations.
  if (ASetup) kernel.Evaluate(ASetup);
  // The counter is read through the class, not through this kernel, so it may already hold the
  // nodes of earlier benchmarks and of the setup just run. Only the difference to this starting
  // value belongs to the timed evaluations.
  const uint64_t treeBefore = TCompiledLoopBody::TreeNodesRun();
  // Read at the same point as the tree count, so that both differences cover the same evaluations
  // and can be added to form a whole.
  const uint64_t compiledBefore = TCompiledLoopBody::CompiledNodesRun();
  // The library starts its clock when this loop is entered and stops it when the loop is left.
  // Nothing pauses it in between, so turning the result into text and comparing it are timed along
  // with the evaluation. That happens once per iteration, against thousands to millions of steps,
  // and it stays small as long as the program ends in a short value. This is why programs that
  // build long texts or lists finish with a length or a single element instead of the whole
  // object.
  for (auto _ : state) {
    // The pointer is used only within this pass, before the next Evaluate, and it is not deleted
    // here. The program text is handed over anew each time, so whatever Evaluate does with the
    // text before running it is part of the measured time.
    const TQuorbexObject* result = kernel.Evaluate(AProgram);
    // Results are compared as displayed text, not as numbers, so the expected strings have to be
    // written the way the kernel's format options print them: twelve significant digits for reals,
    // a true minus sign (−, not a hyphen) and ⋅10^ for the exponent. The rounding to twelve digits
    // also serves as the tolerance for real sums. A null result gets a placeholder, so the text
    // can be used in the message below without another test.
    const String text = result ? result->GetAsSingleLineText(kernel.FormatOptions()) : String(u"<nil>");
    // The order of the tests matters: the null test comes first and keeps IsFailure from being
    // called without an object. A null AExpected switches off only the comparison, so programs
    // that draw random numbers, such as MonteCarlo, must still return something and must not fail.
    // Where a random program can be judged, it is written to return a truth value instead:
    // DiceSums expects the text true for chi < 60.
    if (!result || IsFailure(result) || (AExpected && text != AExpected)) {
      // The pointer is null when the program did return a value, merely not the expected one. The
      // message then shows the text received; for a failure it shows the reason the kernel gives.
      const auto* f = QBOCast<TQuorbexFailure>(result);
      // The library takes bytes, hence the conversion from UTF-16. The joined string is a
      // temporary that lives until the end of this statement, which is long enough for the call. A
      // run marked this way is reported as an error with this message, so a program that became
      // fast by computing something else does not pass as an improvement.
      state.SkipWithError(("wrong result: " + Utf16ToUtf8(f ? f->FailureReason() : text)).c_str());
      // SkipWithError only marks the run; it does not leave the loop. The break is needed so that
      // the program is not evaluated again after it has given a wrong result. The counters below
      // are still assigned afterwards, but the run is already marked as an error.
      break;
    }
  }
  // kIsRate divides the number of steps by the measured time, and kInvert turns steps per second
  // into seconds per step. The stored value is therefore in seconds, and the console prints it
  // with a unit prefix. For example, 10 iterations of 1000000 steps in 0.5 s are 2⋅10^7 steps per
  // second, inverted 5⋅10^−8, shown as 50n. The count of iterations is read after the loop, when
  // it is final. The figure is only as meaningful as ASteps, which nothing compares with the work
  // the program really does.
  state.counters["ns_per_step"] = benchmark::Counter(static_cast<double>(state.iterations() * ASteps),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // The subtraction is done on the unsigned counts and only the difference becomes a double.
  // Converting is what makes the quotient below a fraction; dividing the integers would give 0 for
  // each share below one.
  const double tree = static_cast<double>(TCompiledLoopBody::TreeNodesRun() - treeBefore);
  // These are the function nodes that compiled steps stood in for, so the sum of this and the tree
  // count is what the program would have evaluated on the tree without any compilation.
  const double compiled = static_cast<double>(TCompiledLoopBody::CompiledNodesRun() - compiledBefore);
  // With 1 node on the tree and 3 replaced by compiled steps the share is 1 / 4 = 0.25. A value
  // near 0 says that the loop ran almost wholly in compiled steps, a value near 1 that it stayed
  // on the tree, which is the first thing to look at when a time per step jumps. The condition
  // groups as (tree + compiled) > 0 and avoids dividing zero by zero when neither counter moved;
  // such a run reports 0.
  state.counters["tree_share"] = tree + compiled > 0 ? tree / (tree + compiled) : 0;
}

// A program of the everyday kinds in worker mode.
#define QB_EVERYDAY(Name, Setup, Program, Expected, Steps)                                             \
  void BM_##Name(benchmark::State& state, TFpMode AMode) { RunLoop(state, AMode, Setup, Program, Expected, Steps); } \
  BENCHMARK_CAPTURE(BM_##Name, worker, TFpMode::fpWorker)->Unit(benchmark::kMillisecond);

// Sums squares into an accumulator that starts as the integer 0. One step is a power, an addition
// and an assignment, together with the advance of the loop variable. The program differs from the
// real sum below only in its first literal, so the two can be compared directly.
void BM_ForLoopIntegerSum(benchmark::State& state, TFpMode AMode) {
  // The last expression of the sequence, s, is the value that gets checked. The expected number
  // follows from N(N + 1)(2N + 1)/6 with N = 1000000: 1000000⋅1000001⋅2000001/6 =
  // 333333833333500000. It is below 2^63, about 9.2⋅10^18, so the sum fits a signed 64-bit integer
  // at each step. All digits appear in the expected text, so an accumulator that had turned into a
  // rounded real would not match it.
  RunLoop(state, AMode, nullptr, u"s ≔ 0; for(n, 1, 1000000, (s ≔ s + n^2)); s", u"333333833333500000");
}
// The capture passes the mode as the extra argument and appends the word gui to the registered
// name, so the run is listed as BM_ForLoopIntegerSum/gui and can be selected by that name. The
// millisecond unit concerns only the time per whole evaluation; ns_per_step has its own scale.
BENCHMARK_CAPTURE(BM_ForLoopIntegerSum, gui, TFpMode::fpGui)->Unit(benchmark::kMillisecond);
// The same program and the same expected text as the gui run, so the difference between the two
// figures is what the worker mode adds to a step of integer arithmetic. Only this sum and the real
// one are registered in both modes.
BENCHMARK_CAPTURE(BM_ForLoopIntegerSum, worker, TFpMode::fpWorker)->Unit(benchmark::kMillisecond);

// The same loop with a real accumulator: 0.0 instead of 0 makes s real from the start, while n and
// n^2 are formed from the integer loop variable as before. Each addition therefore joins a real
// and an integer, a case the integer sum does not reach.
void BM_ForLoopRealSum(benchmark::State& state, TFpMode AMode) {
  // The exact sum is again 333333833333500000, but a real is shown with twelve significant digits.
  // The digits 333333833333 are followed by a 5, so the display rounds up to 3.33333833334⋅10^17.
  // Errors in the lower digits of the sum do not show unless they move this last place.
  RunLoop(state, AMode, nullptr, u"s ≔ 0.0; for(n, 1, 1000000, (s ≔ s + n^2)); s", u"3.33333833334⋅10^17");
}
// Read beside the gui run of the integer sum, this figure shows the cost of the real accumulator
// apart from the tests of the worker mode.
BENCHMARK_CAPTURE(BM_ForLoopRealSum, gui, TFpMode::fpGui)->Unit(benchmark::kMillisecond);
// The fault tests of the worker mode concern floating-point arithmetic, so the step from gui to
// worker is worth reading separately for the real sum and for the integer sum.
BENCHMARK_CAPTURE(BM_ForLoopRealSum, worker, TFpMode::fpWorker)->Unit(benchmark::kMillisecond);

// Measures the call of a function defined in the kernel's own language. Its body is a single
// addition, so nearly all of the step is the work around it: looking up f, passing the argument,
// evaluating the body and handing the value back.
void BM_ForLoopUserFunction(benchmark::State& state, TFpMode AMode) {
  // The function is defined once by the setup and stays defined for all evaluations, while s is
  // reset by the program itself. Each pass feeds the previous result back in, so s grows by one
  // per call from 0 to 1000000, and the result counts the calls that were really made. A call left
  // out or made twice would change the final number.
  RunLoop(state, AMode, u"f ≔ x ↦ x + 1", u"s ≔ 0; for(n, 1, 1000000, (s ≔ f(s))); s", u"1000000");
}
// Registered in worker mode only. There is no gui figure to set it against; its natural neighbour
// is the integer sum in worker mode, whose loop has the same shape without a call.
BENCHMARK_CAPTURE(BM_ForLoopUserFunction, worker, TFpMode::fpWorker)->Unit(benchmark::kMillisecond);

// Walks a list that already exists instead of counting: ForEach binds x to one element after
// another, so neither an index nor a subscript is involved. The ListRead entry further down reads
// its elements by subscript and can be compared with it per step.
void BM_ForEachList(benchmark::State& state, TFpMode AMode) {
  // The list is built by the setup, outside the timing, and the program only reads it, so it is
  // the same for each evaluation. The elements 1 … 1000000 add up to 1000000⋅1000001/2 =
  // 500000500000; an element skipped or visited twice would show in the sum.
  RunLoop(state, AMode, u"L ≔ SequenceList(1000000)", u"s ≔ 0; ForEach(L, x, (s ≔ s + x)); s", u"500000500000");
}
// The time per step covers one element: the binding of x, one integer addition and one assignment.
// Building the list is not contained in it.
BENCHMARK_CAPTURE(BM_ForEachList, worker, TFpMode::fpWorker)->Unit(benchmark::kMillisecond);

// Times a test in the loop body whose branch is taken once in three passes. There is no else part,
// so two passes out of three evaluate the condition and nothing more, and the figure is a mean
// over both kinds of pass.
void BM_Branch(benchmark::State& state, TFpMode AMode) {
  // In the kernel's language = compares and ≔ assigns, so the condition is a test and leaves n
  // alone. The multiples of 3 up to 1000000 end at 999999 = 3⋅333333, which gives the expected
  // count of 333333.
  RunLoop(state, AMode, nullptr, u"c ≔ 0; for(n, 1, 1000000, if(mod(n, 3) = 0, (c ≔ c + 1))); c", u"333333");
}
// The IncInIf entry below runs the same test with inc(c) in place of the assignment, so the two
// figures differ only in how the counter is raised.
BENCHMARK_CAPTURE(BM_Branch, worker, TFpMode::fpWorker)->Unit(benchmark::kMillisecond);

// Counts by an order comparison of a product instead of a test for equality of a remainder. Here
// the branch is taken in nearly all passes, so this figure contains the cost of the assignment
// almost in full, while in the branch benchmark it weighs about a third.
void BM_ComparisonCount(benchmark::State& state, TFpMode AMode) {
  // The square passes the bound between 707 and 708: 707⋅707 = 499849 fails the test and 708⋅708 =
  // 501264 meets it. The first 707 passes therefore count nothing, and 1000000 − 707 = 999293 is
  // the expected result. Replacing > by ≥ would give the same count, since 500000 is not a square.
  RunLoop(state, AMode, nullptr, u"c ≔ 0; for(n, 1, 1000000, if(n⋅n > 500000, (c ≔ c + 1))); c", u"999293");
}
// The products reach 10^12, beyond 32 bits but far within 64, so the figure describes ordinary
// integer arithmetic and no change to wider numbers.
BENCHMARK_CAPTURE(BM_ComparisonCount, worker, TFpMode::fpWorker)->Unit(benchmark::kMillisecond);

// Adds one elementary function to the real sum. The sine takes the integer loop variable as its
// argument in radians and returns a real, so a step also contains the conversion of n.
void BM_SineSum(benchmark::State& state, TFpMode AMode) {
  // The terms cancel one another, so the sum stays small however long the loop runs: it equals
  // sin(N/2)⋅sin((N + 1)/2)/sin(1/2), which cannot exceed about 2.09 in size. The sign in the
  // expected text is the character − that the kernel prints; a hyphen typed in its place would
  // make a correct result count as wrong.
  RunLoop(state, AMode, nullptr, u"s ≔ 0.0; for(n, 1, 1000000, (s ≔ s + sin(n))); s", u"−0.117109524098");
}
// ArctanSum below is the same loop with another function and a quotient as its argument, useful as
// a second figure when a change affects sin alone.
BENCHMARK_CAPTURE(BM_SineSum, worker, TFpMode::fpWorker)->Unit(benchmark::kMillisecond);

// fib(22) makes 57 313 calls, F(16) 131 071.
void BM_Fibonacci(benchmark::State& state, TFpMode AMode) {
  // The number of calls obeys C(n) = 1 + C(n − 1) + C(n − 2) with C(0) = C(1) = 1, hence C(2) = 3,
  // C(3) = 5 and in general C(n) = 2⋅fib(n + 1) − 1. For n = 22 that is 2⋅28657 − 1 = 57313,
  // passed as the step count, so the time per step is the time per call. It includes the
  // comparison and, in the calls that recurse, two subtractions and an addition. Another argument
  // needs both the value and this count changed.
  RunLoop(state, AMode, u"fib ≔ n ↦ if(n < 2, n, fib(n − 1) + fib(n − 2))", u"fib(22)", u"17711", 57313);
}
// The program is a single call without assignments, so repeated evaluations need no reset. The
// chain of open calls is longest along n − 1, from fib(22) down to fib(1), which makes 22 calls at
// once.
BENCHMARK_CAPTURE(BM_Fibonacci, worker, TFpMode::fpWorker)->Unit(benchmark::kMillisecond);

// A recursion whose tree is perfectly regular: a call with n ≥ 1 makes exactly two further calls
// with the same argument, and the two are not shared. With fib the halves differ in size; here
// they are equal, so the number of calls depends on the depth alone.
void BM_DoublingRecursion(benchmark::State& state, TFpMode AMode) {
  // The calls obey C(n) = 1 + 2⋅C(n − 1) with C(0) = 1, so C(n) = 2^(n + 1) − 1 and C(16) =
  // 131071. Of these, 65536 are calls F(0) that return at once. The value is 0 because only zeros
  // are added, which keeps the numbers trivial and leaves the calls as the main cost. The check
  // can therefore find a failure or a wrong base case but not a missing call.
  RunLoop(state, AMode, u"F ≔ n ↦ if(n < 1, 0, F(n − 1) + F(n − 1))", u"F(16)", u"0", 131071);
}
// At most 17 calls are open at the same time, F(16) down to F(0), so the measurement is about the
// number of calls and not about deep recursion.
BENCHMARK_CAPTURE(BM_DoublingRecursion, worker, TFpMode::fpWorker)->Unit(benchmark::kMillisecond);

// Builds a text by appending one character at a time to the variable that holds it. If each step
// copied the whole text, a run would move 0 + 1 + … + 99999 = 4999950000 characters, so the time
// per step tells whether the append works in place: it should hardly change when the loop is made
// longer.
void BM_StringAppend(benchmark::State& state, TFpMode AMode) {
  // The program returns length(t) and not t, which keeps a text of 100000 characters out of the
  // comparison and of any error message. The loop is shorter than the default, so its length is
  // given a second time as the step count; left out, the time per step would come out ten times
  // too small. The reset t ≔ "" keeps the text from growing on across evaluations.
  RunLoop(state, AMode, nullptr, u"t ≔ \"\"; for(n, 1, 100000, (t ≔ t + \"x\")); length(t)", u"100000", 100000);
}
// StringReverse further down puts the new character in front of the text instead, the direction in
// which an append at the end cannot help.
BENCHMARK_CAPTURE(BM_StringAppend, worker, TFpMode::fpWorker)->Unit(benchmark::kMillisecond);

// A built-in aggregate in place of a written loop: ∑ runs over the index k itself and keeps the
// running sum internally. No user variable is assigned in a step, so comparing it with a for loop
// shows what the visible accumulator costs.
void BM_RangeSum(benchmark::State& state, TFpMode AMode) {
  // The arguments are the term, the index, and the first and last value. The expected sum is
  // 10000000⋅10000001/2 = 50000005000000. The range is ten times the default, and the same number
  // is given as the step count. Nothing is stored between evaluations, so no reset is needed.
  RunLoop(state, AMode, nullptr, u"∑(k, k, 1, 10000000)", u"50000005000000", 10000000);
}
// ShortSum below evaluates the same construct over five indices inside a loop, where starting and
// ending the sum weighs more than its steps.
BENCHMARK_CAPTURE(BM_RangeSum, worker, TFpMode::fpWorker)->Unit(benchmark::kMillisecond);

// 300 × 300 entries, each read and written once.
void BM_MatrixEntries(benchmark::State& state, TFpMode AMode) {
  // The matrix is made inside the program, because the entries are added to: kept from one
  // evaluation to the next, A[300, 1] would be 299, then 598, and fail the check. Making it is
  // therefore part of the timing. The entry returned is 0 + 300 − 1 = 299, while A[1, 300] holds
  // −299, so the check also notices if row and column were exchanged. The hyphen in i - j is taken
  // as a minus just like the character − used elsewhere.
  RunLoop(state, AMode, nullptr,
          u"A ≔ ZeroMatrix(300); for(i, 1, 300, for(j, 1, 300, (A[i, j] ≔ A[i, j] + i - j))); A[300, 1]", u"299",
          90000);
}
// One step here is a pass of the inner loop. The start of the 300 inner loops is spread over the
// 90000 passes, about 1/300 of one start for each.
BENCHMARK_CAPTURE(BM_MatrixEntries, worker, TFpMode::fpWorker)->Unit(benchmark::kMillisecond);

// Entries of vectors and lists read and written, the counters, the built-in functions of integers, loops inside
// loops with compound conditions, functions of several arguments, a recursion over a list handed to a function,
// lists built, sorting with a comparison function, random numbers, the characters of a string. Their CPython
// counterparts are in bench/compare-cpython.
constexpr const char16_t* FilledVector = u"v ≔ ZeroVector(1000); for(j, 1, 1000, (v[j] ≔ j / 4.0))";
// Each entry of this table expands to a function BM_Name and its worker registration, so the name
// must be unique in this file and must form an identifier. Commas inside the quoted programs do
// not separate macro arguments. This entry reads a vector the setup filled with v[j] = j/4: one
// walk gives 500500/4 = 125125, a thousand walks 125125000. Quarters are exact in binary, so the
// sum carries no rounding error. FilledVector is shared with other entries, whose expected values
// depend on the same contents.
QB_EVERYDAY(VectorRead, FilledVector, u"s ≔ 0.0; for(i, 1, 1000, for(j, 1, 1000, (s ≔ s + v[j]))); s", u"125125000",
            Steps)
QB_EVERYDAY(VectorWrite, u"v ≔ ZeroVector(1000)", u"for(i, 1, 1000, for(j, 1, 1000, (v[j] ≔ i + j))); v[1000]",
            u"2000", Steps)
QB_EVERYDAY(Sieve, nullptr,
            u"N ≔ 1000000; v ≔ ZeroVector(N); c ≔ 0; for(i, 2, N, if(v[i] = 0, (c ≔ c + 1; j ≔ i⋅i; "
            u"while(j ≤ N, (v[j] ≔ 1; j ≔ j + i))))); c",
            u"78498", Steps)
QB_EVERYDAY(ListRead, u"L ≔ SequenceList(1000)", u"s ≔ 0; for(i, 1, 1000, for(j, 1, 1000, (s ≔ s + L[j]))); s",
            u"500500000", Steps)
QB_EVERYDAY(IncInIf, nullptr, u"c ≔ 0; for(n, 1, 1000000, if(mod(n, 3) = 0, inc(c))); c", u"333333", Steps)
QB_EVERYDAY(Max, nullptr, u"m ≔ 0; for(n, 1, 1000000, (m ≔ max(m, mod(n⋅7919, 100003)))); m", u"100002", Steps)
QB_EVERYDAY(FloorQuotient, nullptr, u"s ≔ 0; for(n, 1, 1000000, (s ≔ s + floor(n / 3))); s", u"166666500000", Steps)
QB_EVERYDAY(RoundQuotient, nullptr, u"s ≔ 0; for(n, 1, 1000000, (s ≔ s + round(n / 7))); s", u"71428642857", Steps)
QB_EVERYDAY(Gcd, nullptr, u"s ≔ 0; for(n, 1, 1000000, (s ≔ s + gcd(n, 360))); s", u"10499818", Steps)
QB_EVERYDAY(Binomial, nullptr, u"s ≔ 0; for(n, 1, 1000000, (s ≔ s + binomial(20, mod(n, 21)))); s", u"49932140564",
            Steps)
QB_EVERYDAY(IsPrime, nullptr, u"c ≔ 0; for(n, 1, 1000000, if(IsPrime(mod(n, 1000)), inc(c))); c", u"168000",
            Steps)
QB_EVERYDAY(Collatz, nullptr,
            u"c ≔ 0; n ≔ 1; for(k, 1, 30000, (n ≔ k; while(n ≠ 1, (n ≔ if(mod(n, 2) = 0, n / 2, 3⋅n + 1); "
            u"c ≔ c + 1)))); c",
            u"2864311", 2864311)
QB_EVERYDAY(EscapeTime, nullptr,
            u"c ≔ 0; x ≔ 0.0; y ≔ 0.0; t ≔ 0.0; k ≔ 0; for(i, 0, 199, for(j, 0, 199, (x ≔ 0.0; y ≔ 0.0; k ≔ 0; "
            u"while(k < 50 ∧ x⋅x + y⋅y ≤ 4.0, (t ≔ x⋅x − y⋅y + (i/100.0 − 1.5); y ≔ 2⋅x⋅y + (j/100.0 − 1.0); x ≔ t; "
            u"k ≔ k + 1)); c ≔ c + k))); c",
            u"976575", 976575)
QB_EVERYDAY(UntilCompound, nullptr, u"n ≔ 0; s ≔ 0; until((n ≔ n + 1; s ≔ s + n), s > 10^15 ∨ n ≥ 1000000); n",
            u"1000000", Steps)
QB_EVERYDAY(WhileCompound, nullptr,
            u"n ≔ 0; s ≔ 0; while(n < 1000000 ∧ s ≥ 0, (n ≔ n + 1; s ≔ s + mod(n, 7))); s", u"2999998", Steps)
QB_EVERYDAY(DigitSum, nullptr,
            u"s ≔ 0; m ≔ 0; for(n, 1, 100000, (m ≔ n; while(m > 0, (s ≔ s + mod(m, 10); m ≔ floor(m / 10))))); s",
            u"2250001", 488895)
QB_EVERYDAY(NestedReal, nullptr, u"s ≔ 0.0; for(i, 1, 1000, for(j, 1, 1000, (s ≔ s + i⋅0.5 − j/3.0))); s",
            u"83416666.6667", Steps)
QB_EVERYDAY(TwoArguments, u"g ≔ (a, b) ↦ a⋅b − a", u"s ≔ 0; for(n, 1, 1000000, (s ≔ s + g(n, 3))); s",
            u"1000001000000", Steps)
QB_EVERYDAY(ThreeArguments, u"h ≔ (a, b, c) ↦ mod(a + b⋅c, 1000003)",
            u"s ≔ 0; for(n, 1, 1000000, (s ≔ h(s, n, 7))); s", u"21", Steps)
QB_EVERYDAY(Newton, nullptr,
            u"s ≔ 0.0; x ≔ 1.0; for(k, 1, 100000, (x ≔ k⋅1.0; for(i, 1, 10, (x ≔ (x + k/x)/2)); s ≔ s + x)); s",
            u"21101239.636", Steps)
QB_EVERYDAY(VectorMin, FilledVector,
            u"m ≔ 10.0^9; for(i, 1, 1000, for(j, 1, 1000, (m ≔ min(m, v[j] + i)))); m", u"1.25", Steps)
QB_EVERYDAY(ListRecursion, u"L ≔ SequenceList(100); rs ≔ (A, k) ↦ if(k > length(A), 0, A[k] + rs(A, k + 1))",
            u"s ≔ 0; for(n, 1, 1000, (s ≔ s + rs(L, 1))); s", u"5050000", 100000)
QB_EVERYDAY(VarAppend, nullptr, u"L ≔ compute(k, k, 1, 0); for(n, 1, 100000, VarAppend(L, n)); length(L)", u"100000", 100000)
QB_EVERYDAY(SortComparison, u"L ≔ compute(mod(k⋅7919, 10007), k, 1, 10000)",
            u"M ≔ CustomSort(L, left − right); M[1]", u"1", 10000)
QB_EVERYDAY(MonteCarlo, nullptr,
            u"c ≔ 0; x ≔ 0.0; y ≔ 0.0; for(n, 1, 100000, (x ≔ RandomReal(); y ≔ RandomReal(); "
            u"if(x⋅x + y⋅y ≤ 1, inc(c)))); c",
            nullptr, 100000)
QB_EVERYDAY(StringChars, u"t ≔ \"\"; for(n, 1, 100000, (t ≔ t + \"abc\"))",
            u"c ≔ 0; for(i, 1, 300000, if(t[i] = \"a\", inc(c))); c", u"100000", 300000)
// Built-in functions of integers with no typed routine, called through their own bodies.
QB_EVERYDAY(Lcm, nullptr, u"s ≔ 0; for(n, 1, 1000000, (s ≔ s + lcm(n, 12))); s", u"3208333166664", Steps)
QB_EVERYDAY(Factorial, nullptr, u"s ≔ 0; for(n, 1, 1000000, (s ≔ s + factorial(mod(n, 15)))); s",
            u"6261821939459037", Steps)
// The loops' own signals in their bodies.
QB_EVERYDAY(ForContinue, nullptr, u"s ≔ 0; for(k, 1, 1000000, (if(mod(k, 7) = 0, continue()); s ≔ s + k)); s",
            u"428571571429", Steps)
QB_EVERYDAY(ForEachBreak, u"L ≔ SequenceList(1000000)",
            u"s ≔ 0; ForEach(L, x, (if(x > 900000, break()); if(odd(x), continue()); s ≔ s + x)); s",
            u"202500450000", 900001)
QB_EVERYDAY(ForEachVector, FilledVector, u"s ≔ 0.0; for(i, 1, 1000, ForEach(v, x, (s ≔ s + x))); s", u"125125000",
            Steps)

// Structures' members, list elements written, lists of lists and of structures, break(2), repeat, the length of
// a string.
QB_EVERYDAY(StructureMembers, nullptr,
            u"p ≔ struct(\"x\": 0, \"y\": 0); for(k, 1, 1000000, (p.x ≔ p.x + k; p.y ≔ p.y + 1)); p.x",
            u"500000500000", Steps)
QB_EVERYDAY(StructureOscillator, nullptr,
            u"b ≔ struct(\"x\": 0.0, \"v\": 1.0); for(k, 1, 1000000, (b.v ≔ b.v − 0.001⋅b.x; b.x ≔ b.x + 0.001⋅b.v)); "
            u"b.x",
            u"0.826903075641", Steps)
QB_EVERYDAY(StructureArgument, u"n2 ≔ q ↦ q.x^2 + q.y^2",
            u"p ≔ struct(\"x\": 3, \"y\": 4); s ≔ 0; for(n, 1, 1000000, (s ≔ s + n2(p))); s", u"25000000", Steps)
QB_EVERYDAY(ListOfStructures, nullptr,
            u"P ≔ compute(struct(\"x\": k, \"y\": 0), k, 1, 100); for(r, 1, 10000, for(k, 1, 100, "
            u"(P[k].x ≔ P[k].x + 1))); P[5].x",
            u"10005", Steps)
QB_EVERYDAY(ListWrite, nullptr,
            u"L ≔ compute(0, k, 1, 1000); for(i, 1, 1000, for(j, 1, 1000, (L[j] ≔ i + j))); L[1000]", u"2000", Steps)
QB_EVERYDAY(Histogram, nullptr,
            u"H ≔ compute(0, k, 1, 10); for(n, 1, 1000000, (H[1 + mod(n, 10)] ≔ H[1 + mod(n, 10)] + 1)); H[3]",
            u"100000", Steps)
QB_EVERYDAY(IncElement, nullptr, u"H ≔ compute(0, k, 1, 10); for(n, 1, 1000000, inc(H[1 + mod(n, 10)])); H[3]",
            u"100000", Steps)
QB_EVERYDAY(ListOfLists, u"M ≔ compute(SequenceList(100), k, 1, 100)",
            u"s ≔ 0; for(r, 1, 100, for(i, 1, 100, for(j, 1, 100, (s ≔ s + M[i][j])))); s", u"50500000", Steps)
QB_EVERYDAY(BreakTwo, nullptr, u"c ≔ 0; for(i, 1, 1000, for(j, 1, 1000, if(i⋅j > 500000, break(2), inc(c)))); c",
            u"500998", 500999)
QB_EVERYDAY(Repeat, nullptr, u"n ≔ 0; repeat((inc(n); if(n ≥ 1000000, break()))); n", u"1000000", Steps)
QB_EVERYDAY(StringLength, nullptr, u"t ≔ \"hello\"; s ≔ 0; for(n, 1, 1000000, (s ≔ s + length(t))); s", u"5000000",
            Steps)

// Texts in loop bodies (a string function, a comparison, a string reversed), a list of structures walked by
// ForEach, inc of a list's structures' members and of a list's lists' elements.
QB_EVERYDAY(StringPosLoop, nullptr,
            u"s ≔ \"the quick brown fox\"; c ≔ 0; for(n, 1, 1000000, (c ≔ c + StringPos(s, \"fox\"))); c",
            u"17000000", Steps)
QB_EVERYDAY(StringEquality, nullptr, u"w ≔ \"apple\"; c ≔ 0; for(n, 1, 1000000, if(w = \"apple\", inc(c))); c",
            u"1000000", Steps)
QB_EVERYDAY(StringReverse, nullptr,
            u"s ≔ \"abcdefghijklmnopqrstuvwxyz\"; for(n, 1, 20000, (r ≔ \"\"; for(i, 1, 26, (r ≔ s[i] + r)))); r",
            u"zyxwvutsrqponmlkjihgfedcba", 520000)
QB_EVERYDAY(ForEachStructures, u"P ≔ compute(struct(\"x\": k, \"y\": k / 4.0), k, 1, 1000)",
            u"s ≔ 0.0; for(r, 1, 1000, ForEach(P, p, (s ≔ s + p.x ⋅ p.y))); s", u"83458375000", Steps)
QB_EVERYDAY(IncMember, nullptr,
            u"P ≔ compute(struct(\"n\": 0), k, 1, 10); for(n, 1, 1000000, inc(P[1 + mod(n, 10)].n)); P[3].n",
            u"100000", Steps)
QB_EVERYDAY(IncRowEntry, nullptr,
            u"M ≔ compute(compute(0, j, 1, 10), i, 1, 10); for(n, 1, 1000000, inc(M[1 + mod(n, 10)][1 + mod(n, 7)])); "
            u"M[3][3]",
            u"14286", Steps)

// Programs of the same kinds no list had named, as a mathematics user writes them: number theory by trial
// division, lists built by append, quadrature, bisection, Horner's rule, sorting and searching, texts of numbers,
// several names assigned at once, random walks, statistics over a list, characters tested, elements swapped.
QB_EVERYDAY(Totient, nullptr,
            u"s ≔ 0; for(n, 1, 20000, (r ≔ n; m ≔ n; p ≔ 2; while(p⋅p ≤ m, (if(mod(m, p) = 0, (while(mod(m, p) = 0, "
            u"(m ≔ m / p)); r ≔ r − r / p)); p ≔ p + 1)); if(m > 1, (r ≔ r − r / m)); s ≔ s + r)); s",
            u"121590396", 20000)
QB_EVERYDAY(PerfectNumbers, nullptr,
            u"c ≔ 0; for(n, 2, 3000, (t ≔ 0; for(d, 1, n − 1, if(mod(n, d) = 0, (t ≔ t + d))); if(t = n, inc(c)))); c",
            u"3", 4495501)
QB_EVERYDAY(FactorList, nullptr,
            u"s ≔ 0; for(n, 2, 20000, (F ≔ '(); m ≔ n; p ≔ 2; while(p⋅p ≤ m, if(mod(m, p) = 0, (F ≔ append(F, p); "
            u"m ≔ m / p), (p ≔ p + 1))); if(m > 1, (F ≔ append(F, m))); s ≔ s + length(F))); s", u"65533", 19999)
QB_EVERYDAY(Trapezoid, u"f ≔ x ↦ x^2⋅exp(−x)",
            u"a ≔ 0.0; b ≔ 1.0; N ≔ 1000000; h ≔ (b − a)/N; s ≔ (f(a) + f(b))/2; for(k, 1, N − 1, "
            u"(s ≔ s + f(a + k⋅h))); s⋅h", u"0.160602794143", Steps)
QB_EVERYDAY(Bisection, nullptr,
            u"for(r, 1, 20000, (a ≔ 2.0; b ≔ 3.0; while(b − a > 1E-12, (m ≔ (a + b)/2; if(m^3 − 2⋅m − 5 > 0, (b ≔ m), "
            u"(a ≔ m)))))); a", u"2.09455148154", 800000)
QB_EVERYDAY(Horner, u"c ≔ ❨1, −2, 3, −4, 5, −6, 7, −8, 9, −10❩",
            u"s ≔ 0.0; for(i, 1, 100000, (x ≔ i/100000.0; p ≔ 0.0; for(k, 1, 10, (p ≔ p⋅x + c[k])); s ≔ s + p)); s",
            u"−710195.912702", Steps)
QB_EVERYDAY(MatrixVectorLists,
            u"M ≔ compute(compute(1.0/(i + j), j, 1, 100), i, 1, 100); x ≔ compute(1.0, j, 1, 100); "
            u"y ≔ compute(0.0, j, 1, 100)",
            u"for(r, 1, 100, for(i, 1, 100, (t ≔ 0.0; for(j, 1, 100, (t ≔ t + M[i][j]⋅x[j])); y[i] ≔ t))); y[1]",
            u"4.19727850774", Steps)
QB_EVERYDAY(InsertionSort, u"W ≔ compute(mod(k⋅7919, 1009), k, 1, 1000)",
            u"L ≔ W; for(i, 2, 1000, (key ≔ L[i]; j ≔ i − 1; while(j ≥ 1 ∧ L[j] > key, (L[j + 1] ≔ L[j]; j ≔ j − 1)); "
            u"L[j + 1] ≔ key)); L[1]", u"1", 250944)
QB_EVERYDAY(BubbleSort, u"w ≔ ZeroVector(1000); for(k, 1, 1000, (w[k] ≔ mod(k⋅7919, 1009)))",
            u"v ≔ w; n ≔ 1000; for(i, 1, n − 1, for(j, 1, n − i, if(v[j] > v[j + 1], (t ≔ v[j]; v[j] ≔ v[j + 1]; "
            u"v[j + 1] ≔ t)))); v[1]", u"1", 499500)
QB_EVERYDAY(BinarySearch, u"v ≔ ZeroVector(10000); for(k, 1, 10000, (v[k] ≔ 3⋅k))",
            u"c ≔ 0; for(q, 1, 100000, (key ≔ mod(q⋅7, 30000); lo ≔ 1; hi ≔ 10000; f ≔ 0; while(lo ≤ hi, "
            u"(mid ≔ floor((lo + hi)/2); if(v[mid] = key, (f ≔ 1; lo ≔ hi + 1), if(v[mid] < key, (lo ≔ mid + 1), "
            u"(hi ≔ mid − 1))))); c ≔ c + f)); c", u"33330", 1300000)
QB_EVERYDAY(PalindromeStrings, nullptr,
            u"c ≔ 0; for(n, 1, 200000, (t ≔ string(n); if(t = reverse(t), inc(c)))); c", u"1198", 200000)
QB_EVERYDAY(FibonacciMultiple, nullptr,
            u"for(r, 1, 10000, (a, b ≔ 0, 1; for(k, 1, 90, (a, b ≔ b, a + b)))); a", u"2880067194370816120", 900000)
QB_EVERYDAY(PascalRows, nullptr,
            u"for(r, 1, 100, (row ≔ '(1); for(n, 1, 60, (new ≔ '(1); for(k, 1, n − 1, (new ≔ append(new, "
            u"row[k] + row[k + 1]))); row ≔ append(new, 1))))); row[31]", u"118264581564861424", 177000)
QB_EVERYDAY(RandomWalk, nullptr,
            u"x ≔ 0; m ≔ 0; for(n, 1, 200000, (x ≔ x + 2⋅RandomInt(2) − 1; m ≔ max(m, abs(x)))); m", nullptr, 200000)
QB_EVERYDAY(MeanVariance, u"L ≔ compute(sqrt(k), k, 1, 1000000)",
            u"m ≔ 0.0; ForEach(L, x, (m ≔ m + x)); m ≔ m/length(L); v ≔ 0.0; ForEach(L, x, (v ≔ v + (x − m)^2)); "
            u"v/(length(L) − 1)", u"55555.4447212", 2000000)
QB_EVERYDAY(ArctanSum, nullptr, u"s ≔ 0.0; for(n, 1, 1000000, (s ≔ s + arctan(1.0/n))); s", u"14.1171513784", Steps)
QB_EVERYDAY(StringNumbers, nullptr,
            u"t ≔ \"\"; for(n, 1, 20000, (t ≔ t + string(n) + \",\")); length(t)", u"108894", 20000)
QB_EVERYDAY(UpperCount, u"T ≔ \"\"; for(k, 1, 20000, (T ≔ T + \"The Quick Brown Fox Jumps \"))",
            u"c ≔ 0; for(i, 1, length(T), if(ChrIsUpperCase(T[i]), inc(c))); c", u"100000", 520000)
QB_EVERYDAY(VarSwapReversal, u"w ≔ SequenceList(1000)",
            u"L ≔ w; for(r, 1, 1000, for(i, 1, 500, VarSwap(L, i, 1001 − i))); L[1]", u"1", 500000)
QB_EVERYDAY(UntilCosine, nullptr,
            u"k ≔ 0; for(r, 1, 10000, (x ≔ 1.0; until((x ≔ cos(x); inc(k)), abs(x − cos(x)) < 1E-10))); k",
            u"570000", 570000)

// A further survey of everyday programs: Euclid's loop, the Euler and Runge–Kutta methods, a Caesar cipher and words
// counted over a text, texts built in a while, grids and matrices filled and transposed, a sieve in a list, the
// Josephus problem, recursions of two and three arguments, tables in lists, a linear congruential generator,
// continued fractions, Newton by until, SortBy, apply, filter and accumulate with user functions.
constexpr const char16_t* Prose = u"T ≔ \"\"; for(k, 1, 10000, (T ≔ T + \"the quick brown fox jumps \"))";
// Euclid's algorithm on 1000000 and each n: the remainder goes to t before a and b are
// overwritten, since mod(a, b) needs both old values. For n = 6 the pair goes (1000000, 6), (6,
// 4), (4, 2), (2, 0), which adds 2 after three passes. The step count is that of the passes of the
// while, a little over nine per n, not of the 100000 outer turns. Starting with the same large
// number each time makes the first remainder reduce the pair below n at once.
QB_EVERYDAY(EuclidLoop, nullptr,
            u"s ≔ 0; for(n, 1, 100000, (a ≔ 1000000; b ≔ n; while(b ≠ 0, (t ≔ mod(a, b); a ≔ b; b ≔ t)); s ≔ s + a)); "
            u"s", u"2087500", 938473)
QB_EVERYDAY(EulerOde, u"f ≔ (x, y) ↦ x − y^2",
            u"x ≔ 0.0; y ≔ 1.0; h ≔ 1E-6; for(k, 1, 1000000, (y ≔ y + h⋅f(x, y); x ≔ x + h)); y",
            u"0.833383129377", Steps)
QB_EVERYDAY(RungeKutta, u"f ≔ (t, y) ↦ −2⋅t⋅y",
            u"t ≔ 0.0; y ≔ 1.0; h ≔ 1E-5; for(k, 1, 100000, (k1 ≔ f(t, y); k2 ≔ f(t + h/2, y + h/2⋅k1); k3 ≔ f(t + "
            u"h/2, y + h/2⋅k2); k4 ≔ f(t + h, y + h⋅k3); y ≔ y + h/6⋅(k1 + 2⋅k2 + 2⋅k3 + k4); t ≔ t + h)); y",
            u"0.367879441171", 100000)
QB_EVERYDAY(Caesar, Prose,
            u"c ≔ \"\"; for(i, 1, length(T), (k ≔ ord(T[i]); if(k ≥ 97 ∧ k ≤ 122, (k ≔ 97 + mod(k − 94, 26))); c ≔ c "
            u"+ chr(k))); c[1] + c[259997]", u"wp", 260000)
QB_EVERYDAY(WordCount, Prose,
            u"w ≔ 0; inw ≔ false; for(i, 1, length(T), if(T[i] = \" \", (inw ≔ false), if(¬inw, (inw ≔ true; "
            u"inc(w))))); w", u"50000", 260000)
QB_EVERYDAY(StringWhile, nullptr,
            u"t ≔ \"\"; k ≔ 0; while(length(t) < 100000, (inc(k); t ≔ t + chr(97 + mod(k, 26)))); t[99999]",
            u"d", 100000)
QB_EVERYDAY(RunningMaxIf, u"L ≔ compute(mod(k⋅7919, 100003), k, 1, 1000)",
            u"for(r, 1, 1000, (m ≔ L[1]; for(i, 2, length(L), if(L[i] > m, (m ≔ L[i]))))); m", u"99984", 999000)
QB_EVERYDAY(GridLists, nullptr,
            u"G ≔ compute(compute(0, j, 1, 300), i, 1, 300); for(r, 1, 10, for(i, 1, 300, for(j, 1, 300, (G[i][j] ≔ "
            u"i⋅j + r)))); G[300][300]", u"90010", 900000)
QB_EVERYDAY(HilbertFill, nullptr,
            u"for(r, 1, 10, (A ≔ ZeroMatrix(300); for(i, 1, 300, for(j, 1, 300, (A[i, j] ≔ 1/(i + j − 1.0)))))); "
            u"A[300, 300]", u"0.0016694490818", 900000)
QB_EVERYDAY(DotSum, u"x ≔ compute(k/1000.0, k, 1, 1000); y ≔ compute(1.0 − k/1000.0, k, 1, 1000)",
            u"s ≔ 0.0; for(r, 1, 1000, (s ≔ s + ∑(x[k]⋅y[k], k, 1, 1000))); s", u"166666.5", Steps)
QB_EVERYDAY(Transpose, u"A ≔ ZeroMatrix(300); for(i, 1, 300, for(j, 1, 300, (A[i, j] ≔ i − j/1000.0)))",
            u"for(r, 1, 10, (B ≔ ZeroMatrix(300); for(i, 1, 300, for(j, 1, 300, (B[j, i] ≔ A[i, j]))))); B[2, 1]",
            u"0.998", 900000)
QB_EVERYDAY(SieveList, nullptr,
            u"N ≔ 1000000; L ≔ compute(1, k, 1, N); L[1] ≔ 0; for(i, 2, 1000, if(L[i] = 1, (j ≔ i⋅i; while(j ≤ N, "
            u"(L[j] ≔ 0; j ≔ j + i))))); c ≔ 0; ForEach(L, x, (c ≔ c + x)); c", u"78498", Steps)
QB_EVERYDAY(Josephus, nullptr,
            u"L ≔ SequenceList(5000); q ≔ 0; while(length(L) > 1, (q ≔ mod(q + 2, length(L)); L ≔ remove(L, q + 1))); "
            u"L[1]", u"2864", 4999)
QB_EVERYDAY(JosephusVarRemove, nullptr,
            u"L ≔ SequenceList(5000); q ≔ 0; while(length(L) > 1, (q ≔ mod(q + 2, length(L)); VarRemove(L, q + 1))); "
            u"L[1]", u"2864", 4999)
QB_EVERYDAY(CollatzLongest, nullptr,
            u"best ≔ 0; arg ≔ 0; for(k, 1, 30000, (n ≔ k; c ≔ 0; while(n ≠ 1, (if(even(n), (n ≔ n/2), (n ≔ 3⋅n + 1)); "
            u"inc(c))); if(c > best, (best ≔ c; arg ≔ k)))); arg", u"26623", 2864311)
QB_EVERYDAY(PrimeGap, nullptr,
            u"p ≔ 2; g ≔ 0; for(n, 3, 200000, if(IsPrime(n), (if(n − p > g, (g ≔ n − p)); p ≔ n))); g", u"86", 199998)
QB_EVERYDAY(Tak, u"tak ≔ (x, y, z) ↦ if(y < x, tak(tak(x − 1, y, z), tak(y − 1, z, x), tak(z − 1, x, y)), z)",
            u"tak(18, 12, 6)", u"7", 63609)
QB_EVERYDAY(Ackermann, u"ack ≔ (m, n) ↦ if(m = 0, n + 1, if(n = 0, ack(m − 1, 1), ack(m − 1, ack(m, n − 1))))",
            u"s ≔ 0; for(r, 1, 10, (s ≔ s + ack(3, 4))); s", u"1250", 103070)
QB_EVERYDAY(CoinChange, nullptr,
            u"W ≔ compute(0, k, 0, 100000); W[1] ≔ 1; ForEach('(1, 2, 5, 10, 20, 50, 100, 200), c, for(a, c + 1, "
            u"100001, (W[a] ≔ mod(W[a] + W[a − c], 1000000007)))); W[100001]", u"836633026", 799620)
QB_EVERYDAY(MemoRecursion, u"fibm ≔ n ↦ if(n ≤ 2, 1, if(memo[n] > 0, memo[n], (memo[n] ≔ fibm(n − 1) + fibm(n − 2))))",
            u"s ≔ 0; for(r, 1, 1000, (memo ≔ compute(0, k, 1, 60); s ≔ s + mod(fibm(60), 1000))); s", u"920000", 117000)
QB_EVERYDAY(Lcg, nullptr,
            u"x ≔ 12345; s ≔ 0; for(n, 1, 1000000, (x ≔ mod(1103515245⋅x + 12345, 2^31); s ≔ s + mod(x, 100))); s",
            u"49526148", Steps)
QB_EVERYDAY(DigitHistogram, nullptr,
            u"H ≔ compute(0, k, 1, 10); for(n, 1, 100000, (m ≔ n; while(m > 0, (d ≔ mod(m, 10); H[d + 1] ≔ H[d + 1] + "
            u"1; m ≔ floor(m/10))))); H[2]", u"50001", 488895)
QB_EVERYDAY(ContinuedFraction, nullptr,
            u"s ≔ 0; for(k, 2, 100001, (x ≔ sqrt(k + 0.5); for(j, 1, 6, (a ≔ floor(x); s ≔ s + a; x ≔ 1/(x − a))))); s",
            u"27825900", 600000)
QB_EVERYDAY(NewtonUntil, nullptr,
            u"s ≔ 0.0; for(k, 1, 100000, (x ≔ k⋅1.0; until((y ≔ x; x ≔ (x + k/x)/2), abs(x − y) < 1E-12⋅x); s ≔ s + "
            u"x)); s", u"21082008.9739", 1288462)
QB_EVERYDAY(HappyNumbers, nullptr,
            u"c ≔ 0; for(n, 1, 100000, (m ≔ n; while(m ≠ 1 ∧ m ≠ 4, (t ≔ 0; while(m > 0, (d ≔ mod(m, 10); t ≔ t + "
            u"d⋅d; m ≔ floor(m/10))); m ≔ t)); if(m = 1, inc(c)))); c", u"14377", 2315430)
QB_EVERYDAY(SortByFunction, u"L ≔ compute(mod(k⋅7919, 10007), k, 1, 10000)",
            u"M ≔ SortBy(L, x ↦ mod(x⋅31, 1009)); M[1]", u"8072", 10000)
QB_EVERYDAY(ApplyFunction, u"L ≔ SequenceList(1000)",
            u"s ≔ 0; for(r, 1, 1000, (M ≔ apply(L, x ↦ x^2 + 1); s ≔ s + M[1000])); s", u"1000001000", Steps)
QB_EVERYDAY(FilterPredicate, u"L ≔ SequenceList(1000)",
            u"s ≔ 0; for(r, 1, 1000, (E ≔ filter(L, x ↦ mod(x, 3) = 0); s ≔ s + length(E))); s", u"333000", Steps)
QB_EVERYDAY(AccumulateFold, u"L ≔ SequenceList(1000)",
            u"s ≔ 0; for(r, 1, 1000, (s ≔ s + accumulate(L, 0, (a, b) ↦ a + b⋅b))); s", u"333833500000", Steps)
QB_EVERYDAY(MatrixProduct,
            u"A ≔ ZeroMatrix(60); B ≔ ZeroMatrix(60); for(i, 1, 60, for(j, 1, 60, (A[i, j] ≔ 1/(i + j − 1.0); B[i, j] "
            u"≔ i − j)))",
            u"C ≔ ZeroMatrix(60); for(i, 1, 60, for(j, 1, 60, (t ≔ 0.0; for(k, 1, 60, (t ≔ t + A[i, k]⋅B[k, j])); "
            u"C[i, j] ≔ t))); C[60, 1]", u"18.1601275359", 216000)
QB_EVERYDAY(BinaryString, nullptr,
            u"for(n, 1, 50000, (t ≔ \"\"; m ≔ n; while(m > 0, (t ≔ string(mod(m, 2)) + t; m ≔ floor(m/2))))); t",
            u"1100001101010000", 734481)
QB_EVERYDAY(LeapYears, nullptr,
            u"c ≔ 0; for(y, 1, 1000000, if(mod(y, 4) = 0 ∧ (mod(y, 100) ≠ 0 ∨ mod(y, 400) = 0), inc(c))); c",
            u"242500", Steps)
QB_EVERYDAY(PythagoreanTriples, nullptr,
            u"c ≔ 0; for(a, 1, 1000, for(b, a, 1000, (h ≔ a^2 + b^2; r ≔ floor(sqrt(h)); if(r⋅r = h ∧ r ≤ 1000, "
            u"inc(c))))); c", u"881", 500500)
QB_EVERYDAY(ExpSeries, nullptr,
            u"s ≔ 0.0; for(k, 1, 100000, (x ≔ k/100000.0; t ≔ 1.0; ex ≔ 1.0; j ≔ 0; until((inc(j); t ≔ t⋅x/j; ex ≔ ex "
            u"+ t), t < 1E-16); s ≔ s + ex)); s", u"171829.041988", 1453924)
// Aggregates inside loops: ∑ over a short range, partial sums of a series, the extrema and sum of a list.
QB_EVERYDAY(ShortSum, nullptr, u"s ≔ 0; for(n, 1, 200000, (s ≔ s + ∑(k^2, k, 1, 5))); s", u"11000000", 200000)
QB_EVERYDAY(HarmonicPartials, nullptr, u"s ≔ 0.0; for(n, 1, 2000, (s ≔ s + ∑(1.0/k, k, 1, n))); s",
            u"14364.9145753", 2001000)
QB_EVERYDAY(ListExtrema, nullptr,
            u"L ≔ compute(mod(7⋅k, 11), k, 1, 10); s ≔ 0; for(n, 1, 200000, (L[1 + mod(n, 10)] ≔ n; s ≔ s + max(L) "
            u"− min(L) + sum(L))); s",
            u"199993800354", 200000)
// A text chosen by an if, then compared.
QB_EVERYDAY(TextChoice, nullptr,
            u"c ≔ 0; for(n, 1, 1000000, (w ≔ if(even(n), \"even\", \"odd\"); if(w = \"odd\", inc(c)))); c", u"500000",
            Steps)

// A third survey, of integers, number theory, lists, sets and recursion: digits by mod and floor, lcm and modular
// powers in loops, Goldbach pairs, lists reversed, merged, searched by nested loops and sorted by a recursion,
// nested lists flattened, sets tested and combined, dynamic programmes in lists and a matrix, partitions and
// queens by recursion, the built-in factorisation, gcd folded over a list.
QB_EVERYDAY(ArmstrongNumbers, nullptr,
            u"c ≔ 0; for(n, 1, 100000, (m ≔ n; k ≔ 0; while(m > 0, (inc(k); m ≔ floor(m/10))); m ≔ n; t ≔ 0; "
            u"while(m > 0, (t ≔ t + mod(m, 10)^k; m ≔ floor(m/10))); if(t = n, inc(c)))); c",
            u"19", 977790)
QB_EVERYDAY(DigitReversal, nullptr,
            u"c ≔ 0; for(n, 1, 200000, (m ≔ n; r ≔ 0; while(m > 0, (r ≔ 10⋅r + mod(m, 10); m ≔ floor(m/10))); if(r "
            u"= n, inc(c)))); c",
            u"1198", 1088895)
QB_EVERYDAY(LcmRange, nullptr,
            u"for(r, 1, 25000, (l ≔ 1; for(k, 1, 40, (l ≔ lcm(l, k))))); l",
            u"5342931457063200", Steps)
QB_EVERYDAY(ModPow, nullptr,
            u"s ≔ 0; for(a, 1, 50000, (r ≔ 1; b ≔ a; n ≔ 1000001; while(n > 0, (if(odd(n), (r ≔ mod(r⋅b, "
            u"1000003))); b ≔ mod(b⋅b, 1000003); n ≔ floor(n/2))); s ≔ s + r)); s",
            u"25025400168", Steps)
QB_EVERYDAY(Goldbach, nullptr,
            u"c ≔ 0; for(n, 2, 1000, for(p, 2, n, if(IsPrime(p) ∧ IsPrime(2⋅n − p), inc(c)))); c",
            u"26551", 499500)
QB_EVERYDAY(ListMaxForEach, u"L ≔ compute(mod(k⋅7919, 100003), k, 1, 1000)",
            u"for(r, 1, 1000, (m ≔ 0; ForEach(L, x, (m ≔ max(m, x))))); m",
            u"99984", Steps)
QB_EVERYDAY(ListReverse, u"L ≔ SequenceList(1000)",
            u"for(r, 1, 100, (R ≔ '(); for(i, 1, length(L), (R ≔ append(R, L[length(L) + 1 − i]))))); R[1]",
            u"1000", 100000)
QB_EVERYDAY(RunningMaxima, u"L ≔ compute(mod(k⋅7919, 100003), k, 1, 1000)",
            u"for(r, 1, 1000, (M ≔ L; for(i, 2, length(L), (M[i] ≔ max(M[i − 1], L[i]))))); M[500]",
            u"99798", 999000)
QB_EVERYDAY(TwoSum, u"L ≔ compute(mod(k⋅7919, 1009), k, 1, 1000)",
            u"c ≔ 0; for(i, 1, 999, for(j, i + 1, 1000, if(L[i] + L[j] = 1000, inc(c)))); c",
            u"491", 499500)
QB_EVERYDAY(Inversions, u"L ≔ compute(mod(k⋅7919, 10007), k, 1, 1000)",
            u"c ≔ 0; for(i, 1, 999, for(j, i + 1, 1000, if(L[i] > L[j], inc(c)))); c",
            u"250914", 499500)
QB_EVERYDAY(MergeSorted, u"A ≔ compute(3⋅k, k, 1, 50000); B ≔ compute(2⋅k + 1, k, 1, 50000)",
            u"C ≔ '(); p ≔ 1; q ≔ 1; while(p ≤ length(A) ∧ q ≤ length(B), if(A[p] ≤ B[q], (C ≔ append(C, A[p]); "
            u"inc(p)), (C ≔ append(C, B[q]); inc(q)))); while(p ≤ length(A), (C ≔ append(C, A[p]); inc(p))); "
            u"while(q ≤ length(B), (C ≔ append(C, B[q]); inc(q))); C[50000]",
            u"60001", 100000)
QB_EVERYDAY(QuickSort, u"L ≔ compute(mod(k⋅7919, 10007), k, 1, 2000); qs ≔ A ↦ if(length(A) ≤ 1, A, "
            u"catenate(qs(filter(rest(A), x ↦ x < A[1])), '(A[1]), qs(filter(rest(A), x ↦ x ≥ A[1]))))",
            u"for(r, 1, 10, (S ≔ qs(L))); S[1000]",
            u"5012", 20790)
QB_EVERYDAY(Flatten, u"N ≔ compute(compute('(k, '(j, '(k + j))), j, 1, 10), k, 1, 100); fl ≔ A ↦ if(IsList(A), accumulate(A, "
            u"'(), (a, b) ↦ catenate(a, fl(b))), '(A))",
            u"for(r, 1, 10, (F ≔ fl(N))); length(F)",
            u"3000", 61010)
QB_EVERYDAY(SetMembership, u"S ≔ set(); for(k, 1, 1000, (S ≔ union(S, set(7⋅k))))",
            u"c ≔ 0; for(n, 1, 1000000, if(ElementOf(mod(n, 10007), S), inc(c))); c",
            u"100000", Steps)
QB_EVERYDAY(SetUnionIntersection, u"A ≔ set(); B ≔ set(); for(k, 1, 1000, (A ≔ union(A, set(2⋅k)); B ≔ union(B, set(3⋅k))))",
            u"s ≔ 0; for(r, 1, 500, (s ≔ s + length(union(A, B)) + length(intersection(A, B)))); s",
            u"1000000", 1500000)
QB_EVERYDAY(HistogramForEach, u"L ≔ compute(mod(k⋅7919, 100003), k, 1, 1000000)",
            u"H ≔ compute(0, k, 1, 7); ForEach(L, x, inc(H[1 + mod(x, 7)])); H[1]",
            u"142864", Steps)
QB_EVERYDAY(CatalanNumbers, nullptr,
            u"for(r, 1, 20, (C ≔ compute(0, k, 0, 300); C[1] ≔ 1; for(n, 1, 300, (t ≔ 0; for(i, 0, n − 1, (t ≔ "
            u"mod(t + C[i + 1]⋅C[n − i], 1000000007))); C[n + 1] ≔ t)))); C[301]",
            u"718512182", 903000)
QB_EVERYDAY(LongestIncreasing, u"L ≔ compute(mod(k⋅7919, 10007), k, 1, 1000)",
            u"D ≔ compute(1, k, 1, 1000); for(i, 2, 1000, for(j, 1, i − 1, if(L[j] < L[i] ∧ D[j] + 1 > D[i], (D[i] "
            u"≔ D[j] + 1)))); max(D)",
            u"31", 499500)
QB_EVERYDAY(Knapsack, u"wt ≔ compute(10 + mod(k⋅37, 90), k, 1, 100); val ≔ compute(1 + mod(k⋅53, 97), k, 1, 100)",
            u"K ≔ compute(0, c, 0, 10000); for(i, 1, 100, (w ≔ wt[i]; for(c, 0, 10000 − w, (j ≔ 10001 − c; K[j] ≔ "
            u"max(K[j], K[j − w] + val[i]))))); K[10001]",
            u"4880", 994680)
QB_EVERYDAY(Levenshtein, u"s ≔ \"\"; t ≔ \"\"; for(k, 1, 300, (s ≔ s + chr(97 + mod(k⋅7, 26)); t ≔ t + chr(97 + mod(k⋅11, 26))))",
            u"for(r, 1, 5, (D ≔ ZeroMatrix(301); for(i, 1, 300, (D[i + 1, 1] ≔ i; D[1, i + 1] ≔ i)); for(i, 1, 300, "
            u"for(j, 1, 300, (D[i + 1, j + 1] ≔ min(min(D[i, j + 1] + 1, D[i + 1, j] + 1), D[i, j] + if(s[i] = "
            u"t[j], 0, 1))))))); D[301, 301]",
            u"277", 450000)
QB_EVERYDAY(Partitions, u"p ≔ (n, m) ↦ if(n = 0, 1, if(n < 0 ∨ m = 0, 0, p(n − m, m) + p(n, m − 1)))",
            u"p(40, 40)",
            u"37338", 455647)
QB_EVERYDAY(NQueens, u"N ≔ 8; C ≔ compute(0, k, 1, N); U ≔ compute(0, k, 1, 2⋅N); V ≔ compute(0, k, 1, 2⋅N); q ≔ r ↦ if(r > "
            u"N, 1, ∑(if(C[c] = 0 ∧ U[r + c] = 0 ∧ V[r − c + N] = 0, (C[c] ≔ 1; U[r + c] ≔ 1; V[r − c + N] ≔ 1; v ≔ "
            u"q(r + 1); C[c] ≔ 0; U[r + c] ≔ 0; V[r − c + N] ≔ 0; v), 0), c, 1, N))",
            u"s ≔ 0; for(k, 1, 10, (s ≔ s + q(1))); s",
            u"920", 20570)
QB_EVERYDAY(PrimeFactorsBuiltin, nullptr,
            u"s ≔ 0; for(n, 2, 100000, (s ≔ s + length(PrimeFactors(n)))); s",
            u"343614", 99999)
QB_EVERYDAY(GcdFold, u"L ≔ compute(6⋅mod(k⋅7919, 1009) + 6, k, 1, 1000)",
            u"s ≔ 0; for(r, 1, 1000, (g ≔ 0; ForEach(L, x, (g ≔ gcd(g, x))); s ≔ s + g)); s",
            u"6000", Steps)
QB_EVERYDAY(GcdAccumulate, u"L ≔ compute(6⋅mod(k⋅7919, 1009) + 6, k, 1, 1000)",
            u"s ≔ 0; for(r, 1, 1000, (s ≔ s + accumulate(L, 0, gcd))); s",
            u"6000", Steps)

// A survey of reals, complex numbers, vectors and matrices, texts and structures: Simpson's rule, π by its series,
// the logistic map, an escape-time count in complex numbers, a dot product and norm, Gaussian elimination, power
// iteration, a polynomial's derivative in a list, a median by sort, a one-pass deviation, vowels counted, texts
// upper-cased, joined and run-length encoded, digits parsed, anagrams, hexadecimal and Roman numerals, distances,
// centroids and particles in structures, a walk over a grid in a matrix.
constexpr const char16_t* Runs = u"T ≔ \"\"; for(k, 1, 10000, (T ≔ T + \"aaabccddddeffg\"))";
// Five hundred points as structures, spread by remainders instead of random numbers so that the
// results can be stated in advance. The point for k = 1 is (3.7, 9.1), and for k = 3 it is (1,
// 6.7), since 111 leaves 10 by 101 and 273 leaves 67 by 103. No two points coincide, because the
// pair of remainders repeats only after 101⋅103 = 10403. PointDistances and Centroid both rest on
// these values. VectorDistances forms the same points as vectors and must give the same sum, so a
// change here has to be made there too.
constexpr const char16_t* Scatter =
    u"P ≔ compute(struct(\"x\": mod(k⋅37, 101)/10.0, \"y\": mod(k⋅91, 103)/10.0), k, 1, 500)";
// Simpson's rule for sin(x)⋅exp(−x/5) from 0 to 10. The two ends enter once, outside the loop, odd
// k with weight 4 and even k with weight 2, and the sum is multiplied by h/3 at the end. The rule
// needs an even number of intervals, which N = 1000000 satisfies. The loop makes N − 1 passes,
// counted as a full million. The exact integral, (1 + exp(−2)⋅(cos(10)⋅(−1) − sin(10)/5))/1.04,
// confirms the expected 1.08488560891.
QB_EVERYDAY(Simpson, u"f ≔ x ↦ sin(x)⋅exp(−x/5)",
            u"a ≔ 0.0; b ≔ 10.0; N ≔ 1000000; h ≔ (b − a)/N; s ≔ f(a) + f(b); for(k, 1, N − 1, (s ≔ s + if(odd(k), 4, "
            u"2)⋅f(a + k⋅h))); s⋅h/3", u"1.08488560891", Steps)
QB_EVERYDAY(PiSeries, nullptr,
            u"s ≔ 0.0; k ≔ 0; t ≔ 1.0; while(abs(t) > 1E-6, (t ≔ (−1)^k/(2⋅k + 1); s ≔ s + t; inc(k))); 4⋅s",
            u"3.14159465359", 500001)
QB_EVERYDAY(LogisticMap, nullptr,
            u"c ≔ 0; for(r, 1, 1000, (x ≔ 0.5; mu ≔ 2.8 + r/2000.0; for(n, 1, 1000, (x ≔ mu⋅x⋅(1 − x); if(x > 0.5, "
            u"inc(c)))))); c", u"936000", Steps)
QB_EVERYDAY(MandelbrotComplex, nullptr,
            u"c ≔ 0; for(a, 0, 199, for(b, 0, 199, (w ≔ (a/100.0 − 1.5) + (b/100.0 − 1.0)⋅i; z ≔ 0; k ≔ 0; "
            u"while(k < 50 ∧ abs(z) ≤ 2, (z ≔ z^2 + w; inc(k))); c ≔ c + k))); c", u"976575", 976575)
QB_EVERYDAY(DotNorm, u"u ≔ RealVector(compute(k/1000.0, k, 1, 1000)); v ≔ RealVector(compute(1.0 − k/1000.0, k, 1, 1000))",
            u"for(r, 1, 1000, (d ≔ 0.0; nn ≔ 0.0; for(k, 1, 1000, (d ≔ d + u[k]⋅v[k]; nn ≔ nn + u[k]^2)))); d/sqrt(nn)",
            u"9.1218590536", Steps)
QB_EVERYDAY(GaussElimination,
            u"n ≔ 40; A ≔ ZeroMatrix(n); b ≔ ZeroVector(n); for(p, 1, n, (for(q, 1, n, (A[p, q] ≔ 1/(p + q − 1.0) + "
            u"if(p = q, 1.0, 0.0))); b[p] ≔ p⋅1.0))",
            u"for(r, 1, 20, (M ≔ A; c ≔ b; for(k, 1, n − 1, for(p, k + 1, n, (m ≔ M[p, k]/M[k, k]; for(q, k, n, (M[p, "
            u"q] ≔ M[p, q] − m⋅M[k, q])); c[p] ≔ c[p] − m⋅c[k]))); x ≔ ZeroVector(n); for(s, 1, n, (p ≔ n + 1 − s; "
            u"t ≔ c[p]; for(q, p + 1, n, (t ≔ t − M[p, q]⋅x[q])); x[p] ≔ t/M[p, p])))); x[1]", u"−3.71321435107", 442000)
QB_EVERYDAY(PowerIteration, u"n ≔ 50; A ≔ ZeroMatrix(n); for(p, 1, n, for(q, 1, n, (A[p, q] ≔ 1/(p + q − 1.0))))",
            u"x ≔ ZeroVector(n); y ≔ ZeroVector(n); for(p, 1, n, (x[p] ≔ 1.0)); lam ≔ 0.0; for(it, 1, 200, (for(p, 1, n, "
            u"(t ≔ 0.0; for(q, 1, n, (t ≔ t + A[p, q]⋅x[q])); y[p] ≔ t)); nrm ≔ 0.0; for(p, 1, n, (nrm ≔ nrm + y[p]^2)); "
            u"nrm ≔ sqrt(nrm); for(p, 1, n, (x[p] ≔ y[p]/nrm)); lam ≔ nrm)); lam", u"2.07629668313", 520000)
QB_EVERYDAY(PolynomialDerivative, u"c ≔ '(1.0, −2.0, 3.0, −4.0, 5.0, −6.0, 7.0, −8.0, 9.0, −10.0, 11.0, −12.0)",
            u"s ≔ 0; for(r, 1, 20000, (d ≔ '(); for(k, 2, length(c), (d ≔ append(d, (k − 1)⋅c[k]))); s ≔ s + d[11])); s",
            u"−2640000", 220000)
QB_EVERYDAY(MedianSort, u"L ≔ compute(mod(k⋅7919, 10007)/7.0, k, 1, 1001)",
            u"s ≔ 0.0; for(r, 1, 1000, (M ≔ sort(L); s ≔ s + M[501])); s", u"714714.285714", 1001000)
QB_EVERYDAY(DeviationOnePass, u"L ≔ compute(mod(k⋅7919, 10007)/7.0, k, 1, 1000000)",
            u"s1 ≔ 0.0; s2 ≔ 0.0; n ≔ 0; ForEach(L, x, (inc(n); s1 ≔ s1 + x; s2 ≔ s2 + x^2)); sqrt((s2 − s1^2/n)/(n − 1))",
            u"412.681775641", Steps)
QB_EVERYDAY(VowelsContains, Prose,
            u"c ≔ 0; for(p, 1, length(T), if(StringContains(\"aeiou\", T[p]), inc(c))); c", u"60000", 260000)
QB_EVERYDAY(VowelsOr, Prose,
            u"c ≔ 0; for(p, 1, length(T), (ch ≔ T[p]; if(ch = \"a\" ∨ ch = \"e\" ∨ ch = \"i\" ∨ ch = \"o\" ∨ ch = \"u\", "
            u"inc(c)))); c", u"60000", 260000)
QB_EVERYDAY(UpperCaseChars, Prose, u"t ≔ \"\"; for(p, 1, length(T), (t ≔ t + UpperCase(T[p]))); t[5] + t[259999]",
            u"QS", 260000)
QB_EVERYDAY(JoinAppended, nullptr,
            u"W ≔ '(); for(k, 1, 20000, (W ≔ append(W, string(k)))); t ≔ join(W, \",\"); length(t)", u"108893", 20000)
QB_EVERYDAY(RunLength, Runs,
            u"R ≔ \"\"; n ≔ length(T); p ≔ 1; while(p ≤ n, (ch ≔ T[p]; j ≔ p; while(j < n ∧ T[j + 1] = ch, inc(j)); "
            u"R ≔ R + string(j − p + 1) + ch; p ≔ j + 1)); length(R)", u"140000", 140000)
QB_EVERYDAY(ParseDigits, u"S ≔ compute(string(k⋅7919), k, 1, 100000)",
            u"s ≔ 0; ForEach(S, t, (v ≔ 0; for(p, 1, length(t), (v ≔ 10⋅v + ord(t[p]) − 48)); s ≔ s + v)); s",
            u"39595395950000", 100000)
QB_EVERYDAY(AnagramSort,
            u"A ≔ compute(string(k⋅7919), k, 1, 20000); B ≔ compute(reverse(string(k⋅7919 + mod(k, 2))), k, 1, 20000)",
            u"c ≔ 0; for(k, 1, 20000, if(sort(ToList(A[k])) = sort(ToList(B[k])), inc(c))); c", u"10000", 20000)
QB_EVERYDAY(HexDigits, nullptr,
            u"D ≔ \"0123456789ABCDEF\"; for(n, 1, 100000, (t ≔ \"\"; m ≔ n; while(m > 0, (t ≔ D[mod(m, 16) + 1] + t; "
            u"m ≔ floor(m/16))))); t", u"186A0", 430100)
QB_EVERYDAY(RomanNumerals,
            u"V ≔ '(1000, 900, 500, 400, 100, 90, 50, 40, 10, 9, 5, 4, 1); Sy ≔ '(\"M\", \"CM\", \"D\", \"CD\", \"C\", "
            u"\"XC\", \"L\", \"XL\", \"X\", \"IX\", \"V\", \"IV\", \"I\")",
            u"c ≔ 0; for(n, 1, 3999, (r ≔ \"\"; m ≔ n; for(k, 1, 13, while(m ≥ V[k], (r ≔ r + Sy[k]; m ≔ m − V[k]))); "
            u"c ≔ c + length(r))); c", u"30000", 3999)
QB_EVERYDAY(PointDistances, Scatter,
            u"s ≔ 0.0; for(a, 1, 500, for(b, a + 1, 500, (s ≔ s + sqrt((P[a].x − P[b].x)^2 + (P[a].y − P[b].y)^2)))); s",
            u"664450.049446", 124750)
QB_EVERYDAY(Centroid, Scatter,
            u"for(r, 1, 1000, (cx ≔ 0.0; cy ≔ 0.0; ForEach(P, q, (cx ≔ cx + q.x; cy ≔ cy + q.y)); cx ≔ cx/length(P); "
            u"cy ≔ cy/length(P))); cx + cy", u"10.1274", 500000)
QB_EVERYDAY(Particles, nullptr,
            u"Q ≔ compute(struct(\"x\": k/100.0, \"v\": 0.0), k, 1, 100); dt ≔ 0.001; for(t, 1, 10000, for(k, 1, "
            u"100, (Q[k].v ≔ Q[k].v − dt⋅Q[k].x; Q[k].x ≔ Q[k].x + dt⋅Q[k].v))); Q[100].x", u"−0.838799291637", Steps)
QB_EVERYDAY(GridWalk, nullptr,
            u"G ≔ ZeroMatrix(80); x ≔ 40; y ≔ 40; d ≔ 0; for(s, 1, 200000, (if(G[x, y] = 0, (d ≔ mod(d + 1, 4); G[x, y] "
            u"≔ 1), (d ≔ mod(d + 3, 4); G[x, y] ≔ 0)); if(d = 0, inc(y), if(d = 1, inc(x), if(d = 2, dec(y), dec(x)))); "
            u"x ≔ mod(x − 1, 80) + 1; y ≔ mod(y − 1, 80) + 1)); ∑(∑(G[p, q], q, 1, 80), p, 1, 80)", u"3260", 200000)
// A survey of recursion over lists whose value is a number or a truth (i138fn2): sum, maximum, count, dot
// product of reals, a sorted test, binary search by halves, a predicate by name, a variable read.
QB_EVERYDAY(RecursiveSum, u"M ≔ compute(mod(k⋅7919, 10007), k, 1, 100); sm ≔ A ↦ if(length(A) = 0, 0, first(A) + "
            u"sm(rest(A)))", u"s ≔ 0; for(r, 1, 1000, (s ≔ s + sm(M))); s", u"503328000", 101000)
QB_EVERYDAY(RecursiveMax, u"M ≔ compute(mod(k⋅7919, 10007), k, 1, 100); mx ≔ A ↦ if(length(A) = 1, first(A), "
            u"max(first(A), mx(rest(A))))", u"for(r, 1, 1000, (m ≔ mx(M))); m", u"9930", 100000)
QB_EVERYDAY(RecursiveCount, u"M ≔ compute(mod(k⋅7919, 10007), k, 1, 100); cnt ≔ (A, x) ↦ if(length(A) = 0, 0, "
            u"if(first(A) = x, 1, 0) + cnt(rest(A), x))", u"c ≔ 0; for(r, 1, 1000, (c ≔ c + cnt(M, M[mod(r, 100) + 1]))); c",
            u"1000", 101000)
QB_EVERYDAY(RecursiveDot, u"R ≔ compute(k/8.0, k, 1, 100); dp ≔ (A, B) ↦ if(length(A) = 0, 0.0, first(A)⋅first(B) + "
            u"dp(rest(A), rest(B)))", u"for(r, 1, 1000, (d ≔ dp(R, R))); d", u"5286.71875", 101000)
QB_EVERYDAY(RecursiveSorted, u"S ≔ compute(3⋅k, k, 1, 100); srt ≔ A ↦ if(length(A) ≤ 1, true, first(A) ≤ A[2] ∧ "
            u"srt(rest(A)))", u"c ≔ 0; for(r, 1, 1000, if(srt(S), inc(c))); c", u"1000", 100000)
QB_EVERYDAY(BinarySearchHalves, u"S ≔ compute(3⋅k, k, 1, 100); bs ≔ (A, x) ↦ if(length(A) = 1, first(A) = x, "
            u"if(x ≤ last(first(A, floor(length(A)/2))), bs(first(A, floor(length(A)/2)), x), bs(last(A, length(A) "
            u"− floor(length(A)/2)), x)))", u"c ≔ 0; for(q, 1, 1000, if(bs(S, q), inc(c))); c", u"100", 1000)
QB_EVERYDAY(RecursiveCountByName, u"M ≔ compute(mod(k⋅7919, 10007), k, 1, 100); ev ≔ x ↦ mod(x, 2) = 0; "
            u"ce ≔ A ↦ if(length(A) = 0, 0, if(ev(first(A)), 1, 0) + ce(rest(A)))",
            u"c ≔ 0; for(r, 1, 1000, (c ≔ c + ce(M))); c", u"48000", 101000)
QB_EVERYDAY(RecursiveCountAbove, u"M ≔ compute(mod(k⋅7919, 10007), k, 1, 100); t ≔ 5000; ca ≔ A ↦ if(length(A) = 0, "
            u"0, if(first(A) > t, 1, 0) + ca(rest(A)))", u"c ≔ 0; for(r, 1, 1000, (c ≔ c + ca(M))); c", u"50000", 101000)
QB_EVERYDAY(RecursiveCountByPredicate, u"M ≔ compute(mod(k⋅7919, 10007), k, 1, 100); ev ≔ x ↦ mod(x, 2) = 0; "
            u"cp ≔ (A, p) ↦ if(length(A) = 0, 0, if(p(first(A)), 1, 0) + cp(rest(A), p))",
            u"c ≔ 0; for(r, 1, 1000, (c ≔ c + cp(M, ev))); c", u"48000", 101000)
// A fourth survey, of exact rationals, number theory by the built-ins and recursion and while patterns (i138s3):
// harmonic numbers summed exactly, Egyptian fractions by the greedy loop, a continued fraction's convergents, rows
// of binomials, abundant numbers by divisors, NextPrime in a while, digits summed, mutual recursions (even and
// odd, Hofstadter's female and male), the totient by PrimeFactors, a while on a user predicate, primes in a set
// tested for twins, bits counted, digits in base 7 in a list, integer square roots by Newton.
QB_EVERYDAY(HarmonicExact, nullptr, u"for(r, 1, 2000, (H ≔ 0; for(k, 1, 20, (H ≔ H + 1/k)))); H",
            u"3.59773965714", 40000)
QB_EVERYDAY(EgyptianGreedy, nullptr,
            u"c ≔ 0; for(b, 2, 40, for(a, 1, b − 1, (x ≔ a/b; while(x > 0, (d ≔ ceil(1/x); inc(c); x ≔ x − 1/d))))); c",
            u"2030", 2030)
QB_EVERYDAY(Convergents, u"A ≔ '(3, 7, 15, 1, 292, 1, 1, 1, 2, 1, 3, 1, 14)",
            u"for(r, 1, 1000, for(m, 1, length(A), (x ≔ A[m]; for(j, 1, m − 1, (x ≔ A[m − j] + 1/x)); s ≔ x))); s",
            u"3.14159265359", 78000)
QB_EVERYDAY(BinomialRows, nullptr,
            u"s ≔ 0; for(r, 1, 100, for(n, 0, 60, (R ≔ compute(binomial(n, k), k, 0, n); s ≔ mod(s + R[floor(n/2) + 1], "
            u"1000000007)))); s",
            u"330557734", 189100)
QB_EVERYDAY(AbundantDivisors, nullptr, u"c ≔ 0; for(n, 1, 20000, if(sum(divisors(n)) > 2⋅n, inc(c))); c", u"4953",
            20000)
QB_EVERYDAY(NextPrimeWhile, nullptr, u"p ≔ 2; c ≔ 0; while(p < 200000, (p ≔ NextPrime(p); inc(c))); c", u"17984",
            17984)
QB_EVERYDAY(DigitsBuiltin, nullptr, u"s ≔ 0; for(n, 1, 100000, (s ≔ s + sum(digits(n)))); s", u"2250001", 100000)
QB_EVERYDAY(MutualEvenOdd, u"ev ≔ n ↦ if(n = 0, true, od(n − 1)); od ≔ n ↦ if(n = 0, false, ev(n − 1))",
            u"c ≔ 0; for(n, 1, 200, if(ev(n), inc(c))); c", u"100", 20300)
QB_EVERYDAY(HofstadterFemaleMale, u"F ≔ n ↦ if(n = 0, 1, n − M(F(n − 1))); M ≔ n ↦ if(n = 0, 0, n − F(M(n − 1)))",
            u"s ≔ 0; for(n, 0, 39, (s ≔ s + F(n))); s", u"491", 208778)
QB_EVERYDAY(TotientPrimeFactors, nullptr,
            u"s ≔ 0; for(n, 2, 20000, (r ≔ n; ForEach(ToSet(PrimeFactors(n)), p, (r ≔ r − r/p)); s ≔ s + r)); s",
            u"121590395", 19999)
QB_EVERYDAY(WhileUserPredicate, u"sq ≔ n ↦ floor(sqrt(n))^2 = n",
            u"s ≔ 0; for(r, 1, 2000, (n ≔ 50⋅r; while(¬sq(n), inc(n)); s ≔ s + n)); s", u"100467267", 419267)
QB_EVERYDAY(PrimeSetTwins, nullptr,
            u"P ≔ set(); for(n, 2, 20000, if(IsPrime(n), (P ≔ union(P, set(n))))); c ≔ 0; for(n, 2, 20000, "
            u"if(ElementOf(n, P) ∧ ElementOf(n + 2, P), inc(c))); c",
            u"342", 39998)
QB_EVERYDAY(BitCount, nullptr,
            u"c ≔ 0; for(n, 1, 200000, (m ≔ n; while(m > 0, (c ≔ c + mod(m, 2); m ≔ floor(m/2))))); c", u"1730054",
            3337875)
QB_EVERYDAY(BaseDigitsList, nullptr,
            u"s ≔ 0; for(n, 1, 50000, (D ≔ '(); m ≔ n; while(m > 0, (D ≔ append(D, mod(m, 7)); m ≔ floor(m/7))); "
            u"s ≔ s + D[length(D)])); s",
            u"108402", 280398)
QB_EVERYDAY(IsqrtNewton, nullptr,
            u"s ≔ 0; for(n, 1, 100000, (x ≔ n; y ≔ floor((x + 1)/2); while(y < x, (x ≔ y; y ≔ floor((x + "
            u"floor(n/x))/2))); s ≔ s + x)); s",
            u"21032170", 981129)
// A fourth survey, of vectors and matrices as values and reals with the built-in functions (i138p): a vector
// updated whole in an orbit, dot and norm by the built-ins, A⋅x iterated, a matrix power by products, transpose,
// det and tr, a linear regression by sums, a point rotated by a matrix, distances between vectors of a list,
// elementary functions of reals, the mean of random vectors, Horner over a list of reals, cumulative sums and a
// moving average in vectors.
constexpr const char16_t* Sines = u"g ≔ RealVector(compute(sin(k/10.0), k, 1, 1000))";
// A body on a circular orbit, with position and velocity held as whole vectors. The order of the
// assignments is part of the method: the acceleration comes from the old position, the velocity is
// advanced first, and the position then uses the new velocity. The first step gives a = (−1, 0), v
// = (−0.001, 1) and x = (0.999999, 0.001). Exchanging the last two assignments would change the
// digits of the result. After 100000 steps of 0.001 the time is 100, and the expected 0.86257 lies
// near cos(100) = 0.86232, apart by the error of the step size.
QB_EVERYDAY(VectorOrbit, nullptr,
            u"x ≔ ❨1.0, 0.0❩; v ≔ ❨0.0, 1.0❩; h ≔ 0.001; for(k, 1, 100000, (a ≔ −x/norm(x)^3; v ≔ v + h⋅a; "
            u"x ≔ x + h⋅v)); x[1]", u"0.862570868864", 100000)
QB_EVERYDAY(DotNormBuiltins,
            u"u ≔ RealVector(compute(k/1000.0, k, 1, 1000)); w ≔ RealVector(compute(1.0 − k/1000.0, k, 1, 1000))",
            u"for(r, 1, 1000, (d ≔ u⋅w; nn ≔ norm(u))); d/nn", u"9.1218590536", Steps)
QB_EVERYDAY(PowerIterationProduct,
            u"n ≔ 50; A ≔ ZeroMatrix(n); for(p, 1, n, for(q, 1, n, (A[p, q] ≔ 1/(p + q − 1.0))))",
            u"x ≔ RealVector(compute(1.0, k, 1, n)); for(it, 1, 200, (y ≔ A⋅x; lam ≔ norm(y); x ≔ y/lam)); lam",
            u"2.07629668313", 500000)
QB_EVERYDAY(MatrixPowerProducts, u"M ≔ ❨❨0.5, 0.3, 0.2❩, ❨0.1, 0.6, 0.3❩, ❨0.2, 0.2, 0.6❩❩",
            u"P ≔ IdentityMatrix(3); for(k, 1, 100000, (P ≔ P⋅M)); P[1, 1]", u"0.232558139535", 100000)
QB_EVERYDAY(DetTraceTranspose, u"B ≔ ❨❨2.0, 1.0, 0.5❩, ❨1.0, 3.0, 0.25❩, ❨0.5, 0.25, 4.0❩❩",
            u"s ≔ 0.0; for(k, 1, 100000, (C ≔ B + (k/100000.0)⋅transpose(B); s ≔ s + det(C) − tr(C))); s",
            u"5915688.31265", 100000)
QB_EVERYDAY(LinearRegression, nullptr,
            u"sx ≔ 0.0; sy ≔ 0.0; sxx ≔ 0.0; sxy ≔ 0.0; N ≔ 1000000; for(k, 1, N, (x ≔ k/1000000.0; y ≔ 2⋅x + 1 + "
            u"0.1⋅sin(k); sx ≔ sx + x; sy ≔ sy + y; sxx ≔ sxx + x^2; sxy ≔ sxy + x⋅y)); (N⋅sxy − sx⋅sy)/(N⋅sxx − sx^2)",
            u"1.99999883144", Steps)
QB_EVERYDAY(RotatePoint, nullptr,
            u"t ≔ 0.001; R ≔ ❨❨cos(t), −sin(t)❩, ❨sin(t), cos(t)❩❩; p ≔ ❨1.0, 0.0❩; for(k, 1, 1000000, (p ≔ R⋅p)); p[1]",
            u"0.562379076291", Steps)
QB_EVERYDAY(VectorDistances, u"Q ≔ compute(❨mod(k⋅37, 101)/10.0, mod(k⋅91, 103)/10.0❩, k, 1, 500)",
            u"s ≔ 0.0; for(a, 1, 500, for(b, a + 1, 500, (s ≔ s + norm(Q[a] − Q[b])))); s", u"664450.049446", 124750)
QB_EVERYDAY(ElementaryReals, nullptr,
            u"s ≔ 0.0; for(n, 1, 1000000, (x ≔ n/1000.0; s ≔ s + sqrt(x) + ln(x) − exp(−x) + abs(sin(x)) + x^0.5)); s",
            u"48706935.3853", Steps)
QB_EVERYDAY(RandomVectorMean, nullptr,
            u"s ≔ 0.0; for(r, 1, 1000, (z ≔ RandomVector(1000); s ≔ s + mean(z))); s/1000", nullptr, Steps)
QB_EVERYDAY(HornerRealList,
            u"c ≔ '(1.0, −0.5, 0.25, −0.125, 0.0625, −0.03125, 0.015625, −0.0078125, 0.00390625, −0.001953125)",
            u"s ≔ 0.0; for(n, 1, 100000, (x ≔ n/100000.0; p ≔ 0.0; ForEach(c, a, (p ≔ p⋅x + a)); s ≔ s + p)); s",
            u"6330.93914829", Steps)
QB_EVERYDAY(CumulativeSums, Sines,
            u"for(r, 1, 1000, (cs ≔ ZeroVector(1000); cs[1] ≔ g[1]; for(k, 2, 1000, (cs[k] ≔ cs[k − 1] + g[k])))); "
            u"cs[1000]", u"1.12248092257", Steps)
QB_EVERYDAY(MovingAverage, Sines,
            u"for(r, 1, 100, (ma ≔ ZeroVector(991); for(k, 1, 991, (t ≔ 0.0; for(j, k, k + 9, (t ≔ t + g[j])); "
            u"ma[k] ≔ t/10)))); ma[500]", u"0.175995922721", 991000)
// A fourth survey, of texts, lists of texts and values, and user functions as values (i138q): words split and
// counted, characters replaced by StringReplace and by a loop, substrings by part, numbers parsed and formatted,
// texts sorted and joined, lists of pairs built, read and sorted, a function returning a list, functions kept in a
// list, filter by a lambda that reads the loop's variable, two lists paired, distinct elements, a list rotated, a
// palindromic test of lists of digits, a frequency table of letters.
constexpr const char16_t* Sentence = u"S ≔ \"the quick brown fox jumps over the lazy dog and runs far away\"";
// The splitting is inside the timed loop, so the list of words is made anew in each of the 20000
// turns and then walked. The sentence has 13 words, which gives the 13⋅20000 = 260000 steps. Seven
// of them are longer than three letters (quick, brown, jumps, over, lazy, runs, away), hence
// 7⋅20000 = 140000. The words the and fox, with exactly three, fail the strict comparison.
// Sentence also feeds ReplaceBuiltin, which counts its four letters o, so editing the text changes
// both expected results.
QB_EVERYDAY(SplitWords, Sentence,
            u"c ≔ 0; for(r, 1, 20000, (W ≔ split(S, \" \"); ForEach(W, w, if(length(w) > 3, inc(c))))); c",
            u"140000", 260000)
QB_EVERYDAY(ReplaceBuiltin, Sentence,
            u"c ≔ 0; for(r, 1, 100000, (U ≔ StringReplace(S, \"o\", \"0\"); c ≔ c + StringCount(U, \"0\"))); c",
            u"400000", 100000)
QB_EVERYDAY(ReplaceByLoop, Prose,
            u"t ≔ \"\"; for(i, 1, length(T), (t ≔ t + if(T[i] = \" \", \"_\", T[i]))); t[4] + t[259999]", u"_s",
            260000)
QB_EVERYDAY(SubstringPart, Prose,
            u"c ≔ 0; for(i, 1, length(T) − 2, if(part(T, range(i, i + 2)) = \"fox\", inc(c))); c", u"10000", 259998)
QB_EVERYDAY(ParseNumbers, u"P ≔ compute(string(k⋅7919), k, 1, 1000)",
            u"s ≔ 0; for(r, 1, 100, ForEach(P, t, (s ≔ s + number(t)))); s", u"396345950000", 100000)
QB_EVERYDAY(FormatNumbers, nullptr,
            u"c ≔ 0; for(n, 1, 100000, (t ≔ format(\"%1:%2\", '(n, n^2)); c ≔ c + length(t))); c", u"1542656", 100000)
QB_EVERYDAY(SortJoin, u"W ≔ compute(string(mod(k⋅7919, 10007)), k, 1, 1000)",
            u"for(r, 1, 100, (t ≔ join(sort(W), \",\"))); length(t) + StringPos(t, \"5012\")", u"4891", 100000)
QB_EVERYDAY(PairsBuilt, nullptr,
            u"for(r, 1, 10, (P ≔ '(); for(i, 1, 100, for(j, 1, 100, (P ≔ append(P, '(i, j))))); s ≔ 0; ForEach(P, p, "
            u"(s ≔ s + p[1]⋅p[2])))); s", u"25502500", 200000)
QB_EVERYDAY(PairsSorted, u"P ≔ compute('(mod(k⋅7919, 101), k), k, 1, 10000)",
            u"for(r, 1, 10, (Q ≔ sort(P))); Q[1][2] + Q[10000][2]", u"10031", 100000)
QB_EVERYDAY(FunctionListValue, u"f ≔ n ↦ '(n, n^2)",
            u"s ≔ 0; for(n, 1, 200000, (p ≔ f(n); s ≔ s + p[2] − p[1])); s", u"2666666666600000", 200000)
QB_EVERYDAY(FunctionValuesList, u"F ≔ '(x ↦ x + 1, x ↦ 2⋅x, x ↦ x^2, x ↦ mod(x, 7))",
            u"s ≔ 0; for(n, 1, 100000, for(k, 1, 4, (s ≔ s + F[k](n)))); s", u"333353333900000", 400000)
QB_EVERYDAY(FilterCapturing, u"L ≔ SequenceList(100)",
            u"s ≔ 0; for(r, 1, 1000, (s ≔ s + length(filter(L, x ↦ mod(x, r) = 0)))); s", u"482", 100000)
QB_EVERYDAY(ZipPairs, u"A ≔ SequenceList(1000); B ≔ compute(k^2, k, 1, 1000)",
            u"s ≔ 0; for(r, 1, 100, (Z ≔ compute('(A[k], B[k]), k, 1, length(A)); ForEach(Z, z, (s ≔ s + "
            u"z[1]⋅z[2])))); s", u"25050025000000", 200000)
QB_EVERYDAY(DistinctCount, u"L ≔ compute(mod(k^2, 1009), k, 1, 2000)",
            u"for(r, 1, 100, (d ≔ length(unique(L)))); d", u"505", 200000)
QB_EVERYDAY(RotateList, nullptr,
            u"L ≔ SequenceList(100); for(r, 1, 10000, (L ≔ append(rest(L), first(L)))); L[1]", u"1", 10000)
QB_EVERYDAY(PalindromeDigitLists, nullptr,
            u"c ≔ 0; for(n, 1, 100000, (D ≔ '(); m ≔ n; while(m > 0, (D ≔ append(D, mod(m, 10)); m ≔ floor(m/10))); "
            u"if(D = reverse(D), inc(c)))); c", u"1098", 100000)
QB_EVERYDAY(LetterFrequency, Prose,
            u"H ≔ compute(0, k, 1, 26); for(i, 1, length(T), (k ≔ ord(T[i]) − 96; if(k ≥ 1 ∧ k ≤ 26, inc(H[k])))); "
            u"H[15]", u"20000", 260000)
// A fifth survey, of numeric methods, simulations, number theory, records and texts (i138u7): square roots by
// the secant method, a golden-section search of a user function, adaptive Simpson by recursion, gradient descent,
// the heat equation and Jacobi's iteration in vectors and a matrix, modular inverses by the extended Euclid, the
// Chinese remainder by search, rule 30 in a list, the game of life on a torus, parentheses balanced by a while,
// Luhn's checksum, a pattern found by a small automaton, the birthday problem and a queue simulated, records
// grouped, Pollard's rho, the words of a text reversed.
QB_EVERYDAY(SecantSqrt, nullptr,
            u"s ≔ 0.0; n ≔ 0; for(k, 2, 20001, (x0 ≔ 1.0; x1 ≔ k⋅1.0; until((f0 ≔ x0⋅x0 − k; f1 ≔ x1⋅x1 − k; x2 ≔ x1 − "
            u"f1⋅(x1 − x0)/(f1 − f0); x0 ≔ x1; x1 ≔ x2; inc(n)), abs(x1 − x0) < 1E-12⋅x1); s ≔ s + x1)); s",
            u"1885829.01114", 319435)
QB_EVERYDAY(GoldenSection, u"f ≔ (x, c) ↦ (x − c)^2 + 0.1⋅sin(5⋅x)",
            u"g ≔ (sqrt(5) − 1)/2; s ≔ 0.0; for(c, 1, 5000, (a ≔ c − 2.0; b ≔ c + 2.0; for(i, 1, 60, (x1 ≔ b − g⋅(b − "
            u"a); x2 ≔ a + g⋅(b − a); if(f(x1, c) < f(x2, c), (b ≔ x2), (a ≔ x1)))); s ≔ s + (a + b)/2)); s",
            u"12502499.8401", 300000)
QB_EVERYDAY(AdaptiveSimpson,
            u"f ≔ x ↦ sqrt(x)⋅exp(−x); S ≔ (a, b) ↦ (b − a)/6⋅(f(a) + 4⋅f((a + b)/2) + f(b)); asr ≔ (a, b, e) ↦ "
            u"if(abs(S(a, (a + b)/2) + S((a + b)/2, b) − S(a, b)) < 15⋅e, S(a, (a + b)/2) + S((a + b)/2, b), asr(a, "
            u"(a + b)/2, e/2) + asr((a + b)/2, b, e/2))",
            u"s ≔ 0.0; for(r, 1, 20, (s ≔ s + asr(0.0, 10.0, 1E-10))); s", u"17.7215299031", 24100)
QB_EVERYDAY(GradientDescent, nullptr,
            u"x ≔ −1.2; y ≔ 1.0; for(k, 1, 1000000, (gx ≔ −2⋅(1 − x) − 400⋅x⋅(y − x^2); gy ≔ 200⋅(y − x^2); x ≔ x − "
            u"0.0005⋅gx; y ≔ y − 0.0005⋅gy)); x + y", u"2", Steps)
QB_EVERYDAY(HeatEquation, nullptr,
            u"N ≔ 101; u ≔ ZeroVector(N); for(k, 1, N, (u[k] ≔ sin(π⋅(k − 1)/100))); r ≔ 0.25; for(t, 1, 2000, (w ≔ u; "
            u"for(k, 2, N − 1, (u[k] ≔ w[k] + r⋅(w[k − 1] − 2⋅w[k] + w[k + 1]))))); u[51]",
            u"0.610485635398", 198000)
QB_EVERYDAY(JacobiIteration,
            u"n ≔ 40; A ≔ ZeroMatrix(n); b ≔ ZeroVector(n); for(i, 1, n, (for(j, 1, n, (A[i, j] ≔ 1.0/(i + j))); "
            u"A[i, i] ≔ n⋅1.0; b[i] ≔ i⋅1.0))",
            u"x ≔ ZeroVector(n); for(it, 1, 100, (y ≔ ZeroVector(n); for(i, 1, n, (t ≔ b[i]; for(j, 1, n, if(j ≠ i, "
            u"(t ≔ t − A[i, j]⋅x[j]))); y[i] ≔ t/A[i, i])); x ≔ y)); x[1]", u"0.0033911333713", 160000)
QB_EVERYDAY(ModInverse, nullptr,
            u"s ≔ 0; for(a, 1, 100000, (r0, r1 ≔ 1000003, a; t0, t1 ≔ 0, 1; while(r1 ≠ 0, (q ≔ floor(r0/r1); r0, r1 ≔ "
            u"r1, r0 − q⋅r1; t0, t1 ≔ t1, t0 − q⋅t1)); s ≔ s + mod(t0, 1000003))); s", u"50059909611", 1032139)
QB_EVERYDAY(ChineseRemainder, u"m ≔ '(3, 5, 7, 11, 13, 17)",
            u"s ≔ 0; for(n, 1, 20000, (x ≔ 0; M ≔ 1; for(i, 1, length(m), (while(mod(x, m[i]) ≠ mod(n, m[i]), (x ≔ x "
            u"+ M)); M ≔ M⋅m[i])); s ≔ s + x)); s", u"200010000", 442020)
QB_EVERYDAY(Rule30, nullptr,
            u"N ≔ 200; L ≔ compute(0, k, 1, N); L[100] ≔ 1; for(g, 1, 500, (nw ≔ L; for(i, 1, N, (l ≔ L[if(i = 1, N, "
            u"i − 1)]; r ≔ L[if(i = N, 1, i + 1)]; nw[i] ≔ mod(l + max(L[i], r), 2))); L ≔ nw)); sum(L)", u"93", 100000)
QB_EVERYDAY(GameOfLife, nullptr,
            u"n ≔ 30; G ≔ ZeroMatrix(n); for(i, 1, n, for(j, 1, n, if(mod(i⋅j + i, 7) < 3, (G[i, j] ≔ 1)))); "
            u"for(g, 1, 50, (H ≔ ZeroMatrix(n); for(i, 1, n, for(j, 1, n, (c ≔ 0; for(di, −1, 1, for(dj, −1, 1, (c ≔ "
            u"c + G[mod(i + di − 1, n) + 1, mod(j + dj − 1, n) + 1]))); c ≔ c − G[i, j]; if(c = 3 ∨ (c = 2 ∧ G[i, j] "
            u"= 1), (H[i, j] ≔ 1))))); G ≔ H)); ∑(∑(G[i, j], j, 1, n), i, 1, n)", u"103", 45000)
QB_EVERYDAY(BalancedParens,
            u"B ≔ '(); for(k, 1, 20000, (t ≔ \"\"; m ≔ k⋅7919 + 1000000; while(m > 1, (t ≔ t + if(mod(m, 2) = 0, "
            u"\"(\", \")\"); m ≔ floor(m/2))); B ≔ append(B, t)))",
            u"c ≔ 0; ForEach(B, t, (d ≔ 0; p ≔ 1; while(p ≤ length(t) ∧ d ≥ 0, (if(t[p] = \"(\", inc(d), dec(d)); "
            u"inc(p))); if(d = 0, inc(c)))); c", u"117", 142166)
QB_EVERYDAY(LuhnCheck, nullptr,
            u"c ≔ 0; for(n, 1, 50000, (t ≔ string(4000000000000000 + 7919⋅n); s ≔ 0; alt ≔ false; for(j, 0, "
            u"length(t) − 1, (d ≔ ord(t[length(t) − j]) − 48; if(alt, (d ≔ 2⋅d; if(d > 9, (d ≔ d − 9)))); s ≔ s + d; "
            u"alt ≔ ¬alt)); if(mod(s, 10) = 0, inc(c)))); c", u"5028", 800000)
QB_EVERYDAY(PatternAutomaton, Prose,
            u"c ≔ 0; st ≔ 0; p ≔ 1; n ≔ length(T); while(p ≤ n, (ch ≔ T[p]; if(ch = \"f\", (st ≔ 1), if(st = 1 ∧ ch = "
            u"\"o\", (st ≔ 2), if(st = 2 ∧ ch = \"x\", (inc(c); st ≔ 0), (st ≔ 0)))); inc(p))); c", u"10000", 260000)
QB_EVERYDAY(BirthdaySimulation, nullptr,
            u"t ≔ 0; for(r, 1, 20000, (seen ≔ compute(0, k, 1, 365); j ≔ 0; until((d ≔ RandomInt(365) + 1; inc(j); "
            u"rep ≔ seen[d] = 1; seen[d] ≔ 1), rep); t ≔ t + j)); t/20000.0", nullptr, 20000)
QB_EVERYDAY(RecordsGrouped,
            u"R ≔ compute(struct(\"name\": \"s\" + string(k), \"score\": mod(k⋅37, 101), \"group\": mod(k, 5)), k, 1, "
            u"1000)",
            u"for(r, 1, 100, (G ≔ compute(0, k, 1, 5); N ≔ compute(0, k, 1, 5); ForEach(R, p, if(p.score ≥ 50, "
            u"(G[p.group + 1] ≔ G[p.group + 1] + p.score; inc(N[p.group + 1])))))); G[1] + N[1]", u"7752", 100000)
QB_EVERYDAY(QueueLindley, nullptr,
            u"w ≔ 0.0; tot ≔ 0.0; for(n, 1, 200000, (s ≔ −ln(1 − RandomReal()); a ≔ −ln(1 − RandomReal())/0.8; w ≔ "
            u"max(0.0, w + s − a); tot ≔ tot + w)); tot/200000", nullptr, 200000)
QB_EVERYDAY(PollardRho, u"N ≔ compute(NextPrime(10000 + 97⋅k)⋅NextPrime(30000 + 89⋅k), k, 1, 200)",
            u"s ≔ 0; ForEach(N, n, (x ≔ 2; y ≔ 2; d ≔ 1; while(d = 1, (x ≔ mod(x⋅x + 1, n); y ≔ mod(y⋅y + 1, n); "
            u"y ≔ mod(y⋅y + 1, n); d ≔ gcd(abs(x − y), n))); s ≔ s + min(d, n/d))); s", u"3951296", 22642)
QB_EVERYDAY(ReverseWords, Prose,
            u"w ≔ \"\"; out ≔ \"\"; for(i, 1, length(T), if(T[i] = \" \", (out ≔ out + w + \" \"; w ≔ \"\"), (w ≔ T[i] + "
            u"w))); length(out) + StringPos(out, \"kciuq\")", u"260005", 260000)
QB_EVERYDAY(BooleanSieve, nullptr,
            u"N ≔ 1000000; L ≔ compute(true, k, 1, N); L[1] ≔ false; for(i, 2, 1000, if(L[i], (j ≔ i⋅i; while(j ≤ N, "
            u"(L[j] ≔ false; j ≔ j + i))))); c ≔ 0; ForEach(L, x, if(x, inc(c))); c", u"78498", Steps)
QB_EVERYDAY(RecordsSortBy, u"R ≔ compute(struct(\"name\": \"s\" + string(k), \"score\": mod(k⋅37, 101)), k, 1, 1000)",
            u"for(r, 1, 20, (S ≔ SortBy(R, p ↦ p.score))); S[1].name + S[1000].name", u"s101s939", 20000)
// A power of a complex number whose exponent changes each step.
QB_EVERYDAY(RootsOfUnityPowers, u"w ≔ exp(2⋅π⋅i/7)",
            u"z ≔ 0; for(k, 1, 1000000, (z ≔ z + w^mod(k, 7))); round(1000⋅abs(z))", u"1000", Steps)
// Lists built by catenating, and a list of pairs made by compute outside any loop.
QB_EVERYDAY(CatenateWords, u"W ≔ split(\"the cat and the dog and the bird\", \" \")",
            u"for(r, 1, 20, (V ≔ '(); for(k, 1, 2000, (V ≔ catenate(V, W))))); length(V)", u"16000", 320000)
QB_EVERYDAY(ComputePairs, nullptr,
            u"for(r, 1, 10, (P ≔ compute('(mod(k⋅7919, 1000), k), k, 1, 20000))); P[19999][1]", u"81", 200000)
// A sixth survey, of graphs, sorting by hand, dynamic programming, matrices by loops and permutations (i138v6):
// breadth-first search on a grid with a list as a queue, Floyd–Warshall and Dijkstra on a matrix, a stack machine
// reading tokens, selection and heap sort, union–find, the longest common subsequence, polynomials multiplied, the
// Farey sequence by its next term, Lagrange's interpolation, a spiral filled, Kaprekar's routine, the cycles of a
// permutation, permutations in order, a Fisher–Yates shuffle, 2-D prefix sums, a loan amortized, Cholesky by loops.
QB_EVERYDAY(BfsGrid, u"n ≔ 40; W ≔ compute(if(mod(k⋅7 + floor(k/3), 5) = 0, 1, 0), k, 1, n⋅n); W[1] ≔ 0; "
            u"DI ≔ '(1, −1, 0, 0); DJ ≔ '(0, 0, 1, −1)",
            u"for(r, 1, 20, (D ≔ compute(−1, k, 1, n⋅n); D[1] ≔ 0; Q ≔ '(1); h ≔ 1; while(h ≤ length(Q), (c ≔ Q[h]; "
            u"inc(h); y ≔ floor((c − 1)/n); x ≔ mod(c − 1, n); for(d, 1, 4, (a ≔ y + DI[d]; b ≔ x + DJ[d]; if(a ≥ 0 "
            u"∧ a < n ∧ b ≥ 0 ∧ b < n, (m ≔ a⋅n + b + 1; if(W[m] = 0 ∧ D[m] < 0, (D[m] ≔ D[c] + 1; Q ≔ append(Q, "
            u"m))))))))))); length(Q) + max(D)",
            u"1360", 102560)
QB_EVERYDAY(FloydWarshall, u"n ≔ 60; D ≔ ZeroMatrix(n); for(p, 1, n, for(q, 1, n, if(p ≠ q, (D[p, q] ≔ "
            u"mod(p⋅7 + q⋅13, 50) + 1))))",
            u"E ≔ D; for(k, 1, n, for(p, 1, n, for(q, 1, n, if(E[p, k] + E[k, q] < E[p, q], (E[p, q] ≔ E[p, k] + "
            u"E[k, q]))))); ∑(∑(E[p, q], q, 1, n), p, 1, n)",
            u"23765", 216000)
QB_EVERYDAY(RpnStack, u"X ≔ compute(string(k) + \" \" + string(k + 3) + \" + \" + string(mod(k, 7) + 1) "
            u"+ \" * 5 - 4 \" + string(k) + \" * +\", k, 1, 2000)",
            u"s ≔ 0; for(r, 1, 5, ForEach(X, e, (S ≔ '(); ForEach(split(e, \" \"), t, if(t = \"+\" ∨ t = \"-\" ∨ t = "
            u"\"*\", (b ≔ S[length(S)]; a ≔ S[length(S) − 1]; S ≔ truncate(S, length(S) − 2); S ≔ append(S, if(t = "
            u"\"+\", a + b, if(t = \"-\", a − b, a⋅b)))), (S ≔ append(S, number(t))))); s ≔ s + S[1]))); s",
            u"120150050", 110000)
QB_EVERYDAY(SelectionSort, u"L ≔ compute(mod(k⋅7919, 10007), k, 1, 400)",
            u"for(r, 1, 5, (A ≔ L; N ≔ length(A); for(p, 1, N − 1, (m ≔ p; for(q, p + 1, N, if(A[q] < A[m], (m ≔ "
            u"q))); if(m ≠ p, (A[p], A[m] ≔ A[m], A[p])))))); A[1] + A[200]⋅A[400]",
            u"50304923", 399000)
QB_EVERYDAY(HeapSort, u"L ≔ compute(mod(k⋅7919, 10007), k, 1, 2000)",
            u"for(r, 1, 5, (A ≔ L; N ≔ length(A); for(t, 2, N, (k ≔ t; while(k > 1 ∧ A[floor(k/2)] < A[k], (p ≔ "
            u"floor(k/2); A[p], A[k] ≔ A[k], A[p]; k ≔ p)))); for(t, 0, N − 2, (z ≔ N − t; A[1], A[z] ≔ A[z], A[1]; "
            u"k ≔ 1; done ≔ false; while(¬done, (c ≔ 2⋅k; if(c + 1 < z ∧ A[c + 1] > A[c], inc(c)); if(c < z ∧ A[c] > "
            u"A[k], (A[c], A[k] ≔ A[k], A[c]; k ≔ c), (done ≔ true)))))))); A[1] + A[1000]⋅A[2000]",
            u"50150080", 114985)
QB_EVERYDAY(UnionFind, nullptr,
            u"N ≔ 20000; P ≔ SequenceList(N); for(e, 1, 15000, (a ≔ mod(e⋅7919, N) + 1; b ≔ mod(e⋅104729 + 17, N) + "
            u"1; while(P[a] ≠ a, (P[a] ≔ P[P[a]]; a ≔ P[a])); while(P[b] ≠ b, (P[b] ≔ P[P[b]]; b ≔ P[b])); if(a ≠ b, "
            u"(P[a] ≔ b)))); c ≔ 0; for(k, 1, N, if(P[k] = k, inc(c))); c",
            u"5000", 35000)
QB_EVERYDAY(LcsLength, u"A ≔ \"\"; B ≔ \"\"; for(k, 1, 400, (A ≔ A + chr(97 + mod(k⋅7 + floor(k/5), 4)); "
            u"B ≔ B + chr(97 + mod(k⋅3 + floor(k/7), 4))))",
            u"n ≔ length(A); m ≔ length(B); prev ≔ compute(0, k, 0, m); for(x, 1, n, (cur ≔ compute(0, k, 0, m); "
            u"for(y, 1, m, if(A[x] = B[y], (cur[y + 1] ≔ prev[y] + 1), (cur[y + 1] ≔ max(cur[y], prev[y + 1])))); "
            u"prev ≔ cur)); prev[m + 1]",
            u"353", 160000)
QB_EVERYDAY(PolyMultiply, u"a ≔ compute(mod(k⋅7, 11) − 5, k, 1, 200); b ≔ compute(mod(k⋅3, 7) − 3, k, 1, "
            u"200)",
            u"for(r, 1, 10, (c ≔ compute(0, k, 1, 399); for(p, 1, 200, for(q, 1, 200, (c[p + q − 1] ≔ c[p + q − 1] + "
            u"a[p]⋅b[q]))))); c[200] + sum(c)",
            u"37", 400000)
QB_EVERYDAY(FareyNext, nullptr,
            u"n ≔ 1000; a, b, c, d ≔ 0, 1, 1, n; t ≔ 1; s ≔ 0; while(c ≤ n, (k ≔ floor((n + b)/d); a, b, c, d ≔ c, "
            u"d, k⋅c − a, k⋅d − b; inc(t); s ≔ s + a)); t + s",
            u"101739553", 304193)
QB_EVERYDAY(LagrangeInterp, u"X ≔ compute(k/10.0, k, 0, 10); Y ≔ compute(sin(k/10.0), k, 0, 10)",
            u"s ≔ 0.0; for(m, 1, 10000, (t ≔ m/10000.0; p ≔ 0.0; for(j, 1, 11, (w ≔ Y[j]; for(k, 1, 11, if(k ≠ j, (w "
            u"≔ w⋅(t − X[k])/(X[j] − X[k])))); p ≔ p + w)); s ≔ s + p)); s",
            u"4597.39767298", 1210000)
QB_EVERYDAY(SpiralMatrix, nullptr,
            u"n ≔ 60; for(r, 1, 20, (A ≔ ZeroMatrix(n); y ≔ 1; x ≔ 1; dy ≔ 0; dx ≔ 1; for(v, 1, n⋅n, (A[y, x] ≔ v; "
            u"ny ≔ y + dy; nx ≔ x + dx; if(ny < 1 ∨ ny > n ∨ nx < 1 ∨ nx > n ∨ A[ny, nx] ≠ 0, (dy, dx ≔ dx, −dy)); y "
            u"≔ y + dy; x ≔ x + dx)))); A[30, 30] + A[1, 60] + A[60, 1]",
            u"3835", 72000)
QB_EVERYDAY(Kaprekar, nullptr,
            u"s ≔ 0; for(n, 1000, 9999, if(mod(n, 1111) ≠ 0, (m ≔ n; while(m ≠ 6174, (D ≔ sort('(mod(m, 10), "
            u"mod(floor(m/10), 10), mod(floor(m/100), 10), floor(m/1000))); lo ≔ 0; hi ≔ 0; for(k, 1, 4, (lo ≔ 10⋅lo "
            u"+ D[k]; hi ≔ 10⋅hi + D[5 − k])); m ≔ hi − lo; inc(s)))))); s",
            u"42065", 42065)
QB_EVERYDAY(Dijkstra, u"n ≔ 150; G ≔ ZeroMatrix(n); for(p, 1, n, for(q, 1, n, if(p ≠ q ∧ mod(p⋅q + p, 7) "
            u"< 3, (G[p, q] ≔ mod(p⋅31 + q⋅17, 97) + 1))))",
            u"t ≔ 0; for(src, 1, 10, (dist ≔ compute(10^9, k, 1, n); done ≔ compute(false, k, 1, n); dist[src] ≔ 0; "
            u"for(it, 1, n, (u ≔ 0; best ≔ 10^9; for(v, 1, n, if(¬done[v] ∧ dist[v] < best, (best ≔ dist[v]; u ≔ "
            u"v))); if(u = 0, break()); done[u] ≔ true; for(v, 1, n, if(G[u, v] > 0 ∧ dist[u] + G[u, v] < dist[v], "
            u"(dist[v] ≔ dist[u] + G[u, v]))))); t ≔ t + sum(dist))); t",
            u"13488", 450000)
QB_EVERYDAY(PermutationCycles, u"N ≔ 10007",
            u"c ≔ 0; for(a, 2, 11, (P ≔ compute(mod(a⋅k, N), k, 1, N − 1); seen ≔ compute(false, k, 1, N − 1); "
            u"for(k, 1, N − 1, if(¬seen[k], (inc(c); j ≔ k; while(¬seen[j], (seen[j] ≔ true; j ≔ P[j]))))))); c",
            u"17", 100060)
QB_EVERYDAY(NextPermutation, nullptr,
            u"P ≔ SequenceList(8); c ≔ 0; d ≔ 0; going ≔ true; while(going, (inc(c); f ≔ 0; for(k, 1, 8, if(P[k] = "
            u"k, inc(f))); if(f = 0, inc(d)); j ≔ 7; while(j ≥ 1 ∧ P[j] > P[j + 1], dec(j)); if(j = 0, (going ≔ "
            u"false), (l ≔ 8; while(P[l] < P[j], dec(l)); P[j], P[l] ≔ P[l], P[j]; lo ≔ j + 1; hi ≔ 8; while(lo < "
            u"hi, (P[lo], P[hi] ≔ P[hi], P[lo]; inc(lo); dec(hi))))))); c⋅100000 + d",
            u"4032014833", 40320)
QB_EVERYDAY(FisherYates, nullptr,
            u"s ≔ 0; for(r, 1, 2000, (A ≔ SequenceList(100); for(t, 0, 98, (k ≔ 100 − t; j ≔ RandomInt(k) + 1; A[k], "
            u"A[j] ≔ A[j], A[k])); for(k, 1, 100, if(A[k] = k, inc(s))))); s/2000.0",
            nullptr, 398000)
QB_EVERYDAY(PrefixSums2D, u"n ≔ 200; A ≔ ZeroMatrix(n); for(p, 1, n, for(q, 1, n, (A[p, q] ≔ mod(p⋅q⋅7 + "
            u"p + q, 19) − 9)))",
            u"S ≔ ZeroMatrix(n + 1); for(p, 1, n, for(q, 1, n, (S[p + 1, q + 1] ≔ A[p, q] + S[p, q + 1] + S[p + 1, "
            u"q] − S[p, q]))); best ≔ −10^9; for(p, 1, n − 9, for(q, 1, n − 9, (w ≔ S[p + 10, q + 10] − S[p, q + 10] "
            u"− S[p + 10, q] + S[p, q]; if(w > best, (best ≔ w))))); best",
            u"68", 76481)
QB_EVERYDAY(Amortization, nullptr,
            u"c ≔ 0; tot ≔ 0.0; for(k, 1, 2000, (b ≔ 100000.0 + 50⋅k; pay ≔ 1000 + k/10; rate ≔ 0.05/12; while(b > "
            u"0, (it ≔ b⋅rate; b ≔ b + it − pay; tot ≔ tot + it; inc(c))))); c + round(tot)",
            u"153862408", 408569)
QB_EVERYDAY(CholeskyLoops, u"n ≔ 40; A ≔ ZeroMatrix(n); for(p, 1, n, for(q, 1, n, (A[p, q] ≔ 1.0/(p + q "
            u"− 1) + if(p = q, n, 0))))",
            u"for(r, 1, 10, (L ≔ ZeroMatrix(n); for(j, 1, n, (t ≔ A[j, j]; for(k, 1, j − 1, (t ≔ t − L[j, k]^2)); "
            u"L[j, j] ≔ sqrt(t); for(p, j + 1, n, (t ≔ A[p, j]; for(k, 1, j − 1, (t ≔ t − L[p, k]⋅L[j, k])); L[p, j] "
            u"≔ t/L[j, j])))))); L[n, n] + L[n, 1]",
            u"6.32943641337", 114800)
// Values of calls subscripted, counts, texts written into lists and lists headed by a text (i138v5): the leading
// digit by digits(n)[1], a text's first and last characters by ToList, a median of three by sort, a user
// function's list subscripted, count of a list and of a text, FizzBuzz written into a list of texts, texts joined
// into a list's elements, a list headed by a text read by its index.
constexpr const char16_t* SevenMultiples = u"S ≔ compute(string(k⋅7919), k, 1, 1000)";
// The subscript is applied directly to the value of a call, so a list of all digits is made for
// each n and only its first element is used. In each block of equal length the leading digits 1 …
// 9 occur equally often: 45⋅(1 + 10 + 100 + 1000 + 10000) = 499995 for the numbers up to 99999,
// and 100000 adds one more. The sum would differ if digits returned the last digit first, so the
// check also fixes the order of the list.
QB_EVERYDAY(DigitsLeading, nullptr, u"s ≔ 0; for(n, 1, 100000, (s ≔ s + digits(n)[1])); s", u"499996", 100000)
QB_EVERYDAY(ToListEnds, SevenMultiples,
            u"c ≔ 0; for(r, 1, 100, ForEach(S, t, if(ToList(t)[1] = ToList(t)[length(t)], inc(c)))); c", u"9900",
            100000)
QB_EVERYDAY(MedianOfThree, nullptr,
            u"s ≔ 0; for(n, 1, 100000, (s ≔ s + sort('(mod(n⋅7, 11), mod(n⋅13, 17), mod(n⋅5, 7)))[2])); s",
            u"472190", 100000)
QB_EVERYDAY(UserListSubscript, u"dm ≔ (a, b) ↦ '(floor(a/b), mod(a, b))",
            u"s ≔ 0; for(n, 1, 200000, (s ≔ s + dm(n, 7)[1] − dm(n, 7)[2])); s", u"2856471432", 200000)
QB_EVERYDAY(CountList, u"L ≔ compute(mod(k^2, 10), k, 1, 100)",
            u"c ≔ 0; for(r, 1, 10000, (c ≔ c + count(L, mod(r, 7)))); c", u"114280", 10000)
QB_EVERYDAY(CountText, SevenMultiples, u"c ≔ 0; for(r, 1, 100, ForEach(S, t, (c ≔ c + count(t, \"7\")))); c",
            u"72000", 100000)
QB_EVERYDAY(FizzBuzzList, nullptr,
            u"W ≔ compute(\"\", k, 1, 100); for(r, 1, 1000, for(k, 1, 100, if(mod(k, 15) = 0, (W[k] ≔ \"FizzBuzz\"), "
            u"if(mod(k, 3) = 0, (W[k] ≔ \"Fizz\"), if(mod(k, 5) = 0, (W[k] ≔ \"Buzz\"), (W[k] ≔ string(k))))))); "
            u"W[15] + W[99]", u"FizzBuzzFizz", 100000)
QB_EVERYDAY(TextsJoinedIntoList, u"P ≔ compute(string(k), k, 1, 100)",
            u"W ≔ compute(\"\", k, 1, 100); for(r, 1, 1000, (t ≔ P[mod(r, 100) + 1]; for(k, 1, 100, (W[k] ≔ t + \"/\" + "
            u"P[k])))); W[1] + W[100]", u"1/11/100", 100000)
QB_EVERYDAY(HeadedListRead, u"R ≔ '(\"scores\", 3, 4.5, 7, 2.25, 10, 0.5, 8, 1.25, 6)",
            u"s ≔ 0.0; for(r, 1, 100000, for(k, 2, length(R), (s ≔ s + R[k]))); s", u"4250000", 900000)
// Found by use: a tolerance written 1.0⋅10^−12, and partitions counted past 64 bits (the lead).
QB_EVERYDAY(BisectionTolerance, nullptr,
            u"s ≔ 0.0; for(k, 1, 20000, (a ≔ 1.0; b ≔ 2.0; while(b − a > 1.0⋅10^−12, (m ≔ (a + b)/2; "
            u"if((m⋅m − 2)⋅(a⋅a − 2) ≤ 0, (b ≔ m), (a ≔ m)))); s ≔ s + a)); round(s)",
            u"28284", 800000)
QB_EVERYDAY(PartitionsCounted, nullptr,
            u"N ≔ 1000; p ≔ compute(0, k, 0, N); p[1] ≔ 1; for(k, 1, N, for(n, k, N, (p[n + 1] ≔ p[n + 1] + "
            u"p[n − k + 1]))); p[N + 1]",
            u"2.4061467864⋅10^31", 500500)
QB_EVERYDAY(VowelWords, u"W ≔ split(\"alpha beta gamma delta epsilon zeta eta theta iota kappa\", \" \")",
            u"c ≔ 0; for(r, 1, 20000, ForEach(W, w, if(contains(\"aeiou\", w[1]), inc(c)))); c", u"80000", 200000)
// A list variable extended by another list in place (i138w4).
QB_EVERYDAY(ExtendWithWords, u"W ≔ split(\"the cat and the dog and the bird\", \" \")",
            u"for(r, 1, 20, (V ≔ '(); for(k, 1, 2000, VarExtendWith(V, W)))); length(V)", u"16000", 320000)
// Structures used as dictionaries (i138w2): words counted in a structure, a member added by AddMember for each
// new word and read and assigned by its computed name.
QB_EVERYDAY(WordCounts, u"T ≔ compute(\"w\" + string(mod(k⋅7919, 300)), k, 1, 3000)",
            u"for(r, 1, 10, (W ≔ struct(); ForEach(T, w, if(HasMember(W, w), (W[w] ≔ W[w] + 1), (W ≔ AddMember(W, "
            u"w, 1)))))); W[\"w5\"] + length(W)",
            u"310", 30000)
// A line's statements compiled whole, and texts summed as a call's argument (i138w3): filter and apply with a
// function made in place as statements of a line; a sum of two elements of a list of texts handed to a call.
QB_EVERYDAY(FilterApplyLine, u"L ≔ SequenceList(100000)",
            u"M ≔ filter(L, x ↦ mod(x, 3) = 0); N ≔ apply(M, x ↦ x^2); length(N) + N[1]", u"33342", 100000)
QB_EVERYDAY(TextSumArgument, u"W ≔ compute(string(k), k, 1, 1000)",
            u"c ≔ 0; for(r, 1, 100, for(k, 1, 999, (c ≔ c + length(UpperCase(W[k] + W[k + 1]))))); c", u"578100",
            99900)
// A seventh survey, of calendars, divisors, recursion on lists and discs, sieves, magic squares, tables of
// counts, dice, card shuffles, linear systems, recurrences, extrapolation, ciphers and texts (i138w5).
QB_EVERYDAY(ZellerFridays, nullptr,
            u"c ≔ 0; for(y, 1, 4000, for(m, 1, 12, (mm ≔ if(m < 3, m + 12, m); yy ≔ if(m < 3, y − 1, y); K ≔ mod(yy, "
            u"100); J ≔ floor(yy/100); h ≔ mod(13 + floor(13⋅(mm + 1)/5) + K + floor(K/4) + floor(J/4) + 5⋅J, 7); "
            u"if(h = 6, inc(c))))); c",
            u"6880", 48000)
QB_EVERYDAY(AmicablePairs, u"d ≔ n ↦ (s ≔ 1; k ≔ 2; while(k⋅k ≤ n, (if(mod(n, k) = 0, (s ≔ s + k; if(k⋅k ≠ n, "
            u"(s ≔ s + n/k)))); inc(k))); s)",
            u"t ≔ 0; for(a, 2, 3000, (b ≔ d(a); if(b > a ∧ d(b) = a, (t ≔ t + a + b)))); t",
            u"8442", 110000)
QB_EVERYDAY(HanoiMoves, u"h ≔ (n, a, b, c) ↦ if(n = 0, 0, h(n − 1, a, c, b) + 10⋅a + c + h(n − 1, c, b, a))",
            u"h(16, 1, 2, 3)", u"1441690", 131071)
QB_EVERYDAY(MergeSortRecursive, u"L ≔ compute(mod(k⋅7919, 10007), k, 1, 2000); mg ≔ (P, Q) ↦ (C ≔ '(); a ≔ 1; "
            u"b ≔ 1; while(a ≤ length(P) ∧ b ≤ length(Q), if(P[a] ≤ Q[b], (C ≔ append(C, P[a]); inc(a)), (C ≔ "
            u"append(C, Q[b]); inc(b)))); catenate(C, last(P, length(P) − a + 1), last(Q, length(Q) − b + 1))); ms ≔ "
            u"A ↦ if(length(A) ≤ 1, A, mg(ms(first(A, floor(length(A)/2))), ms(last(A, length(A) − "
            u"floor(length(A)/2)))))",
            u"S ≔ ms(L); S[1] + S[1000] + S[2000]", u"15026", 22000)
QB_EVERYDAY(SmallestFactorSieve, nullptr,
            u"N ≔ 100000; F ≔ compute(0, k, 1, N); for(p, 2, N, if(F[p] = 0, (q ≔ p; while(q ≤ N, (if(F[q] = 0, (F[q] "
            u"≔ p)); q ≔ q + p))))); t ≔ 0; for(n, 2, N, (m ≔ n; while(m > 1, (m ≔ m/F[m]; inc(t))))); t",
            u"343614", 600000)
QB_EVERYDAY(MagicSquares, nullptr,
            u"ok ≔ 0; n ≔ 1; while(n < 41, (n ≔ n + 2; A ≔ ZeroMatrix(n); y ≔ 1; x ≔ (n + 1)/2; for(v, 1, n⋅n, (A[y, "
            u"x] ≔ v; ny ≔ if(y = 1, n, y − 1); nx ≔ if(x = n, 1, x + 1); if(A[ny, nx] ≠ 0, (ny ≔ if(y = n, 1, y + 1); "
            u"nx ≔ x)); y ≔ ny; x ≔ nx)); M ≔ n⋅(n⋅n + 1)/2; good ≔ true; for(r, 1, n, (u ≔ 0; w ≔ 0; for(c, 1, n, "
            u"(u ≔ u + A[r, c]; w ≔ w + A[c, r])); if(u ≠ M ∨ w ≠ M, (good ≔ false)))); d1 ≔ 0; d2 ≔ 0; for(r, 1, n, "
            u"(d1 ≔ d1 + A[r, r]; d2 ≔ d2 + A[r, n + 1 − r])); if(good ∧ d1 = M ∧ d2 = M, inc(ok)))); ok",
            u"20", 48000)
QB_EVERYDAY(StirlingTable, nullptr,
            u"n ≔ 300; S ≔ ZeroMatrix(n + 1); S[1, 1] ≔ 1; for(a, 1, n, for(b, 1, a, (S[a + 1, b + 1] ≔ mod(b⋅S[a, b "
            u"+ 1] + S[a, b], 1000000007)))); t ≔ 0; for(b, 1, n + 1, (t ≔ mod(t + S[n + 1, b], 1000000007))); t",
            u"447895018", 45150)
QB_EVERYDAY(DiceSums, nullptr,
            u"H ≔ compute(0, k, 1, 12); for(n, 1, 100000, (s ≔ RandomInt(6) + RandomInt(6) + 2; H[s] ≔ H[s] + 1)); chi "
            u"≔ 0.0; for(s, 2, 12, (ex ≔ 100000⋅(6 − abs(s − 7))/36; chi ≔ chi + (H[s] − ex)^2/ex)); chi < 60",
            u"true", 100000)
QB_EVERYDAY(PerfectShuffle, nullptr,
            u"t ≔ 0; n ≔ 0; while(n < 200, (n ≔ n + 2; D ≔ SequenceList(n); c ≔ 0; going ≔ true; while(going, (E ≔ D; "
            u"for(k, 1, n/2, (D[2⋅k − 1] ≔ E[k]; D[2⋅k] ≔ E[n/2 + k])); inc(c); going ≔ D ≠ SequenceList(n))); t ≔ t + "
            u"c)); t",
            u"4439", 298103)
QB_EVERYDAY(ThomasTridiagonal, nullptr,
            u"n ≔ 1000; h ≔ 1.0/(n + 1); cp ≔ compute(0.0, k, 1, n); dp ≔ compute(0.0, k, 1, n); u ≔ compute(0.0, k, 1, "
            u"n); for(r, 1, 50, (for(k, 1, n, (d ≔ h^2⋅sin(k⋅h⋅r); if(k = 1, (cp[1] ≔ −1/2.0; dp[1] ≔ d/2.0), (m ≔ 2 + "
            u"cp[k − 1]; cp[k] ≔ −1/m; dp[k] ≔ (d + dp[k − 1])/m)))); u[n] ≔ dp[n]; for(j, 1, n − 1, (k ≔ n − j; u[k] "
            u"≔ dp[k] − cp[k]⋅u[k + 1])))); u[500]",
            u"−1.04049015665⋅10^−5", 100000)
QB_EVERYDAY(ChebyshevGrid, nullptr,
            u"s ≔ 0.0; for(g, 0, 2000, (x ≔ g/2000.0; a ≔ 1.0; b ≔ x; for(k, 2, 50, (c ≔ 2⋅x⋅b − a; a ≔ b; b ≔ c)); "
            u"s ≔ s + abs(b − cos(50⋅arccos(x))))); s < 10^−9",
            u"true", 98049)
QB_EVERYDAY(Romberg, u"f ≔ x ↦ 4/(1 + x^2)",
            u"t ≔ 0.0; for(r, 1, 50, (R ≔ ZeroMatrix(12); R[1, 1] ≔ (f(0.0) + f(1.0))/2; for(j, 2, 12, (m ≔ 2^(j − 2); "
            u"hh ≔ 1.0/(2⋅m); s ≔ 0.0; for(k, 1, m, (s ≔ s + f((2⋅k − 1)⋅hh))); R[j, 1] ≔ R[j − 1, 1]/2 + hh⋅s; for(k, "
            u"2, j, (R[j, k] ≔ R[j, k − 1] + (R[j, k − 1] − R[j − 1, k − 1])/(4^(k − 1) − 1))))); t ≔ t + R[12, 12])); "
            u"t/50",
            u"3.14159265359", 204750)
QB_EVERYDAY(Kadane, u"L ≔ compute(mod(k⋅7919, 201) − 100, k, 1, 100000)",
            u"best ≔ L[1]; cur ≔ 0; for(r, 1, 3, ForEach(L, x, (cur ≔ max(x, cur + x); best ≔ max(best, cur)))); best",
            u"791", 300000)
QB_EVERYDAY(DigitalRoot, nullptr,
            u"s ≔ 0; for(n, 1, 100000, (m ≔ n⋅n; while(m ≥ 10, (t ≔ 0; while(m > 0, (t ≔ t + mod(m, 10); m ≔ "
            u"floor(m/10))); m ≔ t)); s ≔ s + m)); s",
            u"566662", 1214258)
QB_EVERYDAY(Vigenere, Prose,
            u"K ≔ \"lemon\"; c ≔ \"\"; j ≔ 0; for(p, 1, length(T), (k ≔ ord(T[p]); if(k ≥ 97 ∧ k ≤ 122, (k ≔ 97 + mod(k "
            u"− 97 + ord(K[1 + mod(j, length(K))]) − 97, 26); inc(j))); c ≔ c + chr(k))); D ≔ \"\"; j ≔ 0; for(p, 1, "
            u"length(c), (k ≔ ord(c[p]); if(k ≥ 97 ∧ k ≤ 122, (k ≔ 97 + mod(k − 97 − ord(K[1 + mod(j, length(K))]) + "
            u"97, 26); inc(j))); D ≔ D + chr(k))); c[1] + c[length(c) − 1] + string(D = T)",
            u"eftrue", 520000)
QB_EVERYDAY(LaplaceDeterminant, u"B ≔ compute(compute(mod(p^2⋅q + 3⋅q^2 + p, 11) − 5, q, 1, 7), p, 1, 7); dt ≔ M "
            u"↦ if(length(M) = 1, M[1][1], ∑((−1)^(j + 1)⋅M[1][j]⋅dt(compute(catenate(first(M[r], j − 1), last(M[r], "
            u"length(M) − j)), r, 2, length(M))), j, 1, length(M)))",
            u"dt(B)", u"380666", 13700)
QB_EVERYDAY(LongestPalindrome, u"T ≔ \"\"; for(k, 1, 3000, (T ≔ T + chr(97 + mod(floor(k⋅k/13) + floor(k/5), 2))))",
            u"best ≔ 1; n ≔ length(T); for(c, 1, n, (lo ≔ c − 1; hi ≔ c + 1; while(lo ≥ 1 ∧ hi ≤ n ∧ T[lo] = T[hi], "
            u"(dec(lo); inc(hi))); if(hi − lo − 1 > best, (best ≔ hi − lo − 1)); lo ≔ c; hi ≔ c + 1; while(lo ≥ 1 ∧ hi "
            u"≤ n ∧ T[lo] = T[hi], (dec(lo); inc(hi))); if(hi − lo − 1 > best, (best ≔ hi − lo − 1)))); best",
            u"2972", 81000)
}  // namespace

// Random loop bodies over vectors and matrices, sets, and sorted lists and texts: the compiled form gives what the
// tree gives (the values, the variables afterwards, the failure texts) in both floating-point modes.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "KernelSession.h"
#include "QBCompiledLoops.h"
#include "QBFpMode.h"

namespace {

// Picks among choices from a seed that the failure message prints.
class TPicker {
 public:
  // The seed fixes the engine's whole sequence, so within one build a seed gives the same body
  // again. Another compiler or standard library may build a different one: the distribution's
  // algorithm and the order in which the operands of + draw are both left open.
  explicit TPicker(uint32_t ASeed) : FRandom(ASeed) {}
  // The bounds are inclusive, so APick(4) gives 0 to 3. AChoices must be at least 1, since 0 - 1
  // wraps to the largest size_t.
  size_t operator()(size_t AChoices) { return std::uniform_int_distribution<size_t>(0, AChoices - 1)(FRandom); }
  // N is deduced from the array or braced list, so the draw can't run past the end. Repeating an
  // entry raises its odds: {"L", "K", "L"} gives L two times in three.
  template <size_t N>
  const char* Of(const char* const (&AChoices)[N]) { return AChoices[(*this)(N)]; }

 private:
  std::mt19937 FRandom;
};

// Joins one to four statements with "; " inside one pair of parentheses, so that the sequence
// stands as a single argument both in for(...) and in identity(...).
std::string Statements(TPicker& APick, const std::function<std::string()>& AStatement) {
  std::string body = "(";
  // The count is drawn once, before any statement is built; calling APick in the condition would
  // redraw it on each pass and shift every later choice.
  for (size_t k = 0, statements = 1 + APick(4); k < statements; ++k) body += (k > 0 ? "; " : "") + AStatement();
  return body + ")";
}

// Runs SETUP and LOOP with BODY compiled and behind identity() (which never compiles) in both floating-point modes,
// compares the loop's value and RESULTS afterwards, and returns the steps that ran compiled.
uint64_t CompareWithTree(TKernelSession& ACompiled, TKernelSession& ATree, const std::string& ASetup,
                         std::string ALoop, const std::string& ABody, const std::vector<const char*>& AResults) {
  // ALoop must contain BODY; otherwise find gives npos and replace throws std::out_of_range. In
  // "for(n, -5, 20, BODY)" the position is 15.
  const size_t at = ALoop.find("BODY");
  // Replaces in a copy, so ALoop keeps its placeholder for the other form and the next mode.
  const auto loopWith = [&](const std::string& ABodyText) { return std::string(ALoop).replace(at, 4, ABodyText); };
  // Puts the setup and the full loop text into each failure below, enough to run the case by hand.
  SCOPED_TRACE(ASetup + "; " + loopWith(ABody));
  uint64_t steps = 0;
  for (const TFpMode mode : {TFpMode::fpWorker, TFpMode::fpGui}) {
    TFpModeScope scope(mode);
    const auto run = [&](TKernelSession& ASession, const std::string& ABodyText) {
      // Both sessions are reused for each seed and mode, so the reset has to come before the
      // setup.
      ASession.Reset();
      // A braced list evaluates its elements left to right, so the setup runs before the loop.
      // Passing the same two calls as ordinary function arguments would not guarantee that order.
      std::vector<std::string> texts{ASession.Eval(ASetup), ASession.Eval(loopWith(ABodyText))};
      for (const char* r : AResults) texts.push_back(ASession.Eval(r));
      return texts;
    };
    // The step counter is shared rather than kept per session. It is read just before and just
    // after the compiled run, and the tree run starts only after the subtraction, so its steps
    // can't enter the total.
    const uint64_t before = TCompiledLoopBody::StepsRun();
    const std::vector<std::string> compiled = run(ACompiled, ABody);
    steps += TCompiledLoopBody::StepsRun() - before;
    // Compares the setup's text, the loop's text and then each result, in that order. EXPECT
    // rather than ASSERT lets the second mode and the remaining seeds run after a mismatch.
    EXPECT_EQ(compiled, run(ATree, "identity(" + ABody + ")")) << (mode == TFpMode::fpWorker ? "worker" : "GUI");
  }
  return steps;
}

// Vectors and matrices updated whole and entry by entry: sums, scalar multiples and quotients, products with a
// matrix, cross and dot products, norms, entries past either end, one variable assigned another and then written
// (the two must not share storage), vectors kept in a list, integer vectors that become real ones.
TEST(CompiledRandomValues, VectorAndMatrixBodiesGiveWhatTheTreeGives) {
  TKernelSession compiledSession, treeSession;
  uint64_t compiledSteps = 0;
  for (uint32_t seed = 1; seed <= 500; ++seed) {
    // A new picker for each seed makes a body independent of the seeds before it, so one case can
    // be rerun alone.
    TPicker pick(seed);
    // Now and then an index past either end, which fails the step on both sides.
    static const char* const Inside[] = {"1", "2", "3", "-1", "1 + mod(n, 3)"};
    static const char* const Outside[] = {"0", "4", "-4"};
    // Eleven draws in twelve take Inside, which fits the three-entry v, w, P and Q. M is 2 by 2,
    // so there "3" is past the end as well, and so is "1 + mod(n, 3)" when n is 2 or 5.
    const auto index = [&pick]() { return pick(12) ? pick.Of(Inside) : pick.Of(Outside); };
    // 1.0E4000 lies far beyond the range of a double, and 0.0, or n when it passes zero, can end
    // up as a divisor.
    static const char* const Scalars[] = {"n", "s", "0.5", "-2", "3", "0.0", "1.0E4000", "n / 7"};
    // Both are declared before either is assigned because each calls the other through a reference
    // capture. Every nested call passes a smaller depth, and depth 0 returns a plain name or
    // scalar, so the recursion ends.
    std::function<std::string(int)> scalar, vector3;
    vector3 = [&](int ADepth) -> std::string {
      if (ADepth == 0 || pick(4) == 0) return pick.Of({"v", "w", "w", "v"});
      switch (pick(11)) {
        case 0: return "(" + vector3(ADepth - 1) + " + " + vector3(ADepth - 1) + ")";
        case 1: return "(" + vector3(ADepth - 1) + " − " + vector3(ADepth - 1) + ")";
        case 2: return "(" + scalar(ADepth - 1) + "⋅" + vector3(ADepth - 1) + ")";
        case 3: return "(" + vector3(ADepth - 1) + "⋅" + scalar(ADepth - 1) + ")";
        case 4: return "(" + vector3(ADepth - 1) + " / " + scalar(ADepth - 1) + ")";
        case 5: return "−" + vector3(ADepth - 1);
        case 6: return "❨" + scalar(ADepth - 1) + ", " + scalar(0) + ", " + scalar(0) + "❩";
        case 7: return "cross(" + vector3(ADepth - 1) + ", " + vector3(ADepth - 1) + ")";
        case 8: return "(P⋅" + vector3(ADepth - 1) + ")";
        // The std::string is needed: index() returns a const char*, and two C strings can't be
        // joined with +.
        case 9: return std::string("Q[") + index() + "]";
        default: return "(" + vector3(ADepth - 1) + " + " + scalar(0) + ")";
      }
    };
    scalar = [&](int ADepth) -> std::string {
      if (ADepth == 0 || pick(3) == 0) return pick.Of(Scalars);
      switch (pick(7)) {
        case 0: return std::string(pick(2) ? "v[" : "w[") + index() + "]";
        case 1: return "norm(" + vector3(ADepth - 1) + ")";
        case 2: return "(" + vector3(ADepth - 1) + "⋅" + vector3(ADepth - 1) + ")";
        case 3: return std::string("M[") + index() + ", " + index() + "]";
        case 4: return "tr(M)";
        case 5: return "(" + scalar(ADepth - 1) + " + " + scalar(ADepth - 1) + ")";
        default: return std::string("Q[") + index() + "][" + index() + "]";
      }
    };
    const auto statement = [&]() -> std::string {
      const std::string target = pick(2) ? "v" : "w";
      // Cases 0 to 10 have one chance in thirteen each; the default takes 11 and 12, so assigning
      // a deeper vector expression is twice as likely.
      switch (pick(13)) {
        case 0: return target + " ≔ " + (target == "v" ? "w" : "v");
        case 1: return target + "[" + index() + "] ≔ " + scalar(1);
        case 2: return "inc(" + target + "[" + index() + "]" + (pick(2) ? ", 2)" : ")");
        case 3: return "s ≔ s + " + scalar(2);
        case 4: return "u ≔ M⋅u";
        case 5: return std::string("M[") + index() + ", " + index() + "] ≔ " + scalar(1);
        case 6: return pick(2) ? "M ≔ M + transpose(M) / 8" : "M ≔ M⋅M / 16";
        case 7: return std::string("Q[") + index() + "] ≔ " + vector3(1);
        case 8: return "if(" + scalar(1) + " < " + scalar(1) + ", (" + target + " ≔ " + vector3(2) + "))";
        case 9: return "P[" + std::string(index()) + "] ≔ " + vector3(1);
        default: return target + " ≔ " + vector3(3);
      }
    };
    const std::string body = Statements(pick, statement);
    // Odd seeds start w as an integer vector of its own. Even seeds start it as v, so a write to
    // an entry of one in the very first step already shows whether the other changes with it.
    const std::string setup =
        std::string("v ≔ ❨1.0, 2.0, 3.0❩; w ≔ ") + (seed % 2 ? "❨0, 1, -2❩" : "v") +
        "; u ≔ ❨1.0, 0.5❩; M ≔ ❨❨0.5, 0.25❩, ❨-0.25, 0.5❩❩; P ≔ ❨❨1, 0, 2❩, ❨0, 1, 0❩, ❨1, -1, 1❩❩; "
        "Q ≔ compute(❨k, k / 2.0, 1❩, k, 1, 3); s ≔ 0.0";
    compiledSteps += CompareWithTree(compiledSession, treeSession, setup, "for(n, -5, 20, BODY)", body,
                                     {"AsSingleLine(v \\ 19)", "AsSingleLine(w \\ 19)", "AsSingleLine(u \\ 19)",
                                      "AsSingleLine(M \\ 19)", "AsSingleLine(P \\ 19)", "AsSingleLine(Q \\ 19)",
                                      "AsSingleLine(s \\ 19)", "type(v)", "type(w)", "type(P)"});
  }
  // Without this floor the test would still pass if no loop compiled, as both sides would then
  // walk the tree. 500 seeds in two modes make 1000 loops, so it asks for more than 2.5 compiled
  // steps per loop on average.
  EXPECT_GT(compiledSteps, 2500u);
}

// Sets of integers and of mixed elements built by union, intersection and difference, tested by ElementOf and ∈,
// counted, one set assigned another and then grown.
TEST(CompiledRandomValues, SetBodiesGiveWhatTheTreeGives) {
  TKernelSession compiledSession, treeSession;
  uint64_t compiledSteps = 0;
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    TPicker pick(seed);
    // c is both the counter and a possible element, so a wrong membership answer in one step
    // changes the sets built in later ones.
    static const char* const Elements[] = {"n", "mod(n, 5)", "2⋅n", "n / 2", "0.5", "\"x\"", "-1", "c"};
    // The lambda calls itself through the captured variable, which therefore has to be a
    // std::function with a written type; an auto variable can't be used in its own initializer.
    std::function<std::string(int)> set = [&](int ADepth) -> std::string {
      if (ADepth == 0 || pick(3) == 0) return pick.Of({"A", "B", "A", "B", "set()"});
      switch (pick(6)) {
        case 0: return "union(" + set(ADepth - 1) + ", " + set(ADepth - 1) + ")";
        case 1: return "intersection(" + set(ADepth - 1) + ", " + set(ADepth - 1) + ")";
        case 2: return "(" + set(ADepth - 1) + " ∖ " + set(ADepth - 1) + ")";
        case 3: return "(" + set(ADepth - 1) + " ∪ " + set(ADepth - 1) + ")";
        case 4: return std::string("set(") + pick.Of(Elements) + ")";
        // The two elements are drawn separately and may be equal, by text as in set(n, n) or by
        // value as with n and mod(n, 5) when n is 3.
        default: return std::string("set(") + pick.Of(Elements) + ", " + pick.Of(Elements) + ")";
      }
    };
    const auto statement = [&]() -> std::string {
      const std::string target = pick(2) ? "A" : "B";
      switch (pick(8)) {
        case 0: return target + " ≔ " + (target == "A" ? "B" : "A");
        case 1: return std::string("if(ElementOf(") + pick.Of(Elements) + ", " + set(1) + "), inc(c))";
        case 2: return std::string("if(") + pick.Of(Elements) + " ∈ " + target + ", inc(c, 2))";
        case 3: return "c ≔ c + length(" + set(2) + ")";
        case 4: return target + " ≔ union(" + target + std::string(", set(") + pick.Of(Elements) + "))";
        // Case 4 can add an element at each step; this replaces a set that has passed 12 elements
        // with a newly built one.
        case 5: return "if(length(" + target + ") > 12, (" + target + " ≔ " + set(1) + "))";
        default: return target + " ≔ " + set(2);
      }
    };
    const std::string body = Statements(pick, statement);
    const std::string setup = std::string("A ≔ set(1, 2, 3); B ≔ ") + (seed % 2 ? "set(3, 4.0, \"x\")" : "A") +
                              "; c ≔ 0";
    compiledSteps += CompareWithTree(compiledSession, treeSession, setup, "for(n, -3, 30, BODY)", body,
                                     {"AsSingleLine(A)", "AsSingleLine(B)", "c", "length(A)", "ElementOf(3, B)"});
  }
  EXPECT_GT(compiledSteps, 6000u);
}

// Lists of numbers and of one-character texts sorted, made unique, reversed and joined, appended to, with entries
// read and written, one list assigned another and then changed.
TEST(CompiledRandomValues, SortedListBodiesGiveWhatTheTreeGives) {
  TKernelSession compiledSession, treeSession;
  uint64_t compiledSteps = 0;
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    TPicker pick(seed);
    // 2^70 doesn't fit in 64 bits. L[1] and L[-1] read the list as it stands at that moment, so
    // earlier statements decide their value.
    static const char* const Numbers[] = {"n", "mod(n⋅7, 11)", "-n", "n / 2", "0.5", "2^70", "L[1]", "L[-1]"};
    // These indices are used on K too. With K at its two starting entries and L at three,
    // K[length(L)] asks for entry 3 and is past the end.
    static const char* const Indices[] = {"1", "-1", "2", "0", "1 + mod(n, 3)", "length(L)"};
    const std::function<std::string(int)> list = [&](int ADepth) -> std::string {
      if (ADepth == 0 || pick(3) == 0) return pick.Of({"L", "K", "L"});
      switch (pick(5)) {
        case 0: return "sort(" + list(ADepth - 1) + ")";
        case 1: return "unique(" + list(ADepth - 1) + ")";
        case 2: return "reverse(" + list(ADepth - 1) + ")";
        case 3: return "append(" + list(ADepth - 1) + ", " + pick.Of(Numbers) + ")";
        default: return "SortBy(" + list(ADepth - 1) + ", x ↦ −x)";
      }
    };
    const std::function<std::string(int)> texts = [&](int ADepth) -> std::string {
      if (ADepth == 0 || pick(3) == 0) return pick.Of({"T", "ToList(t)"});
      switch (pick(3)) {
        case 0: return "sort(" + texts(ADepth - 1) + ")";
        case 1: return "reverse(" + texts(ADepth - 1) + ")";
        default: return "unique(" + texts(ADepth - 1) + ")";
      }
    };
    const auto statement = [&]() -> std::string {
      const std::string target = pick(2) ? "L" : "K";
      switch (pick(10)) {
        case 0: return target + " ≔ " + (target == "L" ? "K" : "L");
        case 1: return target + "[" + pick.Of(Indices) + "] ≔ " + pick.Of(Numbers);
        case 2: return std::string("VarAppend(") + target + ", " + pick.Of(Numbers) + ")";
        case 3: return "s ≔ s + length(" + list(2) + ") + " + list(1) + "[" + pick.Of(Indices) + "]";
        case 4: return "t ≔ join(" + texts(2) + ", \"\")";
        case 5: return "T ≔ " + texts(2);
        case 6: return "if(length(" + target + ") > 9, (" + target + " ≔ unique(" + list(1) + ")))";
        // The constant form gives "bqz" each time. The other feeds t back in and adds three
        // letters: "hello" becomes "behlloqz".
        case 7: return "t ≔ join(sort(ToList(" + std::string(pick(2) ? "t + \"qzb\"" : "\"qzb\"") + ")), \"\")";
        default: return target + " ≔ " + list(2);
      }
    };
    const std::string body = Statements(pick, statement);
    // With an even seed K starts as L, so a VarAppend or an entry write to one must leave the
    // other as it was.
    const std::string setup = std::string("L ≔ '(3, 1, 2); K ≔ ") + (seed % 2 ? "'(2.5, -1)" : "L") +
                              "; t ≔ \"hello\"; T ≔ ToList(\"banana\"); s ≔ 0";
    compiledSteps += CompareWithTree(compiledSession, treeSession, setup, "for(n, -3, 25, BODY)", body,
                                     {"AsSingleLine(L \\ 19)", "AsSingleLine(K \\ 19)", "t", "AsSingleLine(T)",
                                      "AsSingleLine(s \\ 19)"});
  }
  // 400 seeds in two modes make 800 loops, so this asks for more than 7.5 compiled steps per loop
  // on average.
  EXPECT_GT(compiledSteps, 6000u);
}

}  // namespace

// Compiled loop bodies: every program gives what the tree gives, and a paused loop shows its variables.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <random>
#include <thread>

#include "KernelSession.h"
#include "ProcessTime.h"
#include "QBCompiledLoops.h"
#include "QBCompiledRecursion.h"
#include "QBFpMode.h"
#include "QBStructValues.h"
#include "QBSystemInfo.h"
#include "QBTestSupport.h"
#include "WorkerKernel.h"

namespace {

// A loop with BODY where its body goes. The tree's answer comes from the same loop with the body behind
// identity(), which never compiles, and with the parts of the setup in ⟨ ⟩ behind identity() too (function
// bodies, which a call from the tree would compile); Compiles says whether the plain loop must run steps compiled.
struct TLoopCase {
  const char* Setup;
  const char* Loop;
  const char* Body;
  std::vector<const char*> Results;
  bool Compiles;
};

void PrintTo(const TLoopCase& C, std::ostream* os) { *os << C.Setup << "; " << C.Loop << " with " << C.Body; }

std::string WithBody(std::string ALoop, const std::string& ABody) {
  return ALoop.replace(ALoop.find("BODY"), 4, ABody);
}

// The setup with its ⟨ ⟩ parts as they are (ATree false) or behind identity().
std::string SetupText(std::string ASetup, bool ATree) {
  for (const auto& [mark, tree] : {std::pair<std::string, std::string>{"⟨", "identity("}, {"⟩", ")"}})
    for (size_t at; (at = ASetup.find(mark)) != std::string::npos;)
      ASetup.replace(at, mark.size(), ATree ? tree : "");
  return ASetup;
}

// The bits of a real below 2^−40, shown to 19 digits: beside the real's own 19 digits they tell apart reals a
// last bit apart.
#define QB_BITS "Bits ≔ x ↦ AsSingleLine((x − round(x⋅2.0^40)/2.0^40) \\ 19); "

const TLoopCase LoopCases[] = {
    {"s ≔ 0", "for(n, 1, 1000, BODY)", "(s ≔ s + n^2)", {"s"}, true},
    {"s ≔ 0.0", "for(n, 1, 1000, BODY)", "(s ≔ s + n^2)", {"s"}, true},
    {"s ≔ 0; t ≔ 1.5", "for(n, 1, 100, BODY)", "(s ≔ s + n; t ≔ t ⋅ 1.01 - s / 1000.0)", {"s", "t"}, true},
    // A for loop's body compiles against the values before the loop: one that changes its kind at the first
    // step, a text replaced by a number, a name the first step makes, a break and a failure at the first step,
    // the loop variable read by a function the body calls.
    {"s ≔ 0", "for(n, 1, 40, BODY)", "(s ≔ s + 0.5)", {"s"}, true},
    {"x ≔ \"a\"; s ≔ 0", "for(n, 1, 40, BODY)", "(x ≔ n⋅2; s ≔ s + x)", {"s", "x"}, true},
    {"s ≔ 0", "for(n, 1, 40, BODY)", "(u ≔ n^2; s ≔ s + u)", {"s", "u"}, true},
    {"s ≔ 0", "for(n, 1, 40, BODY)", "(s ≔ s + n; if(n = 1, break()))", {"s"}, true},
    {"s ≔ 0", "for(n, 0, 40, BODY)", "(s ≔ s + 1/n)", {"s"}, false},
    {"f ≔ m ↦ m + 1; s ≔ 0", "for(n, 1, 40, BODY)", "(s ≔ s + f(n))", {"s"}, true},
    {"s ≔ 0", "for(n, 1, 100, BODY)", "(s ≔ -s - n⋅(n - 1) + 7 - n/1)", {"s"}, true},
    // Integers past their exact range go on as reals: products, sums across the guard, powers.
    {"s ≔ 1", "for(n, 1, 100, BODY)", "(s ≔ s ⋅ 3)", {"s"}, true},
    {"s ≔ 4611686018427387000", "for(n, 1, 2000, BODY)", "(s ≔ s + 1)", {"s"}, true},
    {"s ≔ 0", "for(n, 1, 100, BODY)", "(s ≔ n^n - s)", {"s"}, true},
    {"s ≔ 0", "for(n, 1, 100, BODY)", "(s ≔ s + (n⋅6)/3)", {"s"}, true},
    // Quotients that are rationals, negative bases with non-whole exponents, negative integer exponents.
    {"s ≔ 0", "for(n, 1, 30, BODY)", "(s ≔ s + 1/n)", {"s", "type(s)"}, true},
    {"s ≔ 0", "for(n, 1, 40, BODY)", "(s ≔ s + (30.0 - n)^0.5)", {"s"}, true},
    {"s ≔ 0", "for(n, 1, 40, BODY)", "(s ≔ s + (30 - n)^0.5)", {"s"}, true},
    {"s ≔ 0", "for(n, 1, 40, BODY)", "(s ≔ 2^(20 - n))", {"s"}, true},
    // Elementary functions tested by their values alone, and powers by fractions: overflows of exp, sinh and cosh
    // (a fault in worker mode, ∞ in GUI mode), arguments leaving ln's, log's and sqrt's domains (complex on the
    // tree), a fraction's power overflowing, one whose exponent's product with log2 of the base overflows to a 0
    // (the flags alone tell), a negative base with whole and half exponents in turn.
    {"s ≔ 0.0; a ≔ 0.0; b ≔ 0.0", "for(n, 1, 40, BODY)",
     "(s ≔ s + exp(n⋅400.0) + tanh(n − 20.0); a ≔ sinh(−n⋅300.0); b ≔ cosh(n⋅350.0))", {"s", "a", "b"}, true},
    {"s ≔ 0.0; t ≔ 0.0", "for(n, 1, 40, BODY)", "(s ≔ s + sqrt(35 − n); t ≔ ln(n − 0.5) + log(30.5 − n))",
     {"s", "t"}, true},
    {"s ≔ 0.0", "for(n, 1, 40, BODY)", "(s ≔ s + ln(30.0 − n))", {"s"}, true},
    {QB_BITS "x ≔ 0.0; y ≔ 0.0; z ≔ 0.0", "for(n, 1, 40, BODY)",
     "(x ≔ x + (n/8.0)^1.5 + n^(−0.5); z ≔ z + sqrt(n) − exp(−n/9.0) + ln(n/3.0); y ≔ (10.0^4000)^(n/4.0))",
     {"x", "y", "Bits(x)", "Bits(z)"}, true},
    {"x ≔ 0.0", "for(n, 1, 40, BODY)", "(x ≔ x + 0.5^(1.0E4931⋅n) + 0.5^(n + 0.5))", {"x"}, true},
    {"x ≔ 0.0", "for(n, 1, 40, BODY)", "(x ≔ x + (−2.0)^(n/2.0))", {"x"}, true},
    // Chains of real sums and differences: an overflow at an inner link (at n = 5), integers among the
    // operands, an operand assigning a variable the chain reads again after it.
    {"s ≔ 0.0; t ≔ 0.0", "for(n, 1, 40, BODY)",
     "(t ≔ 0.5 + n − 3 + n⋅2 − 0.25 + t; s ≔ 2.0E4931 + 2.0E4931⋅n − 1.0E4932 + n − 0.5)", {"s", "t"}, true},
    {"u ≔ 1.5", "for(n, 1, 40, BODY)", "(u ≔ u + (u ≔ n/2.0) − u + 1.5)", {"u"}, true},
    // Steps that fail: the variables hold what the steps before gave.
    {"s ≔ 0", "for(n, -50, 50, BODY)", "(s ≔ s + n^0)", {"s"}, true},
    {"s ≔ 0", "for(n, -20, 20, BODY)", "(s ≔ s + n/n)", {"s"}, true},
    {"x ≔ 1.0", "for(n, 1, 40, BODY)", "(x ≔ (n - 20.0)^(n - 20))", {"x"}, true},
    {"x ≔ 1.0", "for(n, 1, 6000, BODY)", "(x ≔ x ⋅ 10)", {"x"}, true},
    {"x ≔ 1.0", "for(n, 1, 100, BODY)", "(x ≔ x / (n - 50))", {"x"}, true},
    {"x ≔ 1.0", "for(n, 1, 40, BODY)", "(x ≔ x + (n - 30.0)^(-1))", {"x"}, true},
    // An accumulation whose addend assigns the variable: the variable is read first, as the sum reads it; of
    // reals too, and one that overflows.
    {"s ≔ 1", "for(n, 1, 100, BODY)", "(s ≔ s + (s ≔ n))", {"s"}, true},
    {"s ≔ 1.5", "for(n, 1, 100, BODY)", "(s ≔ s + (s ≔ n / 4.0))", {"s"}, true},
    {"s ≔ 0.0", "for(n, 1, 100, BODY)", "(s ≔ s + 1.0E4931 ⋅ n)", {"s"}, true},
    // An addend of two reads or constants, worked out first: of the variable itself, and an integer product that
    // leaves the exact range.
    {"s ≔ 1.5; t ≔ 0.0", "for(n, 1, 100, BODY)", "(s ≔ s + s ⋅ 0.25; t ≔ t + n ⋅ 100000000000000000)", {"s", "t"},
     true},
    // Arithmetic of constants alone: worked out once where it stays an integer, left to the step where not.
    {"s ≔ 0", "for(n, 1, 100, BODY)", "(s ≔ s + 10^15 + if(n > 60, 2^62 ⋅ 2 ⋅ 0, 3 − 2) + if(n > 90, 0^0, 0))", {"s"}, true},
    // ∑ and ∏ over an index inside a body: the index shadows a variable of its name and is never stored; real
    // terms; empty ranges (exact 0 and 1 whatever the term); exact results leaving 64 bits; a term that stores;
    // a range the tree refuses; bounds that are reals, which the tree converts.
    {"j ≔ 5; s ≔ 0", "for(n, 1, 100, BODY)", "(s ≔ s + ∑(j⋅n, j, 1, n) + j − ∏(j, j, 2, 4))", {"s", "j"}, true},
    {"s ≔ 0.0", "for(n, 1, 100, BODY)", "(s ≔ s + ∑(1.0/(j + n), j, 1, 10) ⋅ ∏(1 + 1.0/j, j, 1, 3))", {"s"}, true},
    {"s ≔ 0", "for(n, 1, 40, BODY)", "(s ≔ s + ∑(j, j, n, 30) + ∏(j, j, n, 20); t ≔ ∑(0.5, j, n, 35))", {"s", "1/s", "1/t"}, true},
    {"s ≔ 0", "for(n, 1, 30, BODY)", "(s ≔ ∏(j, j, 1, n) + ∑(4611686018427387904, j, 1, n))", {"s"}, true},
    {"s ≔ 0.0", "for(n, 1, 30, BODY)", "(s ≔ ∑(1.0E4931, j, 1, n))", {"s"}, true},
    {"s ≔ 0; t ≔ 0", "for(n, 1, 50, BODY)", "(s ≔ s + ∑((t ≔ t + j; t), j, 1, 3))", {"s", "t"}, true},
    {"s ≔ 0", "for(n, 1, 40, BODY)", "(s ≔ s + if(n > 35, ∑(j, j, 1, 3000000000), 1))", {"s"}, true},
    {"s ≔ 0", "for(n, 1, 10, BODY)", "(s ≔ s + ∑(j, j, 1.0, n))", {"s"}, false},
    // sum, product, max and min of a list or a real vector in a variable: integers exact, reals from 0 or 1 as
    // the list's aggregate folds them (a sum of −0 is 0), a list of integers then reals, elements the body
    // writes and appends, a sum leaving 64 bits, a list that is no numbers.
    {"L ≔ '(3, -1, 4, 1, -5); s ≔ 0", "for(n, 1, 100, BODY)", "(s ≔ s + sum(L) ⋅ product(L) + max(L) − min(L))",
     {"s"}, true},
    {"L ≔ '(-0.0, 1.5, -0.0); M ≔ '(-0.0, 0.0); N ≔ '(0.0, -0.0); s ≔ 0.0", "for(n, 1, 40, BODY)",
     "(s ≔ s + sum(L) + product(L) ⋅ max(L) − min(L); u ≔ max(M); v ≔ min(N); w ≔ sum(L) − 1.5)",
     {"s", "1/u", "1/v", "1/w"}, true},
    {"v ≔ ZeroVector(5); v[2] ≔ 2.5; v[4] ≔ -1.0E-4940; s ≔ 0.0", "for(n, 1, 20, BODY)",
     "(v[1] ≔ n / 4.0; s ≔ s + sum(v) + max(v) − min(v) + product(v))", {"s", "v"}, true},
    {"L ≔ '(1, 2); s ≔ 0", "for(n, 1, 40, BODY)", "(if(n > 30, VarAppend(L, n / 2.0), VarAppend(L, n)); L[1] ≔ n; s ≔ s + sum(L) + max(L))",
     {"s", "L"}, true},
    {"L ≔ '(4611686018427387904, 4611686018427387904); s ≔ 0", "for(n, 1, 10, BODY)", "(s ≔ sum(L) + n)", {"s"},
     false},
    {"L ≔ '(1, \"a\"); s ≔ 0", "for(n, 1, 10, BODY)", "(s ≔ s + max(L))", {"s"}, false},
    // A text chosen by an if: literals, names and a call, a branch of another type (the tree's), the variable
    // read in its own choice, a condition that is no truth.
    {"w ≔ \"\"; t ≔ \"ab\"; c ≔ 0", "for(n, 1, 100, BODY)",
     "(w ≔ if(even(n), \"even\", if(mod(n, 3) = 0, t, UpperCase(t))); if(w = \"AB\", inc(c)))", {"w", "c"}, true},
    {"w ≔ \"\"", "for(n, 1, 40, BODY)", "(w ≔ if(n < 30, \"a\", n))", {"w"}, false},
    {"w ≔ \"x\"", "for(n, 1, 40, BODY)", "(w ≔ if(n < 35, w, \"z\"))", {"w"}, true},
    {"w ≔ \"\"", "for(n, 1, 40, BODY)", "(w ≔ if(n, \"a\", \"b\"))", {"w"}, false},
    // The length of a text an operand makes: of a number's text, a call's, a choice's slot; of a call that gives
    // a list or a set.
    {"s ≔ \"héllo\"; c ≔ 0", "for(n, 1, 100, BODY)",
     "(c ≔ c + length(string(n)) + length(UpperCase(s)) + length(string(n / 4.0)))", {"c"}, true},
    {"c ≔ 0", "for(n, 1, 40, BODY)", "(c ≔ c + length(SequenceList(n)) + length(PrimeFactors(n + 1)))", {"c"}, true},
    {"c ≔ 0", "for(n, 1, 40, BODY)", "(c ≔ c + length(set(n, 2)))", {"c"}, true},
    // Generic calls of values of any type: a list function's value assigned and read, sets read in place and
    // made anew, = and ≠ of calls' values and of variables' (lists, vectors written in place), a call failing
    // midway (its message the tree's), a step falling back midway (an element turned real), a list moved between
    // variables and read, the variables afterwards as the tree leaves them.
    {"L ≔ compute(mod(k⋅7, 11), k, 1, 30); M ≔ '(); s ≔ 0", "for(r, 1, 40, BODY)",
     "(M ≔ sort(L); s ≔ s + M[15] + length(catenate(reverse(M), '(r))))", {"s", "M", "L"}, true},
    {"A ≔ {1, 2, 3, 7}; B ≔ {2, 3, 4}; s ≔ 0", "for(r, 1, 30, BODY)",
     "(s ≔ s + length(union(A, B)) + length(intersection(A, B)) + length(union(A, set(r, 2⋅r))) + "
     "length(SetDifference(set(r), B)))",
     {"s", "A", "B"}, true},
    {"A ≔ compute(string(k⋅7919), k, 1, 60); B ≔ compute(reverse(string(k⋅7919 + mod(k, 2))), k, 1, 60); c ≔ 0",
     "for(k, 1, 60, BODY)", "if(sort(ToList(A[k])) = sort(ToList(B[k])), inc(c))", {"c", "A"}, true},
    // The characters of a text in a slot: an empty one, a growing one, letters of both cases, counted by length.
    {"s ≔ \"\"; t ≔ \"\"; c ≔ 0; L ≔ '()", "for(k, 1, 40, BODY)",
     "(L ≔ sort(ToList(s)); c ≔ c + length(ToList(s)) + length(L); if(L = ToList(t), inc(c, 100)); "
     "s ≔ s + if(even(k), \"b\", \"A\"); t ≔ if(k < 3, s, t))",
     {"c", "L", "s", "t"}, true},
    // Characters sorted from a text, the list made again at each step: letters folded before the units between
    // the cases and after them, letters beyond ASCII, texts growing and shrinking (empty, one unit, longer than a
    // word, thousands of units), a list taken over by an assignment, the sorted list compared with one the tree
    // made beforehand.
    {"W ≔ '(\"bBaA\", \"b_aB`Z\", \"\", \"Zz\", \"\u00C4\u00E4aA\", \"a\", "
     "\"zyxwvutsrqponmlkjihgfedcbaZYXWVUTSRQPONMLKJIHGFEDCBA_1\", \"ba\"); "
     "W ≔ append(W, join(compute(W[1 + mod(k, 8)], k, 1, 2000), \"\")); "
     "V ≔ compute(join(sort(ToList(W[k])), \"\"), k, 1, 9); c ≔ 0; L ≔ '()",
     "for(k, 1, 40, BODY)",
     "(t ≔ W[mod(k, 9) + 1]; L ≔ sort(ToList(t)); if(sort(ToList(W[mod(k, 9) + 1])) = ToList(V[mod(k, 9) + 1]), "
     "inc(c, k)); if(sort(ToList(t)) = ToList(\"AaBb\"), inc(c, 1000)); if(L ≠ sort(ToList(t)), inc(c, 10^6)))",
     {"c", "L", "t"}, true},
    // = of two calls' values whose right one changes a variable the left one read: the left value is made first.
    {"m ≔ 10; c ≔ 0", "for(n, 1, 60, BODY)",
     "if(sort(ToList(string(m))) = sort(ToList(string(if(n > 0, (m ≔ m + 9; m), 0)))), inc(c))", {"c", "m"}, true},
    // number of a text: plain decimal integers with signs and leading zeros, the widest ones, texts of other
    // kinds that the call reads (spaces, the minus sign, a hexadecimal, a real, a rational), one that is no number.
    {"P ≔ '(\"12\", \"-45\", \"+7\", \"0007\", \"-0\", \"999999999999999999\", \"-9223372036854775808\", "
     "\"9223372036854775807\", \" 12\", \"\u22125\", \"1 000\", \"x7F\"); s ≔ 0",
     "for(r, 1, 30, BODY)",
     "(s ≔ s + mod(number(P[mod(r, 12) + 1]), 1009); ForEach(P, t, (s ≔ s + mod(number(t), 1013))))", {"s"}, true},
    {"P ≔ '(\"12\", \"7\", \"1.5\", \"3/4\", \"abc\"); s ≔ 0; t ≔ \"1\"", "for(r, 1, 60, BODY)",
     "(s ≔ s + number(t); t ≔ P[if(r < 20, 1, if(r < 30, 2, if(r < 40, 3, if(r < 50, 4, 5))))])", {"s", "t"},
     true},
    {"L ≔ '(1, 2); M ≔ '(1, 2); v ≔ ZeroVector(3); w ≔ ZeroVector(3); c ≔ 0", "for(n, 1, 40, BODY)",
     "(if(n = 20, (M ≔ append(M, 3))); v[1] ≔ mod(n, 3); if(L ≠ M, inc(c)); if(v = w, inc(c, 10)))",
     {"c", "M", "v"}, true},
    {"L ≔ '(3, 1, 2); s ≔ 0", "for(n, 1, 40, BODY)",
     "(s ≔ s + length(sort(L, if(n < 30, \"standard order\", \"no such order\"))))", {"s"}, true},
    {"L ≔ compute(mod(k⋅7, 11), k, 1, 30); M ≔ '(); s ≔ 0", "for(r, 1, 40, BODY)",
     "(if(r = 20, (L[3] ≔ −0.5)); M ≔ sort(L); s ≔ s + M[1])", {"s", "M", "L"}, true},
    {"L ≔ '(1, 2, 3); M ≔ '(); s ≔ 0", "for(n, 1, 40, BODY)",
     "(M ≔ L; L ≔ append(L, n); s ≔ s + length(reverse(M)) + length(reverse(L)))", {"s", "M", "L"}, true},
    // Lists compared with their reverses and themselves: digits built in a while, a list growing between the
    // comparisons, reals and integers alike, the reverse of a call's list.
    {"c ≔ 0; D ≔ '()", "for(n, 1, 300, BODY)",
     "(D ≔ '(); m ≔ n; while(m > 0, (D ≔ append(D, mod(m, 10)); m ≔ floor(m/10))); if(D = reverse(D), inc(c)))",
     {"c", "D"}, true},
    {"L ≔ '(1.0); c ≔ 0", "for(n, 1, 40, BODY)",
     "(if(L ≠ reverse(L), inc(c)); L ≔ append(L, mod(n, 2)); if(L = L, inc(c, 100)); "
     "if(reverse(sort(L)) = sort(L), inc(c, 1000)))",
     {"c", "L"}, true},
    // A list of mixed elements reversed again and again into the list of the step before, shorter from step 20;
    // a step undone after the comparison (its sum leaving 64 bits).
    {"L ≔ '(1, 2.5, \"a\", '(1, 2), 1); c ≔ 0", "for(n, 1, 40, BODY)",
     "(if(L = reverse(L), inc(c)); if(n = 20, (L ≔ '(7, 7))); if(reverse(L) ≠ L, inc(c, 100)); "
     "c ≔ c + length(reverse(L)))",
     {"c", "L"}, true},
    {"L ≔ '(1, 2, 1); c ≔ 0", "for(n, 1, 40, BODY)", "if(L = reverse(L), (c ≔ c + if(n = 30, 2^62 + 2^62, 1)))",
     {"c"}, true},
    // A list handed to a user function and sorted there, the function's parameter read as the caller's list.
    {"L ≔ compute(mod(k⋅7, 11), k, 1, 30); f ≔ M ↦ length(reverse(M)) + if(sort(M) = M, 1, 2); s ≔ 0",
     "for(r, 1, 40, BODY)", "(s ≔ s + f(L) + r)", {"s", "L"}, true},
    // A set variable given a call's value at each step; a step undone midway (its sum leaving 64 bits) gives the
    // set back, which a symmetric difference made twice would show; a set the body also searches. S ≔ union(S, X)
    // in place: texts, integers, rationals and reals equal to them, a step failing after the union (the set taken
    // back to its size before), a union with a set of S's own elements.
    {"S ≔ {1}; c ≔ 0", "for(k, 1, 40, BODY)", "(S ≔ union(S, set(mod(k⋅7, 13))); c ≔ c + length(S))", {"c", "S"},
     true},
    {"S ≔ set(); c ≔ 0", "for(k, 1, 60, BODY)",
     "(S ≔ union(S, set(string(mod(k, 7)), mod(k, 5), k/4, k/2.0)); c ≔ c + length(S))", {"c", "S"}, true},
    {"S ≔ set(\"a\"); c ≔ 0", "for(k, 1, 60, BODY)", "(c ≔ c + length(S); S ≔ union(S, set(k, string(k), 2.5⋅k)); c ≔ c + 1/(k − 40))",
     {"c", "S", "length(S)"}, true},
    {"S ≔ {1, 2, 3}; c ≔ 0", "for(k, 1, 40, BODY)", "(S ≔ union(S, set(mod(k, 3) + 1, k)); c ≔ c + length(S))",
     {"c", "S"}, true},
    {"S ≔ {1}; c ≔ 0", "for(k, 1, 40, BODY)",
     "(S ≔ SymmetricDifference(S, set(mod(k, 5))); c ≔ c + length(S) + if(k = 30, 2^62 + 2^62, 0))", {"c", "S"},
     true},
    {"S ≔ {1}; c ≔ 0", "for(k, 1, 40, BODY)", "(S ≔ union(S, set(k)); if(ElementOf(mod(k, 7), S), inc(c)))",
     {"c", "S"}, true},
    // A structure read whole whose member the body writes, which the slots would show only afterwards: the tree's.
    {"p ≔ struct(\"x\": 1); q ≔ struct(\"x\": 5); c ≔ 0", "for(n, 1, 40, BODY)",
     "(p.x ≔ mod(n, 7); if(p = q, inc(c)))", {"c", "p"}, false},
    // first and last of a list and a vector as the steps leave them; of a list emptied or of other elements
    // (the tree's), of a text (the tree's).
    {"L ≔ '(2, 3); v ≔ ZeroVector(3); s ≔ 0.0", "for(n, 1, 40, BODY)",
     "(VarAppend(L, n); v[3] ≔ n / 8.0; s ≔ s + first(L) ⋅ last(L) + last(v) − first(v))", {"s", "L"}, true},
    {"L ≔ '(1); s ≔ 0", "for(n, 1, 40, BODY)", "(if(n = 35, (L ≔ '()), if(n = 30, VarAppend(L, 0.5))); s ≔ s + last(L))",
     {"s", "L"}, true},
    {"t ≔ \"abc\"; s ≔ \"\"", "for(n, 1, 40, BODY)", "(s ≔ first(t))", {"s"}, false},
    // contains of a list or vector in a variable: integers and reals compared as the elements' Equals compares
    // them (2 is 2.0), a list the body extends, an element of another kind (the tree's once the search reaches it),
    // a tolerance (the tree's).
    {"L ≔ '(3, 2.5, -0.0); v ≔ ZeroVector(4); v[2] ≔ 7.0; c ≔ 0", "for(n, -5, 40, BODY)",
     "(if(contains(L, n / 2.0), inc(c)); if(contains(L, mod(n, 5)) ∧ ¬contains(v, n), inc(c, 10)); VarAppend(L, 2⋅n))",
     {"c"}, true},
    {"L ≔ '(1, \"a\", 2); c ≔ 0", "for(n, 1, 40, BODY)", "(if(contains(L, mod(n, 3)), inc(c)))", {"c"}, true},
    {"L ≔ '(1, 2); c ≔ 0", "for(n, 1, 40, BODY)", "(if(contains(L, n / 10, 0.05), inc(c)))", {"c"}, false},
    // User functions giving texts: chosen by an if, made from a number, compared and measured.
    {"f ≔ (a, b) ↦ if(a > b, \"gt\", if(a = b, \"eq\", \"le\")); g ≔ x ↦ string(x); c ≔ 0", "for(n, 1, 100, BODY)",
     "(if(f(n, 50) = \"gt\", inc(c)); c ≔ c + length(g(n)) + length(f(n, 50)))", {"c"}, true},
    // User functions: one and two parameters, nested calls, a body reading a variable the loop assigns.
    {"f ≔ x ↦ x + 1; s ≔ 0", "for(n, 1, 100, BODY)", "(s ≔ f(f(s)))", {"s"}, true},
    {"g ≔ (a, b) ↦ a⋅b - 1; s ≔ 1", "for(n, 1, 50, BODY)", "(s ≔ g(s, n) + g(n, 2.5))", {"s"}, true},
    {"h ≔ x ↦ x + s; s ≔ 1", "for(n, 1, 50, BODY)", "(s ≔ h(n))", {"s"}, true},
    {"r ≔ x ↦ r(x); s ≔ 0", "for(n, 1, 20, BODY)", "(s ≔ r(n))", {"s"}, false},
    {"f ≔ x ↦ x + 1; s ≔ 0", "for(n, 1, 20, BODY)", "(s ≔ f(s, n))", {"s"}, false},
    // A function's body of a shape that does not compile (the length of a call that never compiles) is the tree's.
    {"f ≔ x ↦ length(shuffle(SequenceList(x))); s ≔ 0", "for(n, 1, 100, BODY)", "(s ≔ s + f(n))", {"s"}, false},
    // Lists handed to user functions, recursions over them included: read in place, their lengths counted; an
    // index past the end fails as on the tree; a function that appends to its parameter and a recursion swapping
    // two lists stay on the tree, and a body appending to the list it hands over too, its calls compiled each on
    // their own.
    {"L ≔ SequenceList(30); rs ≔ (A, k) ↦ if(k > length(A), 0, A[k] + rs(A, k + 1)); s ≔ 0", "for(n, 1, 40, BODY)",
     "(s ≔ s + rs(L, n) + length(L))", {"s"}, true},
    {"R ≔ compute(k / 2.0, k, 1, 30); rs ≔ (A, k) ↦ if(k > length(A), 0.0, A[k] + rs(A, k + 1)); s ≔ 0",
     "for(n, 1, 40, BODY)", "(s ≔ s + rs(R, 31 − n))", {"s"}, true},
    {"L ≔ SequenceList(30); at ≔ (A, k) ↦ A[k] ⋅ 2; s ≔ 0", "for(n, 1, 40, BODY)", "(s ≔ s + at(L, 20 − n))", {"s"},
     true},
    {"L ≔ compute(if(k = 25, \"a\", k), k, 1, 30); at ≔ (A, k) ↦ A[k]; s ≔ 0", "for(n, 1, 40, BODY)",
     "(s ≔ s + at(L, n))", {"s"}, true},
    {"L ≔ SequenceList(30); ap ≔ (A, x) ↦ (VarAppend(A, x); length(A)); s ≔ 0", "for(n, 1, 40, BODY)",
     "(s ≔ s + ap(L, n))", {"s", "length(L)"}, false},
    {"L ≔ SequenceList(30); rs ≔ (A, k) ↦ if(k > length(A), 0, A[k] + rs(A, k + 1)); s ≔ 0", "for(n, 1, 40, BODY)",
     "(VarAppend(L, n); s ≔ s + rs(L, 1))", {"s", "length(L)"}, true},
    {"L ≔ SequenceList(30); M ≔ compute(2⋅k, k, 1, 30); t ≔ (A, B, k) ↦ if(k > length(A), 0, A[k] + t(B, A, k + 1)); "
     "s ≔ 0",
     "for(n, 1, 40, BODY)", "(s ≔ s + t(L, M, n))", {"s"}, false},
    // The variable of an outer loop is a constant of the inner one.
    {"s ≔ 0", "for(i, 1, 30, for(j, 1, 30, BODY))", "(s ≔ s + i⋅j)", {"s"}, true},
    // A variable the first step makes; names that are no targets.
    {"s ≔ 0", "for(n, 1, 100, BODY)", "(t ≔ n⋅2; s ≔ s + t)", {"s", "t"}, true},
    {"s ≔ 0", "for(n, 1, 20, BODY)", "(n ≔ 5)", {"s"}, false},
    {"s ≔ 0", "for(n, 1, 20, BODY)", "(e ≔ n)", {"e"}, false},
    // Names a later step makes, in a branch the first steps did not take or an inner loop they did not enter: the
    // loop compiles once one exists; one read before it is made; one never made (the steps compile, making none);
    // and a while loop's.
    {"c ≔ 0", "for(n, 1, 300, BODY)",
     "(m ≔ n; while(m > 9, (t ≔ 0; while(m > 0, (t ≔ t + mod(m, 10)^2; m ≔ floor(m / 10))); m ≔ t)); "
     "if(m = 1, inc(c)))",
     {"c", "m", "t"}, true},
    {"c ≔ 0", "for(n, 1, 300, BODY)", "(if(n = 250, (u ≔ 0)); if(n > 250, inc(u)); c ≔ c + n)", {"c", "u"}, true},
    {"s ≔ 0", "for(n, 1, 300, BODY)", "(if(n > 100, (s ≔ s + late)); if(n = 50, (late ≔ 2)))", {"s", "late"}, true},
    {"c ≔ 0", "for(n, 1, 300, BODY)", "(if(n > 1000, (u ≔ 1)); c ≔ c + n)", {"c", "u"}, true},
    // Names the compiled steps make, read after their assignment: a truth; a step failing after the first made
    // it (the made one written back from the step before); a first step failing after it (the tree makes it); read
    // in an inner loop; made by a function's body inlined.
    {"c ≔ 0", "for(n, 1, 40, BODY)", "(b ≔ n > 20; if(b, inc(c)))", {"c", "b"}, true},
    {"s ≔ 0", "for(n, 1, 40, BODY)", "(u ≔ n; s ≔ s + u⋅1000000000000000000)", {"s", "u"}, true},
    {"s ≔ 0", "for(n, 1, 40, BODY)", "(x ≔ n + 0.5; s ≔ s + x / (n − 1))", {"s", "x"}, false},
    {"s ≔ 0", "for(n, 1, 40, BODY)", "(w ≔ n⋅3; for(j, 1, 3, (s ≔ s + w⋅j)))", {"s", "w"}, true},
    {"f ≔ ⟨n ↦ (tmp ≔ n⋅2; tmp + 1)⟩; s ≔ 0", "for(n, 1, 40, BODY)", "(s ≔ s + f(n))", {"s", "tmp"}, true},
    {"k ≔ 0", "while(k < 300, BODY)", "(k ≔ k + 1; if(k > 200, (w ≔ k)))", {"k", "w"}, true},
    // ForEach over lists of integers, of integers then reals, and with a text among the numbers.
    {"L ≔ SequenceList(100); s ≔ 0", "ForEach(L, x, BODY)", "(s ≔ s + x^2)", {"s"}, true},
    {"L ≔ compute(if(k < 50, k, k ⋅ 1.5), k, 1, 100); s ≔ 0", "ForEach(L, x, BODY)", "(s ≔ s + x)", {"s"},
     true},
    {"L ≔ compute(if(k = 60, \"a\", k), k, 1, 100); s ≔ 0", "ForEach(L, x, BODY)", "(s ≔ s + x)", {"s"}, true},
    // Reals read as they are kept, bit for bit: −0, a subnormal, one overflowing the sum, of a list and a vector.
    {"L ≔ compute(if(k = 30, -0.0, if(k = 9, 1.0E-4940, k / 3.0)), k, 1, 30); s ≔ 0.0; w ≔ 1.0", "ForEach(L, x, BODY)",
     "(s ≔ s + x; w ≔ x)", {"s", "1/w"}, true},
    {"v ≔ ZeroVector(10); v[5] ≔ 1.0E-4940; v[7] ≔ -1.0E4930; v[10] ≔ -0.0; s ≔ 0.0; w ≔ 1.0", "for(k, 1, 50, BODY)",
     "ForEach(v, x, (s ≔ s + x ⋅ k; w ≔ x))", {"s", "1/w"}, true},
    // While and until loops whose condition is an order relation of two numbers.
    {"n ≔ 0; s ≔ 0", "while(n < 100, BODY)", "(n ≔ n + 1; s ≔ s + n^2)", {"n", "s"}, true},
    {"n ≔ 0; s ≔ 0", "until(BODY, n ≥ 100)", "(n ≔ n + 1; s ≔ s + n^2)", {"n", "s"}, true},
    {"x ≔ 0.0", "while(x ≤ 10, BODY)", "(x ≔ x + 0.1)", {"x"}, true},
    {"n ≔ 0", "while(n < 50.5, BODY)", "(n ≔ n + 1)", {"n"}, true},
    {"n ≔ 0; s ≔ 0", "while(n > -100, BODY)", "(n ≔ n - 1; s ≔ s + 2^(n + 80))", {"n", "s"}, true},
    {"n ≔ 1", "until(BODY, n > 5000000000000000000)", "(n ≔ n ⋅ 3)", {"n"}, true},
    // 10^30 is no integer: each compiled step fails in its condition.
    {"n ≔ 1", "until(BODY, n > 10^30)", "(n ≔ n ⋅ 3)", {"n"}, false},
    {"n ≔ 0", "while(n < 10, BODY)", "(n ≔ n + 1)", {"n"}, false},
    {"n ≔ 100", "while(n < 10, BODY)", "(n ≔ n + 1)", {"n"}, false},
    {"n ≔ 0; s ≔ 0", "while((s ≔ s + 1) < 100, BODY)", "(n ≔ n + 1)", {"n", "s"}, false},
    // Branches, comparisons and the connectives; a variable only one branch stores.
    {"c ≔ 0", "for(n, 1, 300, BODY)", "if(n - 3⋅floor(n/3) = 0, (c ≔ c + 1))", {"c"}, true},
    {"c ≔ 0; d ≔ 0", "for(n, 1, 300, BODY)", "if(n⋅n > 5000, (c ≔ c + 1), (d ≔ d - n))", {"c", "d"}, true},
    {"c ≔ 0; d ≔ 7", "for(n, 1, 300, BODY)", "if(n > 1000, (d ≔ 0), (c ≔ c + n))", {"c", "d"}, true},
    {"c ≔ 0.5", "for(n, 1, 300, BODY)", "(c ≔ c + if(n ≥ 100 ∧ n ≤ 200, n / 2.0, 1.0))", {"c"}, true},
    {"c ≔ 0", "for(n, 1, 300, BODY)", "(c ≔ c + if(0 < n < 50 < 60, 1, 2))", {"c"}, true},
    {"c ≔ 0", "for(n, 1, 300, BODY)", "(c ≔ c + if(n = 10 = 10.0 ∨ n ≠ 20, 1, 0))", {"c"}, true},
    {"c ≔ 0", "for(n, 1, 300, BODY)", "(c ≔ c + if(n < 3 > 1, 1, 0))", {"c"}, false},
    {"c ≔ 0", "for(n, 1, 300, BODY)", "(c ≔ c + if(n, 1, 0))", {"c"}, false},
    {"c ≔ 0", "for(n, 1, 300, BODY)", "(c ≔ c + not(n))", {"c"}, true},
    {"c ≔ 0", "for(n, 1, 300, BODY)", "(c ≔ c + if(n, 1, 2.5))", {"c"}, false},
    // The connectives evaluate operands only until the value is decided; a boolean variable and its write-back.
    {"b ≔ true; c ≔ 0", "for(n, 1, 300, BODY)", "(b ≔ ¬b ∨ (c ≔ c + 1) > 100; c ≔ c + 1)", {"b", "c"}, true},
    {"b ≔ true; c ≔ 0", "for(n, 1, 300, BODY)", "(b ≔ n > 150 ∨ b ∧ n < 10; if(b, (c ≔ c + 1)))", {"b", "c"}, true},
    {"b ≔ false; c ≔ 0", "for(n, 1, 300, BODY)", "(b ≔ and(n > 50, or(n < 60, false), not(b)))", {"b"}, true},
    {"c ≔ 0", "for(n, 1, 300, BODY)", "if(n < 100 ∨ (c ≔ c + 1) > 50, (c ≔ c + 2))", {"c"}, true},
    // A step that fails inside a branch.
    {"c ≔ 0", "for(n, -50, 50, BODY)", "if(n < 10, (c ≔ c + 100.0/n), (c ≔ c - 1))", {"c"}, true},
    // Built-in functions' typed routines: integers and reals in, integers and reals out, domains and faults.
    {"s ≔ 0.0", "for(n, 1, 1000, BODY)", "(s ≔ s + sin(n) + cos(n / 3) - exp(-n / 100.0) + tanh(n - 500))", {"s"},
     true},
    {"s ≔ 0", "for(n, -100, 100, BODY)", "(s ≔ s + floor(n / 7.0) + ceil(n / 3.0) + round(n / 2.0) + trunc(-n / 4.0))",
     {"s"}, true},
    {"s ≔ 0", "for(n, -100, 100, BODY)", "(s ≔ s + mod(n, 7) + mod(-n, -3) + abs(n - 50))", {"s"}, true},
    {"s ≔ 0.0", "for(n, -100, 100, BODY)", "(s ≔ s + mod(n / 2.0, 1.5) + abs(n / 3.0))", {"s"}, true},
    {"s ≔ 0", "for(n, -10, 10, BODY)", "(s ≔ s + mod(7, n))", {"s"}, true},
    {"s ≔ 0.0", "for(n, -20, 200, BODY)", "(s ≔ s + sqrt(abs(n)) + ln(n + 30) + if(n = 50, sqrt(-n), 0.0))", {"s"},
     true},
    {"s ≔ 0.0", "for(n, 1, 100, BODY)", "(s ≔ s + exp(n ⋅ 200))", {"s"}, true},
    // Sine and cosine beyond the reduction's range raise no fault.
    {"s ≔ 0.0", "for(n, 1, 100, BODY)", "(s ≔ s + sin(n ⋅ 1.0E300) − cos(-n ⋅ 1.0E4900) + sin(n ⋅ 2^40))", {"s"},
     true},
    {"s ≔ 0", "for(n, 1, 100, BODY)", "(s ≔ s + floor(10.0^n))", {"s"}, true},
    // A real's absolute value taken in place (a convergence test, −0), the arctangent's paths.
    {"x ≔ 1.0; k ≔ 0", "until(BODY, abs(x − cos(x)) < 1E-10)", "(x ≔ cos(x); k ≔ k + 1)", {"x", "k"}, true},
    {"w ≔ 1.0; s ≔ 0.0", "for(n, -40, 40, BODY)",
     "(w ≔ abs(-0.0 ⋅ n); s ≔ s + abs(n / 7.0) + arctan(n / 30.0) + arctan(n ⋅ 5.0) − arctan(n ⋅ 1.0E4000))",
     {"1/w", "s"}, true},
    // Recursive functions called from a body: integer, real and boolean results, mutual recursion, a recursion
    // that goes too deep, a recursion leaving the integers' exact range.
    {"fib ≔ n ↦ ⟨if(n < 2, n, fib(n − 1) + fib(n − 2))⟩; s ≔ 0", "for(n, 1, 20, BODY)", "(s ≔ s + fib(n))", {"s"},
     true},
    {"h ≔ x ↦ ⟨if(x < 1, 0.5, h(x − 1) ⋅ 1.5)⟩; s ≔ 0.0", "for(n, 1, 40, BODY)", "(s ≔ s + h(n))", {"s"}, true},
    {"ev ≔ n ↦ ⟨if(n = 0, true, od(n − 1))⟩; od ≔ n ↦ ⟨if(n = 0, false, ev(n − 1))⟩; c ≔ 0", "for(n, 1, 60, BODY)",
     "(c ≔ c + if(ev(n), n, 0))", {"c"}, true},
    {"g ≔ n ↦ ⟨if(n = 0, 0, 1 + g(n − 1))⟩; s ≔ 0", "for(n, 20, 90, BODY)", "(s ≔ s + g(n))", {"s"}, true},
    {"p ≔ n ↦ ⟨if(n < 1, 1, 3 ⋅ p(n − 1))⟩; s ≔ 0", "for(n, 1, 60, BODY)", "(s ≔ p(n))", {"s"}, true},
    // floor, ceil, round and trunc of rationals and of quotients with a rational (a greedy Egyptian fraction): ties,
    // negatives, a quotient by a rational 0, a real divisor.
    {"c ≔ 0", "for(b, 2, 30, for(a, 1, b − 1, BODY))", "(x ≔ a/b; while(x > 0, (d ≔ ceil(1/x); inc(c); x ≔ x − 1/d)))",
     {"c", "x", "d"}, true},
    {"c ≔ 0; x ≔ 1/2", "for(b, 2, 60, BODY)",
     "(x ≔ b/7 − 3; c ≔ c + floor(x) + round(x) + trunc(−x) + ceil(x/3) + ceil(x/0.3) + floor(1/x))", {"c", "x"},
     true},
    {"c ≔ 0; x ≔ 1/2", "for(b, -40, 40, BODY)", "(x ≔ (2⋅b + 1)/2; c ≔ c + round(x) − 3⋅round(−x/3) + floor(x/(b + 1/2)))",
     {"c", "x"}, true},
    // sum, product, max and min of the list a call gives: the digits of integers (negative, 0, the least), the
    // divisors and prime factors in a comparison and a sum, an empty list, a list that gets a rational mid-loop, a
    // set.
    {"s ≔ 0", "for(n, -30, 30, BODY)",
     "(s ≔ s + sum(digits(n⋅1234567)) + product(digits(n + 100)) + max(digits(n)) − min(digits(n⋅7)))", {"s"}, true},
    {"s ≔ 0", "for(n, 1, 40, BODY)", "(s ≔ s + sum(digits(if(n < 30, n, −9223372036854775807 − 1))))", {"s"}, true},
    {"s ≔ 0; c ≔ 0", "for(n, 1, 300, BODY)", "(s ≔ s + sum(divisors(n)); if(sum(divisors(n)) > 2⋅n, inc(c)))",
     {"s", "c"}, true},
    {"s ≔ 0", "for(n, 1, 61, BODY)", "(s ≔ s + max(PrimeFactors(62 − n)) − min(PrimeFactors(n + 1)))", {"s"}, true},
    {"s ≔ 0", "for(n, 1, 60, BODY)", "(s ≔ s + sum(ToList(if(n > 40, n/2, n))) + max(ToList(n)))", {"s"}, true},
    {"s ≔ 0", "for(n, 1, 60, BODY)", "(s ≔ s + sum(ToSet(PrimeFactors(n + 1))))", {"s"}, true},
    // ForEach over the value a call makes: a set, a list cut short by break and continue, an empty one, a list
    // that gets a rational mid-loop, a body that fails.
    {"s ≔ 0", "for(n, 2, 200, BODY)", "(r ≔ n; ForEach(ToSet(PrimeFactors(n)), p, (r ≔ r − r/p)); s ≔ s + r)",
     {"s", "r"}, true},
    {"s ≔ 0; c ≔ 0", "for(n, 1, 100, BODY)",
     "ForEach(divisors(n), d, (if(d > 20, break()); if(odd(d), continue()); s ≔ s + d; inc(c)))", {"s", "c"}, true},
    {"s ≔ 0; c ≔ 0", "for(n, 1, 60, BODY)", "(ForEach(PrimeFactors(1 + mod(n, 5)), p, inc(c)); s ≔ s + c)", {"s", "c"},
     true},
    {"s ≔ 0", "for(n, 1, 60, BODY)", "ForEach(ToList(if(n > 30, n/2, n)), x, (s ≔ s + x))", {"s"}, true},
    {"s ≔ 0", "for(n, -5, 20, BODY)", "ForEach(divisors(n + 10), d, (s ≔ s + 100/(d − 7)))", {"s"}, true},
    // digits called as any generic built-in: its list's length, the list assigned, a rational's structure.
    {"s ≔ 0; D ≔ '()", "for(n, -20, 40, BODY)", "(D ≔ digits(n⋅37); s ≔ s + length(digits(n)) + D[1])", {"s", "D"},
     true},
    {"s ≔ 0", "for(n, 1, 30, BODY)", "(s ≔ s + length(digits(n/4, 3)))", {"s"}, true},
    // Strings appended to: a constant, another string and the string itself, in a branch, beside numbers, a step
    // that fails after its append, a string that another variable shares, a tail that is no string.
    {"t ≔ \"ab\"; u ≔ t", "for(n, 1, 200, BODY)", "(t ≔ t + \"x\")", {"length(t)", "u", "First(t, 4)"}, true},
    {"t ≔ \"\"; u ≔ \"-\"", "for(n, 1, 40, BODY)", "(t ≔ t + u; u ≔ u + \".\")", {"length(t)", "u"}, true},
    {"t ≔ \"ab\"", "for(n, 1, 20, BODY)", "(t ≔ t + t)", {"length(t)"}, true},
    {"t ≔ \"\"; c ≔ 0", "for(n, 1, 300, BODY)", "if(mod(n, 7) = 0, (t ≔ t + \"7\"), (c ≔ c + 1))", {"t", "c"},
     true},
    {"t ≔ \"\"; c ≔ 0", "for(n, 1, 300, BODY)", "(if(n > 1000, (t ≔ t + \"never\")); c ≔ c + n)", {"t", "c"}, true},
    {"t ≔ \"\"; c ≔ 0", "for(n, -50, 50, BODY)", "(t ≔ t + \"a\"; c ≔ c + 100.0/n)", {"length(t)", "c"}, true},
    {"t ≔ \"\"", "for(n, 1, 40, BODY)", "(t ≔ t + n)", {"t"}, false},
    {"t ≔ \"\"; u ≔ 5", "for(n, 1, 40, BODY)", "(t ≔ t + u)", {"t"}, false},
    {"t ≔ 5", "for(n, 1, 40, BODY)", "(t ≔ t + \"x\")", {"t"}, false},
    // The length of a string counts its UTF-16 units, as the tree's does, of the string as the step leaves it.
    {"t ≔ \"\"", "for(n, 1, 40, BODY)", "(t ≔ t + \"x\"; s ≔ length(t))", {"t", "s"}, true},
    {"t ≔ \"a😀\"; s ≔ 0", "for(n, 1, 50, BODY)", "(s ≔ s + length(t); if(n > 40, (t ≔ t + \"😀\")))", {"s", "t"},
     true},
    // Entries of real matrices read and assigned in place: integer and real values, indices from the end, an
    // index outside the matrix, a matrix another variable holds too, a step that fails after its write, entries
    // of other values and of a protected variable, a real index.
    {"A ≔ ZeroMatrix(30)", "for(i, 1, 30, for(j, 1, 30, BODY))", "(A[i, j] ≔ A[i, j] + i - j)", {"A"}, true},
    {"A ≔ ZeroMatrix(20); B ≔ A", "for(k, 1, 20, BODY)", "(A[k, -k] ≔ A[k, k] ⋅ 7 + k / 2.0)", {"A", "B"}, true},
    {"A ≔ ZeroMatrix(20); s ≔ 0.0", "for(k, 1, 30, BODY)", "(A[k, 1] ≔ k; s ≔ s + A[-k, 2])", {"A", "s"}, true},
    {"A ≔ ZeroMatrix(20); s ≔ 0", "for(k, -10, 30, BODY)", "(A[5, 5] ≔ A[5, 5] + 1; s ≔ s + 10.0/k)", {"A", "s"},
     true},
    {"A ≔ ZeroMatrix(20)", "for(k, 1, 40, BODY)", "(A[k, 1 + mod(k, 3)] ≔ if(k > 10, sqrt(k - 11.0), 1.0))", {"A"},
     true},
    {"A ≔ ZeroMatrix(20); s ≔ 0", "for(k, 1, 30, BODY)", "(s ≔ s + A[k / 2, 1])", {"s"}, false},
    {"A ≔ ZeroMatrix(20); protect(A)", "for(k, 1, 30, BODY)", "(A[1, 1] ≔ k)", {"A"}, false},
    // One matrix's entries copied into another's, transposed: a step failing on its last read after its writes.
    {"A ≔ ZeroMatrix(20); for(i, 1, 20, for(j, 1, 20, (A[i, j] ≔ i − j / 8.0))); B ≔ ZeroMatrix(20); C ≔ B",
     "for(i, 1, 20, for(j, 1, 20, BODY))", "(B[j, i] ≔ A[i, j] ⋅ 2; B[i, -j] ≔ A[j, i + 1])", {"B", "C"}, true},
    // A while loop on a chain and a connective.
    {"n ≔ 0; s ≔ 0", "while(0 < n + 1 < 100 ∧ s < 10^6, BODY)", "(n ≔ n + 1; s ≔ s + if(n > 50, n, 0))", {"n", "s"}, true},
    // Loops inside the body run within the step: their variables bound as the tree binds them (an empty range, a
    // name the outer loop uses too), a Collatz count, an escape-time count, an until on a connective, a step
    // failing inside an inner loop, a loop over a real range, which is the tree's.
    {"s ≔ 0", "for(i, 1, 40, BODY)", "for(j, 1, i, (s ≔ s + i⋅j))", {"s"}, true},
    {"s ≔ 0", "for(i, 1, 30, BODY)", "for(j, i, 10, (s ≔ s + j))", {"s"}, true},
    {"s ≔ 0", "for(i, 1, 30, BODY)", "(for(i, 1, 3, (s ≔ s + i)); s ≔ s ⋅ 2 + i)", {"s"}, true},
    {"c ≔ 0; n ≔ 1", "for(k, 1, 300, BODY)", "(n ≔ k; while(n ≠ 1, (n ≔ if(mod(n, 2) = 0, n / 2, 3⋅n + 1); c ≔ c + 1)))",
     {"c", "n"}, true},
    {"c ≔ 0; x ≔ 0.0; y ≔ 0.0; t ≔ 0.0; k ≔ 0", "for(i, 0, 30, BODY)",
     "for(j, 0, 30, (x ≔ 0.0; y ≔ 0.0; k ≔ 0; while(k < 50 ∧ x⋅x + y⋅y ≤ 4.0, (t ≔ x⋅x − y⋅y + i/10.0 − 2; "
     "y ≔ 2⋅x⋅y + j/10.0 − 1.5; x ≔ t; k ≔ k + 1)); c ≔ c + k))",
     {"c", "x", "y", "k"}, true},
    {"s ≔ 0; m ≔ 0", "for(i, 1, 50, BODY)", "(m ≔ 0; until((m ≔ m + 1; s ≔ s + m), m ≥ i ∨ s > 10000))", {"s", "m"},
     true},
    {"s ≔ 0.0", "for(i, -20, 20, BODY)", "for(j, 1, 5, (s ≔ s + 100.0/(i - j)))", {"s"}, true},
    {"s ≔ 0", "for(i, 1, 30, BODY)", "for(j, 1, 2^mod(i, 12), (s ≔ s + 1))", {"s"}, true},
    {"s ≔ 0", "for(i, 1, 30, BODY)", "for(j, 1, 2.5, (s ≔ s + 1))", {"s"}, false},
    {"s ≔ 0; n ≔ 0", "for(i, 1, 30, BODY)", "while(n, (n ≔ n - 1))", {"s"}, false},
    // inc and dec of an integer variable: with and without a step, a step that assigns the variable, past the
    // integers' range, of a real, of the loop's variable.
    {"c ≔ 0; d ≔ 0", "for(n, 1, 300, BODY)", "if(mod(n, 3) = 0, inc(c), dec(d, n))", {"c", "d"}, true},
    {"c ≔ 0; s ≔ 0", "for(n, 1, 100, BODY)", "(s ≔ s + inc(c) + inc(c, (c ≔ n)))", {"c", "s"}, true},
    {"c ≔ 9223372036854775000", "for(n, 1, 100, BODY)", "inc(c, 20)", {"c"}, true},
    {"c ≔ -9223372036854775000", "for(n, 1, 100, BODY)", "dec(c, 20)", {"c"}, true},
    {"c ≔ 1.5", "for(n, 1, 100, BODY)", "inc(c)", {"c"}, false},
    {"c ≔ 0", "for(n, 1, 100, BODY)", "inc(n)", {"c"}, false},
    // Entries of real vectors read and written in place and of lists read: indices from the end, outside, a
    // vector another variable holds too, a list of integers then reals, an element that is no number.
    {"v ≔ ZeroVector(50); s ≔ 0.0", "for(k, 1, 100, BODY)",
     "(v[1 + mod(k, 50)] ≔ v[-1 - mod(k, 7)] + k; s ≔ s + v[mod(k, 50) + 1])", {"v", "s"}, true},
    {"v ≔ ZeroVector(20); w ≔ v", "for(k, 1, 40, BODY)", "(v[k] ≔ k / 2.0)", {"v", "w"}, true},
    {"v ≔ ZeroVector(20); s ≔ 0.0", "for(k, 1, 40, BODY)", "(s ≔ s + v[21 - k])", {"s"}, true},
    // An entry written with the value it holds is left as it is: −0 is not 0.
    {"v ≔ ZeroVector(20)", "for(k, 1, 40, BODY)", "(v[1 + mod(k, 20)] ≔ if(k > 30, 0.0, -0.0 ⋅ k))",
     {"1/v[1]", "1/v[12]", "1/v[5]"}, true},
    // Constants written: 0 over −0, the value an entry holds already, a step failing after its writes; a sieve.
    {"v ≔ ZeroVector(20); for(k, 1, 10, (v[k] ≔ -0.0 ⋅ k)); w ≔ v", "for(k, 1, 25, BODY)", "(v[20] ≔ 1; v[k] ≔ 0)",
     {"1/v[3]", "1/v[15]", "v", "w"}, true},
    {"v ≔ ZeroVector(200); c ≔ 0", "for(i, 2, 200, BODY)",
     "if(v[i] = 0, (c ≔ c + 1; j ≔ i⋅i; while(j ≤ 200, (v[j] ≔ 1; j ≔ j + i))))", {"c", "v", "j"}, true},
    {"L ≔ SequenceList(30); s ≔ 0", "for(k, 1, 30, BODY)", "(s ≔ s + L[k] - L[-k])", {"s"}, true},
    {"L ≔ compute(if(k > 20, k / 2.0, k), k, 1, 30); s ≔ 0", "for(k, 1, 30, BODY)", "(s ≔ s + L[k])", {"s"}, true},
    {"L ≔ compute(if(k = 20, \"a\", k), k, 1, 30); s ≔ 0", "for(k, 1, 30, BODY)", "(s ≔ s + L[k])", {"s"}, true},
    {"L ≔ SequenceList(30); s ≔ 0", "for(k, 1, 30, BODY)", "(s ≔ s + L[k / 2])", {"s"}, false},
    // A rounding function of a quotient of integers takes the rational's real, as the tree does; max, min, gcd,
    // binomial (an integer, or a real beyond its range) and IsPrime.
    {"s ≔ 0", "for(n, -100, 100, BODY)",
     "(s ≔ s + floor(n / 7) + ceil(n / 3) + round(n / 2) + trunc(-n / 4) + round(n / 2.5))", {"s"}, true},
    {"s ≔ 0", "for(n, -10, 10, BODY)", "(s ≔ s + floor(100 / n) + floor(9223372036854775807 / (n + 20)))", {"s"},
     true},
    {"a ≔ 0; b ≔ 0; c ≔ 0; d ≔ 0", "for(n, 1, 100, BODY)",
     "(a ≔ floor((n − 50) ⋅ 99999999999 / (2⋅n − 95)) + trunc(n / -7); b ≔ ceil(-9223372036854775807 / (2⋅n − 101)); "
     "c ≔ ceil((4611686018427387000 − n) / (201 − 2⋅n)); d ≔ floor((4611686018427387000 − n) / (2⋅n − 201)))",
     {"a", "b", "c", "d"}, true},
    {"s ≔ 0", "for(n, -100, 100, BODY)",
     "(s ≔ s + max(n, 3) - min(n, -2) + gcd(n, 36) + binomial(30, mod(n, 31)) + floor(max(n / 4.0, 1)))", {"s"},
     true},
    {"s ≔ 0", "for(n, 1, 100, BODY)", "(s ≔ s + binomial(70, n))", {"s"}, true},
    // factorial of an integer: the table's, a real past it, a negative integer, which raises.
    {"s ≔ 0", "for(n, 1, 100, BODY)", "(s ≔ s + factorial(mod(n, 21)) − factorial(if(n > 90, 21, 2)))", {"s"}, true},
    {"s ≔ 0", "for(n, 41, 100, BODY)", "(s ≔ s + factorial(60 − n))", {"s"}, true},
    // lcm of two integers: zeros, signs, a result past 64 bits and the smallest integer, which raise there.
    {"s ≔ 0", "for(n, -50, 50, BODY)", "(s ≔ s + lcm(n, -6) + lcm(0, n) + lcm(-n, 4294967311) ⋅ 0)", {"s"}, true},
    {"s ≔ 0", "for(n, 1, 100, BODY)", "(s ≔ s + lcm(if(n < 60, n, 4294967291), 4294967311 + n))", {"s"}, true},
    {"s ≔ 0", "for(n, 1, 100, BODY)", "(s ≔ s + lcm(if(n = 70, -9223372036854775807 − 1, n), 1))", {"s"}, true},
    {"c ≔ 0", "for(n, -10, 500, BODY)", "if(IsPrime(n), inc(c))", {"c"}, true},
    // Numbers appended to a list: integers and reals, a step failing after its append, a list the loop walks
    // through, a name that holds no list.
    {"L ≔ compute(k, k, 1, 0); s ≔ 0", "for(n, 1, 100, BODY)", "(VarAppend(L, n); VarAppend(L, n / 2.0); s ≔ s + L[-2])",
     {"L", "s"}, true},
    {"L ≔ compute(k, k, 1, 0); s ≔ 0.0", "for(n, -20, 20, BODY)", "(VarAppend(L, n); s ≔ s + 1.0/n)", {"L", "s"}, true},
    {"L ≔ SequenceList(40); s ≔ 0", "ForEach(L, x, BODY)", "(VarAppend(L, x⋅2); s ≔ s + x + L[-1])", {"L", "s"}, true},
    {"L ≔ 5", "for(n, 1, 100, BODY)", "VarAppend(L, n)", {"L"}, false},
    // Random reals draw the tree's sequence, also where a step is undone and redone on the tree (a division by
    // zero, a bound that overflows).
    {"SetRandomSeed(7); c ≔ 0; x ≔ 0.0", "for(n, 1, 300, BODY)",
     "(x ≔ RandomReal(); if(x⋅x + RandomReal(2) ≤ 1, inc(c)))", {"c", "x", "RandomReal()"}, true},
    {"SetRandomSeed(8); x ≔ 0.0", "for(n, -50, 50, BODY)", "(x ≔ x + RandomReal(-1, n) + 1.0/n)", {"x", "RandomReal()"},
     true},
    {"SetRandomSeed(9); x ≔ 0.0", "for(n, 1, 50, BODY)", "(x ≔ RandomReal(-1.0E4932, if(n = 30, 1.0E4932, 1.0)))",
     {"x", "RandomReal()"}, true},
    // Characters of a string compared with a text: from the end, a text of two characters, a string the body
    // appends to, an index outside the string.
    {"t ≔ \"abcab\"; c ≔ 0", "for(k, 1, 60, BODY)",
     "if(t[1 + mod(k, 5)] = \"a\" ∨ \"b\" ≠ t[-1 - mod(k, 5)] ∧ t[2] ≠ \"bc\", inc(c))", {"c"}, true},
    {"t ≔ \"\"; c ≔ 0", "for(k, 1, 60, BODY)", "(t ≔ t + \"x\"; if(t[-1] = \"x\" ∧ t[k] ≠ \"y\", inc(c)))", {"c", "t"},
     true},
    {"t ≔ \"abcab\"; c ≔ 0", "for(k, 1, 60, BODY)", "if(t[k] = \"a\", inc(c))", {"c"}, true},
    // Texts compared whole, in an if and as truths: other lengths, an equal start, the empty text, a literal on
    // either side, two variables, one appended to, one a call's text; a variable that is no text, or becomes a
    // number, stays on the tree; a step that fails after its comparisons.
    {"w ≔ \"\"; c ≔ 0; d ≔ 0", "for(k, 1, 120, BODY)",
     "(w ≔ w + \"a\"; if(mod(k, 5) = 0, (w ≔ \"\")); if(w = \"aaa\", inc(c)); if(w ≠ \"\", inc(d)); "
     "if(\"aab\" = w, inc(c, 10)); if(w ≠ \"aa\", inc(d, 100)))",
     {"c", "d", "w"}, true},
    {"u ≔ \"apple\"; v ≔ \"\"; b ≔ false; c ≔ 0", "for(k, 1, 100, BODY)",
     "(v ≔ v + \"p\"; if(mod(k, 6) = 0, (v ≔ \"a\")); b ≔ u ≠ v; if(b ∧ v = \"ap\" ∨ u = v, inc(c)); "
     "c ≔ c + if(\"apple\" = u, 1, 0))",
     {"b", "c", "v"}, true},
    {"x ≔ 5; c ≔ 0", "for(k, 1, 50, BODY)", "if(x = \"apple\", inc(c), inc(c, 2))", {"c"}, false},
    {"w ≔ \"apple\"; c ≔ 0", "for(k, 1, 60, BODY)",
     "(if(k = 30, (w ≔ UpperCase(w))); if(w = \"apple\", inc(c)); if(w ≠ \"apple\", inc(c, 100)))", {"c", "w"}, true},
    {"w ≔ \"apple\"; c ≔ 0", "for(k, 1, 60, BODY)", "(if(k = 30, (w ≔ 7)); if(w = \"apple\", inc(c)))", {"c", "w"},
     false},
    {"w ≔ \"ab\"; c ≔ 0", "for(k, 1, 60, BODY)", "(if(w = \"ab\", inc(c)); if(k = 45, w[999]); w ≔ w + \"c\")",
     {"c", "w"}, true},
    // Built-in functions without a typed routine, run through their own bodies: integer, real and boolean values,
    // a real where integers go in, failures they raise mid-loop (the wrong count of arguments too), a list
    // appended to in a step undone, a condition, a user function's body.
    {"s ≔ 0", "for(n, 1, 200, BODY)", "(s ≔ s + sgn(n − 100) + lcm(n, 6))", {"s"}, true},
    {"x ≔ 0.0", "for(n, 1, 200, BODY)", "(x ≔ x + clamp(n, 3, 20) + clamp(n / 7.0, 3, 20))", {"x"}, true},
    {"c ≔ 0", "for(n, 1, 200, BODY)", "if(odd(n) ∧ ¬even(n + mod(n, 3)), inc(c))", {"c"}, true},
    {"s ≔ 0", "for(n, 1, 100, BODY)", "(s ≔ s + primorial(40 − n))", {"s"}, true},
    {"s ≔ 0", "for(n, 1, 100, BODY)", "(s ≔ s + if(n < 50, sgn(n), sgn(n, 2)))", {"s"}, true},
    {"L ≔ compute(k, k, 1, 0); s ≔ 0.0", "for(n, -20, 20, BODY)", "(VarAppend(L, lcm(n, 4)); s ≔ s + 1.0/n)",
     {"L", "s"}, true},
    {"n ≔ 27; c ≔ 0", "while(n ≠ 1, BODY)", "(n ≔ if(even(n), n / 2, 3⋅n + 1); inc(c))", {"n", "c"}, true},
    {"g ≔ k ↦ lcm(k, 4) − sgn(k − 3); s ≔ 0", "for(n, 1, 100, BODY)", "(s ≔ s + g(n))", {"s"}, true},
    // RandomInt draws as the tree draws: a step undone steps the generator back over its draws, the step failing
    // at n = 50 among them, so that the numbers after the loop are the tree's too.
    {"SetRandomSeed(3); s ≔ 0.0", "for(n, 1, 100, BODY)", "(s ≔ s + RandomInt(1, 6) + 1.0/(n − 50))",
     {"s", "RandomInt(1, 1000)"}, true},
    // Random vectors and matrices by their functions' bodies, drawn as the tree draws: a step failing after its
    // draws (r = 40), a vector assigned to a name the first step makes, a call refusing its bounds midway (its
    // message the tree's), scalar and vector draws in one step; a body setting the seed stays on the tree.
    {"SetRandomSeed(4); s ≔ 0.0; z ≔ ZeroVector(3)", "for(r, 1, 60, BODY)",
     "(z ≔ RandomVector(3); s ≔ s + mean(z) + 1.0/(r − 40))", {"s", "z", "RandomReal()"}, true},
    {"SetRandomSeed(6); s ≔ 0.0", "for(r, 1, 40, BODY)", "(w ≔ RandomVector(4); s ≔ s + mean(w))",
     {"s", "w", "RandomReal()"}, true},
    {"SetRandomSeed(7); s ≔ 0.0", "for(r, 1, 40, BODY)",
     "(s ≔ s + RandomReal() + sum(RandomIntVector(3, −5, 5)) + max(RandomSignedVector(2)) + "
     "sum(RandomMatrix(2, 2)) + sum(RandomIntVector(2, if(r = 30, 5, 1), 5)))",
     {"s", "RandomReal()"}, true},
    {"s ≔ 0.0", "for(r, 1, 20, BODY)", "(SetRandomSeed(r); s ≔ s + mean(RandomVector(3)))", {"s", "RandomReal()"},
     false},
    // Aggregates of values by the values' own: means, sums and extremes of vectors and matrices in variables and
    // of calls', a mean of integers that is an integer (typed again) and then a rational (the tree's), a sum
    // overflowing (a fault in worker mode), a harmonic mean of a zero, a mean of an empty list (the tree's message).
    {"v ≔ ZeroVector(4); M ≔ ZeroMatrix(2, 2); s ≔ 0.0", "for(r, 1, 40, BODY)",
     "(v[1] ≔ r / 4.0; M[1, 2] ≔ r; s ≔ s + mean(v) + GeometricMean(v + 1) + HarmonicMean(v + 1) + sum(M) + "
     "max(M) + min(v ⋅ 2) + sum(v − 1) + mean(M))",
     {"s"}, true},
    {"L ≔ '(2, 4); s ≔ 0", "for(r, 1, 40, BODY)", "(if(r = 20, (L ≔ append(L, 1))); s ≔ s + mean(L))", {"s", "L"},
     true},
    {"v ≔ ZeroVector(2); s ≔ 0.0", "for(r, 1, 40, BODY)",
     "(v[1] ≔ r; if(r = 30, (v[1] ≔ 1.0E4932; v[2] ≔ 1.0E4932)); s ≔ s + mean(v))", {"s", "v"}, true},
    {"v ≔ ZeroVector(2); s ≔ 0.0", "for(r, 1, 40, BODY)", "(v[1] ≔ r − 20; s ≔ s + HarmonicMean(v + 1))", {"s"},
     true},
    {"L ≔ '(1); s ≔ 0", "for(r, 1, 40, BODY)", "(s ≔ s + mean(L); if(r = 35, (L ≔ rest(L))))", {"s", "L"}, true},
    // break and continue in each loop kind, the loop's value and the loop variable afterwards; a step that falls
    // back to the tree before its break.
    {"s ≔ 0", "for(k, 1, 1000, BODY)", "(if(mod(k, 7) = 0, continue()); s ≔ s + k)", {"s"}, true},
    {"s ≔ 0", "for(k, 1, 1000, BODY)", "(s ≔ s + k; if(k ≥ 600, break()))", {"s", "k"}, true},
    {"x ≔ 1.0", "for(k, 1, 100, BODY)", "(x ≔ x / (k - 50) + 1; if(k > 70, break()))", {"x"}, true},
    {"n ≔ 0", "while(true, BODY)", "(n ≔ n + 1; if(n > 100, break()))", {"n"}, true},
    {"n ≔ 0; c ≔ 0", "while(n < 1000, BODY)", "(n ≔ n + 1; if(mod(n, 2) = 0, continue()); c ≔ c + 1)", {"n", "c"},
     true},
    {"n ≔ 0; c ≔ 0", "until(BODY, n > 1000)",
     "(n ≔ n + 1; if(mod(n, 2) = 0, continue()); c ≔ c + 1; if(n > 300, break()))", {"n", "c"}, true},
    {"L ≔ SequenceList(200); s ≔ 0.0", "ForEach(L, x, BODY)", "(if(x > 150, break()); s ≔ s + x/2.0)", {"s", "x"},
     true},
    {"L ≔ SequenceList(200); s ≔ 0", "ForEach(L, x, BODY)", "if(odd(x), continue(), (s ≔ s + x))", {"s"}, true},
    // In the inner loop only the inner loop ends; break(2) and a break a value takes are the tree's.
    {"c ≔ 0", "for(i, 1, 60, BODY)", "for(j, 1, 100, (if(j > i, break()); c ≔ c + j))", {"c"}, true},
    {"c ≔ 0", "for(i, 1, 60, BODY)", "(j ≔ 0; while(true, (j ≔ j + 1; if(j > i, break()); c ≔ c + j)))", {"c", "j"},
     true},
    {"c ≔ 0", "for(i, 1, 60, BODY)", "for(j, 1, 60, if(i⋅j > 600, break(2), c ≔ c + 1))", {"c"}, false},
    {"s ≔ 0", "for(k, 1, 100, BODY)", "(s ≔ s + if(k > 50, (break(); 1), 2))", {"s"}, false},
    // A function's body hands the signal to its caller's loop on the tree; its own loops take theirs.
    {"f ≔ m ↦ (if(m > 5, break()); m); s ≔ 0", "for(k, 1, 100, BODY)", "(s ≔ s + f(k))", {"s"}, false},
    {"g ≔ m ↦ (t ≔ 0; for(j, 1, m, (if(mod(j, 3) = 0, continue()); t ≔ t + j)); t); s ≔ 0", "for(k, 1, 100, BODY)",
     "(s ≔ s + g(k))", {"s", "t"}, true},
    // odd and even of negative and large integers and of reals (whole, and not, which fails).
    {"s ≔ 0", "for(n, -40, 40, BODY)",
     "(if(odd(n⋅2147483647), (s ≔ s + 1)); if(even(-n), (s ≔ s + 10)); if(odd(n⋅1.0), (s ≔ s + 100)))",
     {"s"}, true},
    // The first step (−40 / 4.0, whole) runs compiled, the next ones fail there and go to the tree.
    {"s ≔ 0", "for(n, -40, 40, BODY)", "if(even(n / 4.0), (s ≔ s + n))", {"s"}, true},
    // ForEach inside a body: a list's elements and a vector's entries as the steps find them (the body writes
    // the vector's), elements of another type than the first, an empty list (the tree's: its elements' type is
    // unknown), appends to the list iterated, which the steps do not reach.
    {"L ≔ SequenceList(50); s ≔ 0", "for(k, 1, 100, BODY)", "ForEach(L, x, (if(odd(x), continue()); s ≔ s + x⋅k))",
     {"s"}, true},
    {"v ≔ ZeroVector(30); for(j, 1, 30, (v[j] ≔ j / 4.0)); s ≔ 0.0", "for(k, 1, 100, BODY)",
     "ForEach(v, x, (s ≔ s + x⋅k; v[3] ≔ k; if(x > 5, break())))", {"s", "v"}, true},
    {"L ≔ compute(if(k = 40, 0.5, k), k, 1, 50); s ≔ 0", "for(k, 1, 100, BODY)", "ForEach(L, x, (s ≔ s + x))",
     {"s"}, true},
    {"L ≔ compute(k, k, 1, 0); s ≔ 0", "for(k, 1, 100, BODY)", "(ForEach(L, x, (s ≔ s + x)); s ≔ s + 1)", {"s"}, false},
    {"v ≔ ZeroVector(100); for(j, 1, 100, (v[j] ≔ j / 4.0)); s ≔ 0.0", "ForEach(v, x, BODY)",
     "(if(x > 30, break()); s ≔ s + x; v[90] ≔ s)", {"s", "v", "x"}, true},
    {"L ≔ SequenceList(3); s ≔ 0", "for(k, 1, 100, BODY)", "ForEach(L, x, (s ≔ s + x; if(x = 1, VarAppend(L, k))))",
     {"s", "length(L)"}, true},
    // Structures' members read and assigned in place: integers, reals and truths, a typed structure, a member of a
    // member, counted with inc, a structure another variable holds too, a step failing after its member's write; a
    // member the structure lacks read or written mid-loop, a member changing its type, a protected structure, a
    // name holding no structure.
    {"p ≔ struct(\"x\": 0, \"y\": 0.5); q ≔ p", "for(k, 1, 200, BODY)", "(p.x ≔ p.x + k; p.y ≔ p.y ⋅ 1.01 − p.x / 1000.0)",
     {"p", "q"}, true},
    {"c ≔ GetRGB(\"red\"); s ≔ 0.0", "for(k, 1, 200, BODY)", "(c.green ≔ c.red / k; s ≔ s + c.green + c.blue)",
     {"c", "s", "type(c)"}, true},
    {"p ≔ struct(\"a\": struct(\"x\": 1, \"on\": false), \"n\": 0)", "for(k, 1, 200, BODY)",
     "(p.a.x ≔ p.a.x ⋅ 2 − k; p.a.on ≔ ¬p.a.on; if(p.a.on, inc(p.n), dec(p.n, 3)))", {"p"}, true},
    {"p ≔ struct(\"x\": 0); s ≔ 0.0", "for(k, -40, 40, BODY)", "(p.x ≔ p.x + 1; s ≔ s + 10.0 / k)", {"p", "s"}, true},
    {"p ≔ struct(\"x\": 1); s ≔ 0", "for(k, 1, 100, BODY)", "(s ≔ s + if(k < 50, p.x, p.y))", {"p", "s"}, true},
    {"p ≔ struct(\"x\": 1)", "for(k, 1, 100, BODY)", "(if(k > 40, (p.z ≔ k)); p.x ≔ p.x + 1)", {"p"}, true},
    {"p ≔ struct(\"x\": 4611686018427387000)", "for(k, 1, 100, BODY)", "(p.x ≔ p.x + 2^56)", {"p"}, true},
    {"p ≔ struct(\"x\": 0)", "for(k, 1, 100, BODY)", "(p.x ≔ p.x + 0.5)", {"p"}, true},
    {"p ≔ struct(\"x\": 0); protect(p)", "for(k, 1, 100, BODY)", "(p.x ≔ k)", {"p"}, false},
    {"p ≔ 5; s ≔ 0", "for(k, 1, 100, BODY)", "(s ≔ s + p.x)", {"s"}, false},
    // A structure handed to a user function, whose body reads its members: nested, in a recursion, passed on; a
    // body that writes a member of a structure it hands over (a copy on the tree) and a function writing its
    // parameter's member stay on the tree.
    {"p ≔ struct(\"x\": 3, \"y\": 4.5, \"a\": struct(\"z\": 2)); n2 ≔ q ↦ q.x^2 + q.y^2 − q.a.z; s ≔ 0.0",
     "for(k, 1, 100, BODY)", "(s ≔ s + n2(p) / k)", {"s"}, true},
    {"p ≔ struct(\"x\": 3, \"n\": 0); w ≔ (q, m) ↦ if(m < 1, q.x, w(q, m − 1) + 1); g ≔ q ↦ w(q, 5) ⋅ 2; s ≔ 0",
     "for(k, 1, 100, BODY)", "(s ≔ s + g(p) + w(p, mod(k, 7)))", {"s", "p"}, true},
    {"p ≔ struct(\"x\": 3, \"a\": struct(\"z\": 2)); h ≔ q ↦ q.a.z + q.x; s ≔ 0", "for(k, 1, 100, BODY)",
     "(p.a.z ≔ k; s ≔ s + h(p))", {"s", "p"}, false},
    {"p ≔ struct(\"x\": 3); h ≔ q ↦ (q.x ≔ q.x + 1; q.x); s ≔ 0", "for(k, 1, 100, BODY)", "(s ≔ s + h(p))",
     {"s", "p"}, false},
    // List elements assigned in place: from the end, over elements of another type or no number, an index outside
    // the list mid-loop, a step failing after its writes (an element appended and then assigned among them), a
    // list the ForEach walks through, swaps, −0 over 0; a list handed to a function too, a protected one, a real
    // index.
    {"L ≔ compute(0, k, 1, 50)", "for(k, 1, 300, BODY)", "(L[1 + mod(k, 50)] ≔ L[1 + mod(k, 50)] + k)", {"L"}, true},
    {"L ≔ compute(if(k = 10, \"a\", k), k, 1, 30)", "for(k, 1, 40, BODY)", "(L[-k] ≔ k / 2.0)", {"L"}, true},
    {"L ≔ SequenceList(30); s ≔ 0.0", "for(k, -20, 20, BODY)", "(L[k + 21] ≔ k; L[1] ≔ L[1] + 1; s ≔ s + 10.0 / k)",
     {"L", "s"}, true},
    {"L ≔ compute(k, k, 1, 0); s ≔ 0.0", "for(k, 1, 60, BODY)",
     "(VarAppend(L, k); L[-1] ≔ L[-1] ⋅ 2.5; L[1] ≔ k; s ≔ s + 1.0 / (k − 30))", {"L", "s"}, true},
    {"L ≔ SequenceList(50); s ≔ 0", "ForEach(L, x, BODY)", "(L[51 − x] ≔ x ⋅ 2; s ≔ s + x)", {"L", "s"}, true},
    {"L ≔ compute(mod(k⋅7919, 101), k, 1, 60); t ≔ 0", "for(r, 1, 30, for(k, 1, 59, BODY))",
     "if(L[k] > L[k + 1], (t ≔ L[k]; L[k] ≔ L[k + 1]; L[k + 1] ≔ t))", {"L", "t"}, true},
    {"L ≔ compute(0.0, k, 1, 20)", "for(k, 1, 40, BODY)", "(L[1 + mod(k, 20)] ≔ if(k > 30, 0.0, -0.0 ⋅ k))",
     {"1/L[1]", "1/L[12]", "1/L[5]"}, true},
    {"L ≔ SequenceList(30); at ≔ (A, k) ↦ A[k]; s ≔ 0", "for(k, 1, 30, BODY)", "(L[k] ≔ k ⋅ 3; s ≔ s + at(L, k))",
     {"L", "s"}, false},
    {"L ≔ SequenceList(30); protect(L)", "for(k, 1, 30, BODY)", "(L[k] ≔ 0)", {"L"}, false},
    {"L ≔ SequenceList(30)", "for(k, 1, 30, BODY)", "(L[k / 2] ≔ 0)", {"L"}, false},
    // Members of a list's structures read and assigned: from the end, a list another variable holds too, an element
    // lacking the member or no structure mid-loop, a member given a value of the other type in a step that fails.
    {"P ≔ compute(struct(\"x\": k, \"v\": 0.5), k, 1, 30); Q ≔ P", "for(r, 1, 20, for(k, 1, 30, BODY))",
     "(P[k].x ≔ P[k].x + P[-k].x − r; P[k].v ≔ P[k].v ⋅ 1.01)", {"P", "Q"}, true},
    {"P ≔ compute(if(k = 25, struct(\"y\": 1), struct(\"x\": k)), k, 1, 30); s ≔ 0", "for(k, 1, 30, BODY)",
     "(s ≔ s + P[k].x)", {"s"}, true},
    {"P ≔ compute(if(k = 25, k, struct(\"x\": k)), k, 1, 30)", "for(k, 1, 30, BODY)", "(P[k].x ≔ k ⋅ 2)", {"P"}, true},
    {"P ≔ compute(struct(\"x\": k), k, 1, 30); s ≔ 0.0", "for(k, -10, 30, BODY)",
     "(P[1 + mod(k, 30)].x ≔ k / 2.0; s ≔ s + 1.0 / k)", {"P", "s"}, true},
    // A particle's step: members counted on by products of other members; an element lacking the member its count
    // reads, and one whose member is an integer, mid-loop; a member given another element's member; a list's
    // element counted on by a product of other elements, one of them a string mid-loop.
    {"Q ≔ compute(if(k = 17, struct(\"v\": 0.5), struct(\"x\": k / 10.0, \"v\": if(k = 9, 0, 0.0))), k, 1, 20); "
     "dt ≔ 0.01; R ≔ Q",
     "for(t, 1, 30, for(k, 1, 20, BODY))", "(Q[k].v ≔ Q[k].v − dt⋅Q[k].x; Q[k].x ≔ Q[k].x + dt⋅Q[k].v)", {"Q", "R"},
     true},
    {"P ≔ compute(struct(\"x\": k, \"y\": k / 4.0), k, 1, 30)", "for(k, 1, 30, BODY)",
     "(P[k].x ≔ P[-k].x ⋅ 3; P[k].y ≔ P[k].y / 2 + P[-k].x)", {"P"}, true},
    {"L ≔ compute(if(k = 23, \"a\", k / 4.0), k, 1, 30); M ≔ L", "for(r, 1, 3, for(k, 1, 30, BODY))",
     "(L[k] ≔ L[k] − 0.5 ⋅ L[-k] ⋅ L[r])", {"L", "M"}, true},
    // An element or a list's member counted on by a read or a constant (r ± e, found once): from the end, an
    // element lacking the member, no structure or a string mid-loop, an integer given a real, a real count, past
    // the integers' range, an index outside mid-loop, a step failing after the count, a list another variable
    // holds too; other indices or addends that call are counted as two accesses.
    {"P ≔ compute(if(k = 20, struct(\"y\": 1), if(k = 25, k, struct(\"x\": k, \"v\": 0.5))), k, 1, 30); Q ≔ P",
     "for(r, 1, 10, for(k, if(r < 10, 1, 30), if(r < 9, 19, 30), BODY))",
     "(P[k].x ≔ P[k].x + r; P[-k].v ≔ P[-k].v − 0.25)", {"P", "Q"}, true},
    {"P ≔ compute(struct(\"x\": k⋅4611686018427387, \"v\": 1), k, 1, 30); s ≔ 0.0", "for(k, -30, 30, BODY)",
     "(P[1 + mod(k, 30)].x ≔ P[1 + mod(k, 30)].x + 999999999; P[1].v ≔ P[1].v − 0.5; s ≔ s + 1.0 / k)", {"P", "s"},
     true},
    {"H ≔ compute(if(k = 7, \"a\", 4611686018427387000 ⋅ mod(k, 2)), k, 1, 10); G ≔ H; m ≔ 6", "for(n, 1, 100, BODY)",
     "(m ≔ if(n < 60, 6, 10); H[1 + mod(n, m)] ≔ H[1 + mod(n, m)] + 100; H[-1] ≔ H[-1] − n)", {"H", "G", "m"}, true},
    {"H ≔ compute(0, k, 1, 10); G ≔ compute(0, k, 1, 3); s ≔ 0.0; m ≔ 10", "for(n, -30, 30, BODY)",
     "(m ≔ if(n < 20, 10, 12); H[1 + mod(n, m)] ≔ H[1 + mod(n, m)] + n; G[1] ≔ G[1] + 0.5; s ≔ s + 1.0 / n)",
     {"H", "G", "s"}, true},
    {"H ≔ compute(0, k, 1, 10); f ≔ m ↦ m + 1", "for(n, 1, 100, BODY)",
     "(H[1 + mod(n, 10)] ≔ H[1 + mod(n + 10, 10)] + f(n); H[2] ≔ H[3] − 1)", {"H"}, true},
    // inc and dec of a list's integer elements: with a step, from the end, past the integers' range, over an element
    // that is a real or no number, an index outside mid-loop; a step that stores is the tree's.
    {"H ≔ compute(0, k, 1, 10); c ≔ 0", "for(n, 1, 300, BODY)", "(c ≔ c + inc(H[1 + mod(n, 10)]) + dec(H[-1], n))",
     {"H", "c"}, true},
    {"H ≔ compute(if(k = 4, 0.5, if(k = 6, \"a\", 9223372036854775000)), k, 1, 8)", "for(n, 1, 100, BODY)",
     "inc(H[1 + mod(n, 9)], 100)", {"H"}, true},
    {"H ≔ compute(0, k, 1, 10); j ≔ 1", "for(n, 1, 100, BODY)", "inc(H[j], (j ≔ 1 + mod(n, 10)))", {"H", "j"}, false},
    // An element counted by 0, which leaves it as it is, and one given back by the step failing after it.
    {"H ≔ compute(0, k, 1, 10); s ≔ 0.0", "for(n, -30, 30, BODY)", "(inc(H[1 + mod(n, 10)], mod(n, 3)); s ≔ s + 10.0 / n)",
     {"H", "s"}, true},
    // Insertion sorts, elements moved in a while on a compound condition: integers, integers among reals and a
    // rational (read where an integer is expected, and written over one), an element that is no number.
    {"L ≔ compute(mod(k⋅37, 101), k, 1, 40); key ≔ 0; j ≔ 0", "for(i, 2, 40, BODY)",
     "(key ≔ L[i]; j ≔ i − 1; while(j ≥ 1 ∧ L[j] > key, (L[j + 1] ≔ L[j]; j ≔ j − 1)); L[j + 1] ≔ key)",
     {"L", "key", "j"}, true},
    {"L ≔ compute(if(mod(k, 7) = 0, k / 2.0, if(k = 30, 1/3, mod(k⋅37, 101))), k, 1, 40); key ≔ 0; j ≔ 0",
     "for(i, 2, 40, BODY)",
     "(key ≔ L[i]; j ≔ i − 1; while(j ≥ 1 ∧ L[j] > key, (L[j + 1] ≔ L[j]; j ≔ j − 1)); L[j + 1] ≔ key)",
     {"L", "key", "j"}, true},
    {"L ≔ compute(if(k = 33, \"a\", mod(k⋅37, 101) / 4.0), k, 1, 40); s ≔ 0.0", "for(i, 1, 40, BODY)",
     "(s ≔ s + L[i] ⋅ L[-i]; L[41 − i] ≔ L[i] − 1.0)", {"L", "s"}, true},
    // Sorts of reals, −0 and 0 among them: an insertion sort, a bubble sort in a vector with a step failing after
    // its swaps; a bubble sort in a list of integers and a real on a connective, a text mid-list.
    {"L ≔ compute(if(k = 5, −0.0, if(k = 9, 0.0, mod(k⋅37, 101) / 8.0 − 6)), k, 1, 40); key ≔ 0.0; j ≔ 0",
     "for(i, 2, 40, BODY)",
     "(key ≔ L[i]; j ≔ i − 1; while(j ≥ 1 ∧ L[j] > key, (L[j + 1] ≔ L[j]; j ≔ j − 1)); L[j + 1] ≔ key)",
     {"L", "key", "j", "1 / L[9]"}, true},
    {"v ≔ ZeroVector(30); for(k, 1, 30, (v[k] ≔ if(k = 7, −0.0, mod(k⋅37, 101) / 4.0))); t ≔ 0.0; s ≔ 0.0",
     "for(i, 1, 29, BODY)",
     "(for(j, 1, 30 − i, if(v[j] > v[j + 1], (t ≔ v[j]; v[j] ≔ v[j + 1]; v[j + 1] ≔ t))); s ≔ s + 1.0 / (i − 20))",
     {"v", "t", "s"}, true},
    {"L ≔ compute(if(k = 25, 2.5, mod(k⋅37, 101)), k, 1, 30); t ≔ 0", "for(i, 1, 29, BODY)",
     "for(j, 1, 30 − i, if(L[j] > L[j + 1] ∨ L[j] = −1, (t ≔ L[j]; L[j] ≔ L[j + 1]; L[j + 1] ≔ t)))", {"L", "t"},
     true},
    {"L ≔ compute(if(k = 25, \"a\", mod(k⋅37, 101)), k, 1, 30); t ≔ 0", "for(i, 1, 29, BODY)",
     "for(j, 1, 30 − i, if(L[j] > L[j + 1], (t ≔ L[j]; L[j] ≔ L[j + 1]; L[j + 1] ≔ t)))", {"L", "t"}, true},
    // An index that is a variable ± a constant: from both sides, past the list's end, at the integers' guards
    // (within them, and beyond them, where the index is a real).
    {"L ≔ SequenceList(10); s ≔ 0", "for(j, 4, 30, BODY)", "(s ≔ s + L[j − 3] ⋅ 2 + L[−1 − 0] + L[1 + mod(j, 3)])",
     {"s"}, true},
    {"L ≔ SequenceList(10); j ≔ 4611686018427387890; s ≔ 0", "for(n, 1, 20, BODY)",
     "(s ≔ s + L[1 + mod(n, 9)] + if(n = 13, L[j + 1], 0); inc(j))", {"s", "j"}, true},
    {"L ≔ SequenceList(10); j ≔ 4611686018427387890; s ≔ 0", "for(n, 1, 20, BODY)",
     "(s ≔ s + L[1 + mod(n, 9)] + if(n = 14, L[1 + j], 0); inc(j))", {"s", "j"}, true},
    {"L ≔ SequenceList(10); j ≔ −4611686018427387890; s ≔ 0", "for(n, 1, 20, BODY)",
     "(s ≔ s + L[2 + mod(n, 9) − 1] + if(n = 14, L[j − 1], 0); dec(j))", {"s", "j"}, true},
    {"L ≔ SequenceList(10); j ≔ −4611686018427387890; s ≔ 0", "for(n, 1, 20, BODY)",
     "(s ≔ s + L[2 + mod(n, 9) − 1] + if(n = 15, L[j − 1], 0); dec(j))", {"s", "j"}, true},
    // Ifs on comparisons of integers and reals, −0 among them, and on a connective of two.
    {"c ≔ 0; d ≔ 0; x ≔ 0.0", "for(n, -20, 20, BODY)",
     "(x ≔ n / 4.0; if(x ≥ 2, inc(c)); if(n < x, inc(d), dec(d)); if(x = n ⋅ 0, (c ≔ c + 100)); "
     "if(−0.0 ≥ x ∧ n ≤ 0.0, inc(d)); if(x ≠ 0 ∨ n > 0.5, inc(c)))",
     {"c", "d", "x"}, true},
    // A while on a connective reading an element, with a continue; one reading past the list's end.
    {"L ≔ compute(mod(k⋅7, 11), k, 1, 50); m ≔ 0; s ≔ 0", "while(m < 50 ∧ L[m + 1] ≥ 0, BODY)",
     "(inc(m); if(L[m] = 3 ∨ L[m] > 8, continue()); s ≔ s + L[m])", {"m", "s"}, true},
    {"L ≔ compute(mod(k⋅7, 11), k, 1, 50); m ≔ 0; s ≔ 0", "while(L[m + 1] ≥ 0 ∧ m < 60, BODY)",
     "(inc(m); if(L[m] = 3, continue()); s ≔ s + L[m])", {"m", "s"}, true},
    // A ForEach over reals with an integer and a rational among them, ended by a break, with a continue.
    {"L ≔ compute(if(k = 50, 7, if(k = 70, 1/3, k / 2.0)), k, 1, 100); s ≔ 0.0; c ≔ 0", "ForEach(L, x, BODY)",
     "(if(x > 45, break()); if(x < 3, continue()); s ≔ s + x; inc(c))", {"s", "c"}, true},
    // Statements whose values are dropped, one failing.
    {"s ≔ 0", "for(n, 1, 30, BODY)", "(n ⋅ 2; sin(n / 1.0); n > 3; 10.0 / (n − 20); s ≔ s + n)", {"s"}, true},
    // A list of lists times a list: reals, a row holding an integer and a rational.
    {"M ≔ compute(compute(if(i = 10 ∧ j = 3, 1/3, if(i = 9 ∧ j = 2, 7, 1.0 / (i + j))), j, 1, 10), i, 1, 10); "
     "x ≔ compute(0.5 ⋅ j, j, 1, 10); y ≔ compute(0.0, j, 1, 10); t ≔ 0.0",
     "for(r, 1, 30, for(i, 1, if(r < 20, 8, if(r < 25, 9, 10)), BODY))", "(t ≔ 0.0; for(j, 1, 10, (t ≔ t + M[i][j] ⋅ x[j])); y[i] ≔ t + r)",
     {"y", "t"}, true},
    // Elements of a list's elements, read and assigned: from the end, a row that is no list, a row another variable
    // holds too, an index outside mid-loop.
    {"M ≔ compute(compute(i⋅j, j, 1, 10), i, 1, 10); s ≔ 0", "for(r, 1, 30, for(i, 1, 10, for(j, 1, 10, BODY)))",
     "(s ≔ s + M[i][j] − M[-i][-j])", {"s"}, true},
    {"M ≔ compute(if(i = 10, ZeroVector(10), compute(j, j, 1, 10)), i, 1, 10); s ≔ 0",
     "for(r, 1, 20, for(i, 1, if(r = 20, 10, 9), for(j, 1, 10, BODY)))", "(s ≔ s + M[i][j])", {"s"}, true},
    {"M ≔ compute(compute(0, j, 1, 10), i, 1, 10); N ≔ M", "for(r, 1, 20, for(i, 1, 10, for(j, 1, 10, BODY)))",
     "(M[i][j] ≔ i + j / 2.0 + r; M[1][1] ≔ M[1][1] + 1)", {"M", "N"}, true},
    {"M ≔ compute(compute(0, j, 1, 20), i, 1, 20)", "for(i, 1, 20, for(j, 1, 22, BODY))", "(M[i][j] ≔ i⋅j)", {"M"},
     true},
    // break(n) leaving n loops that the compiled body holds, through a while and a ForEach too; one leaving the
    // loop driving the body as well, and break(0), are the tree's.
    {"c ≔ 0", "for(i, 1, 60, BODY)", "for(j, 1, 60, if(i⋅j > 600, break(2), (c ≔ c + 1)))", {"c", "i"}, true},
    {"c ≔ 0; k ≔ 0; L ≔ SequenceList(20)", "for(i, 1, 100, BODY)",
     "ForEach(L, x, (k ≔ 0; while(true, (inc(k); if(k > x, break()); if(i⋅x⋅k > 5000, break(3)); inc(c)))))",
     {"c", "i", "k"}, true},
    {"c ≔ 0", "for(i, 1, 60, BODY)", "(if(i > 30, break(2)); inc(c))", {"c", "i"}, false},
    {"c ≔ 0", "for(i, 1, 60, BODY)", "(if(i > 30, break(0)); inc(c))", {"c", "i"}, false},
    // repeat, driving the body and inside it, ended by a break, with a continue, and a step failing mid-loop.
    {"n ≔ 0", "repeat(BODY)", "(inc(n); if(n ≥ 500, break()))", {"n"}, true},
    {"n ≔ 0; c ≔ 0", "repeat(BODY)", "(inc(n); if(odd(n), continue()); c ≔ c + n; if(n > 300, break()))", {"n", "c"},
     true},
    {"n ≔ 0; s ≔ 0.0", "repeat(BODY)", "(inc(n); s ≔ s + 10.0 / (n − 100); if(n > 200, break()))", {"n", "s"}, true},
    {"c ≔ 0; k ≔ 0", "for(i, 1, 50, BODY)", "(k ≔ 0; repeat((inc(k); c ≔ c + k; if(k ≥ i, break()))))", {"c", "k"},
     true},
    // String functions handed strings: literals, a variable, one the body appends to, a captured text; a start
    // outside the text mid-loop, a string result (no slot holds it), a variable holding no string.
    {"s ≔ \"the quick brown fox jumps\"; c ≔ 0", "for(k, 1, 100, BODY)",
     "(c ≔ c + StringPos(s, \"o\") + StringCount(s, \"u\") + if(StringContains(s, \"fox\"), 1, 0))", {"c"}, true},
    {"s ≔ \"abcab\"; t ≔ \"\"; c ≔ 0", "for(k, 1, 100, BODY)",
     "(t ≔ t + \"ab\"; c ≔ c + StringCount(t, s) + StringPos(t, \"b\", \"\", 1 + mod(k, 7)))", {"c", "t"}, true},
    {"s ≔ \"hello world\"; c ≔ 0", "for(k, 1, 100, BODY)", "(c ≔ c + StringPos(s, \"o\", \"i\", 40 − k))", {"c"}, true},
    {"c ≔ 0", "ForEach(characters(\"ab\"), w, for(k, 1, 50, BODY))", "(c ≔ c + StringPos(\"cabbage\", w, \"\", k))", {"c"},
     true},
    {"s ≔ \"hello\"; c ≔ 0", "for(k, 1, 100, BODY)", "(c ≔ c + StringPos(UpperCase(s), \"L\"))", {"c"}, true},
    // Texts made in the body: characters read (from the end, outside the text mid-loop), put at the start or the
    // end of a string, assigned, compared; a string result appended; a text changing its variable's type, a step
    // failing after its text's writes.
    {"s ≔ \"abcdefg\"; r ≔ \"\"", "for(k, 1, 200, BODY)", "(r ≔ s[1 + mod(k, 7)] + r; r ≔ r + s[-1 − mod(k, 3)])",
     {"r"}, true},
    {"s ≔ \"abc\"; r ≔ \"x\"; c ≔ 0", "for(k, 1, 100, BODY)", "(r ≔ s[k] + r; c ≔ c + 1)", {"r", "c"}, true},
    {"s ≔ \"the quick brown fox\"; c ≔ 0; w ≔ \"\"", "for(k, 1, 100, BODY)",
     "(if(odd(k), (w ≔ \"fox\"), (w ≔ \"dog\")); if(w = \"fox\" ∧ s[1 + mod(k, 19)] ≠ w, inc(c)); "
     "if(StringContains(\"aeiou\", s[1 + mod(k, 19)]), inc(c, 10)))",
     {"c", "w"}, true},
    {"t ≔ \"\"; r ≔ \"\"", "for(n, 1, 100, BODY)", "(t ≔ t + chr(97 + mod(n, 26)); r ≔ UpperCase(t[n]) + r)",
     {"t", "r"}, true},
    {"t ≔ \"ab\"; s ≔ 0.0", "for(n, -20, 40, BODY)", "(t ≔ \"z\" + t + \"\"; t ≔ t[1] + t; s ≔ s + 1.0 / n)",
     {"t", "s"}, true},
    {"t ≔ \"ab\"; s ≔ 0.0", "for(n, -20, 40, BODY)", "(t ≔ \"z\" + t; t ≔ t + t[-1]; s ≔ s + 1.0 / n)", {"t", "s"},
     true},
    {"t ≔ \"ab\"", "for(n, 1, 60, BODY)", "(t ≔ if(n > 40, n, t[1] + t))", {"t"}, false},
    {"t ≔ \"ab\"", "for(n, 1, 60, BODY)", "(if(n > 40, (t ≔ n)); t ≔ t + \"c\")", {"t"}, false},
    {"t ≔ \"\"; c ≔ 0", "for(n, 1, 80, BODY)", "(t ≔ t + chr(if(n = 50, -1, 97 + mod(n, 3))); inc(c))", {"t", "c"},
     true},
    {"t ≔ \"ab\"; c ≔ 0", "for(n, 1, 60, BODY)", "(if(n = 40, (t ≔ chr(1000000))); t ≔ chr(97 + mod(n, 3)) + t; inc(c))",
     {"t", "c"}, true},
    {"s ≔ 5; c ≔ 0", "for(k, 1, 100, BODY)", "(c ≔ c + StringPos(s, \"o\"))", {"c"}, false},
    // ForEach over a list of structures, driving the body and inside it: integers and reals, a member the element
    // lacks, an element that is no structure, a member of the other type mid-list; a body writing the list's
    // elements or the bound copy stays on the tree.
    {"P ≔ compute(struct(\"x\": k, \"y\": k / 4.0), k, 1, 50); s ≔ 0.0", "ForEach(P, p, BODY)",
     "(s ≔ s + p.x ⋅ p.y)", {"s"}, true},
    {"P ≔ compute(struct(\"x\": k), k, 1, 30); s ≔ 0", "for(r, 1, 40, BODY)", "ForEach(P, p, (s ≔ s + p.x − r))",
     {"s"}, true},
    {"P ≔ compute(if(k = 30, struct(\"y\": 1), struct(\"x\": k)), k, 1, 50); s ≔ 0", "ForEach(P, p, BODY)",
     "(s ≔ s + p.x)", {"s"}, true},
    {"P ≔ compute(if(k = 30, 5, struct(\"x\": k)), k, 1, 50); s ≔ 0", "ForEach(P, p, BODY)", "(s ≔ s + p.x)", {"s"},
     true},
    {"P ≔ compute(struct(\"x\": if(k = 40, 0.5, k)), k, 1, 50); s ≔ 0", "for(r, 1, 20, BODY)",
     "ForEach(P, p, (s ≔ s + p.x))", {"s"}, true},
    {"P ≔ compute(struct(\"x\": k), k, 1, 30); s ≔ 0", "ForEach(P, p, BODY)", "(P[1].x ≔ P[1].x + p.x; s ≔ s + p.x)",
     {"s", "P"}, false},
    {"P ≔ compute(struct(\"x\": k), k, 1, 30); s ≔ 0", "ForEach(P, p, BODY)", "(p.x ≔ p.x + 1; s ≔ s + p.x)",
     {"s", "P"}, false},
    // Members met in another order mid-list, an integer in base 16 (a format no slot keeps), a list of typed
    // structures, two loops' structures in one body, the driving loop's and an inner one's; a body assigning the
    // loop variable, appending to the list or replacing it stays on the tree.
    {"P ≔ compute(if(k = 20, struct(\"y\": k ⋅ 3, \"x\": k), struct(\"x\": if(k = 50, ord(\"a\"), k), \"y\": k ⋅ 3)), "
     "k, 1, 50); s ≔ 0; w ≔ 0",
     "for(r, 1, 5, BODY)", "ForEach(P, p, (s ≔ s + p.x ⋅ 2 − p.y ⋅ r; w ≔ p.x))", {"s", "w"}, true},
    {"C ≔ compute(GetRGB(if(odd(k), \"red\", \"blue\")), k, 1, 30); s ≔ 0", "for(r, 1, 10, BODY)",
     "ForEach(C, c, (s ≔ s + c.red − c.blue + r))", {"s"}, true},
    {"P ≔ compute(struct(\"x\": k, \"y\": k / 4.0), k, 1, 20); Q ≔ compute(struct(\"z\": k ⋅ 2, \"x\": 0.5), k, 1, 10); "
     "s ≔ 0.0",
     "ForEach(P, p, BODY)", "ForEach(Q, q, (s ≔ s + p.x ⋅ q.z + q.x − p.y))", {"s"}, true},
    {"P ≔ compute(struct(\"x\": k), k, 1, 30); s ≔ 0", "ForEach(P, p, BODY)",
     "(s ≔ s + p.x; if(p.x = 10, (p ≔ struct(\"x\": 100))))", {"s", "p"}, false},
    {"P ≔ compute(struct(\"x\": k), k, 1, 30); s ≔ 0", "for(r, 1, 5, BODY)",
     "ForEach(P, p, (s ≔ s + p.x; if(p.x = 10, VarAppend(P, r))))", {"s", "length(P)"}, false},
    {"P ≔ compute(struct(\"x\": k), k, 1, 30); s ≔ 0", "for(r, 1, 5, BODY)",
     "ForEach(P, p, (s ≔ s + p.x; if(p.x = 10, (P ≔ 0))))", {"s", "P"}, false},
    // inc and dec of a list's structures' members and of a list's lists' elements: with a step, from the end, over
    // an element or member that is a real, an index outside mid-loop.
    {"P ≔ compute(struct(\"n\": 0, \"x\": k), k, 1, 10); c ≔ 0", "for(n, 1, 300, BODY)",
     "(c ≔ c + inc(P[1 + mod(n, 10)].n) + dec(P[-1].x, n))", {"P", "c"}, true},
    {"P ≔ compute(struct(\"n\": if(k = 7, 0.5, 0)), k, 1, 10)", "for(n, 1, 100, BODY)", "inc(P[1 + mod(n, 11)].n, 3)",
     {"P"}, true},
    {"M ≔ compute(compute(0, j, 1, 5), i, 1, 5); c ≔ 0", "for(n, 1, 300, BODY)",
     "(c ≔ c + inc(M[1 + mod(n, 5)][1 + mod(n, 3)]) − dec(M[-1][-1], 2))", {"M", "c"}, true},
    {"M ≔ compute(compute(if(i⋅j = 12, 0.5, 0), j, 1, 5), i, 1, 5)", "for(n, 1, 100, BODY)",
     "inc(M[1 + mod(n, 5)][1 + mod(n, 6)])", {"M"}, true},
    // One store in a sequence: a step failing after it gives it back, one failing before it has none to give.
    {"n ≔ 0", "repeat(BODY)", "(inc(n); if(10.0 / (n − 100) > 0 ∨ n > 150, break()))", {"n"}, true},
    {"n ≔ 0", "repeat(BODY)", "(inc(n); if(n ≥ 40 ∧ 10.0 / (n − 60) < 0, continue()); if(n > 80, break()))", {"n"},
     true},
    {"L ≔ SequenceList(60); s ≔ 0.0", "ForEach(L, x, BODY)", "(if(10.0 / (x − 30) > 1, continue()); s ≔ s + x)",
     {"s"}, true},
    // Several names assigned at once: every value before the first store, sums past the integers' range, truths,
    // a step failing in a value, a name given twice, a value changing its variable's type, counts that differ.
    {"a ≔ 0; b ≔ 1", "for(k, 1, 100, BODY)", "(a, b ≔ b, a + b)", {"a", "b"}, true},
    {"p ≔ true; q ≔ 0", "for(k, 1, 60, BODY)", "(p, q ≔ ¬p ∨ k > 50, q + if(p, 1, 2))", {"p", "q"}, true},
    {"a ≔ 1.0; b ≔ 2.0", "for(k, -20, 20, BODY)", "(a, b ≔ b + 1, a + 10.0 / k)", {"a", "b"}, true},
    {"a ≔ 0; b ≔ 0", "for(k, 1, 30, BODY)", "(a, a ≔ k, 2⋅k; b ≔ b + a)", {"a", "b"}, false},
    {"x ≔ 1; y ≔ 2.5", "for(k, 1, 30, BODY)", "(x, y ≔ y, x)", {"x", "y"}, false},
    {"a ≔ 0; b ≔ 0", "for(k, 1, 30, BODY)", "(a, b ≔ 1, 2, k)", {"a", "b"}, false},
    // Lists assigned: appended to by append (a copy, then extended), made from numbers, copied from another list
    // with or without a number behind; a step failing after its lists were replaced (Pascal's rows past the
    // integers' range, a division by zero) gives them back. A loop walking the list replaced, or a function
    // handed it, is the tree's; a tree's loop around a compiled one ends when the list it walks is replaced.
    {"L ≔ '()", "for(n, 1, 100, BODY)", "(L ≔ append(L, n^2))", {"L"}, true},
    // L ≔ catenate(L, M, …) in place: a list of texts and numbers, a call's list and two lists at once, a failure
    // after it in worker mode (the step's elements taken back), M appended to in the same step, L catenated with
    // itself (the tree's).
    {"L ≔ '(1); M ≔ '(2, \"x\", 2.5); s ≔ 0", "for(n, 1, 40, BODY)", "(L ≔ catenate(L, M); s ≔ s + length(L))",
     {"L", "s"}, true},
    {"L ≔ '(); M ≔ '(0); s ≔ 0", "for(n, 1, 40, BODY)", "(L ≔ catenate(L, '(n, n^2), M, '()); s ≔ s + 1/(n − 30))",
     {"L", "s"}, true},
    {"L ≔ '(); M ≔ '(1, 2)", "for(n, 1, 40, BODY)", "(M ≔ append(M, n); L ≔ catenate(L, M))", {"L", "M"}, true},
    {"L ≔ '(1, 2)", "for(n, 1, 20, BODY)", "(L ≔ catenate(L, L); L ≔ rest(L))", {"L"}, false},
    {"s ≔ 0; F ≔ '(); m ≔ 0; p ≔ 0", "for(n, 2, 300, BODY)",
     "(F ≔ '(); m ≔ n; p ≔ 2; while(p⋅p ≤ m, if(mod(m, p) = 0, (F ≔ append(F, p); m ≔ m / p), (p ≔ p + 1))); "
     "if(m > 1, (F ≔ append(F, m))); s ≔ s + length(F) + F[−1])",
     {"s", "F"}, true},
    {"row ≔ '(1); new ≔ '()", "for(n, 1, 70, BODY)",
     "(new ≔ '(1); for(k, 1, n − 1, (new ≔ append(new, row[k] + row[k + 1]))); row ≔ append(new, 1))",
     {"row", "new"}, true},
    {"L ≔ '(1); M ≔ '(1, 2); s ≔ 0", "for(n, 1, 50, BODY)", "(L ≔ M; VarAppend(M, n); s ≔ s + length(L) + L[-1])",
     {"L", "M", "s"}, true},
    {"L ≔ '(); s ≔ 0.0", "for(n, -20, 20, BODY)", "(L ≔ '(n, 2⋅n, n > 0); L ≔ append(L, n / 2.0); s ≔ s + 1.0/n)",
     {"L", "s"}, true},
    {"L ≔ '(5); M ≔ '(); s ≔ 0.0", "for(n, -20, 20, BODY)",
     "(L ≔ append(L, n); M ≔ append(L, 2⋅n); s ≔ s + L[−1] + M[1] + 1.0/n)", {"L", "M", "s"}, true},
    {"L ≔ SequenceList(30); s ≔ 0", "ForEach(L, x, BODY)", "(s ≔ s + x; L ≔ append(L, x))", {"s", "L"}, false},
    {"L ≔ SequenceList(20); s ≔ 0", "for(r, 1, 30, BODY)", "ForEach(L, x, (s ≔ s + x; L ≔ append(L, r)))",
     {"s", "length(L)"}, false},
    {"L ≔ SequenceList(5); s ≔ 0", "ForEach(L, x, BODY)", "(s ≔ s + x; for(k, 1, 20, (L ≔ append(L, k))))",
     {"s", "length(L)"}, true},
    {"L ≔ '(1); f ≔ A ↦ length(A); s ≔ 0", "for(n, 1, 30, BODY)", "(L ≔ append(L, n); s ≔ s + f(L))", {"s", "L"},
     false},
    {"L ≔ '(); protect(L)", "for(n, 1, 30, BODY)", "(L ≔ append(L, n))", {"L"}, false},
    // L ≔ M and L ≔ append(M, e) where only list assignments reach M, which the step made: M's list moves, and M
    // shows its elements again where it is read (copied then), its target replaced, the loop ended or a step
    // undone (the last a step failing after a move, with M owed as it began). Two names for one list, then one
    // changed; a second copy from an owed list; a chain of moves; a list of lists moved, copied from one set up.
    {"A ≔ '(); B ≔ '(); s ≔ 0", "for(n, 1, 50, BODY)", "(B ≔ '(n, 1); A ≔ B; A ≔ append(A, 7); s ≔ s + length(A) + A[1])",
     {"A", "B", "s"}, true},
    {"A ≔ '(); B ≔ '(); C ≔ '(); s ≔ 0", "for(n, 1, 50, BODY)",
     "(B ≔ '(n); A ≔ B; C ≔ append(B, 2); B ≔ append(B, 3); s ≔ s + length(A) + C[-1])", {"A", "B", "C", "s"}, true},
    {"A ≔ '(); B ≔ '(); C ≔ '()", "for(n, 1, 50, BODY)", "(C ≔ '(n, n); B ≔ C; A ≔ append(B, 1); if(n > 25, (C ≔ '(0))))",
     {"A", "B", "C"}, true},
    {"A ≔ '(); B ≔ '(); s ≔ 0", "for(n, 1, 50, BODY)", "(B ≔ '(n, 5); A ≔ B; s ≔ s + A[2]; A ≔ '(s))", {"A", "B", "s"},
     true},
    {"A ≔ '(); B ≔ '(); s ≔ 0.0", "for(n, -20, 20, BODY)", "(B ≔ append(B, n); A ≔ append(B, 1); s ≔ s + 1.0 / n)",
     {"A", "B", "s"}, true},
    {"A ≔ '(); B ≔ '(); s ≔ 0.0", "for(n, -20, 20, BODY)",
     "(B ≔ '(n); A ≔ append(B, n / 2.0); s ≔ s + 1.0 / n; B ≔ append(B, 2))", {"A", "B", "s"}, true},
    {"W ≔ '('(1, 2), '(3)); A ≔ '(); B ≔ '(); s ≔ 0", "for(n, 1, 50, BODY)", "(B ≔ W; A ≔ B; s ≔ s + A[1][2] + length(A))",
     {"A", "B", "W", "s"}, true},
    // A list the condition reads does not move away: the condition reads it as it is.
    {"A ≔ '(1); B ≔ '(); k ≔ 0", "while(length(A) < 40, BODY)", "(inc(k); A ≔ append(A, 1); B ≔ A)", {"A", "B", "k"},
     true},
    // Copied where a move would show: the target written in place (elements, a row's, counters, swaps), the
    // source read or handed to a function; a list appended to itself is the tree's; a tree's loop around ends
    // when its list is replaced, moved from or not.
    {"A ≔ '(); B ≔ '()", "for(n, 1, 50, BODY)", "(B ≔ '(n, 2, 3); A ≔ B; VarSwap(A, 1, 3))", {"A", "B"}, true},
    {"A ≔ '(); B ≔ '()", "for(n, 1, 50, BODY)", "(B ≔ '(n, 2); A ≔ B; A[1] ≔ 0; inc(A[2]))", {"A", "B"}, true},
    {"W ≔ '('(1, 2), '(3)); A ≔ '(); B ≔ '()", "for(n, 1, 50, BODY)", "(B ≔ W; A ≔ B; A[1][1] ≔ n)", {"A", "B", "W"},
     true},
    {"A ≔ '(); B ≔ '(); s ≔ 0", "for(n, 1, 50, BODY)", "(B ≔ '(n, 2); A ≔ append(B, B[1]); s ≔ s + A[3])",
     {"A", "B", "s"}, true},
    {"A ≔ '(); B ≔ '(); f ≔ L ↦ L[1]; s ≔ 0", "for(n, 1, 50, BODY)", "(B ≔ '(n); A ≔ B; s ≔ s + f(B))",
     {"A", "B", "s"}, false},
    {"L ≔ '(1)", "for(n, 1, 5, BODY)", "(L ≔ append(L, L))", {"L"}, false},
    // Texts appended as elements: a call's text, a constant, a variable's text, beside numbers and into a list
    // that moves; a step whose text fails (chr refuses codes past U+FFFF) leaves the list as the steps before.
    {"W ≔ '(); t ≔ \"xy\"", "for(k, 1, 60, BODY)",
     "(W ≔ append(W, string(k)); W ≔ append(W, \"q\"); W ≔ append(W, t); W ≔ append(W, k / 2.0))", {"W", "t"}, true},
    {"A ≔ '(); B ≔ '()", "for(n, 1, 50, BODY)", "(B ≔ '(n); A ≔ append(B, string(n)))", {"A", "B"}, true},
    {"W ≔ '()", "for(k, 65500, 65600, BODY)", "(W ≔ append(W, chr(k)))", {"W", "length(W)"}, true},
    // Elements of lists of texts read: appended to a text in loops inside the body, handed to a function, from
    // the end; an element of another kind, and one past the end, are the tree's to take or report.
    {"V ≔ '(10, 5, 1); S ≔ '(\"X\", \"V\", \"I\"); c ≔ 0; r ≔ \"\"", "for(n, 1, 40, BODY)",
     "(r ≔ \"\"; m ≔ n; for(k, 1, 3, while(m ≥ V[k], (r ≔ r + S[k]; m ≔ m − V[k]))); c ≔ c + length(r))", {"c", "r"},
     true},
    {"S ≔ '(\"ab\", \"c\", \"de\"); r ≔ \"\"", "for(n, 1, 60, BODY)", "(r ≔ r + UpperCase(S[1 + mod(n, 3)]) + S[−1])",
     {"r"}, true},
    {"S ≔ '(\"a\", \"b\", \"c\", \"d\", \"e\", \"f\", \"g\", 3, \"h\"); r ≔ \"\"", "for(n, 1, 60, BODY)",
     "(r ≔ r + S[1 + mod(n, 9)])", {"r"}, true},
    {"S ≔ compute(string(k), k, 1, 30); r ≔ \"\"", "for(n, 1, 40, BODY)", "(r ≔ r + S[n])", {"r"}, true},
    // UpperCase and LowerCase of texts, letters beyond ASCII among them; of a number, which their bodies refuse.
    {"T ≔ \"Straße Éclair ΣΑΣ ǅ ﬁ\"; u ≔ \"\"; v ≔ \"\"; w ≔ \"\"", "for(p, 1, length(T), BODY)",
     "(u ≔ u + UpperCase(T[p]); w ≔ LowerCase(T[p]) + w; v ≔ v + LowerCase(T))", {"u", "v", "w"}, true},
    {"S ≔ append(compute(string(k), k, 1, 24), 7); S ≔ append(S, \"a\"); u ≔ \"\"", "for(n, 1, 26, BODY)",
     "(u ≔ u + UpperCase(S[n]))", {"u"}, true},
    // ForEach over a list of texts: the element's characters, length and text read in loops inside the body and
    // by functions; an element of another kind is the tree's; a body appending to the list it walks runs there.
    {"S ≔ compute(string(k⋅37), k, 1, 40); s ≔ 0; v ≔ 0", "ForEach(S, t, BODY)",
     "(v ≔ 0; for(p, 1, length(t), (v ≔ 10⋅v + ord(t[p]) − 48)); s ≔ s + v)", {"s", "v"}, true},
    {"S ≔ compute(string(k), k, 1, 30); r ≔ \"\"; c ≔ 0", "ForEach(S, t, BODY)",
     "(r ≔ r + t[−1] + UpperCase(t); c ≔ c + StringPos(t, \"2\"))", {"r", "c"}, true},
    {"S ≔ append(compute(chr(96 + k), k, 1, 20), 5); S ≔ append(S, \"yz\"); c ≔ 0", "ForEach(S, t, BODY)",
     "(c ≔ c + length(t))", {"c"}, true},
    {"S ≔ compute(string(k), k, 1, 20); c ≔ 0", "ForEach(S, t, BODY)", "(c ≔ c + length(t); S ≔ append(S, t))",
     {"c", "length(S)"}, false},
    {"L ≔ SequenceList(5); M ≔ '(); s ≔ 0", "ForEach(L, x, BODY)", "(s ≔ s + x; for(k, 1, 20, (L ≔ '(k, x); M ≔ L)))",
     {"s", "L", "M"}, true},
    // Texts of numbers and texts reversed: appended several at a time, a rational's text (the tree's), a
    // palindrome test; an append reading the text it extends, and reverse of a number, are the tree's.
    {"t ≔ \"\"", "for(n, -30, 30, BODY)", "(t ≔ t + string(n) + \",\" + string(n / 4.0) + string(n / 4))", {"t"},
     true},
    {"c ≔ 0; t ≔ \"\"", "for(n, 1, 300, BODY)", "(t ≔ string(n); if(t = reverse(t), inc(c)))", {"c", "t"}, true},
    // Integers' texts of every length and sign, up to the largest integer (the step past it is the tree's).
    {"t ≔ \"\"; m ≔ 9223372036854775807", "for(n, -40, 40, BODY)",
     "(t ≔ t + string(n ⋅ abs(n)^9) + string(m − abs(n)) + string(−m + n) + \";\"; m ≔ m + if(n = 39, 1, 0))", {"t", "m"},
     true},
    {"s ≔ \"abc\"; r ≔ \"\"", "for(n, 1, 40, BODY)", "(r ≔ reverse(string(s)) + r; r ≔ r + reverse(\"xy\"))", {"r"},
     true},
    {"t ≔ \"a\"", "for(n, 1, 20, BODY)", "(t ≔ t + \"b\" + string(length(t)))", {"t"}, false},
    {"t ≔ \"\"", "for(n, 1, 20, BODY)", "(t ≔ t + reverse(n))", {"t"}, false},
    // RandomInt of integers, bounds the function refuses mid-loop; a real bound is the tree's.
    {"SetRandomSeed(5); x ≔ 0; m ≔ 0", "for(n, 1, 300, BODY)",
     "(x ≔ x + 2⋅RandomInt(2) − 1 + RandomInt(−3, 4); m ≔ max(m, abs(x)))", {"x", "m", "RandomInt(1000)"}, true},
    {"SetRandomSeed(5); s ≔ 0", "for(n, 1, 100, BODY)",
     "(s ≔ s + RandomInt(if(n = 60, 0, 7)) + RandomInt(if(n = 70, 5, 1), 5))", {"s", "RandomInt(1000)"}, true},
    {"SetRandomSeed(5); s ≔ 0", "for(n, 1, 100, BODY)", "(s ≔ s + RandomInt(if(n = 40, 2^40, 9)))",
     {"s", "RandomInt(1000)"}, true},
    {"SetRandomSeed(5); s ≔ 0", "for(n, 1, 100, BODY)", "(s ≔ s + RandomInt(6.0))", {"s", "RandomInt(1000)"},
     false},
    // VarSwap of a list's elements and a vector's entries, from the end; a step failing after its swaps and
    // writes gives them back in turn; an index outside mid-loop.
    {"L ≔ SequenceList(10); v ≔ SequenceVector(10)", "for(n, 1, 100, BODY)",
     "(VarSwap(L, 1 + mod(n, 10), −1 − mod(n, 3)); VarSwap(v, 1 + mod(n, 7), 1 + mod(n, 10)))", {"L", "v"}, true},
    {"L ≔ SequenceList(10); v ≔ SequenceVector(10); s ≔ 0.0", "for(n, -20, 20, BODY)",
     "(VarSwap(L, 1, 1 + mod(n, 10)); L[1] ≔ n; VarSwap(L, 1, 2); VarSwap(v, 2, 3); v[2] ≔ n; s ≔ s + 1.0 / n)",
     {"L", "v", "s"}, true},
    {"L ≔ SequenceList(10)", "for(n, 1, 30, BODY)", "VarSwap(L, n, 1)", {"L"}, true},
    // Two entries exchanged by a multiple assignment, as VarSwap exchanges them: a list's and a vector's, from
    // the end, one index twice, elements of several classes; a step failing after its swap; an index outside
    // mid-loop; the indices a loop binds (a selection sort). Not a swap, and the tree's: values not crossed, two
    // containers, an index reading the container, a text's characters.
    {"L ≔ SequenceList(10); v ≔ SequenceVector(10)", "for(n, 1, 100, BODY)",
     "(L[1 + mod(n, 10)], L[−1 − mod(n, 3)] ≔ L[−1 − mod(n, 3)], L[1 + mod(n, 10)]; v[1 + mod(n, 7)], v[2⋅mod(n, "
     "5) + 1] ≔ v[2⋅mod(n, 5) + 1], v[1 + mod(n, 7)])",
     {"L", "v"}, true},
    {"L ≔ '(\"a\", 2.5, '(1, 2), 3, 1/3); s ≔ 0.0", "for(n, -20, 20, BODY)",
     "(L[1 + mod(n, 5)], L[1 + mod(3⋅n, 5)] ≔ L[1 + mod(3⋅n, 5)], L[1 + mod(n, 5)]; s ≔ s + 1.0 / n)", {"L", "s"},
     true},
    {"L ≔ SequenceList(10)", "for(n, 1, 30, BODY)", "(L[n], L[1] ≔ L[1], L[n])", {"L"}, true},
    {"L ≔ compute(mod(k⋅7, 23), k, 1, 20)", "for(p, 1, 19, BODY)",
     "(m ≔ p; for(q, p + 1, 20, if(L[q] < L[m], (m ≔ q))); if(m ≠ p, (L[p], L[m] ≔ L[m], L[p])))", {"L", "m"},
     true},
    {"L ≔ SequenceList(10)", "for(n, 1, 30, BODY)", "(L[1], L[2] ≔ L[1], L[2])", {"L"}, false},
    {"L ≔ SequenceList(10); M ≔ SequenceList(10)", "for(n, 1, 30, BODY)", "(L[1], M[2] ≔ M[2], L[1])", {"L", "M"},
     false},
    {"L ≔ '(1, 3, 2, 4)", "for(n, 1, 30, BODY)", "(L[L[2]], L[1] ≔ L[1], L[L[2]])", {"L"}, false},
    {"T ≔ \"abcd\"", "for(n, 1, 30, BODY)", "(T[1], T[1 + mod(n, 4)] ≔ T[1 + mod(n, 4)], T[1])", {"T"}, false},
    // L ≔ truncate(L, m) cut in place: a stack pushed and popped, a length past the end (nothing cut), to empty; a
    // list another name holds too stays whole, and so does M in L ≔ truncate(M, m); a step failing after its cut
    // gives the elements back; a negative length and one past the 32-bit integers mid-loop are the tree's failures.
    {"S ≔ '(0); s ≔ 0", "for(n, 1, 60, BODY)",
     "(S ≔ truncate(S, if(n = 50, 0, length(S) + mod(n, 2))); S ≔ append(S, n); S ≔ append(S, n / 2); S ≔ append(S, "
     "n); if(mod(n, 3) = 0, (S ≔ truncate(S, length(S) − 3))); s ≔ s + length(S) + S[−1])",
     {"S", "s"}, true},
    {"S ≔ SequenceList(40); T ≔ S; M ≔ '(\"a\", '(1), 2.5, 3, 4, 5); s ≔ 0", "for(n, 1, 20, BODY)",
     "(s ≔ s + length(S); S ≔ truncate(S, 40 − 2⋅n); L ≔ truncate(M, mod(n, 7)); s ≔ s + length(L) + 1 / (n − 10))",
     {"S", "T", "M", "L", "s"}, true},
    {"S ≔ SequenceList(40)", "for(n, 1, 40, BODY)", "(S ≔ truncate(S, 30 − n))", {"S"}, true},
    {"S ≔ SequenceList(40)", "for(n, 1, 40, BODY)", "(S ≔ truncate(S, if(n = 20, 2^40, 39 − n)))", {"S"}, true},
    // ForEach over the texts a call makes, each bound to a text slot: words split, empty ones among them, compared
    // and appended; a list of texts with a number among them (the steps are the tree's).
    {"t ≔ \"\"; c ≔ 0; X ≔ compute(string(k) + \" ab  \" + string(k^2), k, 1, 40)", "ForEach(X, e, BODY)",
     "ForEach(split(e, \" \"), w, if(w = \"ab\", inc(c), (t ≔ t + w + \";\")))", {"t", "c"}, true},
    {"t ≔ \"\"; L ≔ compute(if(k = 20, k, string(k)), k, 1, 30)", "for(n, 1, 40, BODY)",
     "ForEach(rest(L), w, (t ≔ t + w))", {"t"}, false},
    // Elements removed in place by VarRemove and by L ≔ remove(L, k) (the tree's copy taken once a run): from
    // either end, 0 and indices outside (nothing removed), one past the 32-bit integers mid-loop (the tree's
    // failure); a step failing after its removals gives them back in turn; L ≔ remove(M, k) copies M, moved
    // away or not; a while loop's steps from its first; a list another name holds too stays whole; a real index,
    // a text and a protected list are the tree's.
    {"L ≔ SequenceList(60); K ≔ '(1, −1, −3, 0, 100, −100, 5); s ≔ 0", "for(n, 1, 50, BODY)",
     "(VarRemove(L, K[1 + mod(n, 7)]); s ≔ s + length(L) + L[1] ⋅ L[−1])", {"L", "s"}, true},
    {"L ≔ SequenceList(60); K ≔ '(1, −1, −3, 0, 100, −100, 5); s ≔ 0", "for(n, 1, 50, BODY)",
     "(L ≔ remove(L, K[1 + mod(n, 7)]); s ≔ s + length(L) + L[1] ⋅ L[−1])", {"L", "s"}, true},
    {"L ≔ SequenceList(60); s ≔ 0", "for(n, 1, 50, BODY)", "(VarRemove(L, if(n = 30, 2^40, 2)); s ≔ s + L[2])",
     {"L", "s"}, true},
    {"L ≔ SequenceList(60); s ≔ 0", "for(n, 1, 50, BODY)", "(L ≔ remove(L, if(n = 30, −2^31 − 1, −2)); s ≔ s + L[2])",
     {"L", "s"}, true},
    {"L ≔ SequenceList(90); s ≔ 0.0", "for(n, −20, 20, BODY)",
     "(VarRemove(L, 2); L[1] ≔ n; L ≔ remove(L, −1); VarRemove(L, 3); s ≔ s + L[2] + 1.0 / n)", {"L", "s"}, true},
    {"L ≔ '(); M ≔ SequenceList(10); s ≔ 0", "for(n, 1, 40, BODY)",
     "(L ≔ remove(M, 1 + mod(n, 12)); VarAppend(M, n); s ≔ s + length(L) + L[−1])", {"L", "M", "s"}, true},
    {"A ≔ '(); B ≔ '(); s ≔ 0.0", "for(n, −20, 20, BODY)",
     "(B ≔ '(n, 1, 2); A ≔ B; A ≔ remove(A, 1); B ≔ remove(A, −1); s ≔ s + A[1] + length(B) + 1.0 / n)",
     {"A", "B", "s"}, true},
    {"A ≔ '(); B ≔ '(); C ≔ '()", "for(n, 1, 50, BODY)", "(B ≔ '(n, 2, 3); A ≔ B; A ≔ remove(A, 1); C ≔ B)",
     {"A", "B", "C"}, true},
    {"L ≔ SequenceList(41); q ≔ 0", "while(length(L) > 1, BODY)", "(q ≔ mod(q + 2, length(L)); L ≔ remove(L, q + 1))",
     {"L", "q"}, true},
    {"L ≔ SequenceList(41); s ≔ 0.0", "while(length(L) > 1, BODY)", "(VarRemove(L, 1); s ≔ s + 1.0 / (length(L) − 10))",
     {"L", "s"}, true},
    {"L ≔ SequenceList(30); M ≔ L", "for(n, 1, 20, BODY)", "VarRemove(L, 1)", {"L", "M"}, true},
    {"L ≔ SequenceList(30); M ≔ '()", "for(n, 1, 20, BODY)", "(M ≔ L; VarRemove(L, 1))", {"L", "M"}, true},
    {"L ≔ SequenceList(30); M ≔ '()", "for(n, 1, 20, BODY)", "(M ≔ L; L ≔ remove(L, 2))", {"L", "M"}, true},
    {"L ≔ SequenceList(30); s ≔ 0", "for(n, 1, 20, BODY)", "(VarRemove(L, 1.0); s ≔ s + L[1])", {"L", "s"}, false},
    {"L ≔ SequenceList(30); s ≔ 0", "for(n, 1, 20, BODY)", "(L ≔ remove(L, \"a\"); s ≔ s + L[1])", {"L", "s"}, false},
    {"L ≔ \"abcdefghijklmnopqrstuvwxyz\"", "for(n, 1, 20, BODY)", "VarRemove(L, 2)", {"L"}, false},
    {"L ≔ SequenceList(30); protect(L)", "for(n, 1, 20, BODY)", "VarRemove(L, 2)", {"L"}, false},
    // Elements inserted by VarInsert and by L ≔ insert(L, k, e) at either end and inside (an index outside the
    // list and past the 32-bit integers fail as on the tree), and a list's first element dropped by L ≔ rest(L),
    // in a while loop as a queue and from another list; a step failing after its edits gives them back.
    {"L ≔ SequenceList(5); K ≔ '(1, −1, 3, −2, 6); s ≔ 0", "for(n, 1, 60, BODY)",
     "(VarInsert(L, K[1 + mod(n, 5)], n); L ≔ insert(L, K[1 + mod(n, 4)], n / 4.0); s ≔ s + L[1] + L[−1] + L[3])",
     {"L", "s"}, true},
    {"L ≔ SequenceList(5); s ≔ 0", "for(n, 1, 60, BODY)", "(VarInsert(L, if(n = 40, length(L) + 2, 2), n); s ≔ s + L[2])",
     {"L", "s"}, true},
    {"L ≔ SequenceList(5); s ≔ 0", "for(n, 1, 60, BODY)", "(L ≔ insert(L, if(n = 40, 0, −2), n); s ≔ s + L[−2])",
     {"L", "s"}, true},
    {"L ≔ SequenceList(5); s ≔ 0", "for(n, 1, 60, BODY)", "(VarInsert(L, if(n = 40, −2^31 − 1, 1), n); s ≔ s + L[1])",
     {"L", "s"}, true},
    {"L ≔ SequenceList(20); s ≔ 0.0", "for(n, −20, 20, BODY)",
     "(VarInsert(L, 2, n); L ≔ rest(L); VarRemove(L, −1); L ≔ insert(L, −1, n); s ≔ s + L[1] + 1.0 / n)", {"L", "s"},
     true},
    {"Q ≔ '(1); s ≔ 0", "while(length(Q) > 0, BODY)",
     "(x ≔ Q[1]; Q ≔ rest(Q); s ≔ s + x; if(x < 200, (VarAppend(Q, 2⋅x); Q ≔ append(Q, 2⋅x + 1))))", {"Q", "s", "x"},
     true},
    {"L ≔ '(); M ≔ SequenceList(10); s ≔ 0", "for(n, 1, 40, BODY)",
     "(L ≔ rest(M); M ≔ insert(L, 1 + mod(n, 8), n); s ≔ s + length(L) + L[1] + M[2])", {"L", "M", "s"}, true},
    // Removed from the list a ForEach walks: the walk reads it as it is now, and past its end fails as on the
    // tree; the list replaced there is the tree's.
    {"L ≔ SequenceList(40); s ≔ 0", "ForEach(L, x, BODY)", "(s ≔ s + x; VarRemove(L, 1))", {"s", "L"}, true},
    {"L ≔ SequenceList(40); s ≔ 0", "for(r, 1, 3, BODY)", "ForEach(L, x, (s ≔ s + x; if(x > 30, VarRemove(L, −1))))",
     {"s", "L"}, true},
    {"L ≔ SequenceList(40); s ≔ 0", "ForEach(L, x, BODY)", "(s ≔ s + x; L ≔ remove(L, 1))", {"s", "L"}, false},
    // Character tests of a text's units and of literals; a text of another length and a number are the
    // function's own to refuse.
    {"T ≔ \"The Quick Brown Fox, 42!\"; c ≔ 0", "for(i, 1, 200, BODY)",
     "(c ≔ c + if(ChrIsUpperCase(T[1 + mod(i, 24)]), 1, 0) + if(ChrIsDigit(T[−1 − mod(i, 24)]) ∨ "
     "ChrIsPunctuation(\",\"), 10, 0))",
     {"c"}, true},
    {"U ≔ \"a\"; c ≔ 0", "for(i, 1, 100, BODY)", "(if(i = 90, (U ≔ \"xy\")); if(ChrIsLetter(U), inc(c)))",
     {"c", "U"}, true},
    {"c ≔ 0", "for(i, 1, 100, BODY)", "if(ChrIsLetter(i), inc(c))", {"c"}, false},
    // compute's rows after their first value: integers, integers past their range, reals, two indices (the outer
    // one bound), a body that stores, a step that fails; truths, literal lists (a pair of indices, a failure
    // mid-row), a call's list and texts (their type kept); codes are the tree's.
    {"s ≔ 0", "compute(BODY, k, 1, 200)", "mod(k⋅7919, 1009)", {}, true},
    {"s ≔ 0", "compute(BODY, k, 1, 100)", "3^k + k/4.0 − k/4.0", {}, true},
    {"s ≔ 0", "compute(BODY, i, 1, 4, j, 1, 40)", "i⋅j + 1/(j − 20.5)", {}, true},
    {"c ≔ 0", "compute(BODY, k, 1, 100)", "(c ≔ c + k; c⋅2)", {"c"}, true},
    {"c ≔ 0", "compute(BODY, k, 1, 100)", "(c ≔ c + k; if(k = 70, 1/0, k))", {"c"}, true},
    {"s ≔ 0", "compute(BODY, k, 1, 100)", "k > 50", {}, true},
    {"s ≔ 0", "compute(BODY, k, 1, 100)", "'(mod(k⋅7919, 101), k / 4, k > 50, 2.5⋅k)", {}, true},
    {"s ≔ 0", "compute(BODY, i, 1, 3, j, 1, 40)", "'(i, j)", {}, true},
    {"c ≔ 0", "compute(BODY, k, 1, 100)", "'(k, if(k = 70, 1/0, k))", {}, true},
    {"L ≔ SequenceList(3)", "compute(BODY, k, 1, 60)", "append(L, k^2)", {}, true},
    {"s ≔ 0", "compute(BODY, k, 1, 100)", "chr(96 + mod(k, 26) + 1)", {}, true},
    {"s ≔ 0", "P ≔ compute(BODY, k, 1, 100)", "string(k^3)", {"type(P[70])", "P[70] = \"343000\""}, true},
    {"s ≔ 0", "compute(BODY, k, 1, 100)", "if(odd(k) ∨ k > 90, true, false)", {}, true},
    // A literal's or a name's value repeated along the rows, past the polls': a truth, a real under two indices, a
    // number with the counter's name, a text and a name of nothing (the tree's).
    {"s ≔ 0", "compute(BODY, i, −3, 2, j, 250, 520)", "1.5", {}, false},
    {"t ≔ true", "compute(BODY, k, −300, 300)", "t", {}, false},
    {"x ≔ 2.5", "compute(BODY, i, 1, 3, j, 1, 20)", "x", {}, false},
    {"k ≔ 7", "compute(BODY, k, 1, 20)", "k", {}, true},
    {"w ≔ \"ab\"", "compute(BODY, k, 1, 20)", "w", {}, false},
    {"s ≔ 0", "compute(BODY, k, 1, 20)", "nothingNamedSo", {}, false},
    {"s ≔ 0", "compute(BODY, k, 1, 100)", "ord(\"a\")", {}, false},
    // A list compute makes assigned in a loop's body: numbers of k and the loop's variable, reals, truths, a range
    // that is empty for some steps, an element that stores, reads the list it replaces or fails mid-loop, bounds
    // beyond 32 bits (the tree's failure), a memo table a recursion fills; texts are the tree's.
    {"L ≔ '(0); s ≔ 0", "for(n, 1, 60, BODY)", "(L ≔ compute(k⋅n − 7, k, −2, 8); s ≔ s + L[3] + length(L))",
     {"L", "s"}, true},
    {"L ≔ '(0); s ≔ 0.0", "for(n, 1, 40, BODY)", "(L ≔ compute(k / (n − 20.0), k, 1, 5); s ≔ s + L[5])", {"L", "s"},
     true},
    {"L ≔ '(0)", "for(n, 1, 40, BODY)", "(L ≔ compute(odd(k + n), k, 1, 3))", {"L"}, true},
    {"L ≔ '(0); s ≔ 0", "for(n, 1, 40, BODY)", "(L ≔ compute(k, k, n, 30); s ≔ s + length(L))", {"L", "s"}, true},
    {"L ≔ '(0); c ≔ 0", "for(n, 1, 40, BODY)", "(L ≔ compute((c ≔ c + k; c), k, 1, mod(n, 4)))", {"L", "c"}, true},
    {"L ≔ SequenceList(5)", "for(n, 1, 40, BODY)", "(L ≔ compute(L[k] + L[6 − k], k, 1, 5))", {"L"}, true},
    {"L ≔ '(0); s ≔ 0", "for(n, 1, 40, BODY)", "(L ≔ compute(3^(k + n), k, 1, 3); s ≔ s + L[1])", {"L", "s"}, true},
    {"L ≔ '(0); s ≔ 0", "for(n, 1, 40, BODY)", "(L ≔ compute(k, k, if(n = 30, 2^31, 1), 2); s ≔ s + n)", {"L", "s"},
     true},
    {"L ≔ '(0)", "for(n, 1, 40, BODY)", "(L ≔ compute(string(k), k, 1, 3))", {"L"}, false},
    // Lists built-in functions make from numbers and texts, assigned in a loop's body: one refusing its argument
    // mid-loop, one giving a number in place of the list.
    {"L ≔ '(0); s ≔ 0", "for(n, 1, 100, BODY)", "(L ≔ divisors(n); s ≔ s + length(L) + L[−1] + L[1])", {"L", "s"}, true},
    {"L ≔ '(0); s ≔ 0", "for(n, 1, 100, BODY)", "(L ≔ SequenceList(if(n = 50, 0, n)); s ≔ s + L[1])", {"L", "s"},
     true},
    {"L ≔ '(0); T ≔ \"a,b,,c\"; s ≔ 0", "for(n, 1, 40, BODY)", "(L ≔ split(T, \",\"); s ≔ s + length(L))",
     {"L", "s"}, true},
    {"L ≔ '(0)", "for(n, 1, 40, BODY)", "(L ≔ abs(n − 20))", {"L"}, true},
    {"memo ≔ '(0); fibm ≔ ⟨n ↦ if(n ≤ 2, 1, if(memo[n] > 0, memo[n], (memo[n] ≔ fibm(n − 1) + fibm(n − 2))))⟩; s ≔ 0",
     "for(r, 1, 30, BODY)", "(memo ≔ compute(0, k, 1, 60 + r); s ≔ s + mod(fibm(60 + r), 1000))", {"s", "memo[50]"},
     true},
    // Codes of characters, which ord gives in a format of its own that the arithmetic loses and inc and a copy
    // keep: a Caesar shift whose last step stores no new code, a code counted on from before the loop, another
    // format (a weekday's), a text of another length mid-loop, a code read before it is stored again. A code read
    // where its format shows (its text, a function's parameter) is the tree's.
    {"T ≔ \"Hello, World zz!\"; c ≔ \"\"; k ≔ 0; j ≔ 0; s ≔ 0", "for(i, 1, 160, BODY)",
     "(k ≔ ord(T[1 + mod(i, 16)]); j ≔ k; if(k ≥ 97 ∧ k ≤ 122, (k ≔ 97 + mod(k − 94, 26))); s ≔ s + k − j; "
     "c ≔ c + chr(k))",
     {"c", "k", "j", "s"}, true},
    {"k ≔ ord(\"a\"); s ≔ 0", "for(i, 1, 100, BODY)", "(inc(k); s ≔ s + 2⋅k; if(k > 150, (k ≔ ord(\"a\"))))",
     {"k", "s"}, true},
    {"d ≔ DayOfTheWeek(date(2020, 3, 4)); s ≔ 0", "for(i, 1, 50, BODY)",
     "(inc(d); if(d > 5, (d ≔ d − 6)); s ≔ s + d)", {"d", "s"}, true},
    {"U ≔ \"a\"; k ≔ 0; s ≔ 0", "for(i, 1, 100, BODY)", "(if(i = 70, (U ≔ \"xy\")); k ≔ ord(U); s ≔ s + k)",
     {"k", "s", "U"}, true},
    {"T ≔ \"abc\"; t ≔ \"\"; k ≔ 0", "for(i, 1, 30, BODY)", "(k ≔ ord(T[1 + mod(i, 3)]); t ≔ t + string(k))",
     {"t", "k"}, false},
    {"T ≔ \"abc\"; f ≔ x ↦ x; k ≔ 0; s ≔ 0", "for(i, 1, 30, BODY)", "(k ≔ f(ord(T[1 + mod(i, 3)])); s ≔ s + k)",
     {"s", "k"}, false},
    {"T ≔ \"abc\"; k ≔ 0; s ≔ 0", "for(i, 1, 30, BODY)", "(s ≔ s + k; k ≔ ord(T[1 + mod(i, 3)]))", {"s", "k"},
     true},
    // Reals to small whole powers: bases near the ends of the range, past them in a step that fails.
    {"s ≔ 0.0; x ≔ 0.0", "for(n, -50, 50, BODY)", "(x ≔ 2.0^(n ⋅ 300); s ≔ s + x^2 + x^8 − (n / 3.0)^3 + (−0.0)^2)",
     {"s", "x"}, true},
    // An integer's membership in a set in a variable: sets of integers and of other values, ∉, a variable the body
    // changes (to a number, to another set), one that holds a list, elements that are no integers.
    {"S ≔ {3, 5, 7, 100}; c ≔ 0", "for(n, 1, 200, BODY)", "if(ElementOf(mod(n, 11), S), inc(c))", {"c"}, true},
    {"S ≔ {0.5, \"a\", 4, '(2), 6}; c ≔ 0", "while(c < 1000, BODY)",
     "(if(c ∉ S, inc(c)); if(NotElementOf(mod(c, 8), S), inc(c, 10)))", {"c"}, true},
    {"S ≔ {1, 2}; c ≔ 0", "for(n, 1, 100, BODY)", "(if(n = 50, (S ≔ 3)); if(mod(n, 3) ∈ S, inc(c)))", {"c", "S"},
     false},
    {"S ≔ {1, 2}; c ≔ 0", "for(n, 1, 100, BODY)", "(if(n = 50, (S ≔ S ∪ {0})); if(mod(n, 3) ∈ S, inc(c)))",
     {"c", "S"}, true},
    {"S ≔ '(1, 2); c ≔ 0", "for(n, 1, 100, BODY)", "if(n ∈ S, inc(c))", {"c"}, false},
    {"S ≔ {0.5, 2}; c ≔ 0", "for(n, 1, 100, BODY)", "if(n / 4.0 ∈ S, inc(c))", {"c"}, false},
    {"S ≔ {1}; c ≔ 0", "for(r, 1, 3, (S ≔ if(r = 2, '(1), {r}); for(n, 1, 50, BODY)))", "if(mod(n, 4) ∈ S, inc(c))",
     {"c", "S"}, true},
    // A while growing a list by L ≔ append(L, e) compiles after its first step: a short one, one reading the list,
    // one whose step fails midway.
    {"L ≔ '(5); k ≔ 0", "while(k < 5, BODY)", "(inc(k); L ≔ append(L, L[k] + 1))", {"L", "k"}, true},
    {"L ≔ '(); k ≔ 0", "until(BODY, k ≥ 40)", "(inc(k); L ≔ append(L, k^2))", {"L", "k"}, true},
    {"L ≔ '(); k ≔ 0", "while(k < 8, BODY)", "(inc(k); L ≔ append(L, 6/(k − 3)))", {"L", "k"}, true},
    // Exact rationals: the π series (quotients of integers that are rationals, a rational beside a real), sums
    // that come out whole (the rational 1/1 stays one), whole quotients (6/3 and −4/2 are integers), negative
    // denominators, powers and absolute values, a product leaving 64 bits mid-run (a real from then on), a
    // division by zero and a rational over an integer's edge.
    {"s ≔ 0.0; k ≔ 0; t ≔ 1.0", "while(abs(t) > 1E-3, BODY)", "(t ≔ (−1)^k/(2⋅k + 1); s ≔ s + t; inc(k))",
     {"s", "k", "t", "type(t)"}, true},
    {"r ≔ 1/2; c ≔ 0", "for(n, 1, 60, BODY)", "(r ≔ r + 1/2; if(r = 3, inc(c)); if(r > 20.5, (r ≔ −r/3)))",
     {"r", "type(r)", "c"}, true},
    {"r ≔ 1/3; q ≔ 0", "for(n, 1, 60, BODY)", "(r ≔ r ⋅ 3; q ≔ (6⋅n)/(−3⋅n) + n/(−4) − 0/n)",
     {"r", "type(r)", "q", "type(q)"}, true},
    {"r ≔ 2/3; t ≔ 0", "for(n, 1, 40, BODY)",
     "(t ≔ r^mod(n, 5) − abs(r − 1) + (−1)^n/2^mod(n, 3) − r^(−2); r ≔ −r)", {"r", "t", "type(t)"}, true},
    {"r ≔ 1/3; s ≔ 0.0", "for(n, 1, 60, BODY)", "(r ≔ r − 2/(n − 30); s ≔ s + r⋅0.5 − 1/r + r/2.0)",
     {"r", "s", "n"}, true},
    {"r ≔ 1/5; c ≔ 0; q ≔ 0", "for(n, 1, 80, BODY)",
     "(r ≔ if(r > 2, r/(−3), r + 2/5); if(r = 1, inc(c)); if(r = 7/5, (r ≔ 0)); q ≔ r⋅n − n)",
     {"r", "type(r)", "c", "q", "type(q)"}, true},
    {"r ≔ 1/3; c ≔ 0", "for(n, 1, 40, BODY)", "(r ≔ r + 4611686018427387903/7; if(r < 0.5 ∨ r ≥ 2.0^62, inc(c)))",
     {"r", "type(r)", "c"}, true},
    // Integers to integer powers beside reals, rationals whenever the exponent is negative: a tolerance written
    // 1.0⋅10^−12 (worked out once), exponents crossing zero and leaving 64 bits mid-loop, 0 to a negative power.
    {QB_BITS "s ≔ 0.0; a ≔ 1.0; b ≔ 2.0", "for(k, 1, 4, BODY)",
     "(a ≔ 1.0; b ≔ 2.0 + k; while(b − a > 1.0⋅10^−12, (m ≔ (a + b)/2; if(m⋅m ≤ 2 + k, (a ≔ m), (b ≔ m)))); "
     "s ≔ s + a)",
     {"Bits(s)", "a", "b"}, true},
    {QB_BITS "s ≔ 0.0; c ≔ 0; t ≔ 0.0", "for(n, −39, 70, BODY)",
     "(t ≔ 1.5⋅2^n − 3^(−abs(n)) + 2.0/10^mod(n, 9); s ≔ s + t; if(t < 10^−3 ∨ 2^n ≥ 4.0^20, inc(c)))",
     {"Bits(s)", "c", "Bits(t)"}, true},
    {"s ≔ 0.0", "for(n, 1, 30, BODY)", "(s ≔ s + 0.5⋅0^(20 − n) + 0.25)", {"s", "n"}, true},
    // Complex numbers (their parts' last bits shown by Bits): escape times, z given an integer and then complex
    // numbers in each step; a product with a zero imaginary part, which stays a complex number; the four
    // operations of complex numbers with integers and reals, a variable given an integer or a complex in branches,
    // abs summed into a complex and into a real; a zero base's power (the signs of its zeros); a division by a
    // complex zero; an outer loop's complex; products and powers overflowing, an order of complex numbers, all
    // mid-loop; an integer in a complex slot leaving the sums' guard.
    {QB_BITS "c ≔ 0; w ≔ i; z ≔ 0; k ≔ 0", "for(a, 0, 14, for(b, 0, 14, BODY))",
     "(w ≔ (a/7.0 − 1.5) + (b/7.0 − 1.0)⋅i; z ≔ 0; k ≔ 0; while(k < 40 ∧ abs(z) ≤ 2, (z ≔ z^2 + w; inc(k))); "
     "c ≔ c + k)",
     {"c", "k", "AsSingleLine(z \\ 19)", "Bits(Re(z))", "Bits(Im(z))", "AsSingleLine(w \\ 19)", "type(z)"}, true},
    {QB_BITS "z ≔ 1 + i; c ≔ 0", "for(n, 1, 100, BODY)", "(z ≔ (n + i) ⋅ (n − i) / n; if(z = n + 1.0/n, inc(c)))",
     {"AsSingleLine(z \\ 19)", "Bits(Re(z))", "type(z)", "c"}, true},
    {QB_BITS "z ≔ 2 + i; y ≔ 0.5 − i; c ≔ 0", "for(n, 1, 120, BODY)",
     "(if(mod(n, 5) = 0, (z ≔ n), (z ≔ −z / (1.5 − 0.5⋅i) + n⋅i − 0.25)); y ≔ y ⋅ z − n / 4.0 + z^3 / 1.0E6; "
     "if(z ≠ y, inc(c)); if(z = n, inc(c, 1000)); y ≔ y / (2 + abs(y)))",
     {"AsSingleLine(z \\ 19)", "AsSingleLine(y \\ 19)", "Bits(Re(y))", "Bits(Im(y))", "type(z)", "c"}, true},
    {QB_BITS "z ≔ i; w ≔ i; s ≔ 0.0", "for(n, -20, 20, BODY)",
     "(z ≔ n ⋅ (−0.5 + 0.25⋅i); w ≔ (−0.0 ⋅ z)^3; s ≔ s + abs(z^2 − w))",
     {"AsSingleLine(1/Re(w))", "AsSingleLine(1/Im(w))", "AsSingleLine(s \\ 19)", "Bits(s)"}, true},
    {QB_BITS "z ≔ i; s ≔ i", "for(n, -20, 20, BODY)", "(z ≔ (n + 2⋅i) / (n ⋅ i); s ≔ s + z)",
     {"AsSingleLine(s \\ 19)", "Bits(Re(s))", "Bits(Im(s))", "z"}, true},
    {QB_BITS "L ≔ '(1 + i, 2 − 0.5⋅i, −i); s ≔ i", "ForEach(L, x, for(n, 1, 40, BODY))", "(s ≔ s ⋅ x / abs(x) + n)",
     {"AsSingleLine(s \\ 19)", "Bits(Re(s))", "Bits(Im(s))"}, true},
    {"z ≔ 1.0E9 + i", "for(n, 1, 40, BODY)", "(z ≔ z^2 + n)", {"z"}, true},
    {"z ≔ 1 + i", "for(n, 1, 100, BODY)", "(z ≔ z ⋅ (1.0E300 + 1.0E300⋅i) / 1.0E299)", {"z"}, true},
    {"z ≔ 1 + i; c ≔ 0", "for(n, 1, 100, BODY)", "(z ≔ z ⋅ i; if(n > 60, if(z < 2, inc(c))))", {"z", "c"}, true},
    {"z ≔ i; y ≔ i; s ≔ 0", "for(n, 1, 100, BODY)",
     "(if(n < 90, (z ≔ z ⋅ i), (z ≔ 4611686018427387903)); y ≔ z + z; s ≔ s + abs(y))",
     {"z", "y", "type(y)", "s"}, true},
    // A whole exponent known only as the step runs: negative, zero, past the repeated products' range (the
    // power's logarithm), then a zero base to a negative power (the tree's failure), and a real base left to the
    // tree in a complex variable.
    {QB_BITS "w ≔ exp(2⋅π⋅i/7); z ≔ 0; s ≔ i", "for(n, -30, 30, BODY)",
     "(z ≔ z + w^n; s ≔ s + (0.5 + 1.25⋅i)^(n ⋅ 3) / (1 + abs(s)))",
     {"AsSingleLine(z \\ 19)", "Bits(Re(z))", "Bits(Im(z))", "Bits(Re(s))", "Bits(Im(s))"}, true},
    {"w ≔ 1 + i; z ≔ 0", "for(n, 1, 60, BODY)", "(if(n = 40, (w ≔ 0⋅i)); z ≔ z + w^(n − 50))", {"z", "w"}, true},
    {"w ≔ 1 + i; z ≔ 0", "for(n, 1, 60, BODY)", "(if(n = 30, (w ≔ 2.5)); z ≔ z + w^mod(n, 5))", {"z", "w"}, true},
    // Vectors and matrices as values: a vector updated whole (an orbit, its components' last bits shown), a point
    // rotated by a matrix, a matrix power by products, a dot product into a real, a negated matrix and a matrix
    // power; a vector of another size mid-loop (the sum's failure), a division by a zero mid-loop (a failure in
    // worker mode, infinities in GUI mode), a vector variable given a matrix mid-loop.
    {QB_BITS "x ≔ ❨1.0, 0.0❩; v ≔ ❨0.0, 1.0❩; a ≔ ❨0.0, 0.0❩; h ≔ 0.01", "for(k, 1, 200, BODY)",
     "(a ≔ −x/norm(x)^3; v ≔ v + h⋅a; x ≔ x + h⋅v)", {"Bits(x[1])", "Bits(x[2])", "Bits(v[1])", "a"}, true},
    {QB_BITS "R ≔ ❨❨cos(0.1), −sin(0.1)❩, ❨sin(0.1), cos(0.1)❩❩; p ≔ ❨1.0, 0.5❩", "for(k, 1, 100, BODY)",
     "(p ≔ R⋅p)", {"Bits(p[1])", "Bits(p[2])", "p"}, true},
    {QB_BITS "M ≔ ❨❨0.5, 0.3, 0.2❩, ❨0.1, 0.6, 0.3❩, ❨0.2, 0.2, 0.6❩❩; P ≔ M; d ≔ 0.0; u ≔ ❨1.0, 2.0, 3.0❩",
     "for(k, 1, 60, BODY)", "(P ≔ P⋅M − M/k + (−M)⋅(1.0/k)^2; u ≔ P⋅u; d ≔ d + u⋅u)",
     {"Bits(P[1, 1])", "Bits(P[3, 2])", "Bits(d)", "P", "u"}, true},
    {"A ≔ ❨❨1, 2❩, ❨3, 4❩❩; B ≔ A; v ≔ ❨1, 1❩; s ≔ 0", "for(k, 1, 20, BODY)",
     "(B ≔ A^2 − k⋅B; v ≔ B⋅v − v; s ≔ s + v⋅v)", {"B", "v", "s"}, true},
    {"x ≔ ❨1.0, 2.0❩; w ≔ ❨0.5, 0.25❩", "for(k, 1, 100, BODY)", "(if(k = 50, (w ≔ ❨1.0, 2.0, 3.0❩)); x ≔ x + w)",
     {"x", "w"}, true},
    {"x ≔ ❨1.0, 2.0❩", "for(k, −50, 50, BODY)", "(x ≔ x/k + x)", {"x"}, true},
    {"x ≔ ❨1.0, 2.0❩; s ≔ 0.0", "for(k, 1, 100, BODY)",
     "(if(k = 30, (x ≔ transpose(x))); x ≔ x + 1; s ≔ s + norm(x))", {"x", "s", "type(x)"}, true},
    // The arithmetic of real vectors made directly: an overflow mid-loop (a failure in worker mode; in GUI mode
    // infinities, which the node's own body then takes), a number on the left of a vector (refused) mid-loop, an
    // integer factor past 2^62, a matrix times a vector of another size mid-loop.
    {"x ≔ ❨1.0, −2.0❩", "for(k, 1, 60, BODY)", "(x ≔ x⋅1.0E200 − x/3)", {"x"}, true},
    {"x ≔ ❨1.0, 2.0❩", "for(k, 1, 30, BODY)", "(if(k = 20, (x ≔ 2 + x)); x ≔ −x + k)", {"x"}, true},
    {"x ≔ ❨1, 2❩", "for(k, 1, 30, BODY)", "(x ≔ 4611686018427387904⋅x/k − x⋅k)", {"x"}, true},
    {"A ≔ ❨❨1.0, 0.5❩, ❨−0.5, 1.0❩❩; x ≔ ❨1.0, 2.0❩", "for(k, 1, 30, BODY)",
     "(if(k = 25, (A ≔ ❨❨1.0, 0.5, 0.0❩, ❨−0.5, 1.0, 0.0❩❩)); x ≔ A⋅x/2)", {"x", "A"}, true},
    // Elements of a list of vectors or matrices as values: distances between them, an index past the end
    // mid-loop (the tree's failure), an element made a number mid-loop, elements lent to several operations (and
    // to an overflowing product, the body's to answer) and left as they were, a list of matrices.
    {QB_BITS "Q ≔ compute(❨k/3.0, 1.0/k❩, k, 1, 30); s ≔ 0.0", "for(a, 1, 10, for(b, a + 1, 30, BODY))",
     "(s ≔ s + norm(Q[a] − Q[b]))", {"Bits(s)"}, true},
    {"Q ≔ compute(❨k, 2⋅k❩, k, 1, 30); x ≔ ❨0, 0❩", "for(k, 1, 32, BODY)", "(x ≔ x + Q[k]⋅k)", {"x"}, true},
    {"Q ≔ compute(❨k, 2⋅k❩, k, 1, 30); x ≔ ❨0, 0❩", "for(k, 1, 30, BODY)",
     "(if(k = 20, (Q[7] ≔ 2.5)); x ≔ x + Q[31 − k])", {"x", "Q[7]"}, true},
    {"Q ≔ compute(❨k/7.0, −k⋅1.0E4000❩, k, 1, 30); x ≔ ❨0.0, 0.0❩", "for(k, 1, 30, BODY)",
     "(x ≔ x/2 + Q[k] − Q[31 − k]⋅0.5 + (−Q[k]) + Q[k]⋅6.0E930)", {"x", "Q[1]", "Q[30]"}, true},
    {"Q ≔ compute(❨❨k, 1❩, ❨0, 1❩❩, k, 1, 30); P ≔ ❨❨1, 0❩, ❨0, 1❩❩", "for(k, 1, 30, BODY)", "(P ≔ P⋅Q[k] − Q[1])",
     {"P"}, true},
    // Vector results written in the storage of values let go of (i138p): a product overflowing in its second
    // component after an operand it could be written in (the node's body takes the operand as it was), values
    // replaced while another variable still shows them, vectors of changing dimensions; norm of a real vector
    // directly beside the values it leaves to its body (a matrix, a complex vector, huge and tiny components, an
    // overflowing norm, a number).
    {"x ≔ ❨1.0E-3000, 1.0❩", "for(k, 1, 20, BODY)", "(x ≔ (x + 0.0)⋅1.0E300)", {"x"}, true},
    {"x ≔ ❨1.0, 2.0❩; w ≔ ❨0.5, 0.25❩; y ≔ x; z ≔ x", "for(k, 1, 30, BODY)",
     "(y ≔ x⋅1; x ≔ −x⋅2 + w; z ≔ y + x)", {"x", "y", "z"}, true},
    {"x ≔ ❨1.0, 2.0❩; s ≔ 0.0", "for(k, 1, 40, BODY)",
     "(if(mod(k, 7) = 0, (x ≔ ❨1.0, 2.0, 3.0❩), if(mod(k, 7) = 3, (x ≔ ❨1.0, 2.0❩))); x ≔ (x − 0.5)⋅1.5; "
     "s ≔ s + norm(x + x))",
     {"x", "s"}, true},
    {QB_BITS "L ≔ '(❨3, 4❩, ❨1.0E4000, −1.0E4000❩, ❨1.0E-4000, 3.0E-4000❩, ❨0.1, 0.2, 0.3❩, ❨0.0, −0.0❩); s ≔ 0.0",
     "for(k, 1, 40, BODY)", "(s ≔ s + norm(L[1 + mod(k, 5)]⋅1))", {"Bits(s)", "s"}, true},
    {"x ≔ ❨1.0E4931, −1.0E4931❩; s ≔ 0.0", "for(k, 1, 100, BODY)", "(x ≔ x + 1.0E4930; s ≔ norm(x))", {"s", "x"},
     true},
    {"L ≔ '(❨❨1, 2❩, ❨3, 4❩❩, ❨❨0.5, 0❩, ❨0, 0.5❩❩); s ≔ 0.0", "for(k, 1, 40, BODY)",
     "(s ≔ s + norm(L[1 + mod(k, 2)]⋅1))", {"s"}, true},
    // A text assigned a sum of texts not reading it: calls' texts, a call giving a number midway (the tree's: a
    // number is put in as its text), a failing part after the first is in, a part reading the text (the tree's).
    {"T ≔ \"\"; c ≔ 0", "for(n, 1, 30, BODY)", "(T ≔ \"n = \" + string(n) + \", \" + string(n/4.0); c ≔ c + length(T))",
     {"T", "c"}, true},
    {"W ≔ '(\"a\", \"bc\", \"d\", \"ef\"); T ≔ \"\"; c ≔ 0", "for(n, 1, 30, BODY)",
     "(if(n = 20, (W[2] ≔ 5)); T ≔ \"<\" + W[1 + mod(n, 4)] + \">\"; c ≔ c + length(T))", {"T", "c", "W"}, true},
    {"T ≔ \"\"", "for(n, 1, 30, BODY)", "(T ≔ string(n) + \"/\" + string(1.0/(n − 15)))", {"T"}, true},
    {"T ≔ \"abc\"", "for(n, 1, 30, BODY)", "(T ≔ string(n) + part(T, range(1, 3)))", {"T"}, false},
    // VarAppend of texts and of a call's list: literals, a variable's text, a call's, the list read in the same step,
    // a step failing after its append (undone, then the tree's failure), an element failing (nothing appended).
    {"W ≔ '(); T ≔ \"ab\"; c ≔ 0", "for(n, 1, 30, BODY)",
     "(VarAppend(W, \"x\"); VarAppend(W, T); VarAppend(W, string(n)); c ≔ c + length(W))", {"W", "c"}, true},
    {"W ≔ '(1); c ≔ 0", "for(n, 1, 30, BODY)", "(VarAppend(W, digits(n)); c ≔ c + length(W))", {"W", "c"}, true},
    {"W ≔ '(); s ≔ 0", "for(n, 1, 30, BODY)", "(VarAppend(W, string(n)); s ≔ s + 1/(n − 20))", {"W", "s"}, true},
    {"W ≔ '(); s ≔ 0", "for(n, 1, 30, BODY)", "(VarAppend(W, string(1.0/(n − 20))); s ≔ s + length(W))", {"W", "s"},
     true},
    // Literal lists with texts among their elements: literals, a variable's text, a number beside them, a list
    // (copied: writing P leaves L as it was), an element failing midway (the tree's failure).
    {"T ≔ \"ab\"; L ≔ '(1, 2); P ≔ '(); c ≔ 0", "for(n, 1, 30, BODY)",
     "(P ≔ '(\"n\", n, T, L); P[4][1] ≔ n; c ≔ c + length(P[1]) + length(L))", {"P", "L", "c"}, true},
    {"T ≔ \"ab\"; P ≔ '()", "for(n, 1, 30, BODY)", "(P ≔ '(T, string(1.0/(n − 20))))", {"P"}, true},
    // A variable assigned another's vector, matrix or set, or a list's vector: a copy, which the writes after it
    // leave as it was; an index past the list's end midway (the tree's failure).
    {"x ≔ ❨1.0, 2.0❩; y ≔ ❨0.0, 0.0❩", "for(k, 1, 30, BODY)", "(y ≔ x; x ≔ x + y/k)", {"x", "y"}, true},
    {"A ≔ ❨❨1.0, 0.5❩, ❨0.25, 1.0❩❩; B ≔ A; s ≔ 0.0", "for(k, 1, 20, BODY)", "(B ≔ A; A ≔ A⋅B/2; s ≔ s + norm(B))",
     {"A", "B", "s"}, true},
    {"A ≔ set(1); B ≔ set(); c ≔ 0", "for(k, 1, 30, BODY)", "(B ≔ A; A ≔ union(A, set(mod(k, 7))); c ≔ c + length(B))",
     {"A", "B", "c"}, true},
    {"Q ≔ compute(❨k, 1.0❩, k, 1, 20); u ≔ ❨0.0, 0.0❩; s ≔ 0.0", "for(k, 1, 30, BODY)", "(u ≔ Q[k]; s ≔ s + norm(u))",
     {"u", "s"}, true},
    // Vector arithmetic fused component by component (i138u1): a number first and integer numbers, a copy made
    // before the loop left holding the value before, a step failing after its vector assignment (an index past
    // the end, undone), a user function's number, a vector variable given a list mid-loop, a norm of elements of
    // unequal dimensions mid-loop (the tree's failure), a quotient by a real zero mid-loop, components overflowing
    // in a scratch, a difference of a vector and a number; det and tr of a matrix a call made, of a variable, of
    // an element of a list, of transpose's value, of a matrix made not square mid-loop, of complex matrices and a
    // vector among a list's elements.
    {QB_BITS "x ≔ ❨1.0, 2.0, 3.0❩; w ≔ ❨0.5, −0.25, 2.0❩; y ≔ x", "for(k, 1, 40, BODY)",
     "(x ≔ 0.75⋅x − k⋅w/3 + (−w)⋅2)", {"Bits(x[1])", "Bits(x[3])", "x", "y"}, true},
    {"x ≔ ❨1.0, 2.0❩; w ≔ ❨0.5, 0.25❩; L ≔ SequenceList(30); s ≔ 0", "for(k, 1, 31, BODY)",
     "(x ≔ x + w⋅k; s ≔ s + L[k])", {"x", "s"}, true},
    {"f ≔ ⟨t ↦ t/2.0 + 1⟩; x ≔ ❨1.0, 2.0❩; w ≔ ❨0.5, 0.25❩", "for(k, 1, 30, BODY)", "(x ≔ x/f(k) + w⋅f(k + 1))",
     {"x"}, true},
    {"x ≔ ❨1.0, 2.0❩; w ≔ ❨0.5, 0.25❩; s ≔ 0.0", "for(k, 1, 30, BODY)",
     "(if(k = 20, (w ≔ '(1, 2))); x ≔ x + w; s ≔ s + norm(x − w))", {"x", "w", "s"}, true},
    {QB_BITS "Q ≔ compute(if(k = 25, ❨k, 1.0, 2.0❩, ❨k/3.0, 1.0/k❩), k, 1, 30); s ≔ 0.0", "for(a, 1, 29, BODY)",
     "(s ≔ s + norm(Q[a] − Q[a + 1]⋅0.5))", {"Bits(s)", "s"}, true},
    {"x ≔ ❨1.0, 2.0❩; t ≔ 1.0", "for(k, 1, 30, BODY)", "(t ≔ t − 0.125; x ≔ x/t − 1)", {"x", "t"}, true},
    {"x ≔ ❨1.0, −1.0❩; s ≔ 0.0", "for(k, 1, 30, BODY)", "(s ≔ s + norm(x⋅1.0E4000⋅1.0E600⋅k − x))", {"s"}, true},
    {QB_BITS "B ≔ ❨❨2.0, 1.0, 0.5❩, ❨1.0, 3.0, 0.25❩, ❨0.5, 0.25, 4.0❩❩; C ≔ B; s ≔ 0.0", "for(k, 1, 40, BODY)",
     "(C ≔ B + (k/40.0)⋅transpose(B); s ≔ s + det(C) − tr(C) + det(transpose(B))⋅tr(B))", {"Bits(s)", "C"}, true},
    {"L ≔ compute(❨❨k, 1.0❩, ❨2.0, k/3.0❩❩, k, 1, 30); s ≔ 0.0", "for(k, 1, 30, BODY)",
     "(s ≔ s + det(L[k]) + tr(L[31 − k]))", {"s"}, true},
    {"C ≔ ❨❨1.0, 2.0❩, ❨3.0, 4.0❩❩; s ≔ 0.0", "for(k, 1, 30, BODY)",
     "(if(k = 20, (C ≔ ❨❨1.0, 2.0, 3.0❩, ❨3.0, 4.0, 5.0❩❩)); s ≔ s + det(C))", {"s", "C"}, true},
    {"L ≔ '(❨❨1.0, 2.0❩, ❨3.0, 4.0❩❩, ❨❨1.0, 2.0❩, ❨3.0, 4.0❩❩⋅i, ❨1.0, 2.0❩); s ≔ 0.0", "for(k, 1, 35, BODY)",
     "(s ≔ s + tr(L[1 + floor(k/12)]))", {"s"}, true},
    // A⋅u fused: of a list's element and a vector's arithmetic, and of a matrix variable made a vector mid-loop
    // (a dot product then, whose real the vector variable takes); an entry of a vector the body also assigns whole,
    // read after the assignment.
    {QB_BITS "L ≔ compute(❨❨cos(k), −sin(k)❩, ❨sin(k), cos(k)❩❩, k, 1, 30); x ≔ ❨1.0, 0.5❩; w ≔ ❨0.25, −0.5❩",
     "for(k, 1, 30, BODY)", "(x ≔ L[k]⋅(x + w)/2 − x)", {"Bits(x[1])", "Bits(x[2])", "x"}, true},
    {"A ≔ ❨❨1.0, 2.0❩, ❨3.0, 4.0❩❩; x ≔ ❨1.0, 0.5❩", "for(k, 1, 30, BODY)", "(if(k = 20, (A ≔ ❨1.0, 2.0❩)); x ≔ A⋅x/10)",
     {"x", "A"}, true},
    {"x ≔ ❨1.0, 0.5❩; w ≔ ❨0.25, 2.0❩; s ≔ 0.0", "for(k, 1, 30, BODY)", "(x ≔ x/2 + w; s ≔ s + x[1] + x[2]⋅k)",
     {"x", "s"}, true},
    // Substrings part(s, range(a, b)) of a text (i138q): inside the text, reaching past either end, a > b, negative
    // bounds, a real bound, a text the body appends to and a sum of texts (the tree's), a literal, a list (the
    // tree's), a variable holding no text.
    {"T ≔ \"the quick brown fox jumps\"; c ≔ 0; t ≔ \"\"", "for(i, −2, 30, BODY)",
     "(t ≔ part(T, range(i, i + 2)); if(t = \"fox\", inc(c)); c ≔ c + length(t))", {"c", "t"}, true},
    {"T ≔ \"abcdefgh\"; c ≔ 0; t ≔ \"\"", "for(i, 1, 12, BODY)",
     "(t ≔ part(T, range(i + 2, i)) + part(T, range(−i, −1)) + part(T, range(i, i)); c ≔ c + length(t))",
     {"c", "t"}, false},
    {"T ≔ \"abcdefgh\"; u ≔ \"\"", "for(i, 1, 40, BODY)", "(u ≔ u + part(T, range(1 + mod(i, 8), 8)))", {"u"},
     true},
    {"T ≔ \"abcdefgh\"; u ≔ \"\"", "for(i, 1, 40, BODY)", "(u ≔ u + part(T, range(1, i / 5)))", {"u"}, false},
    // Only the first step's range lies within the text: that step runs compiled, the others on the tree.
    {"T ≔ \"x\"; c ≔ 0", "for(i, 1, 40, BODY)", "(T ≔ T + string(i); c ≔ c + length(part(T, range(i, 2⋅i))))",
     {"c", "T"}, true},
    {"c ≔ 0", "for(i, 1, 40, BODY)", "(c ≔ c + length(part(\"hello world\", range(1 + mod(i, 5), 7))))", {"c"},
     true},
    {"L ≔ SequenceList(10); c ≔ 0", "for(i, 1, 40, BODY)", "(c ≔ c + length(part(L, range(2, 4))))", {"c"}, false},
    {"T ≔ 5; c ≔ 0", "for(i, 1, 40, BODY)", "(c ≔ c + length(part(T, range(1, 1))))", {"c"}, false},
    // Lists made by calls and literals held in list slots (i138t2).
    {"S ≔ \"the quick brown fox\"; c ≔ 0; W ≔ '()", "for(r, 1, 40, BODY)", "(W ≔ split(S, \" \"); c ≔ c + length(W))", {"c", "W"}, true},
    // A user function's list put in a list slot: a literal, a generic call's (empty ones too), a variable's list
    // (copied: writing p leaves M as it was), an index past the end midway (the tree's failure); a list rotated by
    // rest and append, of elements of several kinds; lists of pairs appended.
    {"f ≔ ⟨n ↦ '(n, n^2)⟩; s ≔ 0; p ≔ '()", "for(n, 1, 40, BODY)", "(p ≔ f(n); s ≔ s + p[2] − p[1])", {"s", "p"}, true},
    {"f ≔ ⟨n ↦ '(n/4.0, n > 20, \"t\", '(n, −n), 1.0E4931⋅n)⟩; s ≔ 0; p ≔ '()", "for(n, 1, 40, BODY)",
     "(p ≔ f(n); s ≔ s + length(p))", {"s", "p"}, true},
    {"g ≔ ⟨n ↦ SequenceList(n)⟩; s ≔ 0; p ≔ '()", "for(n, 1, 40, BODY)", "(p ≔ g(mod(n, 4)); s ≔ s + length(p))",
     {"s", "p"}, true},
    {"M ≔ '(1, 2, 3); h ≔ ⟨k ↦ M⟩; s ≔ 0; p ≔ '()", "for(n, 1, 40, BODY)", "(p ≔ h(n); p[1] ≔ n; s ≔ s + p[1] + M[1])",
     {"s", "p", "M"}, false},
    {"f ≔ ⟨n ↦ '(n, n^2)⟩; s ≔ 0; p ≔ '()", "for(n, 1, 40, BODY)", "(p ≔ f(n); s ≔ s + p[if(n > 30, 3, 2)])",
     {"s", "p"}, true},
    {"L ≔ SequenceList(10)", "for(r, 1, 40, BODY)", "(L ≔ append(rest(L), first(L)))", {"L"}, true},
    {"L ≔ '(1.5, \"a\", '(2), 7)", "for(r, 1, 41, BODY)", "(L ≔ append(rest(L), first(L)))", {"L"}, true},
    // The same edits of L itself with an element put behind, made in place: removals at either end, outside,
    // insertions, an element reading L or of another kind, an empty list (the tree's failure), a step failing
    // after the edit (undone).
    {"L ≔ SequenceList(10); s ≔ 0", "for(r, 1, 40, BODY)",
     "(L ≔ append(remove(L, mod(r, 12) − 1), last(L) + r); s ≔ s + L[1])", {"L", "s"}, true},
    {"L ≔ SequenceList(10)", "for(r, 1, 40, BODY)", "(L ≔ append(remove(L, −2), length(L)))", {"L"}, true},
    {"L ≔ SequenceList(5)", "for(r, 1, 40, BODY)", "(L ≔ append(insert(L, mod(r, 9) − 3, r), first(L)))", {"L"},
     true},
    {"L ≔ SequenceList(5)", "for(r, 1, 40, BODY)", "(L ≔ append(rest(L), 60 / r))", {"L"}, true},
    {"L ≔ SequenceList(20)", "for(r, 1, 40, BODY)", "(L ≔ append(rest(rest(L)), first(L)))", {"L"}, true},
    {"L ≔ SequenceList(20)", "for(r, 1, 40, BODY)", "(L ≔ append(remove(rest(L), 1), r))", {"L"}, true},
    {"L ≔ SequenceList(20); s ≔ 0", "for(r, 1, 40, BODY)",
     "(L ≔ append(rest(L), first(L)); s ≔ s + 10/(r − 30))", {"L", "s"}, true},
    {"P ≔ '()", "for(i, 1, 20, for(j, 1, 20, BODY))", "(P ≔ append(P, '(i, j)))", {"P"}, true},
    // ForEach inside the body over texts and over lists: a list replaced at each step, words counted, an element of
    // another kind midway (the tree's), an empty list, a body changing a list (the tree's); pairs read where they
    // are, an index past a pair's end (the tree's failure).
    {"S ≔ \"the quick brown fox\"; c ≔ 0; W ≔ '()", "for(r, 1, 40, BODY)",
     "(W ≔ split(S, \" \"); ForEach(W, w, if(length(w) > 3, inc(c))))", {"c", "W"}, true},
    {"W ≔ '(\"the\", \"quick\", \"fox\"); c ≔ 0; t ≔ \"\"", "for(r, 1, 40, BODY)",
     "(if(r = 30, (W ≔ append(W, 5))); if(r = 35, (W ≔ SequenceList(0))); ForEach(W, w, (c ≔ c + length(w); t ≔ w)))",
     {"c", "t", "W"}, true},
    {"W ≔ '(\"the\", \"quick\"); c ≔ 0; L ≔ '()", "for(r, 1, 40, BODY)", "ForEach(W, w, (L ≔ append(L, length(w))))",
     {"L"}, false},
    // The words' characters and contains of texts: w[k] of the inner ForEach's text (an index past a word's end,
    // the tree's failure), a literal, a variable and a character as the text or the part looked for, an empty
    // part (never contained), a number looked for (the tree's).
    {"W ≔ '(\"alpha\", \"beta\", \"iota\", \"ox\"); c ≔ 0; t ≔ \"\"; V ≔ \"aeiou\"", "for(r, 1, 40, BODY)",
     "ForEach(W, w, if(contains(\"aeiou\", w[1]) ∧ contains(V, w[2]), (c ≔ c + 1; t ≔ w[if(r > 38, 3, 1)])))",
     {"c", "t"}, true},
    {"W ≔ '(\"alpha\", \"beta\"); c ≔ 0; t ≔ \"ta\"", "for(r, 1, 40, BODY)",
     "(if(contains(t, \"\") ∨ contains(\"beta\", t), inc(c)); if(r = 20, (t ≔ \"x\")); "
     "ForEach(W, w, if(contains(w, t), inc(c))))",
     {"c", "t"}, true},
    {"c ≔ 0", "for(r, 1, 40, BODY)", "if(contains(\"a1\", 1) ∨ contains(\"a1\", \"1\"), inc(c))", {"c"}, false},
    // Elements of a list of texts compared with a text and read unit by unit: W[j] = "…" either way round, W[j][k]
    // from either end, an empty text and a number among the elements (the tree's), an index past a text's end.
    {"W ≔ '(\"ab\", \"\", \"b\", \"ab\", 7, \"cab\"); c ≔ 0; t ≔ \"\"", "for(j, 1, 60, BODY)",
     "(k ≔ mod(j, 6) + 1; if(W[k] = \"ab\" ∨ \"b\" ≠ W[k], inc(c)); if(k ≠ 2 ∧ k ≠ 5, (t ≔ W[k][−1] + W[k][1])))",
     {"c", "t"}, true},
    {"W ≔ '(\"ab\", \"cde\"); c ≔ 0", "for(j, 1, 40, BODY)", "if(W[1 + mod(j, 2)][if(j > 30, 3, 2)] = \"b\", inc(c))",
     {"c"}, true},
    {"P ≔ compute('(k, k^2), k, 1, 30); s ≔ 0", "for(r, 1, 40, BODY)", "ForEach(P, p, (s ≔ s + p[1]⋅p[2]))", {"s"}, true},
    {"P ≔ '('(1, 2), '(3, 4), '(5)); s ≔ 0", "for(r, 1, 40, BODY)", "ForEach(P, p, (s ≔ s + p[1] + if(r > 30, p[2], 0)))",
     {"s"}, true},
    // The same loops driving the body: pairs read where they are, an element of another kind or a shorter pair
    // midway (the tree's step, its failure), break and continue, a body changing a list or the walked list (the
    // tree's).
    {"P ≔ compute('(k, k^2 / 2), k, 1, 60); s ≔ 0", "ForEach(P, p, BODY)", "(s ≔ s + p[1]⋅p[2] − p[-1])", {"s"}, true},
    {"P ≔ compute(if(k = 40, 7, '(k, k + 1)), k, 1, 60); s ≔ 0", "ForEach(P, p, BODY)", "(s ≔ s + p[2])", {"s"},
     true},
    {"P ≔ compute(if(k = 40, '(k), '(k, k + 1)), k, 1, 60); s ≔ 0", "ForEach(P, p, BODY)", "(s ≔ s + p[2])", {"s"},
     true},
    {"P ≔ compute('(k, mod(k, 7)), k, 1, 60); s ≔ 0; c ≔ 0", "ForEach(P, p, BODY)",
     "(if(p[2] = 0, continue()); if(p[1] > 50, break()); s ≔ s + p[1]; c ≔ c + p[-1])", {"s", "c"}, true},
    {"P ≔ compute('(k, k), k, 1, 60); L ≔ '(); s ≔ 0", "ForEach(P, p, BODY)", "(L ≔ append(L, p[1]); s ≔ s + p[2])",
     {"s", "L"}, false},
    {"P ≔ compute('(k, k), k, 1, 60); s ≔ 0", "ForEach(P, p, BODY)", "(P[1] ≔ '(5, 5); s ≔ s + p[2])", {"s", "P"},
     false},
    // Lists of lists computed: pairs of two lists' elements read back, a pair of a user function's, an element
    // turning real midway, an empty range.
    {"A ≔ SequenceList(30); B ≔ compute(k^2, k, 1, 30); Z ≔ '(); s ≔ 0", "for(r, 1, 40, BODY)",
     "(Z ≔ compute('(A[k], B[k]), k, 1, length(A)); ForEach(Z, z, (s ≔ s + z[1]⋅z[2])))", {"s", "Z"}, true},
    {"f ≔ ⟨n ↦ '(n, n/2)⟩; Z ≔ '(); s ≔ 0", "for(r, 1, 40, BODY)",
     "(Z ≔ compute(f(k + r), k, 1, mod(r, 5)); if(length(Z) > 0, (s ≔ s + length(Z))))", {"s", "Z"}, true},
    // A walk over pairs whose body keeps no integer: the loop's name bound after it as the tree binds it.
    {"P ≔ compute('(1.5⋅k, 2.5), k, 1, 60); t ≔ 0.0", "ForEach(P, p, BODY)", "(t ≔ t + p[1])", {"t"}, true},
    // A variable given an integer and a real in each step (i138u7): a count of a matrix's reals from 0, compared
    // with integers; an integer or a real by branches, squared; a step ending on an integer; an integer leaving
    // its exact range, a rational quotient of the integer, a real overflowing (worker mode's failure) and one
    // underflowing, all mid-loop; a reader that takes no such variable (floor), which leaves it to the tree.
    {QB_BITS "A ≔ ZeroMatrix(3); c ≔ 0; s ≔ 0", "for(n, 1, 100, BODY)",
     "(c ≔ 0; for(k, 1, 3, (c ≔ c + A[k, k] + n/8.0)); if(c = 3 ∨ (c < 2 ∧ c ≠ 0), inc(s)); "
     "A[1 + mod(n, 3), 1 + mod(n, 3)] ≔ 1)",
     {"c", "type(c)", "Bits(c)", "s"}, true},
    {QB_BITS "x ≔ 0; s ≔ 0", "for(n, 1, 100, BODY)", "(if(odd(n), (x ≔ n), (x ≔ n/8.0)); s ≔ s + x⋅x − x)",
     {"x", "type(x)", "s", "Bits(s)"}, true},
    {"c ≔ 0; s ≔ 0.0", "for(n, 1, 100, BODY)", "(c ≔ c + 0.5; s ≔ s + c; c ≔ n)", {"c", "type(c)", "s"}, true},
    {"c ≔ 0; d ≔ 0", "for(n, 1, 100, BODY)",
     "(c ≔ if(n > 60, 4611686018427387904, n); c ≔ c + c; d ≔ c + 0.5; c ≔ 0.25)", {"c", "d", "type(d)"}, true},
    {"c ≔ 0; s ≔ 0", "for(n, 1, 100, BODY)", "(c ≔ if(n > 70, 3, 4); s ≔ s + c/2; c ≔ c⋅0.5)",
     {"c", "s", "type(s)"}, true},
    {"c ≔ 0; s ≔ 0.0", "for(n, 1, 100, BODY)", "(c ≔ 1; c ≔ c⋅if(n > 80, 1.0E4931, 2.0)⋅n; s ≔ s + c)",
     {"c", "s"}, true},
    {QB_BITS "c ≔ 0; s ≔ 0.0", "for(n, 1, 100, BODY)", "(c ≔ 1; c ≔ c⋅1.0E-4900⋅1.0E-30/n; s ≔ s + c⋅1.0E4900)",
     {"c", "Bits(s)"}, true},
    {"c ≔ 0; s ≔ 0", "for(n, 1, 100, BODY)", "(c ≔ 1; c ≔ c + n/4.0; s ≔ s + floor(c))", {"c", "s"}, false},
    // A real vector copied into another (i138u7): the last values kept by an explicit scheme; a vector of another
    // dimension by an outer loop (the tree's copy, then compiled again); a step failing after the copy (undone); a
    // vector too long to copy in a step, the tree's.
    {QB_BITS "u ≔ ZeroVector(8); for(k, 1, 8, (u[k] ≔ k/3.0)); w ≔ ZeroVector(8)", "for(t, 1, 50, BODY)",
     "(w ≔ u; for(k, 2, 7, (u[k] ≔ w[k] + 0.25⋅(w[k − 1] − 2⋅w[k] + w[k + 1]))))", {"u", "w", "Bits(u[4])"}, true},
    {"w ≔ ZeroVector(3); u ≔ w; s ≔ 0.0", "ForEach('(3, 3, 5, 5), d, (u ≔ ZeroVector(d); for(t, 1, 20, BODY)))",
     "(u[1 + mod(t, d)] ≔ t/2.0; w ≔ u; s ≔ s + w[1] − w[d])", {"u", "w", "s"}, true},
    {"u ≔ ZeroVector(4); w ≔ u; s ≔ 1", "for(t, 1, 60, BODY)", "(u[1] ≔ t + w[2]; w ≔ u; u[2] ≔ t; s ≔ s⋅3)",
     {"u", "w", "s"}, true},
    {"u ≔ ZeroVector(5000); w ≔ ZeroVector(5000)", "for(t, 1, 20, BODY)", "(u[t] ≔ t; w ≔ u)", {"w[20]", "sum(w)"},
     false},
    // A vector or matrix given a new value and its entries written in the same body (i138u7): Jacobi's steps; a
    // matrix started afresh; a value of another kind mid-loop (the tree's); a step failing after the new value
    // (undone, the old value and its entries back); a ForEach walking the vector (the tree's).
    {QB_BITS "A ≔ ZeroMatrix(3); for(i, 1, 3, for(j, 1, 3, (A[i, j] ≔ 1.0/(i + j)))); x ≔ ZeroVector(3); y ≔ x",
     "for(it, 1, 40, BODY)", "(y ≔ ZeroVector(3); for(i, 1, 3, (y[i] ≔ 1 + A[i, 1]⋅x[1] − A[i, 2]⋅x[2]/2)); x ≔ y)",
     {"x", "y", "Bits(x[1])"}, true},
    {"A ≔ ZeroMatrix(3); B ≔ A; s ≔ 0.0", "for(it, 1, 40, BODY)",
     "(B ≔ ZeroMatrix(3); for(i, 1, 3, (B[i, 4 − i] ≔ A[i, i] + it/2.0)); s ≔ s + B[1, 3] − B[2, 2]; A[1, 1] ≔ s)",
     {"A", "B", "s"}, true},
    {"Q ≔ compute(❨k, 1.0❩, k, 1, 40); Q[30] ≔ ❨❨1.0, 2.0❩❩; y ≔ Q[1]; s ≔ 0.0", "for(it, 1, 40, BODY)",
     "(y ≔ Q[it]⋅1.5; y[1] ≔ y[1] + it; s ≔ s + y[1])", {"y", "s"}, true},
    {"y ≔ ZeroVector(3); s ≔ 1", "for(it, 1, 60, BODY)",
     "(s ≔ s + y[1]; y ≔ ZeroVector(3); y[1] ≔ it; y[2] ≔ y[1] + s; s ≔ s⋅3)", {"y", "s"}, true},
    {"y ≔ ZeroVector(3); s ≔ 0.0", "for(it, 1, 40, BODY)",
     "(y ≔ ZeroVector(3); y[2] ≔ it; ForEach(y, e, (s ≔ s + e)); y[1] ≔ it)", {"y", "s"}, false},
    // Lists of truths (i138u7): flags read and written; an element of another kind read mid-loop; indices from
    // the end and one past it mid-loop (the tree's failure); a truth written into a list of numbers; a step
    // failing after a write (undone).
    {"L ≔ compute(true, k, 1, 30); c ≔ 0", "for(i, 1, 100, BODY)",
     "(if(L[1 + mod(i, 30)], inc(c)); L[1 + mod(3⋅i, 30)] ≔ ¬L[1 + mod(i, 30)] ∨ odd(i))", {"L", "c"}, true},
    {"L ≔ compute(false, k, 1, 10); L[5] ≔ 1; c ≔ 0", "for(i, 1, 40, BODY)", "(if(L[1 + mod(i, 10)], inc(c)))",
     {"c"}, true},
    {"L ≔ compute(false, k, 1, 36); c ≔ 0", "for(i, 1, 40, BODY)",
     "(L[−1] ≔ odd(i); if(L[−2] ∨ i > 30, (L[i] ≔ true)); if(L[36], inc(c)))", {"L", "c"}, true},
    {"L ≔ '(1, 2, 3); s ≔ 0", "for(i, 1, 40, BODY)", "(L[2] ≔ i > 20; s ≔ s + L[1])", {"L", "s"}, true},
    {"L ≔ compute(true, k, 1, 5); s ≔ 1", "for(i, 1, 60, BODY)", "(L[1 + mod(i, 5)] ≔ even(i) ∧ L[1]; s ≔ s⋅3)",
     {"L", "s"}, true},
    // Truths turned over in place by every step, and by a sieve's inner loop, before a step fails (undone, the
    // tree's step turning them once).
    {"L ≔ compute(true, k, 1, 8); s ≔ 1", "for(i, 1, 60, BODY)", "(L[1 + mod(i, 8)] ≔ ¬L[1 + mod(i, 8)]; s ≔ s⋅3)",
     {"L", "s"}, true},
    {"L ≔ compute(false, k, 1, 40); s ≔ 1", "for(i, 2, 30, BODY)",
     "(j ≔ i; while(j ≤ 40, (L[j] ≔ ¬L[j]; j ≔ j + i)); s ≔ s⋅7)", {"L", "s", "j"}, true},
    // ForEach over truths: counted, the loop's truth left bound to its last, an element of another kind midway.
    {"L ≔ compute(odd(k) ∨ k > 30, k, 1, 40); c ≔ 0; t ≔ false", "ForEach(L, x, BODY)", "(if(x, inc(c)); t ≔ x ∧ c > 3)",
     {"c", "t"}, true},
    {"L ≔ compute(k > 5, k, 1, 40); L[20] ≔ 0; c ≔ 0", "ForEach(L, x, BODY)", "if(x, inc(c))", {"c"}, true},
    // Functions kept in a list and called in turn (i138u2): of one and two numbers, results of integers, reals
    // and truths, a rational or an overflow in one step (the tree's), an element that is no user function (a
    // number: the tree's failure; a built-in), an index past the end, too many arguments, the list changed
    // midway, a function reading a variable the loop assigns, a recursion through the list down to the
    // recursion limit.
    {"F ≔ '(x ↦ x + 1, x ↦ 2⋅x, x ↦ x^2, x ↦ mod(x, 7)); s ≔ 0", "for(n, 1, 30, BODY)",
     "for(k, 1, 4, (s ≔ s + F[k](n)))", {"s"}, true},
    {"F ≔ '((a, b) ↦ a − b, (a, b) ↦ a⋅b + 0.5); s ≔ 0.0", "for(n, 1, 30, BODY)",
     "(s ≔ s + F[1](n, 3) + F[2](n, s / 100.0))", {"s"}, true},
    {"F ≔ '(x ↦ x + 1, x ↦ x ⋅ 0.5); s ≔ 0.0", "for(n, 1, 30, BODY)", "for(k, 1, 2, (s ≔ s + F[k](n)))", {"s"},
     true},
    {"P ≔ '(x ↦ mod(x, 3) = 0, x ↦ x > 20); c ≔ 0", "for(n, 1, 30, BODY)",
     "for(k, 1, 2, if(P[k](n), inc(c)))", {"c"}, true},
    {"F ≔ '(x ↦ x + 1, x ↦ if(x > 20, x / 3, x)); s ≔ 0", "for(n, 1, 30, BODY)", "(s ≔ s + F[1](n) + F[2](n))",
     {"s"}, true},
    {"F ≔ '(x ↦ x + 1, x ↦ x ⋅ 4611686018427387904); s ≔ 0", "for(n, 1, 30, BODY)",
     "(s ≔ s + F[1](n) + F[2](if(n > 20, n, 0)))", {"s"}, true},
    {"F ≔ '(x ↦ x + 1, 5); s ≔ 0", "for(n, 1, 30, BODY)", "(s ≔ s + F[1](n) + F[if(n > 20, 2, 1)](n))", {"s"},
     true},
    {"F ≔ '(x ↦ x + 1, sqrt); s ≔ 0.0", "for(n, 1, 30, BODY)", "(s ≔ s + F[1](n) + F[if(n > 20, 2, 1)](n))", {"s"},
     true},
    {"F ≔ '(x ↦ x + 1, x ↦ 2⋅x); s ≔ 0", "for(n, 1, 30, BODY)", "(s ≔ s + F[1 + floor(n / 10)](n))", {"s"}, true},
    {"F ≔ '(x ↦ x + 1, x ↦ 2⋅x); s ≔ 0", "for(n, 1, 30, BODY)", "(s ≔ s + F[1](n, if(n > 20, n, 0)))", {"s"},
     false},
    {"F ≔ '(x ↦ x + 1, x ↦ 2⋅x); s ≔ 0", "for(n, 1, 30, BODY)",
     "(if(n = 20, VarSwap(F, 1, 2)); s ≔ s + F[1](n) + F[2](n))", {"s", "F"}, true},
    {"F ≔ '(x ↦ x + t); t ≔ 0; s ≔ 0", "for(n, 1, 30, BODY)", "(t ≔ t + n; s ≔ s + F[1](n))", {"s", "t"}, false},
    {"F ≔ '(x ↦ if(x < 1, 0, 1 + F[1](x − 1))); s ≔ 0", "for(n, 1, 30, BODY)", "(s ≔ s + F[1](n ⋅ 30))", {"s"},
     false},
    {"F ≔ '(x ↦ if(x < 1, 0, 1 + G[1](x − 1))); G ≔ F; s ≔ 0", "for(n, 1, 30, BODY)", "(s ≔ s + F[1](n ⋅ 30))",
     {"s"}, false},
    {"g ≔ n ↦ if(n < 1, 0, 1 + g(n − 1)); F ≔ '(x ↦ g(x) + 1); s ≔ 0", "for(n, 140, 520, BODY)",
     "(s ≔ s + F[1](n))", {"s"}, true},
    // Functions made by ↦ for a built-in's argument: reading the loop's variable, of two parameters, a value bound
    // further out; reading a variable (the slots may hold it), an inner loop's variable, a parameter named as the
    // loop's variable, a body that assigns: the tree's.
    {"L ≔ SequenceList(30); s ≔ 0", "for(r, 1, 40, BODY)", "(s ≔ s + length(filter(L, x ↦ mod(x, r) = 0)))", {"s"},
     true},
    {"L ≔ SequenceList(30); s ≔ 0.0", "for(r, 1, 40, BODY)",
     "(s ≔ s + sum(apply(L, x ↦ x / 2.0 + r)) + accumulate(L, 0, (a, b) ↦ a + b⋅r))", {"s"}, true},
    {"L ≔ SequenceList(30); s ≔ 0", "for(q, 1, 3, for(r, 1, 40, BODY))", "(s ≔ s + length(filter(L, x ↦ x > r + q)))",
     {"s"}, true},
    {"L ≔ SequenceList(30); s ≔ 0; t ≔ 0", "for(r, 1, 40, BODY)",
     "(t ≔ t + 1; s ≔ s + length(filter(L, x ↦ x > t)))", {"s", "t"}, true},
    {"L ≔ SequenceList(30); s ≔ 0", "for(r, 1, 40, BODY)", "for(j, 1, 2, (s ≔ s + length(filter(L, x ↦ x > j))))",
     {"s"}, true},
    {"L ≔ SequenceList(30); s ≔ 0", "for(r, 1, 40, BODY)", "(s ≔ s + length(filter(L, r ↦ r > 3)))", {"s"}, true},
    {"L ≔ SequenceList(30); s ≔ 0; t ≔ 0", "for(r, 1, 40, BODY)", "(s ≔ s + length(filter(L, x ↦ (t ≔ x; x > r))))",
     {"s", "t"}, false},
    // exists and ForAll decided midway and not, a function giving no truth (the tree's failure), an element that
    // is no number, the list changed by the loop.
    {"L ≔ SequenceList(30); c ≔ 0; d ≔ 0", "for(r, 1, 40, BODY)",
     "(if(exists(L, x ↦ x > 2⋅r), inc(c)); if(ForAll(L, x ↦ x < r + 10), inc(d)))", {"c", "d"}, true},
    {"L ≔ SequenceList(30); c ≔ 0", "for(r, 1, 40, BODY)", "if(exists(L, x ↦ if(r < 30, x > r, x + r)), inc(c))",
     {"c"}, false},
    {"L ≔ '(1, 2, \"a\", 4); c ≔ 0", "for(r, 1, 40, BODY)", "(c ≔ c + length(filter(L, x ↦ x = r)))", {"c"}, true},
    {"L ≔ SequenceList(30); c ≔ 0", "for(r, 1, 40, BODY)", "(L[r] ≔ 0; c ≔ c + length(filter(L, x ↦ x > r)))",
     {"c", "L"}, true},
    // Calls of a function whose body builds lists, run by its list recursion: a search by halves, a list the loop
    // changes, a real argument, a list for a value (the tree's), a recursion reaching the limit partway.
    {"S ≔ compute(3⋅k, k, 1, 20); bs ≔ (A, x) ↦ if(length(A) = 1, first(A) = x, if(x ≤ last(first(A, "
     "floor(length(A)/2))), bs(first(A, floor(length(A)/2)), x), bs(last(A, length(A) − floor(length(A)/2)), x))); "
     "c ≔ 0", "for(q, 1, 70, BODY)", "if(bs(S, q), inc(c))", {"c"}, true},
    {"S ≔ SequenceList(20); ca ≔ (A, t) ↦ if(length(A) = 0, 0, if(first(A) > t, 1, 0) + ca(rest(A), t)); c ≔ 0",
     "for(q, 1, 40, BODY)", "(S[1 + mod(q, 20)] ≔ q; c ≔ c + ca(S, q / 4.0))", {"c", "S"}, true},
    {"S ≔ SequenceList(20); rv ≔ A ↦ if(length(A) = 0, A, catenate(rv(rest(A)), '(first(A)))); c ≔ 0",
     "for(q, 1, 40, BODY)", "(c ≔ c + length(rv(S)))", {"c"}, false},
    {"A ≔ SequenceList(600); dp ≔ (B, k) ↦ if(k < 1, first(B), dp(rest(B), k − 1)); s ≔ 0", "for(n, 140, 260, BODY)",
     "(s ≔ s + dp(A, n))", {"s"}, true},
    // Texts handed to calls: a text changing at each step, split at one unit and at two (empty parts at the ends and
    // between), a one-unit pattern changing at each step beside constant ones, replacements of equal and other
    // lengths and with options, a call's text assigned to its own argument.
    {"T ≔ \",ab,,c\"; c ≔ 0; W ≔ '(); V ≔ '()", "for(r, 1, 40, BODY)",
     "(T ≔ T + if(mod(r, 3) = 0, \",\", \"x\"); W ≔ split(T, \",\"); V ≔ split(T, \"x,\"); "
     "c ≔ c + length(W) + length(W[length(W)]) + length(V))",
     {"c", "W", "V", "T"}, true},
    {"S ≔ \"Hello World, hello\"; U ≔ \"\"; c ≔ 0", "for(r, 1, 40, BODY)",
     "(U ≔ StringReplace(S, chr(101 + mod(r, 4)), \"#\"); c ≔ c + StringCount(U, \"#\") + "
     "StringPos(StringReplace(S, \"o\", \"0\", \"i\", mod(r, 9) + 1), \"0\") + StringPos(StringReplace(S, \"lo\", "
     "\"LO\"), \"LO\") + length(StringReplace(S, \"l\", \"\")))",
     {"c", "U"}, true},
    {"S ≔ \"banana\"; P ≔ append(compute(\"an\", k, 1, 29), 7); c ≔ 0", "for(r, 1, 30, BODY)",
     "(c ≔ c + length(StringReplace(S, P[r], \"xyz\")))", {"c"}, true},
    {"U ≔ \"ab\"; c ≔ 0", "for(r, 1, 40, BODY)",
     "(U ≔ StringReplace(U, \"b\", \"ba\"); c ≔ c + StringCount(U, \"a\") + StringPos(U, \"b\"))", {"c", "U"}, true},
    // A literal list handed to a call at each step, made again in place: negative integers, reals, an integer
    // leaving 64 bits midway (a real from there on), a list read by a call that keeps no hold of it.
    {"c ≔ 0; t ≔ \"\"", "for(n, 1, 42, BODY)",
     "(t ≔ format(\"%1 %2 %3\", '(n − 20, n^12, n/8.0)); c ≔ c + length(t) + length('(n, 2⋅n)))", {"c", "t"}, true},
    {"c ≔ 0; t ≔ \"\"", "for(n, 1, 42, BODY)",
     "(t ≔ StringReplace(format(\"%1 %2 %3\", '(n − 20, n^12, n/8.0)), \" \", \"/\"); c ≔ c + length(t))", {"c", "t"},
     true},
    // Numbers formatted from a literal list: a format changing midway (a percent sign, a placeholder left out, none
    // at all), numbers of seven digits and more, more elements than placeholders; a placeholder past the list and a
    // percent sign before another character (the tree's failures).
    {"c ≔ 0; t ≔ \"\"; F ≔ \"%1|%%|%2\"", "for(n, 1, 40, BODY)",
     "(if(n = 20, (F ≔ \"%3 %1\")); if(n = 30, (F ≔ \"no places\")); "
     "t ≔ format(F, '(n − 20, n⋅100003, n/8.0)); c ≔ c + length(t))",
     {"c", "t", "F"}, true},
    {"c ≔ 0; t ≔ \"\"", "for(n, 1, 40, BODY)",
     "(t ≔ format(\"%7%1\", '(n, 2, 3, 4, 5, 6, n⋅7, n/3.0)); c ≔ c + length(t))", {"c", "t"}, true},
    {"c ≔ 0; t ≔ \"\"; F ≔ \"%1:%2\"", "for(n, 1, 40, BODY)",
     "(if(n = 30, (F ≔ \"%1:%3\")); t ≔ format(F, '(n, n^2)); c ≔ c + length(t))", {"c", "t"}, true},
    {"c ≔ 0; t ≔ \"\"; F ≔ \"%1:%2\"", "for(n, 1, 40, BODY)",
     "(if(n = 30, (F ≔ \"50%!\")); t ≔ format(F, '(n, n^2)); c ≔ c + length(t))", {"c", "t"}, true},
    // Loops of a few steps whose steps call a built-in on a long list or text compile from the first step: a sort
    // of pairs, a failure midway, a while loop, a text; with short values they stay on the tree.
    {"P ≔ compute('(mod(k⋅7, 11), k), k, 1, 2000); s ≔ 0", "for(r, 1, 5, BODY)", "(Q ≔ sort(P); s ≔ s + Q[r][2])",
     {"s", "Q[2000]"}, true},
    {"P ≔ compute(mod(k⋅7, 1001), k, 1, 3000); s ≔ 0", "for(r, 1, 6, BODY)",
     "(Q ≔ reverse(sort(P)); s ≔ s + Q[r] + 1/(r − 4))", {"s", "Q[1]"}, true},
    {"L ≔ compute(mod(k^2, 1009), k, 1, 2000); m ≔ 0; d ≔ 0", "while(m < 3, BODY)",
     "(m ≔ m + 1; d ≔ d + length(unique(L)))", {"m", "d"}, true},
    {"T ≔ \"\"; for(k, 1, 500, (T ≔ T + \"ab c\")); c ≔ 0", "for(r, 1, 4, BODY)",
     "(c ≔ c + length(UpperCase(T)) + r)", {"c"}, true},
    {"P ≔ compute('(mod(k⋅7, 11), k), k, 1, 20); s ≔ 0", "for(r, 1, 5, BODY)", "(Q ≔ sort(P); s ≔ s + Q[r][2])",
     {"s"}, false},
    // Elements of calls' values: digits from either end, an index leaving the list midway (the tree's failure), a
    // user function's list of an integer, a real, a text and a truth, a list whose element changes its type from
    // step to step, a median by sort, the characters of texts (an empty one midway).
    {"s ≔ 0", "for(n, 1, 40, BODY)", "(s ≔ s + 10⋅digits(n)[1] + digits(n)[−1])", {"s"}, true},
    {"s ≔ 0", "for(n, 95, 140, BODY)", "(s ≔ s + digits(140 − n)[2])", {"s"}, true},
    {"f ≔ n ↦ '(n, n/4.0, \"t\" + string(n), odd(n)); s ≔ 0.0; c ≔ 0; w ≔ \"\"", "for(n, 1, 40, BODY)",
     "(s ≔ s + f(n)[1] + f(n)[2]; if(f(n)[4], inc(c)); w ≔ f(n)[3])", {"s", "c", "w"}, true},
    {"g ≔ n ↦ '(n, n/2.0); s ≔ 0.0", "for(n, 1, 40, BODY)", "(s ≔ s + g(n)[1 + floor(n/20)])", {"s"}, true},
    {"s ≔ 0", "for(n, 1, 40, BODY)", "(s ≔ s + sort('(mod(n⋅7, 11), mod(n⋅13, 17), n))[2])", {"s"}, true},
    {"S ≔ compute(if(k = 25, \"\", string(k⋅7919)), k, 1, 40); c ≔ 0", "ForEach(S, t, BODY)",
     "if(ToList(t)[1] = ToList(t)[−1], inc(c))", {"c"}, true},
    {"S ≔ set(30, 10, 20); c ≔ 0; w ≔ \"\"", "for(n, 1, 40, BODY)",
     "(c ≔ c + ToList(S)[1 + mod(n, 3)]; w ≔ w + ToList(\"xyz\")[−1 − mod(n, 3)])", {"c", "w"}, true},
    // count of lists and texts: integers, reals and texts counted as equal (2 and 2.0, not "2"), a list the loop
    // changes, a call's value, a text's units (a pattern of two units counts none).
    {"L ≔ '(1, 2.0, \"2\", 2, 3, 0.5); c ≔ 0", "for(n, 1, 40, BODY)",
     "(c ≔ c + count(L, mod(n, 4)) + 10⋅count(L, n/2.0) + 100⋅count(L, \"2\"))", {"c"}, true},
    {"L ≔ SequenceList(10); c ≔ 0", "for(n, 1, 40, BODY)", "(L[mod(n, 10) + 1] ≔ mod(n, 3); c ≔ c + count(L, 1))",
     {"c", "L"}, true},
    {"c ≔ 0", "for(n, 1, 40, BODY)", "(c ≔ c + count(digits(2^n), mod(n, 10)))", {"c"}, true},
    {"T ≔ \"banana bread\"; c ≔ 0", "for(n, 1, 40, BODY)",
     "(c ≔ c + count(T, chr(97 + mod(n, 5))) + 10⋅count(T, \"an\") + 100⋅count(T + string(n), \"1\"))", {"c"}, true},
    // Texts written into lists: literals and a call's text (written over the same text again), a text made by a sum
    // and a variable's text that changes afterwards, a step failing after its write (undone, then the tree's
    // failure), texts summed where a text is read.
    {"W ≔ compute(\"\", k, 1, 15)", "for(n, 1, 45, BODY)",
     "(k ≔ mod(n − 1, 15) + 1; if(mod(k, 15) = 0, (W[k] ≔ \"FizzBuzz\"), if(mod(k, 3) = 0, (W[k] ≔ \"Fizz\"), "
     "(W[k] ≔ string(k)))))", {"W", "k"}, true},
    {"W ≔ compute(\"\", k, 1, 10); t ≔ \"a\"", "for(n, 1, 40, BODY)",
     "(W[mod(n, 10) + 1] ≔ t; W[−1] ≔ t + \"/\" + string(n); t ≔ t + \"b\")", {"W", "t"}, true},
    {"W ≔ compute(\"\", k, 1, 40); L ≔ SequenceList(30); s ≔ 0", "for(n, 1, 40, BODY)",
     "(W[n] ≔ \"<\" + string(n) + \">\"; s ≔ s + L[n])", {"W", "s"}, true},
    {"c ≔ 0; t ≔ \"x\"", "for(n, 1, 40, BODY)",
     "(c ≔ c + length(\"ab\" + t + string(n)); if(t + \"!\" = \"xy!\", inc(c)); t ≔ if(odd(n), \"xy\", \"x\"))",
     {"c", "t"}, true},
    // A list of lists walked from the tree by a body with no integer: the last element left to the loop's name.
    {"P ≔ compute('(k/2.0, k/4.0), k, 1, 40); s ≔ 0.0", "ForEach(P, p, BODY)", "(s ≔ s + p[1]⋅p[2])", {"s"}, true},
    {"P ≔ compute('(\"p\" + string(k), k, k/8.0), k, 1, 40); s ≔ 0.0; w ≔ \"\"", "for(r, 1, 2, ForEach(P, p, BODY))",
     "(s ≔ s + p[2] + p[3]; w ≔ p[1])", {"s", "w"}, true},
    {"W ≔ compute(\"a\", k, 1, 40); c ≔ 0", "ForEach(W, w, BODY)", "(c ≔ c + length(w); W[mod(c, 40) + 1] ≔ w + \"b\")",
     {"c", "W"}, true},
    // A list headed by a text read by its index: integers and reals after it (the sum changing its type), the
    // text read as a number midway (the tree's failure), its elements compared.
    {"R ≔ '(\"scores\", 3, 4.5, 7, 2.25); s ≔ 0; c ≔ 0", "for(n, 1, 40, BODY)",
     "for(k, 2, length(R), (s ≔ s + R[k]; if(R[k] > 4, inc(c))))", {"s", "c"}, true},
    // Integers and reals in one list: read by an operation of numbers of either type, and by one taking no such
    // number (typed by the first element again, a step of the other type the tree's).
    {"L ≔ '(4, 2, 7, 1.5, 3, 9, 2.5, 8); s ≔ 0; c ≔ 0", "for(n, 1, 40, BODY)",
     "(s ≔ s + L[mod(n, 8) + 1]; if(L[mod(n, 8) + 1] < 3, inc(c)))", {"s", "c"}, true},
    {"L ≔ '(4, 2, 7, 1.5, 3, 9, 2.5, 8); c ≔ 0", "for(n, 1, 40, BODY)", "(c ≔ c + floor(L[mod(n, 8) + 1]))", {"c"},
     true},
    {"L ≔ '(4, 2, 7, 1.5, 3, 9, 2.5, 8); s ≔ 0.25", "for(n, 1, 40, BODY)",
     "(s ≔ s + L[mod(n, 8) + 1]⋅0.5 − 1.5/L[mod(n, 8) + 1] + (s − L[mod(n, 8) + 1])/1000)", {"s"}, true},
    {"R ≔ '(\"scores\", 3, 4.5, 7, 1); s ≔ 0.0", "for(n, 1, 40, BODY)", "(s ≔ s + R[mod(n, 4) + 1 + if(n < 30, 1, 0)])",
     {"s"}, true},
    // Elements of both number types written back as sums of elements: each keeps its kind, integers leaving 64 bits
    // mid-loop become reals (the tree's step), a text met midway and an index of 0 are the tree's failures.
    {"p ≔ '(1, 2.5, 3, 4.5, 2^61)", "for(n, 1, 60, BODY)",
     "(j ≔ mod(n, 5) + 1; p[j] ≔ p[j] + p[6 − j] − 1; p[j] ≔ p[j] + 1)", {"p", "j"}, true},
    {"p ≔ '(1, 2.5, 3, 4.5); c ≔ 0", "for(n, 1, 40, BODY)",
     "(j ≔ mod(n, 4) + 1; p[j] ≔ p[j] + p[5 − j]; if(p[j] > 10, inc(c)); if(n = 30, (p[3] ≔ \"x\")))", {"p", "c"}, true},
    {"p ≔ '(1, 2.5)", "for(n, 1, 40, BODY)", "(p[if(n > 30, 0, 1)] ≔ p[2] + p[1])", {"p"}, true},
    // Lists extended in place: VarExtendWith of texts and numbers, of a literal list with a failure later in the step
    // (its elements taken back), of a list changed after each step (the copies must not change with it), and of the
    // list itself (the tree's). Catenated texts likewise stay apart from the ones they were copied from.
    {"L ≔ '(1); M ≔ '(\"ab\", 2, 2.5, '(3)); s ≔ 0", "for(n, 1, 40, BODY)",
     "(VarExtendWith(L, M); s ≔ s + length(L))", {"L", "s", "M"}, true},
    {"L ≔ '(); s ≔ 0", "for(n, 1, 40, BODY)",
     "(VarExtendWith(L, '(n, \"t\" + string(n))); s ≔ s + 1/(n − 30))", {"L", "s"}, true},
    {"L ≔ '(); M ≔ '(\"a\", 1)", "for(n, 1, 30, BODY)",
     "(VarExtendWith(L, M); M[1] ≔ M[1] + \"b\"; M[2] ≔ n; VarAppend(M, n))", {"L", "M"}, true},
    {"L ≔ '(); M ≔ '(\"a\", 1)", "for(n, 1, 30, BODY)",
     "(L ≔ catenate(L, M); M[1] ≔ M[1] + \"b\"; VarAppend(M, \"c\"))", {"L", "M"}, true},
    {"L ≔ '(1, 2)", "for(n, 1, 12, BODY)", "VarExtendWith(L, L)", {"L"}, false},
    // Sums of texts none of which is a literal or a name, handed to calls: elements of a list of texts, calls'
    // texts; a number among the elements (the tree writes it).
    {"W ≔ compute(string(k), k, 1, 50); c ≔ 0", "for(k, 1, 49, BODY)",
     "(c ≔ c + length(UpperCase(W[k] + W[k + 1] + W[1])) + StringPos(string(k) + string(k), \"1\"))", {"c"}, true},
    {"W ≔ compute(if(mod(k, 7) = 0, k, string(k)), k, 1, 50); c ≔ 0", "for(k, 1, 49, BODY)",
     "(c ≔ c + length(W[k] + W[k + 1]))", {"c"}, true},
    // A list replaced twice in a step, written in place between, the step then undone: the undo writes back into
    // the list the first replacement made.
    {"P ≔ SequenceList(6); A ≔ '(0); s ≔ 0", "for(n, 1, 40, BODY)",
     "(A ≔ reverse(P); A[1] ≔ n; A ≔ reverse(P); A[2] ≔ n; s ≔ s + 10^(n − 4) + A[1])", {"s", "A"}, true},
    // Loops in a function's body reading its parameter's list by index and length: integers, reals and rationals
    // in turn, an index past the end (the tree's failure), a text among the numbers, a variable of the parameter's
    // name, the list the caller lent written, appended to and assigned by the body meanwhile (the parameter keeps
    // the list it was given), elements of two parameters merged into a list the body builds.
    {"L ≔ compute(if(mod(k, 7) = 0, k/3, if(mod(k, 5) = 0, k/2.0, k)), k, 1, 40); g ≔ X ↦ (s ≔ 0; k ≔ 0; while(k < length(X), (inc(k); s ≔ s + X[k])); s)",
     "BODY", "g(L)", {"s", "k"}, true},
    {"L ≔ SequenceList(30); g ≔ X ↦ (s ≔ 0; for(k, 1, 35, (s ≔ s + X[k])); s)", "BODY", "g(L)", {"s", "k"}, true},
    {"L ≔ compute(k, k, 1, 30); L[20] ≔ \"x\"; g ≔ X ↦ (s ≔ 0; for(k, 1, length(X), (s ≔ s + X[k])); s)", "BODY",
     "g(L)", {"s"}, true},
    {"L ≔ SequenceList(30); X ≔ '(100, 200); g ≔ X ↦ (s ≔ 0; for(k, 1, 30, (s ≔ s + X[k] + length(X))); s)", "BODY",
     "g(L)", {"s", "X"}, true},
    {"L ≔ SequenceList(30); g ≔ X ↦ (s ≔ 0; for(k, 1, 30, (L[k] ≔ 10⋅k; s ≔ s + X[k])); s)", "BODY", "g(L)",
     {"s", "L"}, true},
    {"L ≔ SequenceList(30); g ≔ X ↦ (s ≔ 0; for(k, 1, 30, (VarAppend(L, k); s ≔ s + X[1] + length(X))); s)", "BODY",
     "g(L)", {"s", "L"}, true},
    {"L ≔ SequenceList(30); g ≔ X ↦ (s ≔ 0; for(k, 1, 30, (L ≔ append(L, k); M ≔ L; s ≔ s + X[k] + length(X))); s)",
     "BODY", "g(L)", {"s", "L", "M"}, true},
    {"A ≔ compute(3⋅k, k, 1, 40); B ≔ compute(2⋅k + 1, k, 1, 50); mg ≔ (P, Q) ↦ (C ≔ '(); a ≔ 1; b ≔ 1; while(a ≤ "
     "length(P) ∧ b ≤ length(Q), if(P[a] ≤ Q[b], (C ≔ append(C, P[a]); inc(a)), (C ≔ append(C, Q[b]); inc(b)))); "
     "catenate(C, last(P, length(P) − a + 1), last(Q, length(Q) − b + 1)))",
     "BODY", "mg(A, B)", {"C", "a", "b"}, true},
    // The same function called again from its loop, its parameter given another list.
    {"L ≔ SequenceList(20); g ≔ (X, d) ↦ (t ≔ 0; for(k, 1, length(X), (t ≔ t + X[k] + if(d > 0, g(last(X, "
     "length(X) − 1), d − 1), 0))); t)", "BODY", "g(L, 3)", {"t"}, false},
    // A function's real matrix and real vector parameters read by their entries: the trace and a row's sum, an
    // entry past the edge (the tree's failure), the caller's variable written meanwhile, a variable of the
    // parameter's name holding a matrix of another size.
    {"M ≔ ZeroMatrix(6); for(p, 1, 6, for(q, 1, 6, (M[p, q] ≔ p/q))); A ≔ ZeroMatrix(2); g ≔ A ↦ (s ≔ 0.0; for(k, 1, "
     "40, (s ≔ s + A[mod(k, 6) + 1, mod(k, 6) + 1] + A[2, mod(k, 7) + 1])); s)", "BODY", "g(M)", {"s", "A"}, true},
    {"M ≔ ZeroMatrix(3); g ≔ A ↦ (s ≔ 0; for(k, 1, 40, (M[1, 2] ≔ 10⋅k; s ≔ s + A[1, 2] + k)); s)", "BODY", "g(M)",
     {"s", "M"}, true},
    {"V ≔ ZeroVector(30); for(k, 1, 30, (V[k] ≔ k/4)); g ≔ W ↦ (s ≔ 0; for(k, 1, 40, (V[1] ≔ k; s ≔ s + W[1] + "
     "W[mod(k, 30) + 1])); s); h ≔ W ↦ (s ≔ 0; for(k, 1, 40, (s ≔ s + W[k])); s)", "BODY", "g(V) + h(V)",
     {"s", "V"}, true},
    // Sums of reals kept where a counter set to an integer was: sums and differences of entries, a real sum
    // overflowing (the tree's failure), a complex number in the counter, a real operand that assigns the counter.
    {"A ≔ ZeroMatrix(5); for(p, 1, 5, for(q, 1, 5, (A[p, q] ≔ p/q − 0.5))); s ≔ 0; t ≔ 0", "for(r, 1, 40, BODY)",
     "(s ≔ 0; t ≔ 3; for(c, 1, 5, (s ≔ s + A[mod(r, 5) + 1, c]; t ≔ t − A[c, 2])))", {"s", "t"}, true},
    {"s ≔ 0; x ≔ 1.0E4930", "for(r, 1, 40, BODY)", "(s ≔ 0; for(c, 1, 12, (s ≔ s + x⋅c)))", {"s"}, true},
    {"s ≔ 0; z ≔ 2 + 3⋅i", "for(r, 1, 40, BODY)", "(s ≔ if(odd(r), z, 1); for(c, 1, 5, (s ≔ s − c/2.0)))", {"s"},
     false},
    {"s ≔ 0", "for(r, 1, 40, BODY)", "(s ≔ 1; for(c, 1, 5, (s ≔ s + (s ≔ c⋅0.5; s + r))))", {"s"}, true},
    {"s ≔ 0; z ≔ 1 + i", "for(r, 1, 40, BODY)", "(s ≔ z⋅r; for(c, 1, 5, (s ≔ s + (s ≔ z⋅c; s)⋅2)))", {"s"}, true},
    // A short while loop whose body runs a loop, compiled at its first step: rationals in the inner sum (the
    // tree's steps), an index past a matrix's edge at the first step, a break of the inner loop and of the outer.
    {"s ≔ 0; m ≔ 0", "while(m < 5, BODY)", "(inc(m); for(k, 1, 3⋅m, (s ≔ s + k/2)))", {"s", "m"}, true},
    {"A ≔ ZeroMatrix(4); m ≔ 0", "while(m < 4, BODY)", "(inc(m); for(k, 1, 5, (A[m, k] ≔ k + m)))", {"A", "m"},
     false},
    {"s ≔ 0; m ≔ 0", "while(m < 6, BODY)", "(inc(m); for(k, 1, 10, (if(k > m, break()); s ≔ s + k)); if(s > 20, "
     "break()))", {"s", "m"}, true},
    // Such elements compared with a best-so-far of either type, which takes them in turn (3 and 3.0 equal), with a
    // real and an integer, every relation; a complex best (equal to none, ordered by none: the tree's failure at
    // its first order); a text among the elements read midway.
    {"L ≔ '(4, 2.5, 7, 1, 3, 9, 2, 8, 3.0); b ≔ 5; c ≔ 0; d ≔ 0", "for(n, 1, 45, BODY)",
     "(k ≔ mod(n, 9) + 1; if(L[k] < b, (b ≔ L[k]; inc(c))); if(b ≥ L[k] ∧ L[k] ≠ b, inc(d)); if(L[k] = b, "
     "(c ≔ c + 10)); if(L[k] ≤ n/4.0, inc(d)); if(L[k] > n − 38, (d ≔ d + 100)); if(n = 30, (b ≔ 9)))",
     {"b", "type(b)", "c", "d"}, true},
    {"L ≔ '(4, 2, 7, 1.5, 3, 9, 2.5, 8, 3.0); z ≔ 5; c ≔ 0", "for(n, 1, 45, BODY)",
     "(k ≔ mod(n, 9) + 1; if(n = 20, (z ≔ z + 2⋅i)); if(L[k] = z ∨ z ≠ L[k], inc(c)); if(n < 25, (z ≔ L[k]), "
     "if(L[k] < z, inc(c))))",
     {"z", "c"}, true},
    {"L ≔ '(4, 2, 7, 1.5, 3, 9, 2.5, 8, \"x\"); b ≔ 5; c ≔ 0", "for(n, 1, 40, BODY)",
     "(k ≔ if(n < 35, mod(n, 8) + 1, 9); if(L[k] < b, (b ≔ L[k]; inc(c))); if(n = 20, (b ≔ 6)))", {"b", "c"}, true},
    // Visited marks in a list of truths: tested negated in an if, a while and an and; an integer among them read
    // midway (the tree's answer to its negation).
    {"P ≔ compute(mod(3⋅k, 41), k, 1, 40); seen ≔ compute(false, k, 1, 40); c ≔ 0", "for(k, 1, 40, BODY)",
     "if(¬seen[k], (inc(c); j ≔ k; while(¬seen[j], (seen[j] ≔ true; j ≔ P[j]))))", {"c", "seen", "j"}, true},
    {"M ≔ '(true, false, false, true, false); c ≔ 0", "for(n, 1, 40, BODY)",
     "(if(¬M[mod(n, 5) + 1] ∧ n > 3, inc(c)); if(M[mod(n, 5) + 1] ∨ ¬M[1], (c ≔ c + 10)); if(n = 30, (M[2] ≔ 0)))",
     {"c", "M"}, true},
    // A matrix's entries by two indices read where they are kept: counted from the end when negative; a column
    // past the end, a row 0 (the tree's failures).
    {"A ≔ ZeroMatrix(4); s ≔ 0.0; p ≔ 1; q ≔ 1", "for(n, 1, 40, BODY)",
     "(p ≔ mod(n, 9) − 4; q ≔ mod(n⋅7, 9) − 4; if(p ≠ 0 ∧ q ≠ 0, (A[p, q] ≔ A[q, p] + n; s ≔ s + A[−1, q]; "
     "q ≔ −q; A[p, q] ≔ A[p, q] + 0.5)); if(n = 35, (s ≔ s + A[p, 5])))",
     {"s", "A", "q"}, true},
    {"A ≔ ZeroMatrix(3); s ≔ 0.0; z ≔ 1", "for(n, 1, 40, BODY)",
     "(A[z, mod(n, 3) + 1] ≔ n; s ≔ s + A[mod(n, 3) + 1, z]; if(n = 30, (z ≔ 0)))", {"s", "A", "z"}, true},
    // A loop compiled again at each step of a loop around it, each of its steps rewriting hundreds of marks, the
    // last one failing after them (undone through the log's room the run before left, then the tree's failure).
    {"L ≔ compute(false, k, 1, 300); c ≔ 0", "for(r, 1, 3, BODY)",
     "for(k, 1, 4, (for(j, 1, 300, (L[j] ≔ ¬L[j] ∨ j = k)); c ≔ c + 1/(r + k − 6)))", {"c", "L"}, true},
    // An op compared with a read or a constant of either type, each relation, in ifs and as truths read by and, or
    // and an assignment: integers and reals equal across types, an integer past 2^64's reals.
    {"c ≔ 0; b ≔ false; x ≔ 2.5; m ≔ 6; g ≔ 9007199254740993", "for(n, 1, 40, BODY)",
     "(if(mod(n, 7) = m, inc(c)); if(n/2 ≥ x, (c ≔ c + 10)); if(mod(n, 5) < x ∧ n⋅2 ≠ 14, (c ≔ c + 100)); "
     "b ≔ n − 20 > 0.0 ∨ mod(n, 9) ≤ 1; if(b, (c ≔ c + 1000)); if(g − n + 1 = g, inc(c)); if(n⋅0.5 = m, inc(c)))",
     {"c", "b"}, true},
    // Texts of no, one, two and three units compared in their slots, a last unit apart.
    {"W ≔ '(\"\", \"a\", \"ab\", \"ac\", \"abc\", \"abd\", \"b\"); c ≔ 0; t ≔ \"\"; u ≔ \"\"", "for(n, 0, 48, BODY)",
     "(t ≔ W[mod(n, 7) + 1]; u ≔ W[floor(n/7) + 1]; if(t = u, inc(c)); if(t ≠ u, (c ≔ c + 100)))", {"c"}, true},
};

class CompiledLoops : public ::testing::TestWithParam<TLoopCase> {};

TEST_P(CompiledLoops, GiveWhatTheTreeGives) {
  const TLoopCase& c = GetParam();
  for (const TFpMode mode : {TFpMode::fpWorker, TFpMode::fpGui}) {
    SCOPED_TRACE(mode == TFpMode::fpWorker ? "worker mode" : "GUI mode");
    TFpModeScope scope(mode);
    auto run = [&](const std::string& ABody, uint64_t& ASteps) {
      TKernelSession session;
      std::vector<std::string> texts{session.Eval(SetupText(c.Setup, ABody != c.Body))};
      const uint64_t before = TCompiledLoopBody::StepsRun();
      texts.push_back(session.Eval(WithBody(c.Loop, ABody)));
      ASteps = TCompiledLoopBody::StepsRun() - before;
      for (const char* r : c.Results) texts.push_back(session.Eval(r));
      return texts;
    };
    uint64_t compiledSteps = 0, treeSteps = 0;
    const std::vector<std::string> compiled = run(c.Body, compiledSteps);
    // The loops inside a body compile on their own: the reference runs on the tree alone.
    TCompiledLoopBody::TTreeOnlyScope treeOnly;
    const std::vector<std::string> tree = run(std::string("identity(") + c.Body + ")", treeSteps);
    EXPECT_EQ(compiled, tree);
    EXPECT_EQ(treeSteps, 0u);
    if (c.Compiles)
      EXPECT_GT(compiledSteps, 0u);
    else
      EXPECT_EQ(compiledSteps, 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Loops, CompiledLoops, ::testing::ValuesIn(LoopCases));

// Random bodies of the kinds that compile, calls of a user function among them, with operands near the edges the
// routines test (zero, negative bases, the integers' guards, exponents that leave the exact range or give
// rationals, quotients that are not whole, reals near overflow and underflow), against the tree. The
// results are compared to 19 digits, which tells apart reals a last bit apart.
class TRandomBody {
 public:
  virtual ~TRandomBody() = default;
  explicit TRandomBody(uint32_t ASeed) : FRandom(ASeed) {}

  std::string Operand() {
    static const char* const Operands[] = {
        "s", "t", "n", "0", "1", "2", "3", "-1", "7", "0.5", "-2.5", "1.25", "0.0", "4611686018427387902",
        "-4611686018427387903", "2147483647", "-2147483648", "3037000499", "1.0E-4000", "1.0E4000",
        "9223372036854775807"};
    return Operands[Pick(std::size(Operands))];
  }
  virtual std::string Expression(int ADepth) {
    if (ADepth == 0 || Pick(4) == 0) return Operand();
    switch (Pick(8)) {
      case 0: return "(" + Expression(ADepth - 1) + " + " + Expression(ADepth - 1) + ")";
      case 1: return "(" + Expression(ADepth - 1) + " - " + Expression(ADepth - 1) + ")";
      case 2: return "(" + Expression(ADepth - 1) + " ⋅ " + Expression(ADepth - 1) + ")";
      case 3: return "(" + Expression(ADepth - 1) + " / " + Expression(ADepth - 1) + ")";
      case 4: return "(" + Expression(ADepth - 1) + ")^" + Operand();
      case 5: return "-(" + Expression(ADepth - 1) + ")";
      case 6: return "f(" + Expression(ADepth - 1) + ", " + Expression(ADepth - 1) + ")";
      default: return "(" + Expression(ADepth - 1) + " + " + Expression(ADepth - 1) + " ⋅ " + Operand() + ")";
    }
  }
  std::string Body() {
    std::string body = "(";
    const size_t statements = 1 + Pick(3);
    for (size_t i = 0; i < statements; ++i) {
      if (i > 0) body += "; ";
      body += std::string(Pick(2) ? "s" : "t") + " ≔ " + Expression(3);
    }
    return body + ")";
  }
  std::string Start() { return Pick(2) ? std::to_string(static_cast<int>(Pick(7)) - 3) : "1.5"; }

 private:
  std::mt19937 FRandom;
  size_t Pick(size_t AChoices) { return std::uniform_int_distribution<size_t>(0, AChoices - 1)(FRandom); }

 protected:
  size_t Choose(size_t AChoices) { return Pick(AChoices); }
};

// The branching shapes over the same operands: comparisons and their chains, if with one and two branches,
// the connectives (whose later operands may store), boolean variables, elements of a list given to a function.
class TRandomBranchingBody : public TRandomBody {
 public:
  using TRandomBody::TRandomBody;

  // Calls of the functions with typed routines among the arithmetic: real and integer results, domains, the
  // rounding functions' 64-bit range, mod by zero; and of some without, which run through their own bodies.
  std::string Expression(int ADepth) override {
    static const char* const Functions[] = {"sin", "cos", "tan", "exp", "ln", "sqrt", "arcsin", "arccosh", "abs",
                                            "floor", "ceil", "round", "trunc", "tanh", "gamma", "erf"};
    if (ADepth > 0 && Choose(4) == 0) {
      if (Choose(4) == 0) return "mod(" + Expression(ADepth - 1) + ", " + Expression(ADepth - 1) + ")";
      if (Choose(5) == 0) {
        switch (Choose(3)) {
          case 0: return "sgn(" + Expression(ADepth - 1) + ")";
          case 1: return "lcm(" + Expression(ADepth - 1) + ", " + Operand() + ")";
          default: return "clamp(" + Expression(ADepth - 1) + ", -3, " + Operand() + ")";
        }
      }
      // Elements of a list handed to a function, some past its ends, some of the other number type; its length.
      if (Choose(6) == 0)
        return Choose(3) ? "el(L, n − " + std::to_string(static_cast<int>(Choose(140)) - 10) + ")" : "length(L)";
      return std::string(Functions[Choose(std::size(Functions))]) + "(" + Expression(ADepth - 1) + ")";
    }
    return TRandomBody::Expression(ADepth);
  }

  std::string Condition(int ADepth) {
    static const char* const Relations[] = {" < ", " ≤ ", " > ", " ≥ ", " = ", " ≠ "};
    switch (Choose(ADepth == 0 ? 3 : 6)) {
      case 0: return Expression(1) + Relations[Choose(6)] + Expression(1);
      case 1: return Expression(1) + Relations[Choose(4)] + Expression(1) + Relations[Choose(4)] + Operand();
      case 2: return Choose(2) ? "b" : "¬b";
      case 3: return "(" + Condition(ADepth - 1) + " ∧ " + Condition(ADepth - 1) + ")";
      case 4: return "(" + Condition(ADepth - 1) + " ∨ (b ≔ " + Condition(ADepth - 1) + "))";
      default: return "not(" + Condition(ADepth - 1) + ")";
    }
  }
  virtual std::string Statement() {
    const std::string target = Choose(2) ? "s" : "t";
    switch (Choose(Choose(8) ? 4 : 5)) {
      case 0: return "if(" + Condition(2) + ", (" + target + " ≔ " + Expression(2) + "))";
      case 1: return "if(" + Condition(2) + ", (s ≔ " + Expression(2) + "), (t ≔ " + Expression(2) + "))";
      case 2: return target + " ≔ if(" + Condition(2) + ", " + Expression(2) + ", " + Expression(2) + ")";
      case 3: return "b ≔ " + Condition(2);
      // The loop's own signals, now and then.
      default: return "if(" + Condition(1) + (Choose(2) ? ", continue())" : ", break())");
    }
  }
  std::string Body() {
    std::string body = "(";
    const size_t statements = 1 + Choose(3);
    for (size_t i = 0; i < statements; ++i) body += (i > 0 ? "; " : "") + Statement();
    return body + ")";
  }
};

// The same with a structure's members (a member of a member, a truth, a counter, now and then one the structure
// lacks), a list's elements (indices past either end among them, counters), the elements of a list's lists and the
// members of a list's structures read, assigned and counted; inner loops left by break(2).
class TRandomContainerBody : public TRandomBranchingBody {
 public:
  using TRandomBranchingBody::TRandomBranchingBody;

  std::string Index() {
    switch (Choose(4)) {
      case 0: return "1 + mod(n, 20)";
      case 1: return "n − " + std::to_string(static_cast<int>(Choose(120)) - 10);
      case 2: return std::to_string(static_cast<int>(Choose(44)) - 22);
      default: return "1 + mod(" + Expression(1) + ", 20)";
    }
  }
  std::string Expression(int ADepth) override {
    if (ADepth > 0 && Choose(5) == 0) {
      switch (Choose(11)) {
        case 0:
        case 1: return "p.x";
        case 2: return "p.q.y";
        case 3: return "p.n";
        case 4: return Choose(8) ? "W[" + Index() + "]" : "p.z";
        case 5: return "R[" + Index() + "].x";
        case 6: return "R[" + Index() + "].y";
        case 7: return "M[" + Index() + "][" + Index() + "]";
        default: return "W[" + Index() + "]";
      }
    }
    return TRandomBranchingBody::Expression(ADepth);
  }
  std::string Statement() override {
    switch (Choose(14)) {
      case 12: return "inc(R[" + Index() + "].x, " + Operand() + ")";
      case 13: return Choose(2) ? "inc(M[" + Index() + "][" + Index() + "])" : "dec(M[" + Index() + "][" + Index() + "], 2)";
      case 0: return "p.x ≔ " + Expression(2);
      case 1: return "p.q.y ≔ " + Expression(2);
      case 2: return Choose(2) ? "inc(p.n)" : "dec(p.n, " + Operand() + ")";
      case 3: return "p.f ≔ " + (Choose(2) ? Condition(1) : std::string("¬p.f"));
      case 4: return "W[" + Index() + "] ≔ " + Expression(2);
      case 5: return "if(p.f ∨ " + Condition(1) + ", (W[" + Index() + "] ≔ " + Expression(1) + "))";
      case 6: return "R[" + Index() + "].y ≔ " + Expression(2);
      case 7: return "inc(W[" + Index() + "], " + Operand() + ")";
      case 8: return "M[" + Index() + "][" + Index() + "] ≔ " + Expression(2);
      case 9:
        return "for(j, 1, " + std::to_string(Choose(4)) + ", (" + Statement() + "; if(" + Condition(1) +
               (Choose(2) ? ", break(2))))" : ", break())))");
      default: return TRandomBranchingBody::Statement();
    }
  }
};

TEST(CompiledLoopsRandom, RandomContainerBodiesGiveWhatTheTreeGives) {
  TKernelSession compiledSession, treeSession;
  uint64_t compiledSteps = 0;
  for (uint32_t seed = 1; seed <= 800; ++seed) {
    TRandomContainerBody random(seed);
    const std::string setup = "f ≔ (a, b) ↦ a ⋅ b - a / (b + s); el ≔ (A, k) ↦ A[k]; "
                              "L ≔ compute(if(mod(k, 3) = 0, k / 2.0, k − 30), k, 1, 60); "
                              "W ≔ compute(if(mod(k, 4) = 0, k / 2.0, k), k, 1, 20); "
                              "R ≔ compute(struct(\"x\": k, \"y\": k / 4.0), k, 1, 10); "
                              "M ≔ compute(compute(if(mod(i + j, 3) = 0, i / 2.0, i⋅j), j, 1, 20), i, 1, 20); s ≔ " +
                              random.Start() + "; t ≔ " + random.Start() + "; b ≔ " + (seed % 2 ? "true" : "false") +
                              "; p ≔ struct(\"x\": " + random.Start() +
                              ", \"q\": struct(\"y\": 0.5), \"n\": 0, \"f\": true)";
    const std::string body = random.Body();
    const std::string loop = seed % 3 ? "for(n, -30, 100, BODY)" : "n ≔ -30; while(n < 100, (n ≔ n + 1; BODY))";
    SCOPED_TRACE("seed " + std::to_string(seed) + ": " + setup + "; " + WithBody(loop, body));
    for (const TFpMode mode : {TFpMode::fpWorker, TFpMode::fpGui}) {
      TFpModeScope scope(mode);
      auto run = [&](TKernelSession& ASession, const std::string& ABody) {
        ASession.Reset();
        std::vector<std::string> texts{ASession.Eval(setup), ASession.Eval(WithBody(loop, ABody))};
        for (const char* r : {"s", "t", "p.x", "p.q.y"}) texts.push_back(ASession.Eval(std::string("AsSingleLine(") + r + " \\ 19)"));
        for (const char* r : {"b", "p.n", "p.f", "AsSingleLine(compute(W[k] \\ 19, k, 1, 20) \\ 30)",
                              "AsSingleLine(compute(R[k].y \\ 19, k, 1, 10) \\ 30)",
                              "AsSingleLine(compute(∑(M[i][j], j, 1, 20) \\ 19, i, 1, 20) \\ 30)"})
          texts.push_back(ASession.Eval(r));
        return texts;
      };
      const uint64_t before = TCompiledLoopBody::StepsRun();
      const std::vector<std::string> compiled = run(compiledSession, body);
      compiledSteps += TCompiledLoopBody::StepsRun() - before;
      EXPECT_EQ(compiled, run(treeSession, "identity(" + body + ")")) << (mode == TFpMode::fpWorker ? "worker" : "GUI");
    }
  }
  EXPECT_GT(compiledSteps, 5000u);
}

// The branching shapes with exact rationals among the operands and the starts: quotients of integers that do
// not divide evenly (negative denominators, numerators near the integers' guards), so that rationals come out
// whole, leave 64 bits, divide by zero and meet reals, powers and comparisons. The values' types are compared too:
// the rational 1/1 is no integer.
class TRandomRationalBody : public TRandomBranchingBody {
 public:
  using TRandomBranchingBody::TRandomBranchingBody;

  std::string Expression(int ADepth) override {
    static const char* const Rationals[] = {"1/3",     "(−5/7)",         "(n/4)", "(6/3)", "(1/−3)", "(0/5)",
                                            "(n/(n − 7))", "(4611686018427387903/5)", "(3/(2⋅n + 1))",
                                            "(2/3)^mod(n, 5)", "2^(−mod(n, 4))", "(n/6)^(mod(n, 3) − 1)"};
    if (Choose(4) == 0) return Rationals[Choose(std::size(Rationals))];
    return TRandomBranchingBody::Expression(ADepth);
  }
  std::string RationalStart() {
    static const char* const Starts[] = {"1/3", "−2/5", "0", "3", "1.5", "7/2"};
    return Starts[Choose(std::size(Starts))];
  }
};

TEST(CompiledLoopsRandom, RandomRationalBodiesGiveWhatTheTreeGives) {
  TKernelSession compiledSession, treeSession;
  uint64_t compiledSteps = 0;
  for (uint32_t seed = 1; seed <= 600; ++seed) {
    TRandomRationalBody random(seed);
    const std::string setup = "f ≔ (a, b) ↦ a ⋅ b - a / (b + s); el ≔ (A, k) ↦ A[k]; "
                              "L ≔ compute(if(mod(k, 3) = 0, k / 2.0, k − 30), k, 1, 60); s ≔ " +
                              random.RationalStart() + "; t ≔ " + random.RationalStart() + "; b ≔ " +
                              (seed % 2 ? "true" : "false");
    const std::string body = random.Body();
    const std::string loop = seed % 3 ? "for(n, -30, 100, BODY)" : "n ≔ -30; while(n < 100, (n ≔ n + 1; BODY))";
    SCOPED_TRACE("seed " + std::to_string(seed) + ": " + setup + "; " + WithBody(loop, body));
    for (const TFpMode mode : {TFpMode::fpWorker, TFpMode::fpGui}) {
      TFpModeScope scope(mode);
      auto run = [&](TKernelSession& ASession, const std::string& ABody) {
        ASession.Reset();
        std::vector<std::string> texts{ASession.Eval(setup), ASession.Eval(WithBody(loop, ABody))};
        for (const char* r : {"AsSingleLine(s \\ 19)", "AsSingleLine(t \\ 19)", "type(s)", "type(t)", "b"})
          texts.push_back(ASession.Eval(r));
        return texts;
      };
      const uint64_t before = TCompiledLoopBody::StepsRun();
      const std::vector<std::string> compiled = run(compiledSession, body);
      compiledSteps += TCompiledLoopBody::StepsRun() - before;
      EXPECT_EQ(compiled, run(treeSession, "identity(" + body + ")")) << (mode == TFpMode::fpWorker ? "worker" : "GUI");
    }
  }
  EXPECT_GT(compiledSteps, 5000u);
}

// The same with whole lists: lists assigned from one another (moved where only list assignments reach the
// source), with a number behind, made from numbers, extended by append and VarAppend, their elements read (past
// either end now and then), written, counted and swapped, a list of lists among them; steps failing after some
// of that (a division by zero), inner loops and breaks.
class TRandomListBody : public TRandomBody {
 public:
  using TRandomBody::TRandomBody;

  std::string List() { return std::string(1, "ABCW"[Choose(Choose(6) ? 3 : 4)]); }
  std::string Number() {
    static const char* const Numbers[] = {"n", "s", "2", "0.5", "n ⋅ 3", "n / 4.0"};
    return Numbers[Choose(std::size(Numbers))];
  }
  std::string Index() {
    switch (Choose(4)) {
      case 0: return "1";
      case 1: return "-1";
      case 2: return "1 + mod(n, 4)";
      default: return std::to_string(static_cast<int>(Choose(5)) - 2);
    }
  }
  std::string Statement(int ADepth) {
    const std::string x = List();
    std::string y = List();
    while (y == x) y = List();
    switch (Choose(ADepth > 0 ? 15 : 13)) {
      case 0:
      case 1: return x + " ≔ " + y;
      case 2:
      case 3: return x + " ≔ append(" + y + ", " + Number() + ")";
      case 4: return x + " ≔ append(" + x + ", " + Number() + ")";
      case 5: return x + " ≔ '(" + Number() + (Choose(2) ? ", " + Number() : "") + ")";
      case 6: return Choose(4) ? "VarAppend(" + x + ", " + Number() + ")" : x + " ≔ '()";
      case 7: return "s ≔ s + " + x + "[" + Index() + "]";
      case 8: return "s ≔ s + length(" + x + ")";
      case 9: return x + "[" + Index() + "] ≔ " + Number();
      case 10: return Choose(2) ? "VarSwap(" + x + ", 1, -1)" : "inc(" + x + "[" + Index() + "])";
      case 11: return "s ≔ s + W[" + Index() + "][" + Index() + "]";
      case 12: return "s ≔ s + 1.0 / (n − " + std::to_string(Choose(40)) + ")";
      case 13: return "for(j, 1, " + std::to_string(1 + Choose(3)) + ", " + Statements(ADepth - 1) + ")";
      default: return "if(n > " + std::to_string(Choose(60)) + ", break())";
    }
  }
  std::string Statements(int ADepth) {
    std::string body = "(";
    const size_t statements = 1 + Choose(5);
    for (size_t i = 0; i < statements; ++i) body += (i > 0 ? "; " : "") + Statement(ADepth);
    return body + ")";
  }
};

TEST(CompiledLoopsRandom, RandomListBodiesGiveWhatTheTreeGives) {
  TKernelSession compiledSession, treeSession;
  uint64_t compiledSteps = 0;
  for (uint32_t seed = 1; seed <= 800; ++seed) {
    TRandomListBody random(seed);
    const std::string setup = "A ≔ '(1, 2); B ≔ '(3); C ≔ SequenceList(4); W ≔ '('(1, 2), '(3, 4.5)); s ≔ 0";
    const std::string body = random.Statements(1);
    const std::string loop = seed % 3 ? "for(n, -30, 60, BODY)" : "for(r, 1, 3, for(n, -10, 20, BODY))";
    SCOPED_TRACE("seed " + std::to_string(seed) + ": " + setup + "; " + WithBody(loop, body));
    for (const TFpMode mode : {TFpMode::fpWorker, TFpMode::fpGui}) {
      TFpModeScope scope(mode);
      auto run = [&](TKernelSession& ASession, const std::string& ABody) {
        ASession.Reset();
        std::vector<std::string> texts{ASession.Eval(setup), ASession.Eval(WithBody(loop, ABody))};
        for (const char* r : {"AsSingleLine(s \\ 19)", "A", "B", "C", "W"}) texts.push_back(ASession.Eval(r));
        return texts;
      };
      const uint64_t before = TCompiledLoopBody::StepsRun();
      const std::vector<std::string> compiled = run(compiledSession, body);
      compiledSteps += TCompiledLoopBody::StepsRun() - before;
      EXPECT_EQ(compiled, run(treeSession, "identity(" + body + ")")) << (mode == TFpMode::fpWorker ? "worker" : "GUI");
    }
  }
  EXPECT_GT(compiledSteps, 5000u);
}

// The same with elements removed and inserted among those statements: by VarRemove and VarInsert, and by remove,
// insert and rest of the list itself or of another (moved away or owed a list's first elements), at either end,
// inside and outside.
class TRandomRemovingListBody : public TRandomListBody {
 public:
  using TRandomListBody::TRandomListBody;

  std::string Statement(int ADepth) {
    if (Choose(3)) return TRandomListBody::Statement(ADepth);
    const std::string x = List();
    std::string y = List();
    while (y == x) y = List();
    const std::string index = Choose(2) ? Index() : "1 + mod(n, 7)";
    switch (Choose(7)) {
      case 0: return "VarRemove(" + x + ", " + index + ")";
      case 1: return x + " ≔ remove(" + x + ", " + index + ")";
      case 2: return x + " ≔ remove(" + y + ", " + index + ")";
      case 3: return "VarInsert(" + x + ", " + index + ", " + Number() + ")";
      case 4: return x + " ≔ insert(" + x + ", " + index + ", " + Number() + ")";
      case 5: return x + " ≔ insert(" + y + ", " + index + ", " + Number() + ")";
      default: return x + " ≔ rest(" + (Choose(2) ? x : y) + ")";
    }
  }
  std::string Statements(int ADepth) {
    std::string body = "(";
    const size_t statements = 1 + Choose(5);
    for (size_t i = 0; i < statements; ++i) body += (i > 0 ? "; " : "") + Statement(ADepth);
    return body + ")";
  }
};

TEST(CompiledLoopsRandom, RandomRemovingListBodiesGiveWhatTheTreeGives) {
  TKernelSession compiledSession, treeSession;
  uint64_t compiledSteps = 0;
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    TRandomRemovingListBody random(seed);
    const std::string setup =
        "A ≔ SequenceList(30); B ≔ '(3); C ≔ SequenceList(4); W ≔ '('(1, 2), '(3, 4.5), '(5)); s ≔ 0; n ≔ -30";
    const std::string body = random.Statements(1);
    const std::string loop = seed % 3 ? "for(n, -30, 60, BODY)" : "while(n < 60 ∧ length(A) > 2, (inc(n); BODY))";
    SCOPED_TRACE("seed " + std::to_string(seed) + ": " + setup + "; " + WithBody(loop, body));
    for (const TFpMode mode : {TFpMode::fpWorker, TFpMode::fpGui}) {
      TFpModeScope scope(mode);
      auto run = [&](TKernelSession& ASession, const std::string& ABody) {
        ASession.Reset();
        std::vector<std::string> texts{ASession.Eval(setup), ASession.Eval(WithBody(loop, ABody))};
        for (const char* r : {"AsSingleLine(s \\ 19)", "A", "B", "C", "W"}) texts.push_back(ASession.Eval(r));
        return texts;
      };
      const uint64_t before = TCompiledLoopBody::StepsRun();
      const std::vector<std::string> compiled = run(compiledSession, body);
      compiledSteps += TCompiledLoopBody::StepsRun() - before;
      EXPECT_EQ(compiled, run(treeSession, "identity(" + body + ")")) << (mode == TFpMode::fpWorker ? "worker" : "GUI");
    }
  }
  EXPECT_GT(compiledSteps, 20000u);
}

// The same with texts: characters read (outside the text now and then), strings assigned and extended at either
// end, compared, searched and made by string functions.
class TRandomTextBody : public TRandomBranchingBody {
 public:
  using TRandomBranchingBody::TRandomBranchingBody;

  std::string Index() {
    switch (Choose(4)) {
      case 0: return "1 + mod(n, 5)";
      case 1: return "-1";
      case 2: return "n − 40";
      default: return std::to_string(static_cast<int>(Choose(6)) - 2);
    }
  }
  std::string Text() {
    switch (Choose(8)) {
      case 0: return "a[" + Index() + "]";
      case 1: return "r[" + Index() + "]";
      case 2: return "\"ab\"";
      case 3: return "w";
      case 4: return "UpperCase(w)";
      case 5: return "chr(97 + mod(n, 5))";
      case 6: return "a";
      default: return "\"\"";
    }
  }
  std::string Statement() override {
    switch (Choose(9)) {
      case 0: return "r ≔ " + Text() + " + r";
      case 1: return "r ≔ r + " + Text();
      case 2: return "w ≔ " + Text();
      case 3: return "if(" + Text() + (Choose(2) ? " = " : " ≠ ") + Text() + ", (s ≔ s + 1))";
      case 4: return "s ≔ s + StringPos(r, " + Text() + ")";
      case 5: return "if(StringContains(a, " + Text() + "), (t ≔ t + 1), (t ≔ t − 1))";
      case 6: return "t ≔ t + StringCount(r, " + Text() + ", \"i\")";
      default: return TRandomBranchingBody::Statement();
    }
  }
};

TEST(CompiledLoopsRandom, RandomTextBodiesGiveWhatTheTreeGives) {
  TKernelSession compiledSession, treeSession;
  uint64_t compiledSteps = 0;
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    TRandomTextBody random(seed);
    const std::string setup = "f ≔ (a, b) ↦ a ⋅ b - a / (b + s); a ≔ \"abcAb\"; r ≔ \"\"; w ≔ \"b\"; s ≔ " +
                              random.Start() + "; t ≔ " + random.Start() + "; b ≔ " + (seed % 2 ? "true" : "false");
    const std::string body = random.Body();
    const std::string loop = seed % 3 ? "for(n, -30, 100, BODY)" : "n ≔ -30; while(n < 100, (n ≔ n + 1; BODY))";
    SCOPED_TRACE("seed " + std::to_string(seed) + ": " + setup + "; " + WithBody(loop, body));
    for (const TFpMode mode : {TFpMode::fpWorker, TFpMode::fpGui}) {
      TFpModeScope scope(mode);
      auto run = [&](TKernelSession& ASession, const std::string& ABody) {
        ASession.Reset();
        std::vector<std::string> texts{ASession.Eval(setup), ASession.Eval(WithBody(loop, ABody))};
        for (const char* v : {"AsSingleLine(s \\ 19)", "AsSingleLine(t \\ 19)", "b", "r", "w", "a"})
          texts.push_back(ASession.Eval(v));
        return texts;
      };
      const uint64_t before = TCompiledLoopBody::StepsRun();
      const std::vector<std::string> compiled = run(compiledSession, body);
      compiledSteps += TCompiledLoopBody::StepsRun() - before;
      EXPECT_EQ(compiled, run(treeSession, "identity(" + body + ")")) << (mode == TFpMode::fpWorker ? "worker" : "GUI");
    }
  }
  EXPECT_GT(compiledSteps, 5000u);
}

TEST(CompiledLoopsRandom, RandomBranchingBodiesGiveWhatTheTreeGives) {
  TKernelSession compiledSession, treeSession;
  uint64_t compiledSteps = 0;
  for (uint32_t seed = 1; seed <= 1000; ++seed) {
    TRandomBranchingBody random(seed);
    const std::string setup = "f ≔ (a, b) ↦ a ⋅ b - a / (b + s); el ≔ (A, k) ↦ A[k]; "
                              "L ≔ compute(if(mod(k, 3) = 0, k / 2.0, k − 30), k, 1, 60); s ≔ " +
                              random.Start() + "; t ≔ " +
                              random.Start() + "; b ≔ " + (seed % 2 ? "true" : "false");
    const std::string body = random.Body();
    const std::string loop = seed % 3 ? "for(n, -30, 100, BODY)" : "n ≔ -30; while(n < 100, (n ≔ n + 1; BODY))";
    SCOPED_TRACE("seed " + std::to_string(seed) + ": " + setup + "; " + WithBody(loop, body));
    for (const TFpMode mode : {TFpMode::fpWorker, TFpMode::fpGui}) {
      TFpModeScope scope(mode);
      auto run = [&](TKernelSession& ASession, const std::string& ABody) {
        ASession.Reset();
        return std::vector<std::string>{ASession.Eval(setup), ASession.Eval(WithBody(loop, ABody)),
                                        ASession.Eval("AsSingleLine(s \\ 19)"), ASession.Eval("AsSingleLine(t \\ 19)"),
                                        ASession.Eval("b")};
      };
      const uint64_t before = TCompiledLoopBody::StepsRun();
      const std::vector<std::string> compiled = run(compiledSession, body);
      compiledSteps += TCompiledLoopBody::StepsRun() - before;
      EXPECT_EQ(compiled, run(treeSession, "identity(" + body + ")")) << (mode == TFpMode::fpWorker ? "worker" : "GUI");
    }
  }
  EXPECT_GT(compiledSteps, 5000u);
}

TEST(CompiledLoopsRandom, RandomBodiesGiveWhatTheTreeGives) {
  TKernelSession compiledSession, treeSession;
  uint64_t compiledSteps = 0;
  for (uint32_t seed = 1; seed <= 1500; ++seed) {
    TRandomBody random(seed);
    const std::string setup =
        "f ≔ (a, b) ↦ a ⋅ b - a / (b + s); s ≔ " + random.Start() + "; t ≔ " + random.Start();
    const std::string body = random.Body();
    const std::string loop = seed % 3 ? "for(n, -30, 100, BODY)" : "n ≔ -30; while(n < 100, (n ≔ n + 1; BODY))";
    SCOPED_TRACE("seed " + std::to_string(seed) + ": " + setup + "; " + WithBody(loop, body));
    for (const TFpMode mode : {TFpMode::fpWorker, TFpMode::fpGui}) {
      TFpModeScope scope(mode);
      auto run = [&](TKernelSession& ASession, const std::string& ABody) {
        ASession.Reset();
        return std::vector<std::string>{ASession.Eval(setup), ASession.Eval(WithBody(loop, ABody)),
                                        ASession.Eval("AsSingleLine(s \\ 19)"), ASession.Eval("AsSingleLine(t \\ 19)")};
      };
      const uint64_t before = TCompiledLoopBody::StepsRun();
      const std::vector<std::string> compiled = run(compiledSession, body);
      compiledSteps += TCompiledLoopBody::StepsRun() - before;
      EXPECT_EQ(compiled, run(treeSession, "identity(" + body + ")")) << (mode == TFpMode::fpWorker ? "worker" : "GUI");
    }
  }
  // Most bodies fail or leave the integers and reals early, but enough run compiled to make the comparison count.
  EXPECT_GT(compiledSteps, 5000u);
}

// Random bodies of complex numbers with integers and reals (zeros of both signs, parts near overflow, integers at
// their guards): the four operations, small powers, abs, negation, equality and an order (which the tree refuses
// for complex numbers), variables given a number of another kind, a real summing abs, against the tree to the
// last bit of each part.
TEST(CompiledLoopsRandom, RandomComplexBodiesGiveWhatTheTreeGives) {
  TKernelSession compiledSession, treeSession;
  uint64_t compiledSteps = 0;
  for (uint32_t seed = 1; seed <= 800; ++seed) {
    std::mt19937 random(seed);
    const auto pick = [&random](size_t AChoices) {
      return std::uniform_int_distribution<size_t>(0, AChoices - 1)(random);
    };
    const std::function<std::string(int)> expression = [&](int ADepth) -> std::string {
      static const char* const Operands[] = {"z", "w", "i", "n", "0", "2", "-1", "0.5", "-1.5", "0.0", "(−0.0)",
                                             "1.0E2000", "4611686018427387902", "(1 − i)", "(0.5⋅i)", "z", "w"};
      if (ADepth == 0 || pick(4) == 0) return Operands[pick(std::size(Operands))];
      const std::string a = expression(ADepth - 1);
      switch (pick(9)) {
        case 0: return "(" + a + " + " + expression(ADepth - 1) + ")";
        case 1: return "(" + a + " − " + expression(ADepth - 1) + ")";
        case 2: return "(" + a + " ⋅ " + expression(ADepth - 1) + ")";
        case 3: return "(" + a + " / " + expression(ADepth - 1) + ")";
        case 4: return "(" + a + ")^2";
        case 5: return "(" + a + ")^" + std::to_string(3 + pick(10));
        case 6: return "−(" + a + ")";
        case 7: return "abs(" + a + ")";
        default: return "(" + a + " + " + expression(ADepth - 1) + " ⋅ i)";
      }
    };
    const auto statement = [&]() -> std::string {
      const std::string target = pick(2) ? "z" : "w";
      switch (pick(7)) {
        case 0: return "if(" + expression(1) + " = " + expression(1) + ", (z ≔ " + expression(2) + "))";
        case 1:
          return "if(" + expression(1) + " ≠ " + expression(1) + ", (w ≔ " + expression(2) + "), (z ≔ " +
                 expression(2) + "))";
        case 2: return "if(abs(" + expression(2) + ") ≤ " + expression(1) + ", (" + target + " ≔ " + expression(2) + "))";
        case 3: return "s ≔ s + abs(" + expression(2) + ")";
        case 4: return "if(n > 50, if(" + expression(1) + " < 1, (w ≔ 0)))";
        default: return target + " ≔ " + expression(3);
      }
    };
    std::string body = "(";
    for (size_t k = 0, statements = 1 + pick(3); k < statements; ++k) body += (k > 0 ? "; " : "") + statement();
    body += ")";
    static const char* const Starts[] = {"0", "0.5", "2 − i", "(−0.0) ⋅ i"};
    const std::string setup =
        QB_BITS "z ≔ 1 + i; w ≔ " + std::string(Starts[pick(std::size(Starts))]) + "; s ≔ 0.0";
    const std::string loop = "for(n, -30, 60, BODY)";
    SCOPED_TRACE("seed " + std::to_string(seed) + ": " + setup + "; " + WithBody(loop, body));
    for (const TFpMode mode : {TFpMode::fpWorker, TFpMode::fpGui}) {
      TFpModeScope scope(mode);
      auto run = [&](TKernelSession& ASession, const std::string& ABody) {
        ASession.Reset();
        std::vector<std::string> texts{ASession.Eval(setup), ASession.Eval(WithBody(loop, ABody))};
        for (const char* r : {"AsSingleLine(z \\ 19)", "Bits(Re(z))", "Bits(Im(z))", "AsSingleLine(1/Im(z))",
                              "AsSingleLine(w \\ 19)", "Bits(Re(w))", "Bits(Im(w))", "AsSingleLine(1/Im(w))",
                              "AsSingleLine(s \\ 19)", "type(z)", "type(w)"})
          texts.push_back(ASession.Eval(r));
        return texts;
      };
      const uint64_t before = TCompiledLoopBody::StepsRun();
      const std::vector<std::string> compiled = run(compiledSession, body);
      compiledSteps += TCompiledLoopBody::StepsRun() - before;
      EXPECT_EQ(compiled, run(treeSession, "identity(" + body + ")")) << (mode == TFpMode::fpWorker ? "worker" : "GUI");
    }
  }
  EXPECT_GT(compiledSteps, 20000u);
}

// A call of a recursive function from the tree runs compiled; each gives what the tree alone gives and leaves the
// variables the same.
struct TCallCase {
  const char* Setup;
  std::vector<const char*> Calls;
};

void PrintTo(const TCallCase& C, std::ostream* os) { *os << C.Setup; }

const TCallCase CallCases[] = {
    {"fib ≔ n ↦ if(n < 2, n, fib(n − 1) + fib(n − 2))", {"fib(0)", "fib(1)", "fib(20)", "fib(20.0)"}},
    {"F ≔ n ↦ if(n < 1, 0.25, F(n − 1) + F(n − 1))", {"F(12)", "F(2.5)"}},
    {"A ≔ (m, n) ↦ if(m = 0, n + 1, if(n = 0, A(m − 1, 1), A(m − 1, A(m, n − 1))))",
     {"A(2, 3)", "A(3, 3)", "A(3, 4)", "A(2, 80)", "A(2, 100)"}},
    // A recursion inside a loop or a ∑ of its own body: each frame's loop reads its own variable after the calls.
    {"f ≔ r ↦ if(r > 3, 0, (for(k, 1, 20, (w ≔ f(r + 1); VarAppend(L, 10⋅r + k))); 0)); L ≔ '()",
     {"f(1)", "length(L)", "sum(L)", "L[4] + L[−1]", "for(n, 1, 20, (L ≔ '(); f(3); c ≔ c + sum(L)))"}},
    {"N ≔ 5; C ≔ compute(0, k, 1, N); q ≔ r ↦ if(r > N, 1, ∑(if(C[j] = 0, (C[j] ≔ 1; v ≔ q(r + 1); C[j] ≔ 0; v), "
     "0), j, 1, N))",
     {"q(1)", "for(n, 1, 20, (c ≔ c + q(2)))", "C"}},
    {"N ≔ 5; C ≔ compute(0, k, 1, N); p ≔ r ↦ if(r > N, 1, (for(j, 1, N, if(C[j] = 0, (C[j] ≔ 1; VarAppend(L, j); "
     "p(r + 1); C[j] ≔ 0))); 0)); L ≔ '()",
     {"p(1)", "length(L)", "sum(L)", "L[100] + L[−1]"}},
    // The recursion limit: the compiled form leaves a call that would come near it to the tree, which answers.
    {"g ≔ n ↦ if(n = 0, 0, 1 + g(n − 1))",
     {"g(50)", "g(100)", "g(120)", "g(126)", "g(127)", "g(128)", "g(150)", "g(165)", "g(166)", "g(167)", "g(168)",
      "g(169)", "g(170)", "g(171)", "g(200)", "g(1000)", "for(n, 1, 20, g(n ⋅ 10))",
      // From a loop's body, which starts the recursion deeper: up to the limit and past it.
      "s ≔ 0; for(n, 140, 180, (s ≔ s + g(n))); s", "s", "s ≔ 0; for(n, 1, 40, (s ≔ s + n + g(150 + mod(n, 20)))); s",
      "s", "s ≔ 0; for(n, 1, 40, (s ≔ s + if(n < 30, g(n + 130), 0))); s"}},
    // Failures inside: a division by zero at the bottom, integers leaving their exact range on the way up.
    {"q ≔ n ↦ if(n < 1, 1/0, q(n − 1))", {"q(10)"}},
    {"p ≔ n ↦ if(n < 1, 1, 3 ⋅ p(n − 1))", {"p(30)", "p(45)", "p(100)"}},
    // A name the calls make: read after the recursive call (the innermost call's value), the calls failing after
    // the inner ones stored it (the tree's call makes it), never reached.
    {"d ≔ n ↦ if(n < 1, 0, (v ≔ n; d(n − 1) + v))", {"d(10)", "v", "d(0)", "d(20)", "v"}},
    {"e ≔ n ↦ if(n < 1, 1, (v ≔ 3 ⋅ e(n − 1); v))", {"e(45)", "v", "e(30)", "v"}},
    {"g2 ≔ n ↦ if(n < 1, 0, if(n > 100, (z ≔ n; z), g2(n − 1) + 1))", {"g2(10)", "z", "g2(102)", "z"}},
    // A captured value, a variable stored by every call at the bottom, a boolean parameter.
    {"a ≔ 3; r ≔ n ↦ if(n < 1, a, r(n − 1) + a)", {"r(10)", "r(0)"}},
    {"w ≔ n ↦ if(n < 1, (c ≔ c + 1; 0), w(n − 1) + w(n − 1))", {"w(6)"}},
    {"b ≔ (n, t) ↦ if(n = 0, t, b(n − 1, ¬t))", {"b(7, true)", "b(8, false)"}},
    // A list as an argument, read in place: integers, reals, a text among them, an index past either end.
    {"L ≔ SequenceList(100); rs ≔ (A, k) ↦ if(k > length(A), 0, A[k] + rs(A, k + 1)); "
     "rr ≔ (A, k) ↦ if(k > length(A), 0.0, A[k] + rr(A, k + 1))",
     {"rs(L, 1)", "rs(L, 60)", "rs(L, -3)", "rs(L, 101)", "rr(compute(k / 4.0, k, 1, 50), 1)",
      "rs(compute(if(k = 30, \"a\", k), k, 1, 50), 1)", "rr(L, 1)"}},
    // A built-in function without a typed routine inside a recursion, up to the recursion limit and past it.
    {"h ≔ n ↦ if(n = 0, 0, lcm(n, 2) − sgn(n) + h(n − 1))", {"h(50)", "h(166)", "h(170)", "h(171)", "h(1000)"}},
    // A recursion over a non-number is left to the tree.
    {"s ≔ n ↦ if(n < 1, \"\", s(n − 1) + \"x\")", {"s(5)"}},
    // The compiled form kept for the next call: the function redefined (another body, another arity), a function
    // it calls redefined or replaced by a number, a variable it reads changed in value and type, deleted and made
    // again, a list it reads replaced, edited and replaced by a number, a variable it stores protected, a text it
    // reads changed, arguments of other types, calls from deeper up to the recursion limit.
    {"fib ≔ n ↦ if(n < 2, n, fib(n − 1) + fib(n − 2))",
     {"fib(15)", "fib(16)", "fib ≔ n ↦ if(n < 2, 1, fib(n − 1) + fib(n − 2))", "fib(15)",
      "fib ≔ (n, m) ↦ if(n < 2, m, fib(n − 1, m) + fib(n − 2, m))", "fib(15, 2)", "fib(15)", "fib(15, 0.5)"}},
    {"sq ≔ x ↦ x⋅x; t ≔ n ↦ if(n < 1, 0, sq(n) + t(n − 1))",
     {"t(20)", "sq ≔ x ↦ x + 0.5", "t(20)", "sq ≔ x ↦ \"a\"", "t(20)", "sq ≔ 3", "t(20)", "sq ≔ x ↦ x", "t(20)",
      "t(20.0)", "t(true)", "t(20)"}},
    {"a ≔ 3; r ≔ n ↦ if(n < 1, a, r(n − 1) + a)",
     {"r(10)", "a ≔ 4", "r(10)", "a ≔ 2.5", "r(10)", "a ≔ true", "r(10)", "a ≔ 10^18", "r(10)", "delete(a)", "r(10)",
      "a ≔ 7", "r(10)", "a ≔ ord(\"a\")", "r(10)", "a ≔ 1", "r(10)"}},
    {"fibm ≔ n ↦ if(n ≤ 2, 1, if(memo[n] > 0, memo[n], (memo[n] ≔ fibm(n − 1) + fibm(n − 2))))",
     {"memo ≔ compute(0, k, 1, 60); fibm(60)", "memo[30]", "memo ≔ compute(0, k, 1, 60); fibm(50)", "memo[30] ≔ 7",
      "memo[31] ≔ 0", "fibm(40)", "memo[40]", "memo ≔ compute(0.5 − 0.5, k, 1, 60); fibm(60)", "memo ≔ 5", "fibm(60)",
      "memo ≔ compute(0, k, 1, 20); fibm(30)", "memo"}},
    {"w ≔ n ↦ if(n < 1, (c ≔ c + 1; 0), w(n − 1) + w(n − 1))",
     {"w(6)", "c", "protect(c)", "w(6)", "c", "unprotect(c)", "w(6)", "c", "c ≔ 1.5", "w(6)", "c"}},
    {"T ≔ \"abc\"; q ≔ n ↦ if(n < 1, length(T), q(n − 1) + 1)",
     {"q(5)", "T ≔ \"abcdef\"", "q(5)", "T ≔ 5", "q(5)", "T ≔ \"\"", "q(5)"}},
    {"g ≔ n ↦ if(n = 0, 0, 1 + g(n − 1))",
     {"g(100)", "g(168)", "g(169)", "g(170)", "g(100)", "identity(identity(identity(g(166))))",
      "identity(identity(identity(g(170))))", "g(171)", "g(100)", "for(n, 1, 3, identity(g(165 + n)))", "g(10)"}},
    // Recursions that build lists: quicksort by filter (texts, reals, truths, a list and integers with a format
    // of their own among the elements), flattening by accumulate, a power set by apply, permutations (a function
    // made inside a function made in place), a tree walk summing leaves, a merge of two lists.
    {"L ≔ compute(mod(k⋅7919, 10007), k, 1, 300); qs ≔ A ↦ if(length(A) ≤ 1, A, catenate(qs(filter(rest(A), x ↦ "
     "x < A[1])), '(A[1]), qs(filter(rest(A), x ↦ x ≥ A[1]))))",
     {"S ≔ qs(L); S = sort(L)", "S[1] + S[300]", "qs('())", "qs('(4))", "qs('(3, 1, 3, 2, 1))", "qs(L)[150]",
      "qs('(3, \"a\", 1))", "qs('(3, 2.5, 1))", "qs('(3, true, 1))", "qs('(3, '(1), 1))", "qs('(ord(\"c\"), ord(\"a\"), ord(\"b\")))",
      "qs(5)", "qs(\"abc\")", "L"}},
    {"N ≔ compute(compute('(k, '(j, '(k + j))), j, 1, 4), k, 1, 5); fl ≔ A ↦ if(IsList(A), accumulate(A, '(), "
     "(a, b) ↦ catenate(a, fl(b))), '(A))",
     {"F ≔ fl(N); length(F)", "F", "fl(5)", "fl('())", "fl('('(), '('())))", "fl('(1, \"a\", '(2.5, '(true, {3}))))",
      "fl('(ord(\"z\"), '(x ↦ x)))", "N"}},
    {"ps ≔ A ↦ if(length(A) = 0, '('()), catenate(ps(rest(A)), apply(ps(rest(A)), s ↦ catenate('(A[1]), s))))",
     {"ps('(1, 2, 3))", "length(ps(SequenceList(10)))", "ps('())", "ps(\"ab\")"}},
    {"pm ≔ A ↦ if(length(A) ≤ 1, '(A), accumulate(A, '(), (r, x) ↦ catenate(r, apply(pm(filter(A, y ↦ y ≠ x)), "
     "p ↦ catenate('(x), p)))))",
     {"pm('(1, 2, 3))", "length(pm(SequenceList(6)))", "pm('(1, 1))"}},
    {"sm ≔ A ↦ if(IsList(A), accumulate(A, 0, (a, b) ↦ a + sm(b)), A)",
     {"sm('(1, '(2, 3), '('(4)), '()))", "sm('(1, '(2.5)))", "sm('(2^62, '(2^62)))", "sm('(1, \"a\"))"}},
    {"mg ≔ (A, B) ↦ if(length(A) = 0, B, if(length(B) = 0, A, if(A[1] ≤ B[1], catenate('(A[1]), mg(rest(A), B)), "
     "append(catenate('(B[1]), mg(A, rest(B))), 0))))",
     {"mg('(1, 4, 9), '(2, 3, 10, 11))", "mg('(), '(1))", "mg(SequenceList(40), SequenceList(40))",
      // Merge sort by halves: first and last of a count, floor of a quotient; mod of integers.
      "ms ≔ A ↦ if(length(A) ≤ 1, A, mg(ms(first(A, floor(length(A) / 2))), ms(last(A, length(A) − floor(length(A) "
      "/ 2)))))",
      "ms(compute(mod(k⋅7919, 101), k, 1, 40))", "ms('(3, 1, 2.5))", "ms('())",
      "hv ≔ (A, d) ↦ if(length(A) ≤ 1, A, catenate(hv(first(A, floor(length(A) / d)), d), '(mod(−7, d)), "
      "hv(last(A, floor(length(A) / d)), d)))",
      "hv(SequenceList(9), 2)", "hv(SequenceList(9), 3)", "hv(SequenceList(9), 0)", "hv(SequenceList(9), −2)",
      "hv(SequenceList(3), 1)"}},
    // A failure in the middle of the recursion (an element past the end, rest of an empty list, a comparison of a
    // text) is the tree's, as is the recursion limit, from the top and from deeper down.
    {"ix ≔ A ↦ if(length(A) ≤ 1, A, catenate('(A[3]), ix(rest(A)))); er ≔ A ↦ if(length(A) = 3, rest('()), "
     "catenate('(A[1]), er(rest(A)))); dd ≔ n ↦ if(n = 0, '(), catenate('(n), dd(n − 1)))",
     {"ix(SequenceList(8))", "er(SequenceList(9))", "er('(1, 2))", "length(dd(150))", "length(dd(165))",
      "length(dd(168))", "length(dd(169))", "length(dd(170))", "length(dd(171))", "dd(300)",
      "identity(identity(length(dd(168))))", "for(k, 160, 172, (c ≔ c + length(dd(k))))",
      "nest ≔ n ↦ if(n = 0, '(0), '(nest(n − 1)))", "length(nest(50))", "fl ≔ A ↦ if(IsList(A), accumulate(A, "
      "'(), (a, b) ↦ catenate(a, fl(b))), '(A))", "fl(nest(40))", "fl(nest(100))", "fl(nest(200))"}},
    // A parameter of a function made in place named as the enclosing one's, a function that reads a value it
    // captured or a variable (the tree's), a list that limits its length.
    {"sh ≔ A ↦ if(length(A) = 0, A, catenate(filter(A, A ↦ A > 1), sh(rest(A)))); mk ≔ t ↦ (A ↦ filter(A, x ↦ x > "
     "t)); g ≔ mk(2); gv ≔ A ↦ if(length(A) = 0, '(), catenate(filter(A, x ↦ x > T), gv(rest(A)))); T ≔ 2; "
     "M ≔ SequenceList(4); SetMaxLen(M, 6)",
     {"sh('(1, 2, 3))", "g('(1, 2, 3))", "gv('(1, 2, 3))", "T ≔ 0", "gv('(1, 2, 3))", "sh(M)", "M", "sh('(M, 2))"}},
    // A function made in place reading a parameter that changes from call to call, and the function and the
    // functions it calls redefined, replaced by a number or by a function of another kind between calls.
    {"ab ≔ (A, t) ↦ if(length(A) = 0, '(), catenate(filter(A, x ↦ x > t), apply(ab(rest(A), t + 1), y ↦ y − t)))",
     {"ab(SequenceList(6), 2)", "ab(SequenceList(6), -1)", "ab('(1, 2), 2^63 − 1)", "ab(SequenceList(4), 1.5)"}},
    {"ev ≔ A ↦ filter(A, x ↦ mod(x, 2) = 0); h ≔ A ↦ if(length(A) = 0, A, catenate(g(A), h(rest(A)))); "
     "g ≔ A ↦ '(A[1] ⋅ 2)",
     {"h('(1, 2, 3))", "g ≔ A ↦ '(A[1], 0)", "h('(1, 2, 3))", "g ≔ 5", "h('(1, 2, 3))", "g ≔ A ↦ A[1] ⋅ 2",
      "h('(1, 2, 3))", "g ≔ A ↦ rest(A)", "h('(1, 2, 3))", "h ≔ A ↦ if(length(A) = 0, '(9), h(rest(A)))",
      "h('(1, 2, 3))", "delete(g)", "h ≔ A ↦ if(length(A) = 0, A, catenate(g(A), h(rest(A))))", "h('(1, 2))",
      "g ≔ A ↦ '(A[1])", "h('(1, 2))"}},
    // Recursions over lists whose value is a number or a truth: sums that leave 64 bits or overflow as reals (∞
    // in GUI mode, a failure in worker mode), reals beside integers, max and min, texts compared, an element of
    // another kind met midway, the recursion limit.
    {"sm ≔ A ↦ if(length(A) = 0, 0, first(A) + sm(rest(A))); mx ≔ A ↦ if(length(A) = 1, first(A), max(first(A), "
     "mx(rest(A)))); mn ≔ A ↦ if(length(A) = 1, first(A), min(mn(rest(A)), first(A))); cnt ≔ (A, x) ↦ "
     "if(length(A) = 0, 0, if(first(A) = x, 1, 0) + cnt(rest(A), x)); ng ≔ A ↦ if(length(A) = 0, 0.5, −first(A) "
     "− ng(rest(A)))",
     {"sm(SequenceList(100))", "sm('(1, 2.5, −3))", "sm('())", "sm('(2^62, 2^62))", "sm('(2^62, 2^62, 1.5))",
      "sm('(10.0^4900, 10.0^4900))", "sm('(6.0⋅10.0^4931, 6.0⋅10.0^4931, 1))", "sm('(10.0^4900, −10.0^4900, 10.0^4900))", "sm('(1, \"a\", 2))",
      "sm('(1, '(2)))", "sm('(1, true))", "sm(compute(k/3, k, 1, 5))", "sm(SequenceList(160))",
      "sm(SequenceList(170))", "sm(SequenceList(300))", "mx('(3, 7.5, 2))", "mx('(3, 2, 3.0))", "mx('(3.0, 3))",
      "mn('(3, 7.5, 2, −1.25))", "mx('())", "mx('(1, \"b\"))", "mx('(1, 2/3))", "ng('(1, 2.5, 4))",
      "ng('(−2^63, 1))", "cnt('(\"a\", \"b\", \"a\"), \"a\")", "cnt('(\"a\", 1, 1.0), 1)",
      "cnt('(1, '(1), 2), 1)", "cnt('(true, 1), true)", "cnt('(\"a\", \"A\"), \"a\")",
      "for(k, 1, 20, (c ≔ c + cnt(compute(mod(j, 3), j, 1, k), 2)))"}},
    // A dot product of reals, a sorted test by ∧, binary search by halves with first and last of a count.
    {"dp ≔ (A, B) ↦ if(length(A) = 0, 0.0, first(A)⋅first(B) + dp(rest(A), rest(B))); srt ≔ A ↦ if(length(A) ≤ 1, "
     "true, first(A) ≤ A[2] ∧ srt(rest(A))); bs ≔ (A, x) ↦ if(length(A) = 1, first(A) = x, if(x ≤ "
     "last(first(A, floor(length(A)/2))), bs(first(A, floor(length(A)/2)), x), bs(last(A, length(A) − "
     "floor(length(A)/2)), x))); S ≔ compute(3⋅k, k, 1, 50)",
     {"dp(compute(k/8.0, k, 1, 50), compute(k/7.0, k, 1, 50))", "dp('(1, 2), '(3, 4))", "dp('(1, 2), '(3))",
      "dp('(1.0⋅10^3000, 2), '(1.0⋅10^3000, 1))", "dp('(0.1, 2), '(3, 1.0⋅10^−4940))", "srt(S)",
      "srt('(1, 3, 2))", "srt('(1.5, 2, 2.0, 7))", "srt('(1.5, \"x\"))", "srt('(3, 2, \"x\"))", "srt('())",
      "bs(S, 21)", "bs(S, 22)", "bs(S, 150)", "bs(S, 3.0)", "bs(S, \"x\")", "bs('(), 1)",
      "for(q, 1, 60, if(bs(S, q), inc(c)))"}},
    // Variables read by the body: anew at each read, changed or deleted between calls, a loop's variable, a
    // constant named as a variable.
    {"t ≔ 5; ca ≔ A ↦ if(length(A) = 0, 0, if(first(A) > t, 1, 0) + ca(rest(A))); cv ≔ A ↦ if(length(A) = 0, 0, "
     "k + cv(rest(A))); tr ≔ A ↦ if(length(A) = 0, true, false ∨ tr(rest(A)))",
     {"ca(SequenceList(10))", "t ≔ 2.5", "ca(SequenceList(10))", "t ≔ \"x\"", "ca(SequenceList(3))", "delete(t)",
      "ca(SequenceList(3))", "t ≔ '(1)", "ca(SequenceList(3))", "t ≔ 8", "for(j, 1, 12, (c ≔ c + ca(SequenceList(j))))",
      "cv(SequenceList(3))", "for(k, 1, 5, (c ≔ c + cv(SequenceList(k))))", "k ≔ 1.5", "cv(SequenceList(4))",
      "tr(SequenceList(5))", "k ≔ cv", "cv(SequenceList(2))",
      // A value captured beside a variable of the same name.
      "mk ≔ t ↦ (A ↦ if(length(A) = 0, 0, if(first(A) > t, 1, 0) + h(rest(A)))); h ≔ mk(2); t ≔ 4",
      "h(SequenceList(5))", "h ≔ mk(2.5)", "h(SequenceList(5))", "h ≔ mk(\"a\")", "h(SequenceList(2))",
      "h ≔ mk('(1))", "h(SequenceList(2))"}},
    // filter, apply and accumulate of a function by its name, redefined or replaced between calls, and near the
    // recursion limit; a filter by a comparison with a real or of elements that are reals or texts.
    {"ev ≔ x ↦ mod(x, 2) = 0; fe ≔ A ↦ if(length(A) = 0, 0, length(filter(A, ev)) + fe(rest(A))); sq ≔ x ↦ x⋅x; "
     "ap ≔ A ↦ if(length(A) = 0, 0, last(apply(A, sq)) + ap(rest(A))); ad ≔ (a, b) ↦ a + b; ac ≔ A ↦ "
     "accumulate(A, 0, ad); fr ≔ A ↦ if(length(A) = 0, '(), catenate(filter(A, x ↦ x > 1.5), fr(rest(A)))); "
     "fl ≔ (A, t) ↦ if(length(A) = 0, '(), catenate(filter(A, x ↦ x < t), fl(rest(A), t)))",
     {"fe(SequenceList(10))", "ap('(1, 2.5, 3))", "ac('(1, 2, 3.5))", "ac('(1, \"a\"))", "ev ≔ x ↦ x > 3",
      "fe(SequenceList(10))", "fe(SequenceList(160))", "fe(SequenceList(165))", "fe(SequenceList(168))",
      "fe(SequenceList(170))", "ev ≔ x ↦ x", "fe(SequenceList(3))", "ev ≔ (a, b) ↦ a", "fe(SequenceList(3))",
      "ev ≔ 5", "fe(SequenceList(3))", "delete(ev)", "fe(SequenceList(3))", "ev ≔ x ↦ x ≠ 2", "fe(SequenceList(4))",
      "sq ≔ x ↦ '(x)", "ap('(1, 2))", "ad ≔ (a, b) ↦ max(a, b)", "ac('(1, 7, 3.5))", "fr('(1, 2.5, 2))",
      "fr('(1, \"a\"))", "fl('(1, 2.5, 2, −1), 2)", "fl('(1, 2, 3), 2.5)", "fl('(\"a\", 1), 2)"}},
    // A function handed over as an argument and called by its parameter: by name, made in place (anew for each
    // call of a loop), of another count of arguments, a built-in function, a number, near the recursion limit.
    {"cp ≔ (A, p) ↦ if(length(A) = 0, 0, if(p(first(A)), 1, 0) + cp(rest(A), p)); ev ≔ x ↦ mod(x, 2) = 0; od ≔ "
     "x ↦ mod(x, 2) = 1; two ≔ (a, b) ↦ a; sp ≔ v ↦ v[1] > 1",
     {"cp(SequenceList(10), ev)", "cp(SequenceList(10), od)", "cp(SequenceList(10), x ↦ x > 7)",
      "cp(SequenceList(10), two)", "cp(SequenceList(3), 5)", "cp('(1, 2.5), ev)", "cp(SequenceList(10), IsPrime)",
      "cp('('(1, 2), '(2, 3)), sp)", "cp('('(1, 2), '(2, 3)), two)", "cp(SequenceList(165), ev)",
      "cp(SequenceList(170), ev)", "ev ≔ x ↦ x > 5", "cp(SequenceList(10), ev)",
      "for(k, 1, 30, (c ≔ c + cp(SequenceList(5), y ↦ y > mod(k, 6))))",
      "cp(SequenceList(4), x ↦ cp(SequenceList(x), od) > 1)", "cp(SequenceList(4), cp)"}},
};

class CompiledCalls : public ::testing::TestWithParam<TCallCase> {};

TEST_P(CompiledCalls, GiveWhatTheTreeGives) {
  const TCallCase& c = GetParam();
  for (const TFpMode mode : {TFpMode::fpWorker, TFpMode::fpGui}) {
    SCOPED_TRACE(mode == TFpMode::fpWorker ? "worker mode" : "GUI mode");
    TFpModeScope scope(mode);
    auto run = [&] {
      TKernelSession session;
      session.Eval("c ≔ 0");
      session.Eval(c.Setup);
      std::vector<std::string> texts;
      for (const char* call : c.Calls) texts.push_back(session.Eval(call));
      texts.push_back(session.Eval("c"));
      return texts;
    };
    const std::vector<std::string> compiled = run();
    TCompiledLoopBody::TTreeOnlyScope treeOnly;
    EXPECT_EQ(compiled, run());
  }
}

INSTANTIATE_TEST_SUITE_P(Calls, CompiledCalls, ::testing::ValuesIn(CallCases));

TEST(CompiledCalls, ARecursionRunsCompiledAndGoesNoDeeperThanTheTree) {
  TKernelSession session;
  session.Eval("fib ≔ n ↦ if(n < 2, n, fib(n − 1) + fib(n − 2)); g ≔ n ↦ if(n = 0, 0, 1 + g(n − 1))");
  const uint64_t before = TCompiledLoopBody::StepsRun();
  EXPECT_EQ(session.Eval("fib(25)"), "75025");
  EXPECT_GT(TCompiledLoopBody::StepsRun(), before);
  EXPECT_EQ(session.Eval("g(1000)"), "failure: Too deep recursion.");
  // A recursion a few levels short of the limit still runs compiled: each frame counts the levels down to its
  // call, not the body's whole height.
  const uint64_t deep = TCompiledLoopBody::StepsRun();
  EXPECT_EQ(session.Eval("g(160)"), "160");
  EXPECT_GT(TCompiledLoopBody::StepsRun(), deep);
}

// A mutual recursion counts the levels of both bodies down to each call, as the tree does: it runs compiled far
// down, and near the limit and past it answers as the tree does, from a loop and called from the tree.
TEST(CompiledCalls, AMutualRecursionCountsTheLevelsOfBothBodies) {
  for (const TFpMode mode : {TFpMode::fpWorker, TFpMode::fpGui}) {
    SCOPED_TRACE(mode == TFpMode::fpWorker ? "worker mode" : "GUI mode");
    TFpModeScope scope(mode);
    uint64_t treeNodes = 0, compiledNodes = 0;
    const auto run = [&] {
      TKernelSession session;
      session.Eval("ev ≔ n ↦ if(n = 0, true, od(n − 1)); od ≔ n ↦ if(n = 0, false, ev(n − 1)); "
                   "f ≔ n ↦ if(n = 0, 0, 1 + m(n − 1)); m ≔ n ↦ if(n = 0, 0, 2 + f(n − 1)); c ≔ 0; s ≔ 0");
      std::vector<std::string> texts;
      const uint64_t tree = TCompiledLoopBody::TreeNodesRun(), compiled = TCompiledLoopBody::CompiledNodesRun();
      texts.push_back(session.Eval("for(n, 160, 200, (c ≔ c + if(ev(n), n, 0))); c"));
      treeNodes = TCompiledLoopBody::TreeNodesRun() - tree;
      compiledNodes = TCompiledLoopBody::CompiledNodesRun() - compiled;
      texts.push_back(session.Eval("c ≔ 0; for(n, 240, 262, (c ≔ c + if(ev(n), n, 0))); c"));
      texts.push_back(session.Eval("c"));
      texts.push_back(session.Eval("for(n, 150, 200, (s ≔ s + f(n))); s"));
      texts.push_back(session.Eval("s"));
      for (int n = 246; n <= 258; ++n) texts.push_back(session.Eval("ev(" + std::to_string(n) + ")"));
      for (int n = 160; n <= 175; ++n) texts.push_back(session.Eval("f(" + std::to_string(n) + ")"));
      return texts;
    };
    const std::vector<std::string> compiled = run();
    // All but the loop's first steps run compiled, calls and all, where the counts are built in (both stay 0 in
    // other builds).
    if (treeNodes + compiledNodes > 0) {
      EXPECT_LT(treeNodes * 10, compiledNodes);
    }
    EXPECT_EQ(compiled[0], "3780");
    TCompiledLoopBody::TTreeOnlyScope treeOnly;
    EXPECT_EQ(compiled, run());
  }
}

// A loop whose first step makes the list of pairs that a walk inside it reads (the walk compiled on the tree at
// that step) compiles from its second step.
TEST(CompiledLoopsFirstRun, AWalkOverPairsMadeByTheFirstStepCompilesAfterIt) {
  uint64_t treeNodes = 0, compiledNodes = 0;
  const auto run = [&] {
    TKernelSession session;
    session.Eval("A ≔ SequenceList(60); B ≔ compute(k^2, k, 1, 60); s ≔ 0");
    const uint64_t tree = TCompiledLoopBody::TreeNodesRun(), compiled = TCompiledLoopBody::CompiledNodesRun();
    const std::string value = session.Eval(
        "for(r, 1, 40, (Z ≔ compute('(A[k], B[k]), k, 1, length(A)); ForEach(Z, z, (s ≔ s + z[1]⋅z[2])))); s");
    treeNodes = TCompiledLoopBody::TreeNodesRun() - tree;
    compiledNodes = TCompiledLoopBody::CompiledNodesRun() - compiled;
    return std::vector<std::string>{value, session.Eval("Z[60]")};
  };
  const std::vector<std::string> compiled = run();
  // The counts are built in where the benchmarks are (both stay 0 in other builds).
  if (treeNodes + compiledNodes > 0) {
    EXPECT_LT(treeNodes * 10, compiledNodes);
  }
  TCompiledLoopBody::TTreeOnlyScope treeOnly;
  EXPECT_EQ(compiled, run());
}

// Partitions counted in a list whose integers leave 64 bits midway: the reals among them are written back as
// sums of elements of both types in compiled steps (the loop ran on the tree from the first real on).
TEST(CompiledLoopsFirstRun, ElementsOfBothNumberTypesWrittenBackRunCompiled) {
  uint64_t treeNodes = 0, compiledNodes = 0;
  const auto run = [&] {
    TKernelSession session;
    session.Eval("N ≔ 500; p ≔ compute(0, k, 0, N); p[1] ≔ 1");
    const uint64_t tree = TCompiledLoopBody::TreeNodesRun(), compiled = TCompiledLoopBody::CompiledNodesRun();
    const std::string value =
        session.Eval("for(k, 1, N, for(n, k, N, (p[n + 1] ≔ p[n + 1] + p[n − k + 1]))); p[N + 1]");
    treeNodes = TCompiledLoopBody::TreeNodesRun() - tree;
    compiledNodes = TCompiledLoopBody::CompiledNodesRun() - compiled;
    return std::vector<std::string>{value, session.Eval("p[400]"), session.Eval("p[401]"), session.Eval("p[402]")};
  };
  const std::vector<std::string> compiled = run();
  if (treeNodes + compiledNodes > 0) {
    EXPECT_LT(treeNodes * 10, compiledNodes);
  }
  EXPECT_EQ(compiled[0], "2.30016503257⋅10^21");
  TCompiledLoopBody::TTreeOnlyScope treeOnly;
  EXPECT_EQ(compiled, run());
}

// A recursion whose body makes a name runs compiled from its first call (the tree would make it at its first store).
TEST(CompiledLoopsFirstRun, ARecursionMakingANameRunsCompiledAtItsFirstCall) {
  uint64_t treeNodes = 0, compiledNodes = 0;
  const auto run = [&] {
    TKernelSession session;
    session.Eval("d ≔ n ↦ if(n < 1, 0, (v ≔ d(n − 1) + n; v))");
    const uint64_t tree = TCompiledLoopBody::TreeNodesRun(), compiled = TCompiledLoopBody::CompiledNodesRun();
    const std::string value = session.Eval("d(25)");
    treeNodes = TCompiledLoopBody::TreeNodesRun() - tree;
    compiledNodes = TCompiledLoopBody::CompiledNodesRun() - compiled;
    return std::vector<std::string>{value, session.Eval("v")};
  };
  const std::vector<std::string> compiled = run();
  if (treeNodes + compiledNodes > 0) {
    EXPECT_LT(treeNodes * 10, compiledNodes);
  }
  TCompiledLoopBody::TTreeOnlyScope treeOnly;
  EXPECT_EQ(compiled, run());
}

// A recursion that builds lists runs compiled, also a few levels short of the recursion limit, and leaves a call
// that would reach it, or meets a value it does not take, to the tree.
TEST(CompiledCalls, ARecursionOverListsRunsCompiled) {
  TKernelSession session;
  session.Eval("L ≔ compute(mod(k⋅7919, 10007), k, 1, 200); qs ≔ A ↦ if(length(A) ≤ 1, A, catenate(qs(filter("
               "rest(A), x ↦ x < A[1])), '(A[1]), qs(filter(rest(A), x ↦ x ≥ A[1])))); dd ≔ n ↦ if(n = 0, '(), "
               "catenate('(n), dd(n − 1)))");
  const auto compiled = [&](const char* ACall, const char* AExpected) {
    const uint64_t before = TCompiledListRecursion::CallsRun();
    EXPECT_EQ(session.Eval(ACall), AExpected) << ACall;
    return TCompiledListRecursion::CallsRun() > before;
  };
  EXPECT_TRUE(compiled("qs(L)[100]", "5013"));
  // The second call reads L where it is kept.
  EXPECT_TRUE(compiled("qs(L)[1]", "48"));
  EXPECT_TRUE(compiled("length(dd(165))", "165"));
  // Values that are numbers or truths, of lists of integers and reals, and a variable read.
  session.Eval("sm ≔ A ↦ if(length(A) = 0, 0, first(A) + sm(rest(A))); mx ≔ A ↦ if(length(A) = 1, first(A), "
               "max(first(A), mx(rest(A)))); dp ≔ (A, B) ↦ if(length(A) = 0, 0.0, first(A)⋅first(B) + dp(rest(A), "
               "rest(B))); srt ≔ A ↦ if(length(A) ≤ 1, true, first(A) ≤ A[2] ∧ srt(rest(A))); t ≔ 150; ca ≔ A ↦ "
               "if(length(A) = 0, 0, if(first(A) > t, 1, 0) + ca(rest(A))); M ≔ compute(L[k], k, 1, 100)");
  EXPECT_TRUE(compiled("sm(M)", "503328"));
  EXPECT_TRUE(compiled("mx(M)", "9930"));
  EXPECT_TRUE(compiled("dp(compute(k/8.0, k, 1, 100), compute(k/8.0, k, 1, 100))", "5286.71875"));
  EXPECT_TRUE(compiled("srt(sort(M))", "true"));
  EXPECT_TRUE(compiled("ca(SequenceList(160))", "10"));
  // A value the function captured when it was made.
  session.Eval("mk ≔ t ↦ (A ↦ if(length(A) = 0, 0, if(first(A) > t, 1, 0) + g(rest(A)))); g ≔ mk(2)");
  EXPECT_TRUE(compiled("g(SequenceList(5))", "3"));
  // A predicate handed over as an argument.
  session.Eval("cp ≔ (A, p) ↦ if(length(A) = 0, 0, if(p(first(A)), 1, 0) + cp(rest(A), p)); ev ≔ x ↦ mod(x, 2) = 0");
  EXPECT_TRUE(compiled("cp(M, ev)", "48"));
  EXPECT_FALSE(compiled("dd(200)", "failure: Too deep recursion."));
  EXPECT_FALSE(compiled("qs('(2, \"a\"))", "failure: Invalid function arguments."));
  TCompiledLoopBody::TTreeOnlyScope treeOnly;
  EXPECT_FALSE(compiled("qs(L)[100]", "5013"));
}

// A predicate by its name whose body is deep reaches the recursion limit where the tree reaches it.
TEST(CompiledCalls, APredicateByNameCountsItsLevelsAsTheTree) {
  std::string predicate = "mod(x, 2) = 0";
  for (int i = 0; i < 60; ++i) predicate = "not(" + predicate + ")";
  for (const TFpMode mode : {TFpMode::fpWorker, TFpMode::fpGui}) {
    TFpModeScope scope(mode);
    const auto run = [&] {
      TKernelSession session;
      session.Eval("ew ≔ x ↦ " + predicate + "; fw ≔ A ↦ if(length(A) = 0, 0, length(filter(A, ew)) + fw(rest(A)))");
      std::vector<std::string> texts;
      for (int k = 148; k <= 156; ++k) texts.push_back(session.Eval("fw(SequenceList(" + std::to_string(k) + "))"));
      return texts;
    };
    const uint64_t before = TCompiledListRecursion::CallsRun();
    const std::vector<std::string> compiled = run();
    EXPECT_GT(TCompiledListRecursion::CallsRun(), before);
    TCompiledLoopBody::TTreeOnlyScope treeOnly;
    EXPECT_EQ(compiled, run());
  }
}

// CustomSort's comparison runs compiled for two numbers: the order, the failures and the variables it reads are
// the tree's. Lists mix integers with reals and texts, comparisons that fall back for some pairs (a rational, a
// quotient by zero, a boolean), that are no consistent order, that call a function or store a variable.
TEST(CompiledComparisons, SortAsTheTreeSorts) {
  const char* const setup =
      "L ≔ compute(mod(k⋅7919, 10007) − 5000, k, 1, 300); R ≔ compute(if(mod(k, 7) = 0, k / 3.0, k), k, 1, 300); "
      "T ≔ compute(if(k = 150, \"a\", k), k, 1, 300); d ≔ 3; w ≔ (a, b) ↦ mod(a, 10) − mod(b, 10); c ≔ 0";
  const char* const sorts[] = {
      "CustomSort(L, left − right)",
      "CustomSort(L, right − left)",
      "CustomSort(R, left − right)",
      "CustomSort(R, (left − right)⋅1.5)",
      "CustomSort(T, left − right)",
      "CustomSort(L, if(mod(left, 2) < mod(right, 2), −1, left − right))",
      "CustomSort(L, w(left, right))",
      "CustomSort(L, mod(left, d) − mod(right, d))",
      "CustomSort(L, (left − right) / 7)",
      "CustomSort(L, 1 / (left − right + 3))",
      "CustomSort(L, left > right)",
      "CustomSort(L, (c ≔ c + 1; left − right))",
      "CustomSort(L, abs(left) − abs(right) + if(left = 17, 1/0, 0))",
  };
  for (const TFpMode mode : {TFpMode::fpWorker, TFpMode::fpGui}) {
    SCOPED_TRACE(mode == TFpMode::fpWorker ? "worker mode" : "GUI mode");
    TFpModeScope scope(mode);
    auto run = [&](uint64_t& ASteps) {
      TKernelSession session;
      session.Eval(setup);
      std::vector<std::string> texts;
      const uint64_t before = TCompiledLoopBody::StepsRun();
      for (const char* sort : sorts) texts.push_back(session.Eval(sort));
      ASteps = TCompiledLoopBody::StepsRun() - before;
      texts.push_back(session.Eval("c"));
      return texts;
    };
    uint64_t compiledSteps = 0, treeSteps = 0;
    const std::vector<std::string> compiled = run(compiledSteps);
    TCompiledLoopBody::TTreeOnlyScope treeOnly;
    EXPECT_EQ(compiled, run(treeSteps));
    EXPECT_GT(compiledSteps, 0u);
    EXPECT_EQ(treeSteps, 0u);
  }
}

// A user function a built-in calls for each element runs compiled for numbers: the values (their texts, which
// tell rationals from reals), the failures and the variables afterwards are the tree's. Integers, reals, a text and
// truths among the elements; images that are rationals, leave the integers, fail or are no truth where a truth is
// wanted; bodies that store, read a variable, recurse, or take two parameters where one argument goes in.
TEST(CompiledFunctionValues, GiveWhatTheTreeGives) {
  const char* const setup =
      "L ≔ SequenceList(200); R ≔ compute(k / 8.0, k, 1, 200); T ≔ compute(if(k = 150, \"a\", k), k, 1, 200); "
      "B ≔ compute(odd(k), k, 1, 40); d ≔ 7; c ≔ 0; fib ≔ n ↦ if(n < 2, n, fib(n − 1) + fib(n − 2))";
  const char* const calls[] = {
      "apply(L, x ↦ x^2 + 1)",
      "apply(R, x ↦ 2⋅x − 1)",
      "apply(T, x ↦ x + 1)",
      "apply(L, x ↦ x / 4)",
      "apply(L, x ↦ 3^x)",
      "apply(L, x ↦ mod(x, d) + sin(x))",
      "apply(SequenceList(25), fib)",
      "apply(L, x ↦ 1 / (x − 100))",
      "apply(L, (a, b) ↦ a + b)",
      "apply(B, x ↦ ¬x)",
      "apply(L, x ↦ (c ≔ c + 1; x))",
      "apply(L, x ↦ undefined + x)",
      "filter(L, x ↦ mod(x, 3) = 0)",
      "filter(R, x ↦ x > 10 ∧ x < 12)",
      "filter(L, x ↦ x)",
      "filter(L, x ↦ if(x < 150, x > 140, 1))",
      "filter(T, x ↦ x > 100)",
      "count(L, x ↦ mod(x, d) = 1)",
      "exists(L, x ↦ x^2 = 144)",
      "ForAll(R, x ↦ x > 0)",
      "indices(L, x ↦ mod(x, 50) = 0)",
      "RemoveIf(L, x ↦ x < 190)",
      "ApplyIf(L, x ↦ −x, x ↦ x > 195)",
      "accumulate(L, 0, (a, b) ↦ a + b⋅b)",
      "accumulate(R, 1.0, (a, b) ↦ a⋅0.5 + b)",
      "accumulate(L, 1, (a, b) ↦ a⋅b)",
      "AccumulateList(SequenceList(20), 0, (a, b) ↦ a − b)",
      "accumulate(L, 0, (a, b) ↦ a + 1/b)",
      "accumulate(L, 0, (a, b) ↦ a + 10/(b − 150))",
      "SortBy(L, x ↦ mod(x⋅31, 101))",
      "SortBy(R, x ↦ −x)",
      "SortBy(T, x ↦ x)",
      "SortBy(L, x ↦ 10^17 + mod(x, 3))",
      "GroupBy(SequenceList(30), x ↦ mod(x, 4))",
      // Images kept numbers until asked for: truths, integers and reals mixed, nearly equal reals, a failure or
      // a rational midway, the images a grouping keeps under its key.
      "SortBy(L, x ↦ x > 100)",
      "SortBy(L, x ↦ if(x > 100, x / 2.0, 200 − x))",
      "SortBy(R, x ↦ 1 + x⋅1e−18)",
      "SortBy(L, x ↦ 1 / (x − 100))",
      "SortBy(L, x ↦ if(x = 50, x / 3, −x))",
      "SortBy(T, x ↦ x + 1)",
      "GroupBy(R, x ↦ floor(x / 5), \"key\")",
      "GroupBy(L, x ↦ mod(x, 3) = 0, \"k\", \"m\")",
      // The lists in variables lent to the walks: every walk of a predicate and of a fold, a text among the
      // elements, an accumulator leaving the numbers and coming back, truths as images, a fold whose function
      // takes one parameter, a parameter's list, a function value in a variable, an empty list, a vector.
      "ExistsUnique(L, x ↦ x = 17)",
      "ExistsUnique(T, x ↦ x > 198)",
      "exists(T, x ↦ x = 160)",
      "ForAll(T, x ↦ x < 150)",
      "count(T, x ↦ x > 140)",
      "indices(R, x ↦ x > 24.5)",
      "AccumulateSteps(L, 0, (a, b) ↦ a + mod(b, 7))",
      "AccumulateList(T, 1, (a, b) ↦ a + b)",
      "accumulate(T, 0, (a, b) ↦ a + b)",
      "accumulate(L, 0, (a, b) ↦ if(b = 100, a / 7, a + b))",
      "accumulate(L, 0.5, (a, b) ↦ a + b)",
      "accumulate(L, true, (a, b) ↦ b > 100)",
      "accumulate(L, 0, x ↦ x)",
      "accumulate(L, 0, (a, b) ↦ a + b⋅d)",
      "(F ≔ A ↦ filter(A, x ↦ x > 190); F(L))",
      "(P ≔ x ↦ mod(x, 40) = 0; filter(L, P))",
      "(E ≔ '(); filter(E, x ↦ x > 1))",
      "(V ≔ SequenceVector(20); filter(V, x ↦ x > 15))",
      "count(B, x ↦ x)",
      // Built-in functions of two integers as the fold's function: integers alone, an lcm leaving the integers
      // midway, reals, a text, a first value of another kind.
      "accumulate(compute(6⋅mod(k⋅37, 101) + 12, k, 1, 60), 0, gcd)",
      "accumulate(L, 0, gcd)",
      "AccumulateList(SequenceList(50), 1, lcm)",
      "accumulate(L, 1, lcm)",
      "accumulate(R, 0, gcd)",
      "accumulate(T, 0, gcd)",
      "accumulate(L, 0.0, gcd)",
      "AccumulateSteps(L, \"a\", gcd)",
  };
  for (const TFpMode mode : {TFpMode::fpWorker, TFpMode::fpGui}) {
    SCOPED_TRACE(mode == TFpMode::fpWorker ? "worker mode" : "GUI mode");
    TFpModeScope scope(mode);
    auto run = [&](uint64_t& ASteps) {
      TKernelSession session;
      session.Eval(setup);
      std::vector<std::string> texts;
      const uint64_t before = TCompiledLoopBody::StepsRun();
      for (const char* call : calls) texts.push_back(session.Eval(std::string("string(") + call + ")"));
      ASteps = TCompiledLoopBody::StepsRun() - before;
      texts.push_back(session.Eval("c"));
      return texts;
    };
    uint64_t compiledSteps = 0, treeSteps = 0;
    const std::vector<std::string> compiled = run(compiledSteps);
    TCompiledLoopBody::TTreeOnlyScope treeOnly;
    const std::vector<std::string> tree = run(treeSteps);
    ASSERT_EQ(compiled.size(), tree.size());
    for (size_t i = 0; i < compiled.size(); ++i)
      EXPECT_EQ(compiled[i], tree[i]) << (i < std::size(calls) ? calls[i] : "c");
    EXPECT_GT(compiledSteps, 2000u);
    EXPECT_EQ(treeSteps, 0u);
  }
}

// A function of one structure or list called for each element reads the element's members and entries where it
// is kept: the values and the variables afterwards are the tree's, for elements the form cannot take too (a
// member missing, of another type or another place, an entry out of range, a text), and the calls it takes run
// compiled.
TEST(CompiledFunctionValues, StructuresAndListsGiveWhatTheTreeGives) {
  const char* const setup =
      "R ≔ compute(struct(\"name\": \"s\" + string(k), \"score\": mod(k⋅37, 101)), k, 1, 300); "
      "P ≔ compute('(mod(k⋅7, 11), k), k, 1, 300); d ≔ 3; c ≔ 0; "
      "M ≔ compute(if(k = 150, struct(\"score\": 1, \"name\": \"x\"), R[k]), k, 1, 300); "
      "G ≔ compute(if(k = 150, struct(\"name\": \"gap\"), R[k]), k, 1, 300); "
      "H ≔ compute(if(k = 150, struct(\"name\": \"x\", \"score\": 2.5), R[k]), k, 1, 300); "
      "Q ≔ compute(if(k = 150, '(1), P[k]), k, 1, 300); "
      "X ≔ compute(if(k = 150, \"text\", R[k]), k, 1, 300)";
  struct TCall {
    const char* Call;
    bool Compiles;
  };
  const TCall calls[] = {
      {"SortBy(R, p ↦ p.score)", true},
      {"SortBy(R, p ↦ −p.score⋅d + 0.5)", true},
      {"SortBy(R, p ↦ p.score > 50)", true},
      {"filter(R, p ↦ p.score > 90)", true},
      {"count(R, p ↦ p.score < 10)", true},
      {"exists(R, p ↦ p.score = 100)", true},
      {"ForAll(R, p ↦ p.score ≥ 0)", true},
      {"apply(R, p ↦ p.score ⋅ 2)", true},
      {"SortBy(P, p ↦ p[1] − p[2]/1000.0)", true},
      {"filter(P, p ↦ p[1] > 9 ∧ p[2] < 100)", true},
      {"apply(P, p ↦ p[1] + length(p))", true},
      // Elements the form leaves to the tree: members in another order, a member missing or a real among
      // integers, a list too short, a text among the records; a body that stores, one whose value is no number,
      // one that reads a member's text.
      {"SortBy(M, p ↦ p.score)", true},
      {"SortBy(G, p ↦ p.score)", true},
      {"SortBy(H, p ↦ p.score)", true},
      {"SortBy(Q, p ↦ p[2])", true},
      {"filter(X, p ↦ p.score > 90)", true},
      {"SortBy(R, p ↦ (c ≔ c + 1; p.score))", false},
      {"SortBy(R, p ↦ p.name)", false},
      {"filter(R, p ↦ length(p.name) > 3 ∧ p.score < 50)", false},
  };
  for (const TFpMode mode : {TFpMode::fpWorker, TFpMode::fpGui}) {
    SCOPED_TRACE(mode == TFpMode::fpWorker ? "worker mode" : "GUI mode");
    TFpModeScope scope(mode);
    auto run = [&](std::vector<uint64_t>& ASteps) {
      TKernelSession session;
      session.Eval(setup);
      std::vector<std::string> texts;
      for (const TCall& call : calls) {
        const uint64_t before = TCompiledLoopBody::StepsRun();
        texts.push_back(session.Eval(std::string("string(") + call.Call + ")"));
        ASteps.push_back(TCompiledLoopBody::StepsRun() - before);
      }
      texts.push_back(session.Eval("c"));
      return texts;
    };
    std::vector<uint64_t> compiledSteps, treeSteps;
    const std::vector<std::string> compiled = run(compiledSteps);
    TCompiledLoopBody::TTreeOnlyScope treeOnly;
    const std::vector<std::string> tree = run(treeSteps);
    ASSERT_EQ(compiled.size(), tree.size());
    for (size_t i = 0; i < compiled.size(); ++i)
      EXPECT_EQ(compiled[i], tree[i]) << (i < std::size(calls) ? calls[i].Call : "c");
    for (size_t i = 0; i < std::size(calls); ++i) {
      EXPECT_EQ(treeSteps[i], 0u) << calls[i].Call;
      if (calls[i].Compiles)
        EXPECT_GT(compiledSteps[i], 0u) << calls[i].Call;
      else
        EXPECT_EQ(compiledSteps[i], 0u) << calls[i].Call;
    }
  }
}

// A list lent to a walk (filter, count, accumulate, apply) while the function value runs compiled: a function that
// changes the variable, edits the list or changes a variable the list's reading depends on, on the tree, and a
// later argument that may change a variable, make the walk read the copy the tree reads; the values and the
// variables afterwards are the tree's.
TEST(CompiledFunctionValues, ALentListGivesWhatTheTreeGives) {
  const char* const calls[] = {
      "(L ≔ SequenceList(10); g ≔ x ↦ (VarAppend(L, x); x > 3); filter(L, g))",
      "(L ≔ SequenceList(10); filter(L, x ↦ (L ≔ '(1); x > 5)))",
      "(L ≔ SequenceList(10); count(L, x ↦ (L[10 − x + 1] ≔ 0; x > 5)))",
      "(L ≔ compute(if(k = 5, \"a\", k), k, 1, 10); filter(L, x ↦ if(x = \"a\", (L ≔ 0; true), x > 5)))",
      "(L ≔ SequenceList(10); accumulate(L, 0, (a, b) ↦ (L ≔ '(); a + b)))",
      "(L ≔ SequenceList(10); accumulate(L, 0, (a, b) ↦ if(b = 4, (VarAppend(L, 99); a), a + b)))",
      "(L ≔ SequenceList(10); AccumulateList(L, 0, (a, b) ↦ (L[b] ≔ a; a + b)))",
      "(L ≔ SequenceList(10); filter(L, (L ≔ '(7); x ↦ x > 3)))",
      "(L ≔ SequenceList(10); accumulate(L, (L ≔ '(7); 0), (a, b) ↦ a + b))",
      "(L ≔ SequenceList(10); k ≔ 2; h ≔ x ↦ if(x = 5, (k ≔ 3; true), mod(x, k) = 0); filter(L, h))",
      "(L ≔ SequenceList(10); apply(L, x ↦ (L ≔ '(1); x + 1)))",
      "(L ≔ SequenceList(10); apply(L, x ↦ (L[10 − x + 1] ≔ 0; x)))",
      "(L ≔ compute(if(k = 5, \"a\", k), k, 1, 10); apply(L, x ↦ if(x = \"a\", (L[6] ≔ 0; 1), x / 2)))",
      "(L ≔ SequenceList(10); apply(L, x ↦ if(x > 5, x)))",
      "(L ≔ SequenceList(10); k ≔ 2; h ≔ x ↦ if(x = 5, (k ≔ 3; 0), mod(x, k)); apply(L, h))",
      "(L ≔ compute(k / 4, k, 1, 10); L @ (x ↦ x > 1))",
      "(L ≔ SequenceList(10); SortBy(L, x ↦ (L ≔ '(1); −x)))",
      "(L ≔ SequenceList(10); SortBy(L, x ↦ (L[10 − x + 1] ≔ 0; −x)))",
      "(L ≔ compute(if(k = 5, \"a\", k), k, 1, 10); SortBy(L, x ↦ if(x = \"a\", (L[6] ≔ 0; 1), −x)))",
      "(L ≔ compute(struct(\"a\": 11 − k), k, 1, 10); SortBy(L, p ↦ if(p.a = 4, (L[8].a ≔ 0; 0), p.a)))",
      "(L ≔ SequenceList(10); SortBy(L, x ↦ if(x > 5, x)))",
      "(L ≔ SequenceList(10); SortBy(L, (L ≔ '(7, 1); x ↦ x)))",
  };
  for (const TFpMode mode : {TFpMode::fpWorker, TFpMode::fpGui}) {
    SCOPED_TRACE(mode == TFpMode::fpWorker ? "worker mode" : "GUI mode");
    TFpModeScope scope(mode);
    auto run = [&] {
      TKernelSession session;
      std::vector<std::string> texts;
      for (const char* call : calls) {
        texts.push_back(session.Eval(call));
        texts.push_back(session.Eval("L"));
      }
      return texts;
    };
    const std::vector<std::string> lent = run();
    TCompiledLoopBody::TTreeOnlyScope treeOnly;
    const std::vector<std::string> tree = run();
    ASSERT_EQ(lent.size(), tree.size());
    for (size_t i = 0; i < lent.size(); ++i) EXPECT_EQ(lent[i], tree[i]) << calls[i / 2] << (i % 2 ? " (L)" : "");
  }
}

// A recursion on the tree runs its inner calls in copies of the body that later recursions use again: the copies
// keep nothing of their last call, a failure deep inside included.
TEST(RecursiveCalls, ReuseTheirCopiesWithoutTheLastCallsValues) {
  TKernelSession session;
  TCompiledLoopBody::TTreeOnlyScope treeOnly;
  session.Eval("L ≔ SequenceList(100); rs ≔ (A, k) ↦ if(k > length(A), 0, A[k] + rs(A, k + 1))");
  session.Eval("f ≔ n ↦ if(n = 0, 0, (t ≔ 0; for(i, 1, n, (t ≔ t + i)); t + f(n − 1)))");
  session.Eval("q ≔ n ↦ if(n = 0, 1/0, q(n − 1))");
  const std::string failure = session.Eval("q(20)");
  EXPECT_NE(failure.find("failure"), std::string::npos);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(session.Eval("rs(L, 1)"), "5050");
    EXPECT_EQ(session.Eval("rs(L, 60)"), "3280");
    EXPECT_EQ(session.Eval("f(30)"), "4960");
    EXPECT_EQ(session.Eval("f(3) + rs(L, 98)"), "307");
    EXPECT_EQ(session.Eval("q(30)"), failure);
  }
}

// ∑ and ∏ over a range fold their values as they come, compiled where the body allows: each gives what the
// aggregate of the list of the same values gives (compute builds that list on the tree), and leaves the variables
// its body assigns as the list's evaluation does.
struct TRangeCase {
  const char* Setup;
  const char* Aggregate;  // ∑ or ∏
  const char* Range;      // body, index, first, last
  std::vector<const char*> Results;
};

void PrintTo(const TRangeCase& C, std::ostream* os) { *os << C.Setup << "; " << C.Aggregate << "(" << C.Range << ")"; }

const TRangeCase RangeCases[] = {
    {"c ≔ 0", "∑", "k, k, 1, 1000", {}},
    {"c ≔ 0", "∑", "k^2 / 2, k, -500, 500", {}},
    {"c ≔ 0", "∑", "k / 3.0, k, 1, 1000", {}},
    {"c ≔ 0", "∑", "1/k, k, 1, 40", {}},
    {"c ≔ 0", "∑", "(c ≔ c + k; c ⋅ 0.5), k, 1, 300", {"c"}},
    {"c ≔ 0", "∏", "k, k, 1, 40", {}},
    {"c ≔ 0", "∏", "1 + k / 1000.0, k, 1, 2000", {}},
    {"c ≔ 0", "∏", "k - 10, k, 1, 100", {}},
    // Past the exact range: the wrapped exact sum gives way to the real one.
    {"c ≔ 0", "∑", "k ⋅ 4611686018427387, k, 1, 3000", {}},
    {"c ≔ 0", "∑", "2^k, k, 1, 100", {}},
    // Numbers, then something else: refused once every value is in; a first value no number goes to the list.
    {"c ≔ 0", "∑", "if(k = 50, \"a\", (c ≔ c + 1; k)), k, 1, 100", {"c"}},
    {"c ≔ 0", "∑", "vector(k, 1), k, 1, 100", {}},
    {"c ≔ 0", "∏", "(c ≔ c + 1; {k}), k, 1, 20", {"c"}},
    {"c ≔ 0", "∑", "k, k, 5, 1", {}},
    {"c ≔ 0", "∏", "k, k, 5, 1", {}},
    {"c ≔ 0", "∑", "k⋅1.0E4000, k, 1, 100", {}},
    {"c ≔ 0", "∑", "(-1.0)^k ⋅ 1.0E4931, k, 1, 100", {}},
};

class CompiledRanges : public ::testing::TestWithParam<TRangeCase> {};

TEST_P(CompiledRanges, GiveTheListsAggregate) {
  const TRangeCase& c = GetParam();
  for (const TFpMode mode : {TFpMode::fpWorker, TFpMode::fpGui}) {
    SCOPED_TRACE(mode == TFpMode::fpWorker ? "worker mode" : "GUI mode");
    TFpModeScope scope(mode);
    auto run = [&](const std::string& AProgram) {
      TKernelSession session;
      std::vector<std::string> texts{session.Eval(c.Setup), session.Eval(AProgram)};
      for (const char* r : c.Results) texts.push_back(session.Eval(r));
      return texts;
    };
    const std::string list = std::string(c.Aggregate) == "∑" ? "sum" : "product";
    EXPECT_EQ(run(std::string(c.Aggregate) + "(" + c.Range + ")"), run(list + "(compute(" + c.Range + "))"));
  }
}

INSTANTIATE_TEST_SUITE_P(Ranges, CompiledRanges, ::testing::ValuesIn(RangeCases));

TEST(CompiledRanges, MemoryStaysTheSameForAnyCount) {
  TKernelSession session;
  session.Eval("∑(k, k, 1, 1000)");
  const uint64_t before = ProcessMemoryCounters().PeakWorkingSetSize;
  EXPECT_EQ(session.Eval("∑(k, k, 1, 10^7)"), "50000005000000");
  EXPECT_EQ(session.Eval("∑(k / 2.0, k, 1, 10^7)"), "2.50000025⋅10^13");
  // The list of 10^7 values took some 600 MB.
  EXPECT_LT(ProcessMemoryCounters().PeakWorkingSetSize - before, uint64_t{50} << 20);
}

// A client that locks the store while a compiled loop runs reads the variables as the steps so far left them.
TEST(CompiledLoopsPause, AClientLockShowsTheVariablesAsTheStepsLeftThem) {
  TQBKernel kernel;
  int delivered = 0;
  kernel.SetOnOutput([&](const TQBKernel::TWorkQueueItem&, const TQuorbexObject*) { ++delivered; });
  auto pumpUntil = [&](auto APred) { return PumpKernelUntil(kernel, APred, std::chrono::seconds(10)); };
  kernel.Evaluate(u"s ≔ 0; t ≔ 0");
  kernel.EvaluateAsync(u"for(n, 1, 10^15, (s ≔ s + 1; t ≔ t + 2))");
  ASSERT_TRUE(pumpUntil([&] { return kernel.AsyncRunning(); }));
  int64_t last = 0;
  for (int read = 0; read < 3; ++read) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    TQBKernel::TLockInfo lock;
    kernel.LockObjStore(lock);
    const auto* s = QBOCast<TQuorbexInteger>(kernel.GetVariableRef(u"s", TQBKernel::VariableRefKey));
    const auto* t = QBOCast<TQuorbexInteger>(kernel.GetVariableRef(u"t", TQBKernel::VariableRefKey));
    ASSERT_TRUE(s && t);
    // Both written back after the same step, and more of them each time.
    EXPECT_EQ(t->Value(), 2 * s->Value());
    EXPECT_GT(s->Value(), last);
    last = s->Value();
    kernel.UnlockObjStore(lock);
  }
  EXPECT_GT(last, 1000);
  kernel.AbortCurrent();
  ASSERT_TRUE(pumpUntil([&] { return delivered > 0; }));
}

// The same for a structure's member, which lives in a slot while the loop runs, and a list's element, written in
// place.
TEST(CompiledLoopsPause, AClientLockShowsMembersAndElementsAsTheStepsLeftThem) {
  TQBKernel kernel;
  int delivered = 0;
  kernel.SetOnOutput([&](const TQBKernel::TWorkQueueItem&, const TQuorbexObject*) { ++delivered; });
  auto pumpUntil = [&](auto APred) { return PumpKernelUntil(kernel, APred, std::chrono::seconds(10)); };
  kernel.Evaluate(u"p ≔ struct(\"s\": 0, \"a\": struct(\"t\": 0)); L ≔ compute(0, k, 1, 3)");
  kernel.EvaluateAsync(u"for(n, 1, 10^15, (p.s ≔ p.s + 1; p.a.t ≔ p.a.t + 2; L[2] ≔ L[2] + 3))");
  ASSERT_TRUE(pumpUntil([&] { return kernel.AsyncRunning(); }));
  int64_t last = 0;
  for (int read = 0; read < 3; ++read) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    TQBKernel::TLockInfo lock;
    kernel.LockObjStore(lock);
    const auto* p = QBOCast<TQuorbexStructure>(kernel.GetVariableRef(u"p", TQBKernel::VariableRefKey));
    const auto* list = QBOCast<TQuorbexArray>(kernel.GetVariableRef(u"L", TQBKernel::VariableRefKey));
    ASSERT_TRUE(p && list);
    const auto* s = QBOCast<TQuorbexInteger>(p->GetValue(u"s"));
    const auto* a = QBOCast<TQuorbexStructure>(p->GetValue(u"a"));
    const auto* t = a ? QBOCast<TQuorbexInteger>(a->GetValue(u"t")) : nullptr;
    const auto* e = QBOCast<TQuorbexInteger>(list->GetElement(2));
    ASSERT_TRUE(s && t && e);
    EXPECT_EQ(t->Value(), 2 * s->Value());
    EXPECT_EQ(e->Value(), 3 * s->Value());
    EXPECT_GT(s->Value(), last);
    last = s->Value();
    kernel.UnlockObjStore(lock);
  }
  EXPECT_GT(last, 1000);
  kernel.AbortCurrent();
  ASSERT_TRUE(pumpUntil([&] { return delivered > 0; }));
}

// The same for a list moved to another variable: the one it moved from shows its elements again.
TEST(CompiledLoopsPause, AClientLockShowsAListMovedFromWhole) {
  TQBKernel kernel;
  int delivered = 0;
  kernel.SetOnOutput([&](const TQBKernel::TWorkQueueItem&, const TQuorbexObject*) { ++delivered; });
  auto pumpUntil = [&](auto APred) { return PumpKernelUntil(kernel, APred, std::chrono::seconds(10)); };
  kernel.Evaluate(u"A ≔ '(); B ≔ '()");
  kernel.EvaluateAsync(u"for(n, 1, 10^15, (B ≔ '(n, 2⋅n); A ≔ append(B, 1)))");
  ASSERT_TRUE(pumpUntil([&] { return kernel.AsyncRunning(); }));
  int64_t last = 0;
  for (int read = 0; read < 3; ++read) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    TQBKernel::TLockInfo lock;
    kernel.LockObjStore(lock);
    const auto* a = QBOCast<TQuorbexArray>(kernel.GetVariableRef(u"A", TQBKernel::VariableRefKey));
    const auto* b = QBOCast<TQuorbexArray>(kernel.GetVariableRef(u"B", TQBKernel::VariableRefKey));
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->GetElementCount(), 3);
    ASSERT_EQ(b->GetElementCount(), 2);
    const auto* n = QBOCast<TQuorbexInteger>(b->GetElement(1));
    const auto* twice = QBOCast<TQuorbexInteger>(b->GetElement(2));
    ASSERT_TRUE(n && twice);
    EXPECT_EQ(twice->Value(), 2 * n->Value());
    EXPECT_TRUE(a->GetElement(1)->Equals(n) && a->GetElement(2)->Equals(twice));
    EXPECT_GT(n->Value(), last);
    last = n->Value();
    kernel.UnlockObjStore(lock);
  }
  EXPECT_GT(last, 1000);
  kernel.AbortCurrent();
  ASSERT_TRUE(pumpUntil([&] { return delivered > 0; }));
}

// A ∑ of 10^8 indices answers an abort as a loop does, between its steps.
TEST(CompiledLoopsPause, ARangeSumAbortsWithinItsSteps) {
  TQBKernel kernel;
  kernel.Evaluate(u"c ≔ 0");
  kernel.EvaluateAsync(u"∑((c ≔ c + 1; k), k, 1, 10^8)");
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Running compiled: a client lock shows c counting.
  int64_t c = 0;
  while (c < 1000 && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (!kernel.AsyncRunning()) continue;
    TQBKernel::TLockInfo lock;
    kernel.LockObjStore(lock);
    if (const auto* v = QBOCast<TQuorbexInteger>(kernel.GetVariableRef(u"c", TQBKernel::VariableRefKey)))
      c = v->Value();
    kernel.UnlockObjStore(lock);
  }
  ASSERT_GE(c, 1000);
  ASSERT_LT(c, 100000000);
  const auto start = std::chrono::steady_clock::now();
  kernel.AbortCurrent();
  while (kernel.AsyncRunning() && std::chrono::steady_clock::now() < end) std::this_thread::yield();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
}

// Abort and pause reach a loop that runs inside a compiled step, whatever loop holds it, as soon as they reach the
// tree: the second step of each program would run for years.
class CompiledLoopsRequests : public ::testing::TestWithParam<const char16_t*> {};

TEST_P(CompiledLoopsRequests, AreAnsweredWithin50ms) {
  for (const bool pause : {false, true}) {
    SCOPED_TRACE(pause ? "pause" : "abort");
    TQBKernel kernel;
    int delivered = 0;
    kernel.SetOnOutput([&](const TQBKernel::TWorkQueueItem&, const TQuorbexObject*) { ++delivered; });
    auto pumpUntil = [&](auto APred) { return PumpKernelUntil(kernel, APred, std::chrono::seconds(10)); };
    kernel.Evaluate(u"c ≔ 0");
    kernel.EvaluateAsync(GetParam());
    ASSERT_TRUE(pumpUntil([&] { return kernel.AsyncRunning(); }));
    // Time for the first steps on the tree and the compiling; a request that comes earlier is the tree's.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ASSERT_EQ(delivered, 0);
    const auto start = std::chrono::steady_clock::now();
    const timespec startWork = ProcessTimeNow();
    // Waited for in short sleeps, so that the process's processor time is the worker's.
    const auto waitWhile = [&](auto ACondition) {
      while (ACondition() && std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    };
    if (pause) {
      kernel.Pause();
      waitWhile([&] { return kernel.State() != esPaused; });
      EXPECT_EQ(kernel.State(), esPaused);
    } else {
      kernel.AbortCurrent();
      waitWhile([&] { return kernel.AsyncRunning(); });
    }
    // A loaded machine only adds delay to the wall-clock time: where it is late, the processor time the worker spent
    // after the request must be small. Under the sanitizers the time means little, as in the other latency tests;
    // the request must still be answered.
    const auto wall = std::chrono::steady_clock::now() - start;
    const auto work = ProcessTimeSince(startWork);
    if (!QBSanitized) {
      EXPECT_TRUE(wall < std::chrono::milliseconds(50) || work < std::chrono::milliseconds(50))
          << "wall " << std::chrono::duration_cast<std::chrono::milliseconds>(wall).count() << " ms, processor "
          << work.count() << " ms after the request";
    }
    if (pause) kernel.AbortCurrent();
    ASSERT_TRUE(pumpUntil([&] { return delivered > 0; }));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Loops, CompiledLoopsRequests,
    ::testing::Values(u"for(i, 1, 100, for(j, 1, if(i > 1, 10^15, 1), (c ≔ c + 1)))",
                      u"for(i, 1, 100, while(c < if(i > 1, 10^15, 1), (c ≔ c + 1)))",
                      u"for(i, 1, 100, until((c ≔ c + 1), c > if(i > 1, 10^15, 0)))",
                      u"ForEach(SequenceList(100), x, for(j, 1, if(x > 1, 10^15, 1), (c ≔ c + 1)))",
                      u"∑((for(j, 1, if(k > 1, 10^15, 1), (c ≔ c + 1)); k), k, 1, 100)",
                      u"n ≔ 0; while(n < 100, (n ≔ n + 1; for(j, 1, if(n > 20, 10^15, 1), (c ≔ c + 1))))",
                      u"n ≔ 0; until((n ≔ n + 1; while(c < if(n > 20, 10^15, n), (c ≔ c + 1))), n > 100)",
                      u"for(i, 1, 100, for(j, 1, if(i > 1, 10^15, 1), (c ≔ c + lcm(j, 6) − sgn(j))))",
                      u"for(i, 1, 100, for(j, 1, if(i > 1, 10^15, 1), (if(odd(j), continue()); c ≔ c + 1)))",
                      u"for(i, 1, 100, while(true, (c ≔ c + 1; if(i = 1 ∨ c > 10^15, break()))))",
                      u"ForEach(SequenceList(100), x, while(true, (c ≔ c + 1; if(x = 1 ∨ c > 10^15, break()))))",
                      u"L ≔ SequenceList(1000); for(i, 1, 10^15, ForEach(L, x, (c ≔ c + x)))",
                      // Compiled recursion over lists: a call of a function that builds lists, for years.
                      u"L ≔ SequenceList(10^5); w ≔ A ↦ accumulate(A, 0, (a, b) ↦ a + length(filter(A, x ↦ x > b))); "
                      u"w(L)",
                      u"p ≔ struct(\"n\": 0); for(i, 1, 100, for(j, 1, if(i > 1, 10^15, 1), (inc(p.n); c ≔ p.n)))",
                      u"L ≔ SequenceList(10); for(i, 1, 100, for(j, 1, if(i > 1, 10^15, 1), (L[1 + mod(j, 10)] ≔ j; inc(c))))",
                      u"repeat((inc(c); if(c > 10^15, break())))",
                      u"for(i, 1, 100, repeat((inc(c); if(i = 1 ∨ c > 10^15, break()))))",
                      u"P ≔ compute(struct(\"x\": k), k, 1, 1000); for(i, 1, 10^15, ForEach(P, p, (c ≔ c + p.x)))",
                      u"P ≔ compute(struct(\"x\": k, \"y\": k / 4.0), k, 1, 1000); s ≔ 0.0; "
                      u"for(i, 1, 10^15, ForEach(P, p, (s ≔ s + p.x ⋅ p.y)))",
                      u"v ≔ ZeroVector(1000); s ≔ 0.0; for(i, 1, 10^15, ForEach(v, x, (s ≔ s + x)))",
                      u"H ≔ compute(0, k, 1, 10); for(i, 1, 100, for(j, 1, if(i > 1, 10^15, 1), inc(H[1 + mod(j, 10)])))",
                      u"a ≔ \"abc\"; r ≔ \"\"; for(i, 1, 100, for(j, 1, if(i > 1, 10^15, 1), "
                      u"(r ≔ a[1 + mod(j, 3)]; if(StringContains(a, r), inc(c)))))",
                      u"L ≔ '(0); for(i, 1, 100, (L ≔ compute((for(j, 1, if(i > 1, 10^15, 1), inc(c)); k), k, 1, 3)))",
                      u"L ≔ SequenceList(1000); for(i, 1, 10^15, (E ≔ filter(L, x ↦ mod(x, 3) = 0); inc(c)))",
                      u"L ≔ SequenceList(1000); for(i, 1, 10^15, (c ≔ c + accumulate(L, 0, (a, b) ↦ a + b)))",
                      u"for(i, 1, 100, (c ≔ c + ∑(j, j, 1, if(i > 1, 10^9, 1))))",
                      u"L ≔ SequenceList(1000); for(i, 1, 10^15, (c ≔ c + sum(L) + max(L)))",
                      u"fib ≔ n ↦ if(n < 2, n, fib(n − 1) + fib(n − 2)); "
                      u"for(i, 1, 10^15, (c ≔ c + fib(15); E ≔ '(i, \"a\")))"));

}  // namespace

namespace {

// A console line of statements run once, compiled whole where it compiles: its value, the variables afterwards
// and failure texts as the tree gives them, in both floating-point modes; Whole says whether the line must leave
// no node to the tree (where the counts are built in).
struct TLineCase {
  const char* Setup;
  const char* Line;
  std::vector<const char*> Results;
  bool Whole;
};

void PrintTo(const TLineCase& C, std::ostream* os) { *os << C.Setup << " | " << C.Line; }

class CompiledLoopsLines : public ::testing::TestWithParam<TLineCase> {};

TEST_P(CompiledLoopsLines, GiveWhatTheTreeGives) {
  const TLineCase& c = GetParam();
  for (const TFpMode mode : {TFpMode::fpWorker, TFpMode::fpGui}) {
    SCOPED_TRACE(mode == TFpMode::fpWorker ? "worker mode" : "GUI mode");
    TFpModeScope scope(mode);
    uint64_t treeNodes = 0, compiledNodes = 0;
    const auto run = [&] {
      TKernelSession session;
      std::vector<std::string> texts{session.Eval(c.Setup)};
      const uint64_t tree = TCompiledLoopBody::TreeNodesRun(), compiled = TCompiledLoopBody::CompiledNodesRun();
      texts.push_back(session.Eval(c.Line));
      treeNodes = TCompiledLoopBody::TreeNodesRun() - tree;
      compiledNodes = TCompiledLoopBody::CompiledNodesRun() - compiled;
      for (const char* r : c.Results) texts.push_back(session.Eval(r));
      return texts;
    };
    const std::vector<std::string> compiled = run();
    if (c.Whole && treeNodes + compiledNodes > 0) {
      EXPECT_EQ(treeNodes, 0u);
    }
    TCompiledLoopBody::TTreeOnlyScope treeOnly;
    EXPECT_EQ(compiled, run());
  }
}

const TLineCase LineCases[] = {
    // A list replaced at every step of a short loop, then read.
    {"P ≔ compute('(mod(k⋅7919, 101), k), k, 1, 300); Q ≔ P",
     "for(r, 1, 10, (Q ≔ sort(P))); Q[1][2] + Q[300][2]", {"Q[2]", "length(Q)"}, true},
    // Lists replaced twice a step, the line's last statement leaving the integers: undone whole, the tree
    // reading the list the line began with.
    {"P ≔ SequenceList(20); Q ≔ '(7)",
     "s ≔ length(Q) + Q[1]; for(r, 1, 5, (Q ≔ reverse(P); Q ≔ append(Q, r + s))); Q[21] ⋅ 2^62 ⋅ 4",
     {"s", "Q"}, false},
    // A failure in the loop: its text, and the variable as the steps before left it.
    {"L ≔ '(1, 2); s ≔ 0", "for(r, 1, 3, (s ≔ s + L[r])); s", {"s"}, false},
    // A truth, a name the line makes, reals of both modes, a value of a user function's call.
    {"a ≔ 3", "u ≔ a; for(r, 1, 4, (u ≔ u + r)); u > 12", {"u"}, true},
    {"x ≔ 1.0", "for(r, 1, 8, (x ≔ x / 3)); y ≔ x ⋅ 3^8; y − 1", {"x", "y"}, true},
    {"x ≔ 1.0E4900", "for(r, 1, 8, (x ≔ x ⋅ 1.0E10)); x", {"x"}, false},
    {"f ≔ n ↦ n^2 + 1; s ≔ 0", "for(r, 1, 20, (s ≔ s + f(r))); s + ∑(f(k), k, 1, 10)", {"s"}, true},
    // A text's value, a loop of more steps than a line takes whole, and a function with a loop of its own: the
    // tree's line, the loops compiled on their own.
    {"t ≔ \"a\"", "for(r, 1, 3, (t ≔ t + \"b\")); t", {"t"}, false},
    {"s ≔ 0", "for(r, 1, 2000, (s ≔ s + r)); s", {"s"}, false},
    {"g ≔ n ↦ (t ≔ 0; for(i, 1, n, (t ≔ t + i)); t); s ≔ 0", "for(r, 1, 3, (s ≔ s + g(10^5))); s", {"s", "t"},
     false},
};

INSTANTIATE_TEST_SUITE_P(Lines, CompiledLoopsLines, ::testing::ValuesIn(LineCases));

}  // namespace

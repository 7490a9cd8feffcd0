// The suite's chapter on control flow: branches, loops, break and continue.
#include "QBKernelDefs.h"
#include "SelfTest.h"
#include "SuiteChapters.h"

void SuiteControlRows(TSelfTester& T) {
  // Branches: the branch not taken is never evaluated.
  T.TestSignal(__LINE__, u"if(false, \"cat\")", TSignalObjectKind::soNull);
  T.TestString(__LINE__, u"if(true, \"good\", 1/0)", u"good");
  T.TestString(__LINE__, u"if(false, 1/0, \"good\")", u"good");
  T.TestFailure(__LINE__, u"if(false, \"dummy\", 1/0)", true, u"Division by zero");
  T.TestInteger(__LINE__, u"do(1, 2, 3)", 3);

  // Loops.
  T.TestInteger(__LINE__, u"N ≔ 10; n, k ≔ 1; while(k ≤ N, (n ≔ n⋅k; inc(k))); n", 3628800);
  T.TestInteger(__LINE__, u"s ≔ 0; n ≔ 1; while(true, (inc(s, n); inc(n); if(n > 1000, break()))); s", 500500);
  T.TestInteger(__LINE__, u"s, n ≔ 0; until((inc(n); inc(s, n)), n = 100); s", 5050);
  T.TestInteger(__LINE__, u"n, s ≔ 0; repeat(inc(n); if(n = 5, continue()); inc(s, n); if(n = 10, break())); s", 50);
  T.TestInteger(__LINE__, u"s ≔ 0; for(i, 1, 1000, (if(i = 500, continue()); inc(s, i))); s", 500000);
  T.TestInteger(__LINE__, u"N ≔ 0; n ≔ 1; for(k, 1, N, (n ≔ n ⋅ k)); n", 1);
  // A loop variable cannot be assigned; ForEach wants a symbol for its variable.
  T.TestFailure(__LINE__, u"s ≔ 0; for(y, 1, 3, for(x, 1, 3, (x ≔ 4; inc(s)))); s", true,
                u"Left side cannot be assigned to.");
  T.TestFailure(__LINE__, u"s ≔ 0; ForEach(5, x/0, inc(s, x)); s", true, u"A symbol was expected as argument 2.");
  // break with a number of loop levels.
  T.TestInteger(__LINE__, u"s ≔ 0; for(i, 1, 10, for(j, 1, 10, (if(j = 3, break(2)); inc(s)))); s", 2);

}

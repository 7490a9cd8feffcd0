// The suite's chapter on variables and assignment: sequences, several targets and protected constants.
#include "QBKernelDefs.h"
#include "SelfTest.h"
#include "SuiteChapters.h"

void SuiteVariablesRows(TSelfTester& T) {
  // Sequences and several targets.
  T.TestString(__LINE__, u"x ≔ \"Hello, \"; y ≔ \"World\"", u"World");
  T.TestString(__LINE__, u"x", u"Hello, ");
  T.TestInteger(__LINE__, u"a ≔ b, c ≔ 7, 11", 11);
  T.TestInteger(__LINE__, u"a", 11);
  T.TestInteger(__LINE__, u"n, k ≔ 1; n + k", 2);
  T.TestInteger(__LINE__, u"f ≔ x ↦ x + 1; fp ≔ x ↦ 2⋅x; (fp, fpp) ≔ (f, fp); fp(10) + fpp(10)", 31);

  // Protected constants.
  T.TestFailure(__LINE__, u"e ≔ 2", true, u"Cannot modify or delete protected variable \"e\".");
}

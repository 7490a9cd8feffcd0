// The test suite: the preamble and the chapters in order, each a sequence of tests of the language.
#include "QBKernelDefs.h"
#include "SelfTest.h"
#include "SelfTestData.h"
#include "SuiteChapters.h"

namespace {

void LiteralsChapter(TSelfTester& T) {
  // Integer literals in base 10 and base#digits.
  T.TestInteger(__LINE__, u"36#zzzzz", 60466175);
  T.TestInteger(__LINE__, u"16#7FFFFFFFFFFFFFFF", 9223372036854775807LL, true, u"9223372036854775807");
  T.TestError<ESyntaxException>(__LINE__, u"16#8000000000000000", u"invalid numeric literal");
  T.TestError<ESyntaxException>(__LINE__, u"20#K", u"invalid base-20 digit \"K\" in numeric literal \"20#K\"");
  T.TestError<ESyntaxException>(__LINE__, u"37#123", u"invalid number base 37 in numeric literal \"37#123\"");
  T.TestError<ESyntaxException>(__LINE__, u"16#abc#2", u"invalid numeric literal \"16#abc#2\"");
  // Real literals: 12 significant digits by default, powers of ten with the dot operator.
  T.TestReal(__LINE__, u"3.141592653589793238", 3.141592653589793238L, true, u"3.14159265359");
  T.TestReal(__LINE__, u"0.0000000000000000000123", 1.23E-20L, true, ToMathSigns(u"1.23*10^-20"));
  // String literals with doubled quotes.
  T.TestString(__LINE__, u"\"A new book named \"\"Cats\"\".\"", u"A new book named \"Cats\".");
  T.TestError<ESyntaxException>(__LINE__, u"\"alfa\" + \"beta",
                                u"Unterminated string literal \"beta\" starting at column 10.");
  T.TestError<ESyntaxException>(__LINE__, u"❨❩", u"Empty bracket at column 1.");
}

}  // namespace

void TSelfTester::RunSuite() {
  // From here on the history keeps no result values.
  TestSignal(__LINE__, u"SaveHistory(false)", TSignalObjectKind::soNull);

  BeginChapter(u"Literals, output formatting, member access by value");
  LiteralsChapter(*this);
  SuiteLiteralsRows(*this);
  BeginChapter(u"Syntax and operators");
  SuiteSyntaxRows(*this);
  BeginChapter(u"Variables, L-values, indices, assignment");
  SuiteVariablesRows(*this);
  BeginChapter(u"Basic mathematical functions");
  BeginChapter(u"Vectors and matrices");
  BeginChapter(u"Linear algebra");
  BeginChapter(u"String functions");
  BeginChapter(u"Date and time functions");
  BeginChapter(u"Container functions");
  BeginChapter(u"Typecasts");
  BeginChapter(u"System functions");
  BeginChapter(u"Control flow");
  SuiteControlRows(*this);
  BeginChapter(u"Sounds");
  BeginChapter(u"Import and export");
  BeginChapter(u"Pixmaps");
  BeginChapter(u"MIDI functions");
  BeginChapter(u"Digits and number formatting");
  BeginChapter(u"File system functions");
  BeginChapter(u"Pathological expressions");
  BeginChapter(u"Benchmarks");
}

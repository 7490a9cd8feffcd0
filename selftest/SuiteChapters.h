// The chapters of the test suite that live in files of their own, one function per chapter.
#pragma once

class TSelfTester;

void SuiteLiteralsRows(TSelfTester& T);
void SuiteSyntaxRows(TSelfTester& T);
void SuiteVariablesRows(TSelfTester& T);
void SuiteControlRows(TSelfTester& T);

// The main of every GUI test executable: one QApplication for all tests, then GoogleTest. A library's own start-up
// goes into a GoogleTest environment of its test folder.
// Without a platform chosen the tests use Qt's offscreen platform, so they need no X server; the number text
// runs under a German locale (QApplication calls setlocale with it), so every GUI test sees the decimal comma.
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>

// A test executable may run under the program's own application class (its exception handler among others).
#ifdef QB_TEST_APPLICATION_HEADER
#include QB_TEST_APPLICATION_HEADER
#else
#define QB_TEST_APPLICATION QApplication
#endif

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  QB_TEST_APPLICATION app(argc, argv);
  return RUN_ALL_TESTS();
}

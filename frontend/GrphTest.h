// The graphics test in the program: started by the main window's start-up timer for "/grphtest", it takes the
// F9 key-downs of the whole application and queues the tests in the main window's kernel.
#pragma once

class QKeyEvent;
class TGraphicsTest;
class TQuorbexMainForm;

class TGrphTest {
 public:
  // Once per process: the key hook, the maximised main window, the visualization object manager (maximised on the
  // next monitor when there are several), the console no longer evaluating its lines, the set-up commands and the
  // first test.
  static void RunTests(TQuorbexMainForm& AForm);
  // A key-down on its way to any window: F9 (without Alt) queues the next test, Ctrl+F9 all the rest; true when
  // it counted, and then no window sees it. Nothing once the main window is gone.
  static bool ApplicationEventsMessage(const QKeyEvent& AKey);
  // The running test, or null before RunTests.
  static TGraphicsTest* Current();
};

// What the main window's test suites share: the start-up boxes swallowed, a wait for a state with the events
// pumped, and a fixture that holds one main window per test.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <functional>
#include <memory>

#include "MainForm.h"

struct TNoDialogs : IStartupDialogs {
  void Fatal(const String&, const String&) override {}
  void Info(const String&, const String&) override {}
};

// Whether ACondition holds, at the latest after AMs of pumped events.
inline bool WaitUntil(const std::function<bool()>& ACondition, int AMs = 10000) {
  QElapsedTimer t;
  t.start();
  while (!ACondition() && t.elapsed() < AMs) QApplication::processEvents(QEventLoop::AllEvents, 20);
  return ACondition();
}

class TMainFormFixture : public ::testing::Test {
 protected:
  TNoDialogs Dialogs;
  std::unique_ptr<TQuorbexMainForm> Form;

  // A new main window, not shown; with AExitFails an exit it asks for fails the test.
  void NewForm(bool AExitFails = true) {
    if (AExitFails)
      Form = std::make_unique<TQuorbexMainForm>(&Dialogs, [](int ACode) { FAIL() << "exit " << ACode; });
    else
      Form = std::make_unique<TQuorbexMainForm>(&Dialogs, [](int) {});
  }
  void ShowForm() {
    Form->show();
    QApplication::processEvents();
  }
  // Shown and made the active window.
  void ActivateForm() {
    Form->show();
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  }
  // Until the kernel has no job left, at most 30 s.
  void WaitIdle() {
    WaitUntil([&] { return Form->JobsInFlight() == 0 && !Form->Kernel()->AsyncRunning(); }, 30000);
  }
  void TearDown() override { Form.reset(); }
};

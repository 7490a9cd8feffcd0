// The program's application object: an exception that reaches the GUI thread's event loop is shown in a message
// box and the program goes on.
#pragma once

#include <QApplication>

#include <exception>
#include <functional>

class QKeyEvent;

#include "QBString.h"

class TQuorbexApplication : public QApplication {
 public:
  TQuorbexApplication(int& argc, char** argv) : QApplication(argc, argv) {}
  bool notify(QObject* AReceiver, QEvent* AEvent) override;
  // Receives each key press that no control of its window took, with the widget it was sent to (the main window
  // passes such keys on to its commands); an empty handler drops them.
  static void SetUnhandledKeyHandler(std::function<void(QKeyEvent&, QWidget&)> AHandler);
};

// The box's texts for an exception: kernel and client exceptions (and their descendants) by their message alone,
// any other under "Unfortunately, an error has occurred." with its message as the secondary text. False for the
// silent exception (EAbort), which shows nothing.
bool ExceptionBoxTexts(const std::exception_ptr& AError, String& AMainText, String& ASecondText);
// Shows that box: error icon, the single OK button, no owner window; returns when it is closed.
void ApplicationEventsException(const std::exception_ptr& AError);

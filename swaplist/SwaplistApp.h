// Swaplist's application object: an exception that escapes an event handler is shown in the application's error
// box (caption "Swaplist Editor", the message, the error icon, OK) and the program goes on.
#pragma once

#include <QApplication>

#include <exception>
#include <functional>

#include "QBString.h"

class TSwaplistApplication : public QApplication {
 public:
  TSwaplistApplication(int& argc, char** argv);
  bool notify(QObject* AReceiver, QEvent* AEvent) override;
};

// The error box's caption, the application's title.
extern const char16_t* const SwaplistTitle;
// Shows the exception's message in the error box (through ErrorBox).
void ShowApplicationError(const std::exception_ptr& AError);
// The box itself (caption, message); a driver replaces it to print what it would show.
extern std::function<void(const String& ACaption, const String& AMessage)> ErrorBox;

// The application object and its error box.
#include "SwaplistApp.h"

#include "QBException.h"
#include "QtText.h"
#include "TDMB.h"

// Routes exceptions to one message box: notify catches what event handling throws,
// ShowApplicationError picks the text by exception type, and the replaceable ErrorBox displays it.
const char16_t* const SwaplistTitle = u"Swaplist Editor";

std::function<void(const String& ACaption, const String& AMessage)> ErrorBox = [](const String& ACaption,
                                                                                const String& AMessage) {
  MsgBox(AMessage).WindowCaption(ACaption).Error().OK().Execute(QApplication::activeWindow());
};

// QApplication keeps the reference to argc, so argc and argv must outlive this object.
TSwaplistApplication::TSwaplistApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStr(SwaplistTitle));
}

bool TSwaplistApplication::notify(QObject* AReceiver, QEvent* AEvent) {
  try {
    return QApplication::notify(AReceiver, AEvent);
  } catch (...) {
    // Caught before it could unwind through Qt's own frames.
    ShowApplicationError(std::current_exception());
    // Tells Qt the event was not handled; the event loop keeps running.
    return false;
  }
}

void ShowApplicationError(const std::exception_ptr& AError) {
  String message;
  try {
    // Rethrowing lets the catch clauses sort the error by type; AError must not be null.
    std::rethrow_exception(AError);
  } catch (const EAbort&) {
    // EAbort ends silently, without a box.
    return;
  } catch (const Exception& e) {
    message = e.Message();
  } catch (const std::exception& e) {
    message = Utf8ToUtf16(e.what());
  } catch (...) {
    message = u"Unknown error.";
  }
  // Calling an empty std::function would throw std::bad_function_call, so a cleared ErrorBox shows
  // nothing.
  if (ErrorBox) ErrorBox(SwaplistTitle, message);
}

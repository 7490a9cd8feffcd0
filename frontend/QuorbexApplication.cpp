// The application object and its box for exceptions that reach the event loop.
#include "QuorbexApplication.h"

#include "ClientDefs.h"
#include "QBKernelDefs.h"
#include "QtText.h"
#include "TDMB.h"

bool TQuorbexApplication::notify(QObject* AReceiver, QEvent* AEvent) {
  try {
    return QApplication::notify(AReceiver, AEvent);
  } catch (...) {
    // Caught here, before it could unwind through Qt's own frames.
    ApplicationEventsException(std::current_exception());
    return false;
  }
}

bool ExceptionBoxTexts(const std::exception_ptr& AError, String& AMainText, String& ASecondText) {
  static const String Generic = u"Unfortunately, an error has occurred.";
  AMainText.clear();
  ASecondText.clear();
  try {
    std::rethrow_exception(AError);
  } catch (const EAbort&) {
    return false;
  } catch (const EKernelException& e) {
    AMainText = e.Message();
  } catch (const EClientException& e) {
    AMainText = e.Message();
  } catch (const Exception& e) {
    AMainText = Generic;
    ASecondText = e.Message();
  } catch (const std::exception& e) {
    AMainText = Generic;
    ASecondText = Utf8ToUtf16(e.what());
  } catch (...) {
    AMainText = Generic;
  }
  return true;
}

void ApplicationEventsException(const std::exception_ptr& AError) {
  String main, second;
  if (!ExceptionBoxTexts(AError, main, second)) return;
  TMsgBox box = MsgBox(main).Error();
  if (!second.empty()) box = box.Text(second);
  box.Execute(nullptr);
}

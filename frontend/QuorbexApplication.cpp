// The application object and its box for exceptions that reach the event loop.
#include "QuorbexApplication.h"

#include <QKeyEvent>
#include <QPointer>

#include "ClientDefs.h"
#include "QBKernelDefs.h"
#include "QtText.h"
#include "TDMB.h"

namespace {

std::function<void(QKeyEvent&, QWidget&)>& UnhandledKeyHandler() {
  static std::function<void(QKeyEvent&, QWidget&)> handler;
  return handler;
}

}  // namespace

void TQuorbexApplication::SetUnhandledKeyHandler(std::function<void(QKeyEvent&, QWidget&)> AHandler) {
  UnhandledKeyHandler() = std::move(AHandler);
}

bool TQuorbexApplication::notify(QObject* AReceiver, QEvent* AEvent) {
  try {
    if (AEvent->type() != QEvent::KeyPress || !AReceiver->isWidgetType() || !UnhandledKeyHandler())
      return QApplication::notify(AReceiver, AEvent);
    // A handler of the key may delete the control it went to.
    const QPointer<QWidget> receiver = static_cast<QWidget*>(AReceiver);
    const bool result = QApplication::notify(AReceiver, AEvent);
    // The key went from the focused control up to its window and nobody took it.
    if (!AEvent->isAccepted() && receiver && UnhandledKeyHandler())
      UnhandledKeyHandler()(static_cast<QKeyEvent&>(*AEvent), *receiver);
    return result;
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

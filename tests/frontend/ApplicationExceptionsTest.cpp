// Exceptions that reach the GUI thread's event loop: the box that shows each kind, and the program going on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <stdexcept>

#include "ClientDefs.h"
#include "QBKernelDefs.h"
#include "QuorbexApplication.h"
#include "TaskDialog.h"

namespace {

struct TShownBox {
  bool Shown = false;
  QString Title, Text;
};

QString VisibleLabel(QWidget& AForm, const char* AName) {
  auto* label = AForm.findChild<QLabel*>(AName);
  return label && label->isVisibleTo(&AForm) ? label->text() : QString();
}

// Lets ARaise throw from a queued procedure, as a handler of the event loop would, and reads the box it brings.
TShownBox RaiseInTheEventLoop(std::function<void()> ARaise) {
  TShownBox box;
  bool ran = false;
  QTimer::singleShot(0, [&] {
    ran = true;
    // Runs inside the box's own loop, once it shows.
    QTimer::singleShot(0, [&] {
      auto* form = qobject_cast<TTaskDialogForm*>(QApplication::activeModalWidget());
      if (!form) return;
      box.Shown = true;
      box.Title = VisibleLabel(*form, "Title");
      box.Text = VisibleLabel(*form, "Text");
      form->findChild<QPushButton*>(QString("Button%1").arg(mrOk))->click();
    });
    ARaise();
  });
  for (int i = 0; i < 20 && !ran; ++i) QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_TRUE(ran);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the box is still open";
  return box;
}

struct EDocumentation : EClientException {
  using EClientException::EClientException;
};

}  // namespace

TEST(ApplicationExceptions, EachKindHasItsBox) {
  const QString generic = "Unfortunately, an error has occurred.";
  const struct {
    const char* Name;
    std::function<void()> Raise;
    bool Shown;
    QString Title, Text;
  } cases[] = {
      {"client", [] { throw EClientException(u"Not now."); }, true, "Not now.", ""},
      {"derived from client", [] { throw EDocumentation(u"No topic."); }, true, "No topic.", ""},
      {"kernel", [] { throw EQuorbexObjectException(u"Bad object."); }, true, "Bad object.", ""},
      {"plain", [] { throw Exception(u"Broken."); }, true, generic, "Broken."},
      {"platform", [] { throw EZeroDivide(); }, true, generic, "Floating point division by zero"},
      {"standard", [] { throw std::runtime_error("vector too long"); }, true, generic, "vector too long"},
      {"silent", [] { throw EAbort(); }, false, "", ""},
  };
  for (const auto& c : cases) {
    const TShownBox box = RaiseInTheEventLoop(c.Raise);
    EXPECT_EQ(box.Shown, c.Shown) << c.Name;
    EXPECT_EQ(box.Title, c.Title) << c.Name;
    EXPECT_EQ(box.Text, c.Text) << c.Name;
  }
  // The program goes on: later events run as before.
  bool later = false;
  QTimer::singleShot(0, [&] { later = true; });
  for (int i = 0; i < 20 && !later; ++i) QApplication::processEvents();
  EXPECT_TRUE(later);
}

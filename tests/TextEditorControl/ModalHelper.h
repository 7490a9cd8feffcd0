// Answers the next modal dialog from the event loop it runs: the tests' stand-in for the user at a dialog.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <functional>

// Runs AAct once on the next modal dialog, as soon as it shows.
inline void WhenModal(std::function<void(QDialog*)> AAct) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, AAct] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    AAct(dialog);
  });
  timer->start();
}

// Types the text into the edit box as key presses, so validators and the change handlers see it.
inline void TypeInto(QWidget* AEdit, const QString& AText) {
  for (QChar c : AText) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(AEdit, &press);
  }
}

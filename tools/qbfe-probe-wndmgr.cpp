// qbfe-probe's commands for the window manager, the main window's actions and the labels, controls and buttons of
// any window (the about box, the options dialog).
#include "qbfe-probe-wndmgr.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTextDocumentFragment>

#include <algorithm>
#include <cmath>
#include <iostream>

#include "ListViewEx.h"
#include "MainForm.h"
#include "QtText.h"
#include "UxForm.h"
#include "UxPanel.h"
#include "WinMgrForm.h"

namespace {

// What a label shows, links included, as plain text.
QString ShownText(const QLabel* ALabel) {
  const QString t = ALabel->text();
  return Qt::mightBeRichText(t) ? QTextDocumentFragment::fromHtml(t).toPlainText() : t;
}

// The caption a control shows without its access-key marks: buttons, check boxes and labels.
QString ControlText(const QWidget* AControl) {
  if (auto* b = qobject_cast<const QAbstractButton*>(AControl)) return QString(b->text()).remove('&');
  if (auto* b = qobject_cast<const TUxButton*>(AControl)) return QStr(b->Caption()).remove('&');
  if (auto* l = qobject_cast<const QLabel*>(AControl)) return ShownText(l);
  return {};
}

// The area a window's controls are placed in: a tool window's client window, otherwise the window itself.
QWidget* ClientAreaOf(QWidget* AWindow) {
  if (auto* f = qobject_cast<TUxForm*>(AWindow)) return f->GetClientWindow();
  return AWindow;
}

QWidget* ControlNamed(QWidget* AWindow, const QString& AText) {
  for (QWidget* w : AWindow->findChildren<QWidget*>())
    if (w->isVisibleTo(AWindow) && ControlText(w) == AText) return w;
  return nullptr;
}

}  // namespace

bool WndMgrCommand(TQuorbexMainForm& AForm, const QString& ACmd, const QString& AArgs, int& ACode,
                   const std::function<QWidget*(const QString&)>& AWindowNamed, const std::function<void()>& AThen) {
  if (ACmd == "wndmgr") {
    if (!WndMgr) {
      std::cerr << "qbfe-probe: no window manager\n";
      ACode = 1;
    } else {
      TListViewEx& list = *WndMgr->lvForms;
      for (int32_t i = 0; i < list.ItemCount(); ++i) {
        const TListItem item = list.Item(i);
        std::cout << "row|" << Utf16ToUtf8(item.Caption);
        for (const String& cell : item.SubItems) std::cout << '|' << Utf16ToUtf8(cell);
        std::cout << '\n';
      }
      std::cout << "wmstatus|" << WndMgr->sbForms->text().toStdString() << std::endl;
    }
  } else if (ACmd == "action") {
    QAction* action = AForm.findChild<QAction*>(AArgs);
    if (!action) {
      std::cerr << "qbfe-probe: no action " << AArgs.toStdString() << '\n';
      ACode = 2;
    } else {
      // As input: a modal dialog the action opens runs while the script goes on.
      AThen();
      action->trigger();
      return true;
    }
  } else if (ACmd == "texts") {
    QWidget* w = AWindowNamed(AArgs);
    if (!w) {
      std::cerr << "qbfe-probe: no window " << AArgs.toStdString() << '\n';
      ACode = 2;
    } else {
      for (const QLabel* l : w->findChildren<QLabel*>())
        if (l->isVisibleTo(w)) std::cout << "text|" << ShownText(l).toStdString() << '\n';
      std::cout.flush();
    }
  } else if (ACmd == "widget") {
    const QString caption = AArgs.section('|', 0, 0), text = AArgs.section('|', 1);
    QWidget* w = AWindowNamed(caption);
    QWidget* control = w ? ControlNamed(w, text) : nullptr;
    if (!control) {
      std::cerr << "qbfe-probe: no control " << AArgs.toStdString() << '\n';
      ACode = 2;
    } else {
      // In the X server's pixels: Qt scales a dense screen (QT_FONT_DPI above 96) by its device pixel ratio.
      QWidget* client = ClientAreaOf(w);
      const double ratio = w->devicePixelRatioF();
      auto px = [ratio](int AValue) { return static_cast<int>(std::lround(AValue * ratio)); };
      const QRect r(control->mapTo(client, QPoint(0, 0)), control->size());
      std::cout << "widget|" << text.toStdString() << '|' << px(r.x()) << ',' << px(r.y()) << ',' << px(r.width())
                << ',' << px(r.height()) << "\nclient|" << px(client->width()) << ',' << px(client->height())
                << std::endl;
    }
  } else if (ACmd == "click") {
    QWidget* active = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
    QWidget* control = active ? ControlNamed(active, AArgs) : nullptr;
    if (!control || !(qobject_cast<QAbstractButton*>(control) || qobject_cast<TUxButton*>(control))) {
      std::cerr << "qbfe-probe: no button " << AArgs.toStdString() << '\n';
      ACode = 2;
    } else {
      // As input: the click may end the dialog's loop, which the script is running in.
      AThen();
      // A check box takes clicks on its mark and caption only: near its left edge.
      const QPoint at = qobject_cast<QCheckBox*>(control) ? QPoint(std::min(8, control->width() / 2), control->height() / 2)
                                                          : control->rect().center();
      QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, at);
      return true;
    }
  } else if (ACmd == "shot-window") {
    const QString file = AArgs.section(' ', -1), caption = AArgs.section(' ', 0, -2);
    QWidget* w = AWindowNamed(caption);
    if (!w || file.isEmpty() || !w->grab().save(file, "PNG")) {
      std::cerr << "qbfe-probe: no window to shoot\n";
      ACode = 1;
    }
  } else {
    return false;
  }
  AThen();
  return true;
}

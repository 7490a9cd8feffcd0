// qbfe-probe's commands for the window manager, the main window's actions and the controls of any window.
#pragma once

#include <QString>

#include <functional>

class QWidget;
class TQuorbexMainForm;

// One command (wndmgr, action NAME, texts CAPTION, widget CAPTION|TEXT, click TEXT, shot-window CAPTION FILE); false
// when it is not one. AWindowNamed finds the newest window with a caption; AThen runs once the command is done
// (before an action or a click, which may run a modal dialog's loop). ACode becomes nonzero on a failure.
bool WndMgrCommand(TQuorbexMainForm& AForm, const QString& ACmd, const QString& AArgs, int& ACode,
                   const std::function<QWidget*(const QString&)>& AWindowNamed, const std::function<void()>& AThen);

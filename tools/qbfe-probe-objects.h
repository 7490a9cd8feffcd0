// qbfe-probe's commands for the object windows: their text, their player and their context menus.
#pragma once

#include <QString>

#include <functional>

class QWidget;

// One object-window command (wintext, player, playerwait, menu); false when it is not one. AWindowNamed finds the
// newest window with a caption; AThen runs once the command is done (later for the ones that wait). ACode becomes
// nonzero on a failure.
bool ObjectWindowCommand(const QString& ACmd, const QString& AArgs, int& ACode,
                         const std::function<QWidget*(const QString&)>& AWindowNamed, const std::function<void()>& AThen);

class TQuorbexMainForm;
// eval EXPR: EXPR evaluated in the main window's kernel, synchronously on the GUI thread (the console untouched):
// eval|LINE per line of the result's console text, or eval|failure: REASON.
void EvalCommand(TQuorbexMainForm& AForm, const QString& AExpr);

// qbfe-probe's commands for the visual-object manager.
#pragma once

#include <QString>

class TQuorbexMainForm;

// One "vismgr …" command (without an argument: the main window's command opens the manager); ACode becomes nonzero
// on a failure. Errors of the commands pass on to the caller.
void VisMgrCommand(TQuorbexMainForm& AForm, const QString& AArgs, int& ACode);

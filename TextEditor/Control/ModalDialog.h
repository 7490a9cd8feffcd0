// The one way the program shows a dialog modally: the application's modal level is raised for the run, so windows
// are dimmed while it lasts and brought back when it ends.
#pragma once

class QDialog;

// Raises the modal level while the dialog is still hidden (the window it was opened from is still active), runs it,
// lowers the level again (also when the run raises) and returns the dialog's result.
int ShowModal(QDialog& ADialog);

// qbfe-probe's commands for the program windows and the answers to message boxes.
#pragma once

#include <QString>

class QObject;
class QWidget;
class TQuorbexMainForm;

// Watches for message boxes from now on (also inside modal loops) and answers the next one with AnswerNextBox.
void StartBoxAnswerer(QObject* AOwner);
// The next message box is printed as box|CAPTION|MAIN|SECOND|BUTTON and closed with the named button.
void AnswerNextBox(const QString& AButton);
// One "program …" command; false when it is not one. ACode becomes nonzero on a failure.
bool ProgramCommand(TQuorbexMainForm& AForm, const QString& AArgs, int& ACode);
// The identifier pop-up's commands (popup, popup kinds, popup toggle N) on the pop-up that is open.
bool PopupCommand(const QString& AArgs, int& ACode);
bool IsIdentifierPopup(QWidget* AWidget);

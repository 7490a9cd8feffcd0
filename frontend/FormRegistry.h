// The program's forms as "FrontEnd.windows" lists them: every window of the front end, top-level or docked into the
// main window, the most recently activated first, the rest in the order they were made; faders' overlays left out.
#pragma once

#include <QList>

class QWidget;

// Watches the application from now on (its creations and activations); the main window's unit start-up calls it.
void InitializeFormRegistry();
void FinalizeFormRegistry();
// The forms alive now, in that order.
QList<QWidget*> RegisteredForms();
// A widget that counts as a form: a top-level window or a window class of the type table docked somewhere.
bool IsForm(const QWidget* AWidget);

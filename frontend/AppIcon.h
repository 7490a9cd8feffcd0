// The program's icon, drawn at the sizes window managers and task bars ask for.
#pragma once

#include <QIcon>

QIcon QuorbexIcon();
// The application's icon, set once: every window without an icon of its own shows it.
void InstallApplicationIcon();

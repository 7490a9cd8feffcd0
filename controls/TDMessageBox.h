// The plain task-dialog message box: caption, title, text, main icon and common buttons.
#pragma once

#include "TaskDialog.h"

// The icon value that stands for the application's own icon.
constexpr TTaskDialogIcon tdiApplication = 130;

// The modal result of the closing button; 0 when the dialog did not show. An empty caption is the application's
// name.
int32_t TaskMessageBox(StringView ACaption, StringView ATitle, StringView AText, TTaskDialogIcon AIcon,
                       TTaskDialogCommonButtons AButtons);

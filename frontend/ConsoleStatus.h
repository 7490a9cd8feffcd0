// The texts of the console's status bar: the overwrite state; where the caret is or what is selected, and the
// console's zoom from the slider's level, are the editor status bars' (EditorStatusText).
#pragma once

#include "EditorStatusText.h"
#include "QBString.h"

String OverwriteStatusText(bool AOverwrite);

// The application's modal level: how many modal windows run now. Dialogs raise it while they show; the outermost
// run's begin and end are announced.
#pragma once

#include <cstdint>
#include <functional>

// Raises the level; going from 0 to 1 announces the begin. When the notice raises, the level is lowered again
// (without an end notice) and the exception passes on, so the caller's bracket stays balanced.
void ModalStarted();
// Lowers the level, never below 0; reaching 0 announces the end.
void ModalFinished();
int32_t ModalLevel();
// The receivers of the two notices (the GUI's application events); empty ones announce nothing.
void SetModalNotices(std::function<void()> ABegin, std::function<void()> AEnd);

// The application's modal level: how many modal windows run now. Dialogs raise it while they show.
#pragma once

#include <cstdint>

void ModalStarted();
void ModalFinished();
int32_t ModalLevel();

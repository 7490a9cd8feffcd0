// The 3D layer's diagnostics as the kernel reaches them: hooks the 3D layer installs when it starts, so that the
// library below it never includes it.
#pragma once

#include <cstdint>

// Switches the 3D layer's diagnostic log on.
using TGraphicsLogHook = void (*)();
// The number of live OpenGL contexts.
using TGraphicsContextCountHook = int32_t (*)();

// nullptr removes a hook. Safe from any thread.
void SetGraphicsLogHook(TGraphicsLogHook AHook);
void SetGraphicsContextCountHook(TGraphicsContextCountHook AHook);

// Runs the log hook; nothing happens without one.
void EnableGraphicsLog();
// The hook's count; 0 without one.
int32_t GraphicsContextCount();

// Start-up and shutdown of the 3D layer's process-wide parts: the context list and the kernel's diagnostic hooks
// ("zgl log" switches the log on, "zgl ctx count" counts the live contexts).
#pragma once

void InitializeZglUnit();
void FinalizeZglUnit();

// Developer mode: the DWORD "DevMode" under "Software\Kestrane", on when it exists and is not zero; read anew at
// every use and never written.
#pragma once

bool IsDevMode();

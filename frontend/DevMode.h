// Developer mode: the per-user flag that enables the documentation tools, read again at every use.
#pragma once

class TRegistryStore;

// "DevMode" of "Software\Kestrane" exists and is not zero. A value of another type raises the registry's
// data-type error.
bool IsDevMode();
bool IsDevMode(TRegistryStore& AStore);

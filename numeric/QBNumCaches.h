// Start-up and clean-up of the numeric core's process-wide caches.
#pragma once

// Builds the prime sieve for 100. Runs once when the numeric core is loaded; later calls change nothing
// that is not already so.
void InitNumericCaches();
// Empties the prime sieve and list and the Möbius and Mertens caches. Each is rebuilt on its next use.
void ClearNumericCaches();

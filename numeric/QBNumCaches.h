// Start-up and clean-up of the numeric core's process-wide caches.
#pragma once

// Builds the prime sieve for 100 and records the integration caches. Runs once when the numeric core is
// loaded; later calls change nothing that is not already so.
void InitNumericCaches();
// Empties the prime sieve and list, the integration caches, the harmonic-number table and the Möbius and
// Mertens caches. Each is rebuilt on its next use.
void ClearNumericCaches();

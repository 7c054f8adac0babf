#pragma once

// Bytes of memory a new allocation can still get without the system running out: what the
// kernel reports as available plus free swap. -1 when it cannot be told.
long long AvailableMemoryBytes();

// Replaces what AvailableMemoryBytes answers; nullptr restores the system's figure.
void SetAvailableMemorySourceForTesting(long long (*source)());

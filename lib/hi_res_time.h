#pragma once

// Seconds since the first call. Never decreases, and a gap of more than one second between two
// readings is swallowed (the clock stands still over it), so a stall or a suspended machine does
// not make every timer fire at once. Safe to call from any thread.
double GetHighResTime();

// Replaces the raw monotonic source (seconds) and restarts the clock, so the next reading is 0.
// nullptr restores the real source.
void SetHighResClockSourceForTesting(double (*rawSeconds)());

#pragma once

// An interrupt or termination signal asks the editor to end the way the window's close button
// does, so the usual questions and shut-down saves still happen.
void InstallTerminationHandler();

// True once per signal received since the last call.
bool TakeTerminationRequest();

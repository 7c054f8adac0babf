#pragma once

// Reads the keyboard as it is now, not as the last frame saw it: for code that runs long on
// the main thread between two frames. Events read meanwhile wait for the next frame. False
// without a window.
bool IsEscapeKeyHeld();

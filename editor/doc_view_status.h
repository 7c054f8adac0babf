#pragma once

// Lets the status bar describe the document of the current view: the cursor, the file's time
// and size, the line count and the selection. Called by every view; the first call registers.
void RegisterDocViewStatus();
